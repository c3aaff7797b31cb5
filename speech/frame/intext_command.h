// In-text commands: tags in full-width characters inside a request's text,
// such as ＜ＶＳ５＞ (speed level 5), that change the channel's working
// parameters, switch delimiters, insert pauses or beeps, or end a sentence
// rising or falling.
#ifndef PELORIN_FRAME_INTEXT_COMMAND_H
#define PELORIN_FRAME_INTEXT_COMMAND_H

#include <functional>

#include "frame/params.h"

namespace pelorin {

enum InTextCode : int {
    kCmdNone = -1,
    kCmdReadTime = 0,
    kCmdReadDate,
    kCmdReadTel,
    kCmdReadMDate,
    kCmdReadDay,
    kCmdReadAlpha,
    kCmdReadNum,
    kCmdReadSign,
    kCmdDelimiter,
    kCmdKind,
    kCmdSpeed,
    kCmdPitch,
    kCmdVolume,
    kCmdEmotion,
    kCmdEffect,
    kCmdIntonation,
    kCmdUnvoice,
    kCmdEndPause,
    kCmdPause,
    kCmdBeep,
    kCmdRise,
    kCmdFall,
    kCmdYomiType,
    kCmdFilter,
    kCmdNasal,
};

struct InTextCommand {
    int code = kCmdNone;
    int value = 0;   // the level or flag; for the sign command the group or sign code
    int value2 = 0;  // the flag of the sign and delimiter commands
    int length = 0;  // bytes of the tag
};

// Recognises a command at `p` (converted text).  `beepIsValid` tells whether
// beep file n can be played.  Returns false when `p` holds no valid command.
bool ParseInTextCommand(const char* p, const std::function<bool(int)>& beepIsValid, InTextCommand* command);

// Writes a pending parameter command into the working block and clears it.
// Commands that act where they are met (pause, beep, rise, fall, delimiter
// switch, end pause) are only cleared.
void ApplyPendingCommand(InTextCommand& pending, ParamBlock& working);

}  // namespace pelorin

#endif
