// The sound device as the playback thread drives it: open with a format,
// queue one buffer, poll whether it has been played, pause, restart, reset,
// close.  One backend per platform; tests install a virtual device.
#ifndef PELORIN_PLATFORM_AUDIO_DEVICE_H
#define PELORIN_PLATFORM_AUDIO_DEVICE_H

#include <cstddef>
#include <memory>

#include "common/output_formats.h"

namespace pelorin {

struct AudioFormat {
    int formatTag;  // kFormatTagPcm or kFormatTagMuLaw
    int sampleRate;
    int bitsPerSample;  // 8 or 16
    int blockAlign;
    int bytesPerSecond;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Queues `bytes` of samples; the buffer stays valid until IsDone().
    virtual bool Write(const void* data, std::size_t bytes) = 0;
    // True once the queued buffer has been played (or reset).
    virtual bool IsDone() = 0;
    virtual void Pause() = 0;
    virtual void Restart() = 0;
    // Stops playback at once and marks the queued buffer done.
    virtual void Reset() = 0;
};

// Opens the default output device, or returns null when it cannot be opened.
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(const AudioFormat& format);

// The opener in use: the platform's backend unless a test replaced it.
AudioDeviceOpener CurrentAudioDeviceOpener();
void SetAudioDeviceOpener(AudioDeviceOpener opener);  // null restores the platform backend

// The platform backend.
std::unique_ptr<AudioDevice> OpenPlatformAudioDevice(const AudioFormat& format);

}  // namespace pelorin

#endif
