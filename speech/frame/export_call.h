// The reporting convention that every export follows.
//
// An export creates one ExportCall on entry with its name and entry text; the
// constructor writes the entry trace line.  It leaves through Return (result
// code only) or Succeed (a success exit text naming the out-values), which
// write the exit trace line and, for a failure, the error-log line with the
// channel's label.  Text requests additionally drop the channel's input text
// into an input-text log file at the configured level.
#ifndef PELORIN_FRAME_EXPORT_CALL_H
#define PELORIN_FRAME_EXPORT_CALL_H

#include <cstdint>
#include <cstdio>

namespace pelorin {

// A pointer argument as the entry texts show it ("0x%08x").
inline unsigned PtrArg(const void* p) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p));
}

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
    // The export is a speaking request whose text is logged (levels 1 and 2),
    // or PLWaveOut (level 1 only).
    ExportCall& LogsInputText(bool alsoOnSuccess) {
        logsInputText_ = true;
        logsInputTextOnSuccess_ = alsoOnSuccess;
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

    const char* name_;
    char entry_[kTextSize];
    int channel_ = 0;
    bool hasChannel_ = false;
    bool logsInputText_ = false;
    bool logsInputTextOnSuccess_ = false;
    bool bareError_ = false;
    char errorPrefix_[kTextSize] = {};
};

}  // namespace pelorin

#endif
