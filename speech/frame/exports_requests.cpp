// Speaking requests and their control: presetting text, producing it into the
// caller's buffer, playing it, writing it to a WAV file, symbol output and
// checks, and the status, abort, pause, continue and next calls.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "frame/engine_state.h"
#include "frame/engine_use.h"
#include "frame/export_call.h"
#include "frame/playback.h"
#include "frame/segment_pipeline.h"
#include "frame/text_convert.h"
#include "pelorin.h"

namespace pelorin {

namespace {

constexpr auto kControlPoll = std::chrono::milliseconds(10);
constexpr auto kWaveOutPause = std::chrono::milliseconds(5);

// A request call's hold on its channel's text, cursor and working block:
// one call at a time works on them, however many threads call requests.
class ChannelClaim {
public:
    ChannelClaim() = default;
    ~ChannelClaim() {
        if (channel_) channel_->claimed = false;
    }
    ChannelClaim(const ChannelClaim&) = delete;
    ChannelClaim& operator=(const ChannelClaim&) = delete;

    // False when another call holds the channel.
    bool Take(int ch) {
        ChannelRecord& c = Engine().channel[ch];
        if (c.claimed.exchange(true)) return false;
        channel_ = &c;
        return true;
    }

private:
    ChannelRecord* channel_ = nullptr;
};

// The busy test: a channel is busy while another call works on it or while
// its asynchronous request still runs; once that request has ended the
// channel returns to idle.  On success the claim holds the channel.
bool ClaimFreeChannel(int ch, ChannelClaim& claim) {
    if (!claim.Take(ch)) return false;
    ChannelRecord& c = Engine().channel[ch];
    const RequestMode mode = c.mode;
    if (mode != kModeTalk && mode != kModeWaveFile) return true;
    if ((mode == kModeTalk ? c.talk.status : c.file.status) != kRequestEnded) return false;
    c.mode = kModeIdle;
    return true;
}

struct TextRequest {
    int ch;
    const char* text;
    bool symbols;
    int npmNo;
    bool ownArgumentsValid;
};

// Leaves the channel with nothing to say: PLWaveOut then reports
// PL_ERR_TEXT_USED_UP.
void ClearPreset(ChannelRecord& c) {
    c.symbolInput = false;
    c.convertedText[0] = '\0';
    c.cursor = c.convertedText;
}

// The checks every text request makes, in order, then the preset.  A preset
// that conversion refuses (PL_ERR_ARGUMENT) leaves the channel with nothing
// to say rather than with the previous request's cursor.
int CheckAndPreset(const EngineUse& use, const TextRequest& r, ChannelClaim& claim) {
    EngineState& e = Engine();
    if (!use.Entered()) return PL_ERR_NOT_INITIALISED;
    if (!ValidChannel(r.ch) || !r.text || r.text[0] == '\0' || !r.ownArgumentsValid) return PL_ERR_ARGUMENT;
    const std::size_t length = std::strlen(r.text);
    if (length > static_cast<std::size_t>(e.textCapacity)) return PL_ERR_TEXT_TOO_LONG;
    if (!ClaimFreeChannel(r.ch, claim)) return PL_ERR_BUSY;

    ChannelRecord& c = e.channel[r.ch];
    c.npmNo = r.npmNo;
    c.symbolInput = r.symbols;
    std::memcpy(c.inputText, r.text, length + 1);
    if (r.symbols) {
        c.cursor = c.inputText;
    } else {
        if (ConvertInputText(c.inputText, c.convertedText) == 0) {
            ClearPreset(c);
            return PL_ERR_ARGUMENT;
        }
        c.cursor = c.convertedText;
    }
    e.working[r.ch] = e.master[r.ch];
    return PL_OK;
}

void SetLabel(int ch, const char* label) { std::snprintf(Engine().channel[ch].label, kLabelCapacity, "%s", label); }

// The body of a request thread: the loop, then the place in the engine that
// the starting call took for it is given back.
void RunRequestThread(void (*loop)(int), int ch) {
    loop(ch);
    LeaveEngineFromThread();
}

// Runs `loop` on a detached thread (mode `mode`) or in the caller's thread.
int Start(int ch, RequestControl& control, RequestMode mode, void (*loop)(int), bool async) {
    ChannelRecord& c = Engine().channel[ch];
    control.command = kCommandNone;
    control.endCode = 0;
    control.status = kRequestRunning;
    if (!async) {
        loop(ch);
        return control.endCode;
    }
    c.mode = mode;
    EnterEngineForThread();
    try {
        std::thread(RunRequestThread, loop, ch).detach();
    } catch (const std::system_error&) {
        LeaveEngineFromThread();
        c.mode = kModeIdle;
        control.status = kRequestEnded;
        return PL_ERR_OS_RESOURCE;
    }
    return PL_OK;
}

int Talk(ExportCall& call, const EngineUse& use, const TextRequest& r, int async) {
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, r, claim);
    if (rc != PL_OK) return call.Return(rc);
    return call.Return(Start(r.ch, Engine().channel[r.ch].talk, kModeTalk, RunPlayback, async == 1));
}

bool ValidWavePath(const char* path) { return path && path[0] != '\0' && std::strlen(path) < kPathCapacity; }

// Makes room for a new WAV file at `path`: a regular file there is deleted.
// Anything else of that name (a folder, a device, a pipe) is never deleted
// and makes the request fail with PL_ERR_WAVE_FILE.
int ClearWavePath(const char* path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return PL_OK;
    if (status.type() != std::filesystem::file_type::regular) return PL_ERR_WAVE_FILE;
    return std::remove(path) == 0 ? PL_OK : PL_ERR_WAVE_FILE;
}

int WaveFile(ExportCall& call, const EngineUse& use, const TextRequest& r, const char* path, int async) {
    ChannelClaim claim;
    int rc = CheckAndPreset(use, r, claim);
    if (rc != PL_OK) return call.Return(rc);
    rc = ClearWavePath(path);
    if (rc != PL_OK) return call.Return(rc);
    ChannelRecord& c = Engine().channel[r.ch];
    std::snprintf(c.filePath, sizeof c.filePath, "%s", path);
    return call.Return(Start(r.ch, c.file, kModeWaveFile, RunWaveFile, async == 1));
}

// Sets a command and waits until the request has taken it or ended.
void SendCommand(RequestControl& control, int command) {
    control.command = command;
    while (control.status != kRequestEnded && control.command != kCommandNone)
        std::this_thread::sleep_for(kControlPoll);
}

int ControlCall(const char* name, int ch, int talkCommand, bool fileToo) {
    EngineUse use;
    ExportCall call(name, "in=%d", ch);
    call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!ValidChannel(ch)) return call.Return(PL_ERR_ARGUMENT);
    ChannelRecord& c = Engine().channel[ch];
    const RequestMode mode = c.mode;
    if (mode == kModeTalk) SendCommand(c.talk, talkCommand);
    if (mode == kModeWaveFile && fileToo) SendCommand(c.file, kCommandAbort);
    return call.Return(PL_OK);
}

