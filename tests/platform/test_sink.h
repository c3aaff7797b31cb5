// The sink that the sound tests play into: the pelorin_test null sink of a
// PulseAudio server (scripts/start-sound-server), found and recorded through
// libpulse.
#ifndef PELORIN_TESTS_PLATFORM_TEST_SINK_H
#define PELORIN_TESTS_PLATFORM_TEST_SINK_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pelorin::sound_test {

inline constexpr const char* kTestSinkName = "pelorin_test";

// The sample rate of the test sink when it is there and is the default
// output; otherwise nothing, and why in `whyNot`.
std::optional<std::uint32_t> FindTestSink(std::string* whyNot);

// Records what the test sink plays, as mono 16-bit samples at its rate.
class SinkRecorder {
public:
    virtual ~SinkRecorder() = default;
    virtual bool Start(std::uint32_t rate) = 0;
    virtual void Stop() = 0;  // waits for the recording to end
    virtual std::vector<std::int16_t> Samples() const = 0;
};
std::unique_ptr<SinkRecorder> NewSinkRecorder();

// Holds the test sink for the lifetime of the object: tests that ran side
// by side (ctest may run each case as a process of its own) would hear each
// other.
class SinkLock {
public:
    SinkLock();
    ~SinkLock();
    SinkLock(const SinkLock&) = delete;
    SinkLock& operator=(const SinkLock&) = delete;

private:
    int fd_;
};

}  // namespace pelorin::sound_test

#endif
