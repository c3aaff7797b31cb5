// The length limits of a symbol string, in mora codes and marks. The
// synthesis reads at most 30 morae per accent phrase, 10 accent phrases and
// 100 morae per pause group and 2048 morae per sentence; the string is cut to
// fit by turning boundaries into pauses and pauses into sentence ends:
//   40 morae in one phrase      → a boundary before the 31st
//   11 phrases in a pause group → the 10th boundary becomes a pause
//   101 morae in a pause group  → the group's last boundary becomes a pause
//   32 pauses in a sentence     → the 32nd pause becomes a sentence end
//   2049 morae in a sentence    → the last pause (else boundary) becomes one
// Every change starts the pass again from the beginning, so that each limit
// sees the marks the others made.
#include "analysis/analysis.h"
#include "analysis/symbol_string.h"

namespace pelorin::analysis::symbols {
namespace {

constexpr uint8_t kDya = 170;  // ヂャ, written as
constexpr uint8_t kJa = 160;   // ジャ

struct MarkString {
    uint8_t* bytes;
    int length;
    int capacity;

    bool Insert(int at, uint8_t b) {
        if (length >= capacity) return false;
        for (int i = length; i > at; --i) bytes[i] = bytes[i - 1];
        bytes[at] = b;
        ++length;
        return true;
    }
    void Erase(int at) {
        for (int i = at; i + 1 < length; ++i) bytes[i] = bytes[i + 1];
        --length;
    }
};

// What the pass has counted since the last pause and the last sentence end.
struct Counters {
    int phraseMorae = 0;
    int groupPhrases = 1;
    int groupMorae = 0;
    int groupLastBoundary = -1;
    int pauses = 0;
    int sentenceMorae = 0;
    int lastPause = -1;
    int lastBoundary = -1;

    void StartGroup() {
        phraseMorae = 0;
        groupPhrases = 1;
        groupMorae = 0;
        groupLastBoundary = -1;
    }
};

enum class Pass { kDone, kChanged, kFull };

// Turns the mark at `at` into `mark`, or inserts it before `pos` when there is none.
Pass Replace(MarkString& s, int at, int pos, uint8_t mark) {
    if (at >= 0) {
        s.bytes[at] = mark;
        return Pass::kChanged;
    }
    return s.Insert(pos, mark) ? Pass::kChanged : Pass::kFull;
}

Pass LimitPass(MarkString& s) {
    Counters c;
    for (int pos = 0; pos < s.length;) {
        const uint8_t b = s.bytes[pos];
        if (IsBoundaryOrPause(b)) {
            if (pos + 1 < s.length && IsBoundaryOrPause(s.bytes[pos + 1])) {
                s.Erase(pos);  // "/|" → "|": a run keeps its last mark
                continue;
            }
            if (b == kBoundary) {
                if (++c.groupPhrases > kMaxGroupPhrases) return Replace(s, pos, pos, kPause);
                c.phraseMorae = 0;
                c.groupLastBoundary = pos;
                c.lastBoundary = pos;
            } else {
                if (++c.pauses >= kMaxSentenceGroups) return Replace(s, pos, pos, kSentenceEnd);
                c.StartGroup();
                c.lastPause = pos;
            }
            ++pos;
        } else if (IsSentenceEnd(b)) {
            c = Counters{};
            ++pos;
        } else if (IsMoraByte(b)) {
            if (b == kDya) s.bytes[pos] = kJa;
            if (c.phraseMorae == kMaxPhraseMorae) return s.Insert(pos, kBoundary) ? Pass::kChanged : Pass::kFull;
            if (c.groupMorae == kMaxGroupMorae) return Replace(s, c.groupLastBoundary, pos, kPause);
            if (c.sentenceMorae == kMaxSentenceMorae)
                return Replace(s, c.lastPause >= 0 ? c.lastPause : c.lastBoundary, pos, kSentenceEnd);
            ++c.phraseMorae;
            ++c.groupMorae;
            ++c.sentenceMorae;
            ++pos;
        } else {
            pos += ItemLength(s.bytes, s.length, pos);  // command blocks, phrase numbers, accent marks
        }
    }
    return Pass::kDone;
}

}  // namespace

int ApplyLimits(uint8_t* marks, int length, int capacity) {
    MarkString s{marks, length, capacity};
    // Every change inserts a byte or raises a mark (boundary → pause → end),
    // so the passes come to an end; the bound only guards against a mistake.
    const int maxPasses = 3 * capacity + 1;
    for (int pass = 0; pass < maxPasses; ++pass) {
        switch (LimitPass(s)) {
            case Pass::kDone: return s.length;
            case Pass::kFull: return kOutputTooSmall;
            case Pass::kChanged: break;
        }
    }
    return s.length;
}

}  // namespace pelorin::analysis::symbols