bool ValidAsync(int async) { return async == 0 || async == 1; }

// A synchronous request stops at the next segment once PLTermLib has begun.
bool Terminating() { return !Engine().initialised; }

}  // namespace

}  // namespace pelorin

using namespace pelorin;

extern "C" {

PL_API int PLTextPreset(int ch, const char* text) {
    EngineUse use;
    ExportCall call("PLTextPreset", "in=%d 0x%08x", ch, PtrArg(text));
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, {ch, text, false, 0, true}, claim);
    if (rc == PL_OK) SetLabel(ch, "");
    return call.Return(rc);
}

PL_API int PLTextPresetEx(int ch, const char* text, const char* label) {
    EngineUse use;
    ExportCall call("PLTextPresetEx", "in=%d 0x%08x 0x%08x", ch, PtrArg(text), PtrArg(label));
    char prefix[ExportCall::kTextSize];
    std::snprintf(prefix, sizeof prefix, "in=%d 0x%08x \"%.63s\"", ch, PtrArg(text), label ? label : "(NULL)");
    call.OnChannel(ch).LogsCallerText(text).Within(use).ErrorPrefix(prefix);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!label || std::strlen(label) >= kLabelCapacity) return call.Return(PL_ERR_ARGUMENT);
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, {ch, text, false, 0, true}, claim);
    if (rc == PL_OK) SetLabel(ch, label);
    return call.Return(rc);
}

