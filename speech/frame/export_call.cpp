#include "frame/export_call.h"

#include "frame/engine_state.h"
#include "frame/log.h"

namespace pelorin {

void ExportCall::WriteEntry() { logs::WriteTraceLine(name_, entry_); }

ExportCall& ExportCall::ErrorPrefix(const char* prefix) {
    std::snprintf(errorPrefix_, sizeof errorPrefix_, "%s", prefix);
    return *this;
}

int ExportCall::Return(int result) {
    char text[kTextSize];
    std::snprintf(text, sizeof text, "rtn=%d", result);
    return Finish(result, text);
}

void ExportCall::ReturnNothing(const char* exitText) { logs::WriteTraceLine(name_, exitText); }

// The input text of this call, or null when there is none to log: the
// channel must be in range and the call must use the running engine.
const char* ExportCall::InputTextToLog() const {
    if (inputText_ == InputText::None || !hasChannel_ || !ValidChannel(channel_) || !use_ || !use_->Entered()) {
        return nullptr;
    }
    return inputText_ == InputText::Caller ? callerText_ : Engine().channel[channel_].inputText;
}

int ExportCall::Finish(int result, const char* exitText) {
    logs::WriteTraceLine(name_, exitText);
    const char* inputText = InputTextToLog();
    if (inputText_ == InputText::Caller && inputText) logs::WriteInputTextFile(2, inputText);
    if (result != 0) {
        const char* label = "";
        if (hasChannel_) label = ValidChannel(channel_) ? Engine().channel[channel_].label : "(NULL)";
        // The entry text is at most 255 bytes; the error text may run longer
        // and is cut to the line's limit by the writer.
        char text[kTextSize + 16];
        if (bareError_) {
            std::snprintf(text, sizeof text, "rtn=%d", result);
        } else {
            std::snprintf(text, sizeof text, "%s / rtn=%d", errorPrefix_[0] ? errorPrefix_ : entry_, result);
        }
        logs::WriteErrorLine(name_, label, text);
        if (inputText) logs::WriteInputTextFile(1, inputText);
    }
    return result;
}

}  // namespace pelorin
