// The library's one engine: channels, the work buffer's regions, the loaded
// data and the locks.  All of it is static; the frame alone reads and writes it.
#ifndef PELORIN_FRAME_ENGINE_STATE_H
#define PELORIN_FRAME_ENGINE_STATE_H

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <semaphore>

#include "frame/delimiters.h"
#include "frame/params.h"

namespace pelorin {

inline constexpr int kMaxChannels = 48;
inline constexpr int kMaxTextCapacity = 0x100000;
inline constexpr int kPathCapacity = 260;  // folder and file-name fields, with the NUL
inline constexpr int kLabelCapacity = 64;

// The command word of a request thread's control: what the control calls
// ask of it.  A wave file takes only the abort.
enum RequestCommand : int {
    kCommandNone = 0,
    kCommandAbort = 1,
    kCommandPause = 2,     // a talk
    kCommandContinue = 3,  // a talk
    kCommandNext = 4,      // a talk: skip to the next segment
};

// The status word: the request runs, has ended, or (a talk) is paused.
enum RequestStatus : int { kRequestEnded = 0, kRequestRunning = 1, kRequestPaused = 2 };

// Play-back thread and wave-file writer control words of a channel.  The
// request thread and the control calls exchange them without a lock.
struct RequestControl {
    std::atomic<int> command{kCommandNone};
    std::atomic<int> status{kRequestEnded};
    std::atomic<int> endCode{0};

    void Clear() {
        command = kCommandNone;
        status = kRequestEnded;
        endCode = 0;
    }
};

// Which control belongs to a channel's asynchronous request; a synchronous
// request runs in its caller and leaves the channel idle.
enum RequestMode : int { kModeIdle = 0, kModeTalk = 1, kModeWaveFile = 2 };

struct ChannelRecord {
    std::atomic<RequestMode> mode{kModeIdle};
    // Held by the request call that works on the channel's text, so that two
    // threads calling requests on one channel never share it (the second
    // gets PL_ERR_BUSY).
    std::atomic<bool> claimed{false};
    int npmNo = 0;
    bool symbolInput = false;       // the text is a phonetic symbol string
    char* inputText = nullptr;      // the caller's text, in the work buffer
    char* convertedText = nullptr;  // the text converted to double-byte characters
    const char* cursor = nullptr;   // where the next segment starts
    char label[kLabelCapacity] = {};
    RequestControl talk;
    RequestControl file;
    char filePath[kPathCapacity] = {};
};

// The sixteen regions of the work buffer, in order.
enum Region : int {
    kRegionVoiceHeader,
    kRegionVoiceFeatures,
    kRegionVoiceDuration,
    kRegionVoicePitch,
    kRegionSystemDic,
    kRegionNpmData,
    kRegionNpmList,
    kRegionBeepCache,
    kRegionSynthesisWork,
    kRegionDictionaryWork,
    kRegionSegmentText,
    kRegionSymbolText,
    kRegionSamples,
    kRegionOutput,
    kRegionPlayback,
    kRegionChannelTexts,
    kRegionCount
};

// Fixed sizes of regions 9 to 15.
inline constexpr int kSynthesisWorkSize = 0x100000;
inline constexpr int kDictionaryWorkSize = 0x20000;
inline constexpr int kSegmentTextSize = 436;
inline constexpr int kSymbolTextSize = 12004;
inline constexpr int kSampleBufferSize = 2979152;
inline constexpr int kFixedRegionsSize =
    kSynthesisWorkSize + kDictionaryWorkSize + kSegmentTextSize + kSymbolTextSize + 3 * kSampleBufferSize;
static_assert(kFixedRegionsSize == 0x9A9088);

// A voice or dictionary file held open while its kind is loaded.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

struct EngineState {
    // Between a successful PLInitLib and PLTermLib.  Read by every call
    // and request thread (see engine_use.h), so atomic.
    std::atomic<bool> initialised{false};
    int channelCount = 0;
    int textCapacity = 0;
    unsigned workBufSize = 0;
    char dicPath[kPathCapacity] = {};

    int regionSize[kRegionCount] = {};  // bytes; channel texts: all channels together
    std::uint8_t* region[kRegionCount] = {};

    int loadedKind = -1;        // -1: no voice data in the voice regions
    int loadedHeaderBytes = 0;  // bytes of the header file in region 1
    OpenFile waveformFile;      // the loaded kind's unit waveforms
    OpenFile joinCostFile;      // and its join-cost matrices

    int systemDicBytes = 0;  // bytes of pldicsys.dat in its region
    std::unique_ptr<std::uint8_t[]> userDicImage;
    int userDicImageSize = 0;

    std::optional<std::counting_semaphore<1>> engineLock;
    std::optional<std::counting_semaphore<1>> deviceLock;

    ParamBlock master[kMaxChannels];
    ParamBlock working[kMaxChannels];
    ChannelRecord channel[kMaxChannels];

    DelimiterTable delimiters;  // shared by all channels, guarded by engineLock
};

EngineState& Engine();

// True for a channel number within 0..channelCount-1.
inline bool ValidChannel(int ch) { return ch >= 0 && ch < Engine().channelCount; }

inline constexpr int AlignUp4(long long n) { return static_cast<int>((n + 3) & ~3LL); }

}  // namespace pelorin

#endif