PL_API int PLSymPreset(int ch, const char* symbols) {
    EngineUse use;
    ExportCall call("PLSymPreset", "in=%d 0x%08x", ch, PtrArg(symbols));
    call.OnChannel(ch).LogsCallerText(symbols).Within(use);
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, {ch, symbols, true, 0, true}, claim);
    if (rc == PL_OK) SetLabel(ch, "");
    return call.Return(rc);
}

PL_API int PLNpmTextPreset(int ch, int npmNo, const char* text) {
    EngineUse use;
    ExportCall call("PLNpmTextPreset", "in=%d %d 0x%08x", ch, npmNo, PtrArg(text));
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    ChannelClaim claim;
    return call.Return(CheckAndPreset(use, {ch, text, false, npmNo, true}, claim));
}

PL_API int PLWaveOut(int ch, void* buf, int bufSize, int* wavSize, int* endFlag) {
    EngineUse use;
    ExportCall call("PLWaveOut", "in=%d 0x%08x %d 0x%08x 0x%08x", ch, PtrArg(buf), bufSize, PtrArg(wavSize),
                    PtrArg(endFlag));
    call.OnChannel(ch).LogsPresetText().Within(use);
    EngineState& e = Engine();
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!ValidChannel(ch) || !buf || !wavSize || !endFlag || bufSize < 0) return call.Return(PL_ERR_ARGUMENT);
    // The text of a running asynchronous request is that request's.
    ChannelClaim claim;
    if (!ClaimFreeChannel(ch, claim)) return call.Return(PL_ERR_BUSY);
    ChannelRecord& c = e.channel[ch];
    if (c.inputText[0] == '\0') return call.Return(PL_ERR_NO_TEXT);
    if (*c.cursor == '\0') return call.Return(PL_ERR_TEXT_USED_UP);

    *wavSize = 0;
    *endFlag = 0;
    for (;;) {
        if (Terminating()) return call.Return(PL_ERR_NOT_INITIALISED);
        {
            SegmentRun run(ch, SegmentStep);
            if (run.Code() != PL_OK) return call.Return(run.Code());
            const int length = run.OutputLength();
            if (length > 0) {
                // A segment is never split: one that does not fit waits for
                // the next call (or, alone, is too big for the buffer).
                if (*wavSize + length > bufSize) {
                    if (*wavSize == 0) return call.Return(PL_ERR_BUFFER_TOO_SMALL);
                    return call.Succeed("rtn=%d (out)wavsize=%d endflag=%d", *wavSize, *endFlag);
                }
                std::memcpy(static_cast<char*>(buf) + *wavSize, e.region[kRegionOutput], length);
                *wavSize += length;
            }
            run.Advance();
        }
        if (*c.cursor == '\0') {
            *endFlag = 1;
            return call.Succeed("rtn=%d (out)wavsize=%d endflag=%d", *wavSize, *endFlag);
        }
        std::this_thread::sleep_for(kWaveOutPause);
    }
}

PL_API int PLTalk(int ch, const char* text, int async) {
    EngineUse use;
    ExportCall call("PLTalk", "in=%d 0x%08x %d", ch, PtrArg(text), async);
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    return Talk(call, use, {ch, text, false, 0, ValidAsync(async)}, async);
}

PL_API int PLTalkSym(int ch, const char* symbols, int async) {
    EngineUse use;
    ExportCall call("PLTalkSym", "in=%d 0x%08x %d", ch, PtrArg(symbols), async);
    call.OnChannel(ch).LogsCallerText(symbols).Within(use);
    return Talk(call, use, {ch, symbols, true, 0, ValidAsync(async)}, async);
}

PL_API int PLNpmTalk(int ch, int npmNo, const char* text, int async) {
    EngineUse use;
    ExportCall call("PLNpmTalk", "in=%d %d 0x%08x %d", ch, npmNo, PtrArg(text), async);
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    return Talk(call, use, {ch, text, false, npmNo, ValidAsync(async)}, async);
}

PL_API int PLWaveFile(int ch, const char* text, const char* path, int async) {
    EngineUse use;
    ExportCall call("PLWaveFile", "in=%d 0x%08x 0x%08x %d", ch, PtrArg(text), PtrArg(path), async);
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    return WaveFile(call, use, {ch, text, false, 0, ValidWavePath(path) && ValidAsync(async)}, path, async);
}

