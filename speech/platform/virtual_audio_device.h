// A sound device that exists only in memory, for tests.  It plays the queued
// buffer at the format's byte rate against its own clock, keeps every byte it
// has played and logs every call, so that a test can compare what was heard
// with a WAV file and see where a pause or a reset landed.
//
// While a VirtualAudio is alive it is the device the library opens (through
// SetAudioDeviceOpener); only one may be alive at a time.  Every member may be
// called from any thread.
#ifndef PELORIN_PLATFORM_VIRTUAL_AUDIO_DEVICE_H
#define PELORIN_PLATFORM_VIRTUAL_AUDIO_DEVICE_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_device.h"

namespace pelorin {

enum class VirtualAudioCall { Open, OpenFailed, Write, WriteFailed, Pause, Restart, Reset, Close };

struct VirtualAudioEvent {
    VirtualAudioCall call;
    std::size_t playedBefore;  // bytes played in total (all devices) when the call came
    std::size_t bytes;         // Write: the size of the queued buffer
    AudioFormat format;        // Open, OpenFailed: the format asked for
};

struct VirtualAudioState;

class VirtualAudio {
public:
    // With the manual clock time moves only through Advance(); any other
    // speed runs the clock at that multiple of real time.
    static constexpr double kManualClock = 0.0;

    explicit VirtualAudio(double speed = kManualClock);
    ~VirtualAudio();
    VirtualAudio(const VirtualAudio&) = delete;
    VirtualAudio& operator=(const VirtualAudio&) = delete;

    // Makes every later open fail (the opener returns null) until cleared.
    void SetOpenFails(bool fails);
    // Makes the devices refuse every later buffer (Write returns false), as
    // a device that was unplugged would, until cleared.
    void SetWriteFails(bool fails);
    // Moves the manual clock on; open devices play what falls into that time.
    void Advance(std::chrono::microseconds time);

    std::vector<std::uint8_t> Played() const;
    std::vector<VirtualAudioEvent> Events() const;
    int OpenDevices() const;

private:
    std::shared_ptr<VirtualAudioState> state_;
};

}  // namespace pelorin

#endif
