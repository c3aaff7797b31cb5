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
int LargestVoiceFile(VoicePart part) {
    long long largest = 0;
    for (int kind = 0; kind <= kMaxKind; ++kind) {
        const long long length = FileLength(DataFilePath(VoiceFileName(kind, part)));
        if (length > largest) largest = length;
    }
    return largest > INT_MAX - 3 ? -1 : AlignUp4(largest);
}

bool AnyVoiceFileExists(VoicePart part) {
    for (int kind = 0; kind <= kMaxKind; ++kind) {
        if (FileLength(DataFilePath(VoiceFileName(kind, part))) >= 0) return true;
    }
    return false;
}

int OptionalFileRegion(const char* name) {
    const long long length = FileLength(DataFilePath(name));
    return length <= 0 ? 0 : AlignUp4(length);
}

constexpr long long kMaxBeepFile = 0x80000;

int BeepCacheRegion() {
    long long largest = 0;
    for (int n = 0; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "plbeep%02d.wav", n);
        const long long length = FileLength(DataFilePath(name));
        if (length <= kMaxBeepFile && length > largest) largest = length;
    }
    return AlignUp4(largest);
}

long long ChannelTextsSize(int textCapacity) {
    return AlignUp4(static_cast<long long>(textCapacity) + 1) + AlignUp4(2LL * textCapacity + 1);
}

}  // namespace

int StoreSizing(const char* folder, int channels, int textCapacity) {
    EngineState& e = Engine();
    std::size_t length = std::strlen(folder);
    const bool needsSeparator = length == 0 || folder[length - 1] != kPathSeparator;
    // The folder and its separator must fit the field with its NUL: a longer
    // one would be cut and name other files.
    if (length + (needsSeparator ? 1 : 0) >= sizeof e.dicPath) return PL_ERR_ARGUMENT;
    std::memcpy(e.dicPath, folder, length);
    if (needsSeparator) e.dicPath[length++] = kPathSeparator;
    e.dicPath[length] = '\0';
    e.channelCount = channels;
    e.textCapacity = textCapacity;
    return PL_OK;
}

int ComputeWorkBufferSize(int* size) {
    EngineState& e = Engine();
    int* regions = e.regionSize;

    // Voice regions; a missing group is reported in the order header,
    // features, waveforms, join costs, duration, pitch.
    regions[kRegionVoiceHeader] = LargestVoiceFile(VoicePart::Header);
    if (regions[kRegionVoiceHeader] == 0) return PL_ERR_NO_VOICE_HEADER;
    regions[kRegionVoiceFeatures] = LargestVoiceFile(VoicePart::Features);
    if (regions[kRegionVoiceFeatures] == 0) return PL_ERR_NO_VOICE_FEATURES;
    if (!AnyVoiceFileExists(VoicePart::Waveforms)) return PL_ERR_NO_VOICE_WAVEFORMS;
    if (!AnyVoiceFileExists(VoicePart::JoinCosts)) return PL_ERR_NO_VOICE_JOIN_COSTS;
    regions[kRegionVoiceDuration] = LargestVoiceFile(VoicePart::Duration);
    if (regions[kRegionVoiceDuration] == 0) return PL_ERR_NO_VOICE_DURATION;
    regions[kRegionVoicePitch] = LargestVoiceFile(VoicePart::Pitch);
    if (regions[kRegionVoicePitch] == 0) return PL_ERR_NO_VOICE_PITCH;

    const long long dictionary = FileLength(DataFilePath("pldicsys.dat"));
    if (dictionary < 0) return PL_ERR_NO_SYSTEM_DIC;
    regions[kRegionSystemDic] = dictionary > INT_MAX - 3 ? -1 : AlignUp4(dictionary);
    regions[kRegionNpmData] = OptionalFileRegion("plnpm.dat");
    regions[kRegionNpmList] = OptionalFileRegion("plnpm.lst");
    regions[kRegionBeepCache] = BeepCacheRegion();
    regions[kRegionSynthesisWork] = kSynthesisWorkSize;
    regions[kRegionDictionaryWork] = kDictionaryWorkSize;
    regions[kRegionSegmentText] = kSegmentTextSize;
    regions[kRegionSymbolText] = kSymbolTextSize;
    regions[kRegionSamples] = kSampleBufferSize;
    regions[kRegionOutput] = kSampleBufferSize;
    regions[kRegionPlayback] = kSampleBufferSize;

    long long total = e.channelCount * ChannelTextsSize(e.textCapacity);
    regions[kRegionChannelTexts] = static_cast<int>(total);
    for (int r = 0; r < kRegionChannelTexts; ++r) {
        if (regions[r] < 0) return PL_ERR_MEMORY;  // a data file beyond 2 GiB
        total += regions[r];
    }
    // The size travels as an int: a data folder that needs more is refused
    // rather than reported with a wrapped-around size.
    if (total > INT_MAX) return PL_ERR_MEMORY;
    e.workBufSize = static_cast<unsigned>(total);
    *size = static_cast<int>(total);
    return PL_OK;
}

void CarveWorkBuffer(void* buffer) {
    EngineState& e = Engine();
    auto* cursor = static_cast<std::uint8_t*>(buffer);
    std::memset(cursor, 0, e.workBufSize);
    for (int r = 0; r < kRegionCount; ++r) {
        e.region[r] = cursor;
        cursor += e.regionSize[r];
    }
    const int inputSize = AlignUp4(static_cast<long long>(e.textCapacity) + 1);
    const int convertedSize = AlignUp4(2LL * e.textCapacity + 1);
    std::uint8_t* texts = e.region[kRegionChannelTexts];
    for (int ch = 0; ch < e.channelCount; ++ch) {
        ChannelRecord& c = e.channel[ch];
        c.inputText = reinterpret_cast<char*>(texts);
        c.convertedText = reinterpret_cast<char*>(texts + inputSize);
        c.cursor = c.inputText;
        c.mode = 0;
        texts += inputSize + convertedSize;
    }
}

}  // namespace pelorin
