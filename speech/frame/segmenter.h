// Cutting the next segment of a request's text: at a delimiter, at an
// in-text command or at a length limit, with the pause that follows it.
#ifndef PELORIN_FRAME_SEGMENTER_H
#define PELORIN_FRAME_SEGMENTER_H

#include <functional>

#include "frame/delimiters.h"
#include "frame/intext_command.h"
#include "frame/params.h"

namespace pelorin {

inline constexpr int kSegmentLimit = 400;

struct Segment {
    char* text = nullptr;  // caller's buffer of 436 bytes
    int length = 0;
    int pauseMs = 0;
    const char* cursorAfter = nullptr;
    InTextCommand pending;
    int delimiterEmotion = -1;  // of the delimiter that ended the segment
};

// What the text segmenter consults besides the text.
struct SegmentContext {
    DelimiterTable* delimiters;
    const LevelTables* levels;
    std::function<bool(int)> beepIsValid;
};

// Cuts at most `limit` bytes of converted text starting at `p` into
// `segment` (whose text buffer is set by the caller).  In-text commands that
// act at once change `working` and the delimiter table.
void CutTextSegment(const char* p, int limit, ParamBlock& working, SegmentContext& context, Segment* segment);

// Cuts the next sentence of a phonetic symbol string.
void CutSymbolSegment(const char* p, int limit, const ParamBlock& working, const LevelTables& levels, Segment* segment);

}  // namespace pelorin

#endif
