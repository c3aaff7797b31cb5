/*
 * Sizes the caller's work buffer from the data folder's files and then lays the engine's regions
 * out inside it. PlanWorkBuffer checks that each required file group exists, sizes every region
 * and totals them into a WorkBufferPlan without touching engine state. AdoptWorkBufferPlan copies
 * a successful plan into the engine, and CarveWorkBuffer later splits the buffer by those sizes.
 * The calls must run in that order, because carving reads only the adopted sizes.
 */
#include "frame/work_buffer.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "frame/data_files.h"
#include "frame/engine_state.h"
#include "pelorin.h"

namespace pelorin {

namespace {

// The largest of a voice file over all kinds, aligned; 0 when none exists.
int LargestVoiceFile(const char* folder, VoiceFile file) {
    // Starting at 0 means a kind whose file is missing never raises the maximum, so 0 is returned
    // when no kind has the file.
    long long largest = 0;
    for (int kind = 0; kind <= kMaxKind; ++kind) {
        const long long length = FileLength(DataFilePath(folder, VoiceFileName(kind, file)));
        if (length > largest) largest = length;
    }
    // AlignUp4 can add up to 3 bytes, so a larger length could not fit an int; -1 marks it and
    // PlanWorkBuffer turns any negative region into PL_ERR_MEMORY.
    return largest > INT_MAX - 3 ? -1 : AlignUp4(largest);
}

bool AnyVoiceFileExists(const char* folder, VoiceFile file) {
    for (int kind = 0; kind <= kMaxKind; ++kind) {
        if (FileLength(DataFilePath(folder, VoiceFileName(kind, file))) >= 0) return true;
    }
    return false;
}

int OptionalFileRegion(const char* folder, const char* name) {
    const long long length = FileLength(DataFilePath(folder, name));
    // A missing or empty file gets a region of 0 bytes, so these files are optional.
    return length <= 0 ? 0 : AlignUp4(length);
}

constexpr long long kMaxBeepFile = 0x80000;

int BeepCacheRegion(const char* folder) {
    long long largest = 0;
    for (int n = 0; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "plbeep%02d.wav", n);
        const long long length = FileLength(DataFilePath(folder, name));
        // A beep file longer than 0x80000 bytes is skipped rather than refused, so it never sets
        // the cache size.
        if (length <= kMaxBeepFile && length > largest) largest = length;
    }
    return AlignUp4(largest);
}

long long ChannelTextsSize(int textCapacity) {
    // Each channel gets its input text (capacity plus NUL) and a converted text of twice the
    // capacity plus NUL; with capacity 100 that is AlignUp4(101) + AlignUp4(201) = 104 + 204 = 308
    // bytes.
    return AlignUp4(static_cast<long long>(textCapacity) + 1) + AlignUp4(2LL * textCapacity + 1);
}

// Copies the folder into `dicPath` with a separator at its end; false when
// it does not fit the field with its NUL (a longer one would be cut and
// name other files).
bool StoreFolder(const char* folder, char (&dicPath)[kPathCapacity]) {
    std::size_t length = std::strlen(folder);
    // An empty folder also gets a separator, so the stored path is the separator alone.
    const bool needsSeparator = length == 0 || folder[length - 1] != kPathSeparator;
    // The comparison is >= so that one byte is still left for the NUL.
    if (length + (needsSeparator ? 1 : 0) >= sizeof dicPath) return false;
    std::memcpy(dicPath, folder, length);
    if (needsSeparator) dicPath[length++] = kPathSeparator;
    dicPath[length] = '\0';
    return true;
}

}  // namespace

