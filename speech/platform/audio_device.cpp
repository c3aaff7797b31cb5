#include "platform/audio_device.h"

#include <atomic>

namespace pelorin {

namespace {

// Null means the platform backend.  Atomic because a test may swap the
// opener while a playback thread of an earlier test is still ending.
std::atomic<AudioDeviceOpener> g_opener{nullptr};

}  // namespace

AudioDeviceOpener CurrentAudioDeviceOpener() {
    const AudioDeviceOpener opener = g_opener.load();
    return opener ? opener : &OpenPlatformAudioDevice;
}

void SetAudioDeviceOpener(AudioDeviceOpener opener) { g_opener.store(opener); }

}  // namespace pelorin
