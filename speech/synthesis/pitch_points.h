// Two rules of the pitch contour that the engine (prosody.cpp) and the voice
// builder's pitch model (tools/voicebuild/pitch_model.cpp) must compute alike,
// so that the builder fits the coefficients of the contour the engine draws:
// where a pattern point lies in its accent phrase, and how an emphasis level
// scales the accent component.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

namespace pelorin::synthesis {

// An accent phrase as the point references see it (time units).
struct PointPhrase {
    int start = 0, end = 0;
    int moraCount = 0;
    int accent = 0;
};

// The time a point reference `code` gives in a phrase: 0 start, 1 end, 2 the
// middle, 3..6 the ends of the first, second, pre-nucleus and nucleus morae,
// 7 between the second and third mora ends, 8 the first vowel's middle;
// w*1000 + kind*100 + m the point w/4 of the way into mora m from the start
// (kind 1) or the end (kind 2); anything else the phrase start for the first
// point and the previous point's time after it. moraEnd(j) is the end of mora
// j, the phrase start for j < 0 and its end past the last mora;
// firstVowelMiddle() is halfway between the first mora's vowel onset and its
// end (asked for only by reference 8).
template <typename MoraEnd, typename FirstVowelMiddle>
int PointBaseTime(const PointPhrase& ph, const MoraEnd& moraEnd, const FirstVowelMiddle& firstVowelMiddle, int code,
                  int point, int previousTime) {
    switch (code) {
        case 0: return ph.start;
        case 1: return ph.end;
        case 2: return (ph.start + ph.end) / 2;
        case 3: return moraEnd(0);
        case 4: return moraEnd(1);
        case 5: return moraEnd(ph.accent - 1);
        case 6: return moraEnd(ph.accent);
        case 7: return (moraEnd(1) + moraEnd(2)) / 2;
        case 8: return firstVowelMiddle();
        default: break;
    }
    if (code >= 1000) {
        const int w = code / 1000, m = code % 100, kind = (code % 1000) / 100;
        int j;
        if (kind == 1) j = m;
        else if (kind == 2) j = ph.moraCount - 1 - m;
        else return 0;
        const std::int64_t t =
            (static_cast<std::int64_t>(w) * moraEnd(j) + static_cast<std::int64_t>(4 - w) * moraEnd(j - 1)) / 4;
        return static_cast<int>(std::clamp<std::int64_t>(t, INT_MIN, INT_MAX));
    }
    return point == 0 ? ph.start : previousTime;
}

// The factor of the accent component at emphasis level 1..9 (5 plain), from
// the low and high level coefficients c8 and c10 of the pitch model.
inline double LevelFactor(int level, double c8, double c10) {
    switch (level) {
        case 1: return 2 * c8 - 1;
        case 2: return 1.5 * c8 - 0.5;
        case 3: return c8;
        case 4: return 0.5 * c8 + 0.5;
        case 6: return 0.5 * c10 + 0.5;
        case 7: return c10;
        case 8: return 1.5 * c10 - 0.5;
        case 9: return 2 * c10 - 1;
        default: return 1.0;
    }
}

}  // namespace pelorin::synthesis
