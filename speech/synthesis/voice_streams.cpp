// Reading the unit waveforms and the join costs from their open files.
#include "voice_streams.h"

#include <algorithm>
#include <climits>

#include "common/little_endian.h"
#include "common/scramble.h"
#include "engine.h"

namespace pelorin::synthesis::voice {
namespace {

// This holds the largest waveform Load admits: 25000 samples × 2 = 50000 bytes.
constexpr std::size_t kWaveBufferBytes = 50004;
constexpr std::size_t kJoinStreamBytes = 32768;

struct OpenFiles {
    std::FILE* waveforms = nullptr;
    std::FILE* joinCosts = nullptr;
    JoinDirectory directory;
};
OpenFiles g_files;

// Two alternating waveform buffers with the records they hold.
struct WaveCache {
    std::uint8_t buffers[2][kWaveBufferBytes];
    std::uint32_t record[2];
    bool valid[2] = {false, false};
    int next = 0;
    // Knowing where the file stands lets a read that follows on from the previous one skip the
    // seek.
    long long filePosition = -1;  // where the file stands after the last read
};
WaveCache g_waves;

// The join-cost matrix being read and the 32 KB stream buffer over the file.
struct JoinReader {
    bool selected = false;
    int prevKey = 0, prevType = 0, key = 0, type = 0;
    int rows = 0, columns = 0;
    bool inFile = false;  // in the feature image
    std::uint64_t location = 0;
    std::uint8_t stream[kJoinStreamBytes];
    long long streamStart = -1;
    std::size_t streamLength = 0;
    long long filePosition = -1;
};
JoinReader g_join;

// Positions a file at an unsigned 64-bit offset with portable fseek calls.
bool SeekTo(std::FILE* file, std::uint64_t offset) {
    if (offset <= static_cast<std::uint64_t>(LONG_MAX))
        return std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
    if (std::fseek(file, LONG_MAX, SEEK_SET) != 0) return false;
    offset -= LONG_MAX;
    while (offset > 0) {
        long step = static_cast<long>(std::min<std::uint64_t>(offset, LONG_MAX));
        if (std::fseek(file, step, SEEK_CUR) != 0) return false;
        offset -= static_cast<std::uint64_t>(step);
    }
    return true;
}

const std::uint8_t* DirectoryEntry(int i) {
    return g_files.directory.features + g_files.directory.directory + 4 +
           static_cast<std::size_t>(i) * kDirectoryEntrySize;
}

// This orders entries by (prevKey, prevType, key, type), read from bytes 0, 2, 6 and 8.
// SelectJoinMatrix's binary search relies on the directory being sorted this way.
int CompareDirectory(const std::uint8_t* e, int prevKey, int prevType, int key, int type) {
    const int wanted[4] = {prevKey, prevType, key, type};
    const int have[4] = {LeSigned16(e), LeSigned16(e + 2), LeSigned16(e + 6), LeSigned16(e + 8)};
    for (int i = 0; i < 4; ++i) {
        if (have[i] != wanted[i]) return have[i] < wanted[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

void OpenStreams(std::FILE* waveforms, std::FILE* joinCosts, const JoinDirectory& directory) {
    g_files = OpenFiles{waveforms, joinCosts, directory};
    ClearWaveformCache();
    // The file's position is unknown, so the next waveform read always seeks.
    g_waves.filePosition = -1;
    g_join = JoinReader{};
}

// The files are not closed here; they are only forgotten.
void CloseStreams() {
    g_files.waveforms = nullptr;
    g_files.joinCosts = nullptr;
    ResetStreams();
}

void ResetStreams() {
    ClearWaveformCache();
    g_join = JoinReader{};
}

void ClearWaveformCache() {
    g_waves.valid[0] = g_waves.valid[1] = false;
    g_waves.next = 0;
}

const std::uint8_t* ReadWaveform(const UnitView& unit) {
    for (int i = 0; i < 2; ++i) {
        if (g_waves.valid[i] && g_waves.record[i] == unit.recordOffset) return g_waves.buffers[i];
    }
    if (g_files.waveforms == nullptr) {
        engine::SetStatus(kStatusWaveformUnreadable);
        return nullptr;
    }
    int slot = g_waves.next;
    g_waves.next ^= 1;
    // The slot is invalidated before the read, so a failed read leaves no entry naming data it
    // does not hold.
    g_waves.valid[slot] = false;
    std::size_t bytes = static_cast<std::size_t>(unit.SampleCount()) * 2;
    // When the last read ended exactly at this offset, the seek is skipped.
    if (g_waves.filePosition != static_cast<long long>(unit.waveOffset)) {
        if (!SeekTo(g_files.waveforms, unit.waveOffset)) {
            g_waves.filePosition = -1;
            engine::SetStatus(kStatusWaveformUnreadable);
            return nullptr;
        }
    }
    std::size_t got = std::fread(g_waves.buffers[slot], 1, bytes, g_files.waveforms);
    if (got != bytes) {
        // After a failed or short read the file position is unknown, so the next read must seek.
        g_waves.filePosition = -1;
        engine::SetStatus(kStatusWaveformUnreadable);
        return nullptr;
    }
    g_waves.filePosition = static_cast<long long>(unit.waveOffset) + static_cast<long long>(bytes);
    g_waves.record[slot] = unit.recordOffset;
    g_waves.valid[slot] = true;
    // The buffer stays valid until two more misses have passed, since the second one overwrites
    // it.
    return g_waves.buffers[slot];
}

int WaveSample(const std::uint8_t* raw, int sampleCount, int i) {
    if (raw == nullptr || i < 0 || i >= sampleCount) return 0;
    // An index out of range or a missing buffer gives 0. Otherwise the stored 16-bit word is XORed
    // with kWaveformMask and read as signed.
    return static_cast<std::int16_t>(Le16(raw + 2 * i) ^ kWaveformMask);
}

bool SelectJoinMatrix(int prevKey, int prevType, int key, int type) {
    JoinReader& j = g_join;
    // Asking again for the matrix already selected costs no search.
    if (j.selected && j.prevKey == prevKey && j.prevType == prevType && j.key == key && j.type == type) return true;
    int lo = 0, hi = g_files.directory.count - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        const std::uint8_t* e = DirectoryEntry(mid);
        int c = CompareDirectory(e, prevKey, prevType, key, type);
        if (c == 0) {
            std::uint32_t location = Le32(e + 12);
            j.selected = true;
            j.prevKey = prevKey;
            j.prevType = prevType;
            j.key = key;
            j.type = type;
            j.rows = LeSigned16(e + 4);
            j.columns = LeSigned16(e + 10);
            j.inFile = location >= kInFileMatrix;
            // An in-file location becomes a byte offset in the feature image. Any other location
            // is kept as an offset into the join-cost file.
            j.location = j.inFile ? g_files.directory.inFileMatrices + 4ull + (location - kInFileMatrix) : location;
            return true;
        }
        if (c < 0) lo = mid + 1;
        else hi = mid - 1;
    }
    return false;
}

int ReadJoinCost(int prevIndex, int index) {
    JoinReader& j = g_join;
    if (!j.selected || prevIndex < 0 || prevIndex >= j.rows || index < 0 || index >= j.columns) {
        engine::SetStatus(kStatusJoinCostUnreadable);
        return 0;
    }
    // The matrix is stored column by column. With 10 rows, prevIndex 3 and index 2, the cost is
    // the byte at location + 23.
    std::uint64_t at = j.location + static_cast<std::uint64_t>(index) * j.rows + prevIndex;
    if (j.inFile) return g_files.directory.features[at];
    long long position = static_cast<long long>(at);
    // The file is read only when the byte lies outside the current 32 KB window.
    if (j.streamStart < 0 || position < j.streamStart ||
        position >= j.streamStart + static_cast<long long>(j.streamLength)) {
        // The seek is skipped when the file already stands at this byte, as after reading the
        // window just before it.
        if (g_files.joinCosts == nullptr || (j.filePosition != position && !SeekTo(g_files.joinCosts, at))) {
            j.streamStart = j.filePosition = -1;
            engine::SetStatus(kStatusJoinCostUnreadable);
            return 0;
        }
        // A short read near the end of the file is accepted as long as it yields at least one
        // byte.
        j.streamLength = std::fread(j.stream, 1, kJoinStreamBytes, g_files.joinCosts);
        j.streamStart = position;
        j.filePosition = position + static_cast<long long>(j.streamLength);
        if (j.streamLength == 0) {
            j.streamStart = j.filePosition = -1;
            engine::SetStatus(kStatusJoinCostUnreadable);
            return 0;
        }
    }
    return j.stream[position - j.streamStart];
}

}  // namespace pelorin::synthesis::voice