PL_API int PLWaveFileSym(int ch, const char* symbols, const char* path, int async) {
    EngineUse use;
    ExportCall call("PLWaveFileSym", "in=%d 0x%08x 0x%08x %d", ch, PtrArg(symbols), PtrArg(path), async);
    call.OnChannel(ch).LogsCallerText(symbols).Within(use);
    return WaveFile(call, use, {ch, symbols, true, 0, ValidWavePath(path) && ValidAsync(async)}, path, async);
}

PL_API int PLNpmWaveFile(int ch, int npmNo, const char* text, const char* path, int async) {
    EngineUse use;
    ExportCall call("PLNpmWaveFile", "in=%d %d 0x%08x 0x%08x %d", ch, npmNo, PtrArg(text), PtrArg(path), async);
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    return WaveFile(call, use, {ch, text, false, npmNo, ValidWavePath(path) && ValidAsync(async)}, path, async);
}

PL_API int PLMakeSym(int ch, const char* text, char* out, int outSize) {
    EngineUse use;
    ExportCall call("PLMakeSym", "in=%d 0x%08x 0x%08x %d", ch, PtrArg(text), PtrArg(out), outSize);
    call.OnChannel(ch).LogsCallerText(text).Within(use);
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, {ch, text, false, 0, out != nullptr && outSize >= 0}, claim);
    if (rc != PL_OK) return call.Return(rc);
    ChannelRecord& c = Engine().channel[ch];
    if (outSize > 0) out[0] = '\0';
    int used = 0;
    do {
        if (Terminating()) return call.Return(PL_ERR_NOT_INITIALISED);
        SegmentRun run(ch, SymbolStep);
        if (run.Code() != PL_OK) return call.Return(run.Code());
        const int length = static_cast<int>(std::strlen(SymbolText()));
        if (length > 0) {
            if (outSize < used + length + 1) return call.Return(PL_ERR_BUFFER_TOO_SMALL);
            std::memcpy(out + used, SymbolText(), length + 1);
            used += length;
        }
        run.Advance();
    } while (*c.cursor != '\0');
    return call.Return(PL_OK);
}

PL_API int PLCheckSym(int ch, const char* symbols) {
    EngineUse use;
    ExportCall call("PLCheckSym", "in=%d 0x%08x", ch, PtrArg(symbols));
    call.OnChannel(ch).LogsCallerText(symbols).Within(use);
    ChannelClaim claim;
    const int rc = CheckAndPreset(use, {ch, symbols, true, 0, true}, claim);
    if (rc != PL_OK) return call.Return(rc);
    ChannelRecord& c = Engine().channel[ch];
    do {
        if (Terminating()) return call.Return(PL_ERR_NOT_INITIALISED);
        SegmentRun run(ch, CheckStep);
        if (run.Code() != PL_OK) return call.Return(run.Code());
        run.Advance();
    } while (*c.cursor != '\0');
    return call.Return(PL_OK);
}

PL_API int PLStatus(int ch, int* endFlag, int* endCode) {
    EngineUse use;
    ExportCall call("PLStatus", "in=%d 0x%08x 0x%08x", ch, PtrArg(endFlag), PtrArg(endCode));
    call.OnChannel(ch).BareErrorText();
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!ValidChannel(ch) || !endFlag || !endCode) return call.Return(PL_ERR_ARGUMENT);
    const ChannelRecord& c = Engine().channel[ch];
    *endFlag = 1;
    *endCode = 0;
    const RequestMode mode = c.mode;
    if (mode == kModeTalk || mode == kModeWaveFile) {
        const RequestControl& control = mode == kModeTalk ? c.talk : c.file;
        *endFlag = control.status == kRequestEnded ? 1 : 0;
        *endCode = control.endCode;
    }
    return call.Succeed("rtn=%d (out)endflag=%d endcode=%d", *endFlag, *endCode);
}

PL_API int PLAbort(int ch) { return ControlCall("PLAbort", ch, kCommandAbort, true); }
PL_API int PLPause(int ch) { return ControlCall("PLPause", ch, kCommandPause, false); }
PL_API int PLContinue(int ch) { return ControlCall("PLContinue", ch, kCommandContinue, false); }
PL_API int PLNext(int ch) { return ControlCall("PLNext", ch, kCommandNext, false); }

}  // extern "C"
