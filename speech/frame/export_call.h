// The reporting convention that every export follows.
//
// An export creates one ExportCall on entry with its name and entry text; the
// constructor writes the entry trace line.  It leaves through Return (result
// code only) or Succeed (a success exit text naming the out-values), which
// write the exit trace line and, for a failure, the error-log line with the
// channel's label.  Text requests additionally drop their input text into an
// input-text log file at the configured level: the text the caller passed,
// or for PLWaveOut the channel's preset text.  Input texts are written only
// by a call that uses the running engine (see engine_use.h), so never from a
// work buffer that has been given back.
#ifndef PELORIN_FRAME_EXPORT_CALL_H
#define PELORIN_FRAME_EXPORT_CALL_H

#include <cstdint>
#include <cstdio>

#include "frame/engine_use.h"

namespace pelorin {

// A pointer argument as the entry texts show it ("0x%08x").
inline unsigned PtrArg(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)); }

class ExportCall {
public:
    static constexpr int kTextSize = 256;  // trace texts are at most 255 bytes

    template <class... Args>
    ExportCall(const char* name, const char* entryFormat, Args... args) : name_(name) {
        if constexpr (sizeof...(Args) == 0) {
            std::snprintf(entry_, sizeof entry_, "%s", entryFormat);
        } else {
            std::snprintf(entry_, sizeof entry_, entryFormat, args...);
        }
        WriteEntry();
    }
    ExportCall(const ExportCall&) = delete;
    ExportCall& operator=(const ExportCall&) = delete;

    // The export acts on channel `ch`: failures carry its label ("(NULL)" for a
    // channel outside the configured range).
    ExportCall& OnChannel(int ch) {
        channel_ = ch;
        hasChannel_ = true;
        return *this;
    }
    // The export is a speaking request: `text`, as the caller passed it, is
    // logged after every call (level 2) or after a failed one (level 1).
    ExportCall& LogsCallerText(const char* text) {
        inputText_ = InputText::Caller;
        callerText_ = text;
        return *this;
    }
    // The export is PLWaveOut: the channel's preset text is logged after a
    // failed call (level 1).
    ExportCall& LogsPresetText() {
        inputText_ = InputText::Preset;
        return *this;
    }
    // The call's use of the engine; without one that entered no input text
    // is logged.
    ExportCall& Within(const EngineUse& use) {
        use_ = &use;
        return *this;
    }

    // The error-log text starts with `prefix` instead of the entry text.
    ExportCall& ErrorPrefix(const char* prefix);
    // The error-log text is the bare "rtn=%d".
    ExportCall& BareErrorText() {
        bareError_ = true;
        return *this;
    }

    // Leaves with `result`; the exit text is "rtn=%d".
    int Return(int result);

    // Leaves with 0 and an exit text that starts with "rtn=%d (out)"; the first
    // conversion receives the result, the rest the out-values.
    template <class... Args>
    int Succeed(const char* exitFormat, Args... values) {
        char text[kTextSize];
        std::snprintf(text, sizeof text, exitFormat, 0, values...);
        return Finish(0, text);
    }

    // Leaves an export that returns nothing; the exit text is given whole.
    void ReturnNothing(const char* exitText);

private:
    void WriteEntry();
    int Finish(int result, const char* exitText);
    const char* InputTextToLog() const;

    const char* name_;
    char entry_[kTextSize];
    int channel_ = 0;
    bool hasChannel_ = false;
    enum class InputText { None, Caller, Preset };
    InputText inputText_ = InputText::None;
    const char* callerText_ = nullptr;
    const EngineUse* use_ = nullptr;
    bool bareError_ = false;
    char errorPrefix_[kTextSize] = {};
};

}  // namespace pelorin

#endif
