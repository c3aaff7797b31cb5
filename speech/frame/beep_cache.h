// Beep sounds plbeep00.wav .. plbeep99.wav, read through a one-file cache in
// the work buffer's beep region.
#ifndef PELORIN_FRAME_BEEP_CACHE_H
#define PELORIN_FRAME_BEEP_CACHE_H

#include <cstdint>

namespace pelorin {

struct BeepSound {
    int rate = 0;                        // 8000, 11025, 16000 or 22050
    int bits = 0;                        // 8 or 16
    const std::uint8_t* data = nullptr;  // inside the beep region
    int length = 0;                      // bytes
};

// Forgets the cached file (start-up).
void ResetBeepCache();

// Reads beep `number` (through the cache) and checks that it is a mono linear
// PCM WAV file of a supported rate and width.  False when it is not.
bool ReadBeep(int number, BeepSound* sound);

}  // namespace pelorin

#endif
