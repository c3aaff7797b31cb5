// Calls and request threads that use the running engine, counted so that
// PLTermLib can stop them and wait for them before it releases anything.
//
// Every export that touches the engine (its regions, its open voice files,
// the channels' texts) holds an EngineUse for its whole call; a request
// thread holds a place that the call starting it took on its behalf.
// PLTermLib marks the library uninitialised first, so that later calls are
// refused with PL_ERR_NOT_INITIALISED, then aborts every running request and
// waits until no call and no thread holds a place.  Only then are the voice
// files closed, the locks destroyed and the caller free to release the work
// buffer.
#ifndef PELORIN_FRAME_ENGINE_USE_H
#define PELORIN_FRAME_ENGINE_USE_H

#include <chrono>

namespace pelorin {

class EngineUse {
public:
    // Takes a place when the library is initialised.
    EngineUse();
    ~EngineUse();
    EngineUse(const EngineUse&) = delete;
    EngineUse& operator=(const EngineUse&) = delete;

    // False when the library is not initialised: the call returns
    // PL_ERR_NOT_INITIALISED.
    bool Entered() const { return entered_; }

private:
    bool entered_;
};

// A call that holds a place takes one more for the request thread it is
// about to start; the thread gives it back as the very last thing it does
// (or the call, when the thread could not be started).
void EnterEngineForThread();
void LeaveEngineFromThread();

// True while some call or request thread holds a place.
bool EngineInUse();

// Marks the library uninitialised, then keeps asking every running talk and
// wave-file request to abort until no call or thread holds a place, for at
// most `wait`.  True when the engine is free.
bool StopEngineUse(std::chrono::milliseconds wait);

}  // namespace pelorin

#endif
