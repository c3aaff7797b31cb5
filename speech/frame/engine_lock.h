// Holding the engine lock for one segment.
#ifndef PELORIN_FRAME_ENGINE_LOCK_H
#define PELORIN_FRAME_ENGINE_LOCK_H

#include <chrono>

#include "frame/engine_state.h"

namespace pelorin {

inline constexpr auto kEngineLockWait = std::chrono::milliseconds(600000);

class EngineLock {
public:
    EngineLock() : held_(Engine().engineLock && Engine().engineLock->try_acquire_for(kEngineLockWait)) {}
    ~EngineLock() {
        if (held_) Engine().engineLock->release();
    }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;
    // False when the lock was not obtained in time (PL_ERR_OS_RESOURCE).
    bool held() const { return held_; }

private:
    bool held_;
};

}  // namespace pelorin

#endif
