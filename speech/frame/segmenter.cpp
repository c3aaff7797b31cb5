/*
 * Cuts the next segment of a channel's text, either converted double-byte text or a phonetic
 * symbol string, into the caller's segment buffer. Both cutters reset every segment field first,
 * then set the text, its length, the pause that follows, any pending in-text command and the
 * resume cursor. Text is scanned two bytes at a time and ends at a delimiter, at a command that
 * closes the segment, or at the limit. Symbol strings are cut at the next "." or "?", or forced
 * shut at the limit.
 */
#include "frame/segmenter.h"

#include <cstring>

#include "frame/text_convert.h"

namespace pelorin {

namespace {

// The caller's text buffer must hold length + count + 1 bytes; the text stays NUL-terminated after
// every append.
void Append(Segment* segment, const char* bytes, int count) {
    std::memcpy(segment->text + segment->length, bytes, count);
    segment->length += count;
    segment->text[segment->length] = '\0';
}

bool IsLineFeedMarker(const char* p) {
    return static_cast<unsigned char>(p[0]) == kLineFeedMarker && static_cast<unsigned char>(p[1]) == kLineFeedMarker;
}

}  // namespace

void CutTextSegment(const char* p, int limit, ParamBlock& working, SegmentContext& context, Segment* segment) {
    segment->length = 0;
    segment->text[0] = '\0';
    segment->pauseMs = 0;
    segment->cursorAfter = p;
    segment->pending = InTextCommand{};
    segment->delimiterEmotion = -1;

    const int available = static_cast<int>(std::strlen(p));
    // Every converted character is two bytes, so a limit of 40 takes at most 20 characters.
    // cursorAfter moves past each consumed character, so a cut at the limit resumes exactly there.
    for (int i = 0; i < limit && i < available; i += 2) {
        const char* at = p + i;
        if (const DelimiterEntry* d = context.delimiters->Match(at)) {
            const int length = static_cast<int>(std::strlen(d->text));
            segment->delimiterEmotion = d->emotion;
            if (d->keep) Append(segment, d->text, length);
            segment->cursorAfter = at + length;
            segment->pauseMs = context.levels->endPause[working.value[kEndPause]];
            return;
        }
        InTextCommand command;
        if (working.value[kCommand] == 1 && ParseInTextCommand(at, context.beepIsValid, &command)) {
            switch (command.code) {
                case kCmdDelimiter:
                    context.delimiters->SwitchBuiltIn(command.value, command.value2 == 1);
                    working.value[kDelimiterFirst + command.value] = command.value2;
                    // The loop adds the final 2, so the scan resumes right after the command tag.
                    i += command.length - 2;  // the scan goes on after the tag
                    segment->cursorAfter = at + command.length;
                    continue;
                case kCmdEndPause:
                    working.value[kEndPause] = command.value;
                    i += command.length - 2;
                    segment->cursorAfter = at + command.length;
                    continue;
                case kCmdPause:
                    segment->pauseMs = context.levels->cmdPause[command.value];
                    segment->cursorAfter = at + command.length;
                    return;
                case kCmdBeep:
                    // A beep forms a segment of its own.
                    if (i == 0) {
                        segment->pending = command;
                        segment->cursorAfter = at + command.length;
                    }
                    return;
                default:
                    segment->pending = command;
                    segment->cursorAfter = at + command.length;
                    return;
            }
        }
        // A line-feed marker is consumed without adding text.
        if (!IsLineFeedMarker(at)) Append(segment, at, 2);
        segment->cursorAfter = at + 2;
    }
}

void CutSymbolSegment(const char* p, int limit, const ParamBlock& working, const LevelTables& levels,
                      Segment* segment) {
    segment->length = 0;
    segment->text[0] = '\0';
    segment->pauseMs = 0;
    segment->pending = InTextCommand{};
    segment->delimiterEmotion = -1;

    while (*p != '\0' && std::strchr("'/|>.?0123456789", *p) != nullptr) ++p;
    segment->cursorAfter = p;
    if (*p == '\0') return;

    const int sentence = static_cast<int>(std::strcspn(p, ".?"));
    // For a 3-byte sentence followed by "?7", sentence is 3 and taken becomes 5, so the terminator
    // and its level digit go with the sentence.
    if (sentence + 1 <= limit) {
        int taken = sentence;
        if (p[taken] != '\0') {
            ++taken;                                          // the terminator
            if (p[taken] >= '0' && p[taken] <= '9') ++taken;  // and its level digit
        }
        Append(segment, p, taken);
        segment->cursorAfter = p + taken;
        segment->pauseMs = levels.endPause[working.value[kEndPause]];
    } else {
        Append(segment, p, limit);
        Append(segment, ".", 1);
        segment->cursorAfter = p + limit;
    }
}

}  // namespace pelorin