int PlanWorkBuffer(const char* folder, int channels, int textCapacity, WorkBufferPlan* plan) {
    *plan = WorkBufferPlan{};
    if (!StoreFolder(folder, plan->dicPath)) return PL_ERR_ARGUMENT;
    plan->channelCount = channels;
    plan->textCapacity = textCapacity;
    const char* dir = plan->dicPath;
    int* regions = plan->regionSize;

    // Voice regions; a missing group is reported in the order header,
    // features, waveforms, join costs, duration, pitch.
    regions[kRegionVoiceHeader] = LargestVoiceFile(dir, kVoiceHeaderFile);
    if (regions[kRegionVoiceHeader] == 0) return PL_ERR_NO_VOICE_HEADER;
    regions[kRegionVoiceFeatures] = LargestVoiceFile(dir, kVoiceFeatureFile);
    if (regions[kRegionVoiceFeatures] == 0) return PL_ERR_NO_VOICE_FEATURES;
    // Waveform and join-cost files get no region of their own; only their existence is checked.
    if (!AnyVoiceFileExists(dir, kVoiceWaveformFile)) return PL_ERR_NO_VOICE_WAVEFORMS;
    if (!AnyVoiceFileExists(dir, kVoiceJoinCostFile)) return PL_ERR_NO_VOICE_JOIN_COSTS;
    regions[kRegionVoiceDuration] = LargestVoiceFile(dir, kVoiceDurationFile);
    if (regions[kRegionVoiceDuration] == 0) return PL_ERR_NO_VOICE_DURATION;
    regions[kRegionVoicePitch] = LargestVoiceFile(dir, kVoicePitchFile);
    if (regions[kRegionVoicePitch] == 0) return PL_ERR_NO_VOICE_PITCH;

    const long long dictionary = FileLength(DataFilePath(dir, "pldicsys.dat"));
    // The system dictionary is required, unlike the NPM files below.
    if (dictionary < 0) return PL_ERR_NO_SYSTEM_DIC;
    regions[kRegionSystemDic] = dictionary > INT_MAX - 3 ? -1 : AlignUp4(dictionary);
    regions[kRegionNpmData] = OptionalFileRegion(dir, "plnpm.dat");
    regions[kRegionNpmList] = OptionalFileRegion(dir, "plnpm.lst");
    regions[kRegionBeepCache] = BeepCacheRegion(dir);
    regions[kRegionSynthesisWork] = kSynthesisWorkSize;
    regions[kRegionDictionaryWork] = kDictionaryWorkSize;
    regions[kRegionSegmentText] = kSegmentTextSize;
    regions[kRegionSymbolText] = kSymbolTextSize;
    regions[kRegionSamples] = kSampleBufferSize;
    regions[kRegionOutput] = kSampleBufferSize;
    regions[kRegionPlayback] = kSampleBufferSize;

    // The product is taken in long long, so many channels cannot overflow an int before the limit
    // check.
    long long total = channels * ChannelTextsSize(textCapacity);
    regions[kRegionChannelTexts] = static_cast<int>(total);
    // The channel-text region is already counted in total, so the loop adds only the regions
    // before it.
    for (int r = 0; r < kRegionChannelTexts; ++r) {
        if (regions[r] < 0) return PL_ERR_MEMORY;  // a data file beyond 2 GiB
        total += regions[r];
    }
    // The size travels as an int: a data folder that needs more is refused
    // rather than reported with a wrapped-around size.
    if (total > INT_MAX) return PL_ERR_MEMORY;
    plan->workBufSize = static_cast<unsigned>(total);
    return PL_OK;
}

void AdoptWorkBufferPlan(const WorkBufferPlan& plan) {
    EngineState& e = Engine();
    std::memcpy(e.dicPath, plan.dicPath, sizeof e.dicPath);
    e.channelCount = plan.channelCount;
    e.textCapacity = plan.textCapacity;
    std::memcpy(e.regionSize, plan.regionSize, sizeof e.regionSize);
    e.workBufSize = plan.workBufSize;
}

void CarveWorkBuffer(void* buffer) {
    EngineState& e = Engine();
    auto* cursor = static_cast<std::uint8_t*>(buffer);
    std::memset(cursor, 0, e.workBufSize);
    // Regions follow one another in index order, and each begins where the one before it ends.
    for (int r = 0; r < kRegionCount; ++r) {
        e.region[r] = cursor;
        cursor += e.regionSize[r];
    }
    // These must match ChannelTextsSize, or the per-channel texts would not fit the region that
    // was planned for them.
    const int inputSize = AlignUp4(static_cast<long long>(e.textCapacity) + 1);
    const int convertedSize = AlignUp4(2LL * e.textCapacity + 1);
    std::uint8_t* texts = e.region[kRegionChannelTexts];
    for (int ch = 0; ch < e.channelCount; ++ch) {
        ChannelRecord& c = e.channel[ch];
        c.inputText = reinterpret_cast<char*>(texts);
        c.convertedText = reinterpret_cast<char*>(texts + inputSize);
        // Each channel's cursor starts at the beginning of its input text.
        c.cursor = c.inputText;
        c.mode = kModeIdle;
        texts += inputSize + convertedSize;
    }
}

}  // namespace pelorin
