// The delimiter table: texts at which the text segmenter ends a segment,
// each with the emotion of the segment it ends and whether the text stays in
// the segment.  Kept sorted longest text first, so the first entry that
// matches at a position is the longest.
#ifndef PELORIN_FRAME_DELIMITERS_H
#define PELORIN_FRAME_DELIMITERS_H

#include <string>

#include "frame/params.h"

namespace pelorin {

struct DelimiterEntry {
    char text[36];  // converted (double-byte) text, NUL-terminated
    int emotion;    // -1 none, else 0..3
    bool keep;      // the text stays at the end of the segment
};

class DelimiterTable {
public:
    static constexpr int kCapacity = 1032;
    static constexpr int kMaxFileTextBytes = 32;

    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    const DelimiterEntry& Entry(int i) const { return entries_[i]; }

    // Adds an entry unless one with the same text exists (success either
    // way); false when the table is full or the text is empty or does not fit.
    bool Add(const char* text, int emotion, bool keep);
    void Remove(const char* text);

    // Adds each built-in delimiter whose flag is on and removes the others.
    // Returns PL_OK, or PL_ERR_SETTING_REJECTED when an add failed.
    int ApplyFlags(const ParamBlock& block);
    // Adds or removes built-in delimiter `index` (0..7).
    bool SwitchBuiltIn(int index, bool on);

    // The first entry whose text starts at `p`, or null.  A match is never
    // empty, so a segment that ends at a delimiter always moves the cursor.
    const DelimiterEntry* Match(const char* p) const;

    // Adds the lines of a delimiter file; a missing file adds nothing.
    void ReadFile(const std::string& path);

private:
    DelimiterEntry entries_[kCapacity];
    int count_ = 0;
};

// The emotion named in a delimiter file: NONE, COMPOSURE, ANGER, JOY, SORROW.
int EmotionByName(const char* name);

}  // namespace pelorin

#endif
