/*
 * Keeps one beep WAV file in the work buffer's beep region and hands out a view of its samples.
 * cachedBeep names the number whose file is in the region. LoadIntoCache reads the file only when
 * a different number is asked for. ReadBeep then checks the RIFF header and finds the data chunk.
 * The returned pointer points into the region, so loading another beep overwrites what it shows.
 */
#include "frame/beep_cache.h"

#include <cstdio>
#include <cstring>

#include "common/little_endian.h"
#include "frame/data_files.h"
#include "frame/engine_state.h"

namespace pelorin {

namespace {

// -1 when no file is held.
int cachedBeep = -1;

// Loads beep `number` into the beep region unless it is already there.
bool LoadIntoCache(int number) {
    if (number == cachedBeep) return true;
    EngineState& e = Engine();
    const int capacity = e.regionSize[kRegionBeepCache];
    if (capacity == 0) return false;
    char name[16];
    std::snprintf(name, sizeof name, "plbeep%02d.wav", number);
    const std::string path = DataFilePath(name);
    const long long length = FileLength(path);
    // A negative length means the file is missing or cannot be measured; a file larger than the
    // region is refused before anything is overwritten.
    if (length < 0 || length > capacity) return false;
    // Cleared before the region is wiped, so a failed read leaves no number naming a damaged
    // region.
    cachedBeep = -1;
    // Zero-filling makes the bytes past a short file read as zero, which the header checks in
    // ReadBeep rely on.
    std::memset(e.region[kRegionBeepCache], 0, capacity);
    if (ReadWholeFile(path, e.region[kRegionBeepCache], capacity) < 0) return false;
    cachedBeep = number;
    return true;
}

}  // namespace

void ResetBeepCache() { cachedBeep = -1; }

bool ReadBeep(int number, BeepSound* sound) {
    if (number < 0 || number > 99 || !LoadIntoCache(number)) return false;
    const EngineState& e = Engine();
    const std::uint8_t* wav = e.region[kRegionBeepCache];
    // The whole region's capacity, not the file's length.
    const std::uint32_t size = static_cast<std::uint32_t>(e.regionSize[kRegionBeepCache]);
    // Every read below stays inside the region, which is zero-filled past the file.
    if (size < 44 || std::memcmp(wav, "RIFF", 4) != 0 || std::memcmp(wav + 8, "WAVE", 4) != 0 ||
        std::memcmp(wav + 12, "fmt ", 4) != 0) {
        return false;
    }
    const int rate = static_cast<int>(Le32(wav + 24));
    const int bits = Le16(wav + 34);
    // The format tag at offset 20 must be 1 (linear PCM) and the channel count at offset 22 must
    // be 1.
    if (Le16(wav + 20) != 1 || Le16(wav + 22) != 1 ||
        (rate != 8000 && rate != 11025 && rate != 16000 && rate != 22050) || (bits != 8 && bits != 16)) {
        return false;
    }
    // The fmt chunk's length lies at 16, so the next chunk starts at 20 + that length; a 16-byte
    // fmt gives 36. An optional fact chunk is skipped by its 8-byte header plus its length. The
    // 64-bit sums cannot overflow here.
    std::uint64_t chunk = 20 + static_cast<std::uint64_t>(Le32(wav + 16));
    if (chunk + 8 <= size && std::memcmp(wav + chunk, "fact", 4) == 0) chunk += 8 + Le32(wav + chunk + 4);
    if (chunk + 8 > size || std::memcmp(wav + chunk, "data", 4) != 0) return false;
    const std::uint64_t length = Le32(wav + chunk + 4);
    // A data length beyond the file would read past the region.
    if (chunk + 8 + length > size) return false;
    sound->rate = rate;
    sound->bits = bits;
    sound->data = wav + chunk + 8;
    sound->length = static_cast<int>(length);
    return true;
}

}  // namespace pelorin
