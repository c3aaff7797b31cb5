// Duration stage, pitch model and emotion adjustment.
#include "prosody.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine.h"
#include "exact_math.h"
#include "notation.h"
#include "pitch_points.h"
#include "sentence.h"
#include "synthesis.h"
#include "voice_data.h"

namespace pelorin::synthesis::prosody {
namespace {

using sentence::groups;
using sentence::morae;
using sentence::phrases;

// ---- Durations ----------------------------------------------------------

constexpr int kMaxOwnPhonemes = 61;
// Used when no key of any fallback matches.
constexpr int kDefaultDurationMs = 80;
// Cap on one mora's consonant plus vowel, applied in TimePhrase and again after the tempo in
// CapSlowedMora.
constexpr int kMaxMoraMs = 500;

// Bits 2 and 3 are folded into the left key and bits 0 and 1 into the right key of LookupDuration.
enum PhonemeFlag : int {
    kFlagBeforeBoundary = 1,
    kFlagBeforeGroupEnd = 2,
    kFlagLookAhead = 4,  // also: entries 0 and 1 of a phrase not after a pause
    kFlagAfterPause = 8,
};

struct PhonemeEntry {
    int phoneme;
    int flags;
};

// The syllable that replaces the consonant of a devoiced mora (codes 171-181).
constexpr int kDevoicedSyllable[] = {48, 53, 49, 54, 50, 56, 51, 57, 47, 52, 55};

int LookupDuration(int left, int phoneme, int right, int flags, int lengthFactor) {
    if (phoneme == kPhShortPause || phoneme == kPhFinalPause) return 0;
    if (phoneme == kPhQ && (right == kPhS || right == kPhSh || right == 49 || right == 54 || right == 55)) return 0;
    // Left gets +64 for look-ahead and +128 after a pause (left 5 with flags 12 gives 197); right
    // gets +64 before a boundary and +128 before the group end.
    const int k0 = left + 64 * ((flags >> 2) & 1) + 128 * ((flags >> 3) & 1);
    const int k1 = phoneme + 128;
    const int k2 = right + 64 * (flags & 1) + 128 * ((flags >> 1) & 1);
    const bool geminate = phoneme == kPhQ;
    // Tried in order, first found wins: flagged context, plain left and right, left only (not for
    // a geminate), right only, left only for a geminate (so it tries right first), phoneme alone.
    const int keys[][3] = {{k0, k1, k2}, {left, k1, right}, {left, k1, 0}, {0, k1, right}, {left, k1, 0}, {0, k1, 0}};
    const bool tried[] = {true, true, !geminate, true, geminate, true};
    for (int i = 0; i < 6; ++i) {
        if (!tried[i]) continue;
        float base = 0;
        int coefficient = 0;
        if (!voice::FindDuration(keys[i][0], keys[i][1], keys[i][2], &base, &coefficient)) continue;
        double ms = base;
        // Coefficient 255 means the base alone; otherwise the voice's alpha and beta add a term
        // scaled by lengthFactor / 10.
        if (coefficient != 255)
            ms += (coefficient * static_cast<double>(voice::DurationBeta()) + voice::DurationAlpha()) * lengthFactor *
                  0.1;
        if (!(ms > 0)) return 0;  // negative or not a number
        return static_cast<int>(std::min(ms, 1e6));
    }
    return kDefaultDurationMs;
}

// The 64-bit product keeps large millisecond counts from overflowing.
int MsToTime(int ms) { return static_cast<int>(static_cast<std::int64_t>(ms) * kTimeUnitsPerSecond / 1000); }

// The next phrase of the group that has morae, or -1.  A phrase counts as
// the last of its group when only empty phrases follow it.
int NextSpokenPhrase(const GroupRecord& g, int phrase) {
    for (int p = phrase + 1; p <= g.firstPhrase + g.phraseCount - 1; ++p) {
        if (phrases[p].moraCount > 0) return p;
    }
    return -1;
}

// Expands, times and lays out one accent phrase.  `left` is the left
// context on entry and the next phrase's on return; `clock` is the running time.
int TimePhrase(const GroupRecord& g, int phraseIndex, bool lastGroup, int vowelOffset, int* left, int* clock) {
    const PhraseRecord& ph = phrases[phraseIndex];
    const int first = ph.firstMora, count = ph.moraCount;
    // Entry 0 is the left context, 1..n the phrase's own phonemes and n + 1 the right context.
    PhonemeEntry list[kMaxOwnPhonemes + 2] = {};
    list[0] = {*left, 0};
    int n = 0;  // own phonemes at 1..n
    for (int j = first; j < first + count; ++j) {
        const MoraRecord& m = morae[j];
        if (m.longVowel) {
            // Only a plain vowel of this phrase can be lengthened.
            if (n == 0 || list[n].phoneme < kPhA || list[n].phoneme > kPhO) return kExpandFailed;
            // A long-vowel mora turns the previous vowel into its long form and adds no entry.
            list[n].phoneme += kPhLongA - kPhA;
            continue;
        }
        int consonant = MoraConsonant(m.code), vowel = MoraVowel(m.code);
        if (consonant != 0) {
            if (n == kMaxOwnPhonemes) return kExpandFailed;
            list[++n] = {consonant, 0};
        }
        if (IsDevoicedCode(m.code)) {
            // A devoiced mora swaps its consonant entry for a syllable from kDevoicedSyllable and
            // adds no vowel.
            list[n].phoneme = kDevoicedSyllable[m.code - kMoraFirstDevoiced];
        } else if (vowel != 0) {
            if (n == kMaxOwnPhonemes) return kExpandFailed;
            list[++n] = {vowel, 0};
        }
    }

    const int next = NextSpokenPhrase(g, phraseIndex);
    const bool groupFinal = next < 0;
    const int pause = lastGroup ? kPhFinalPause : kPhShortPause;
    if (groupFinal) {
        // At the group end the next-to-last phoneme gets the group-end bit and the pause is the
        // right context.
        if (n >= 1) list[n - 1].flags |= kFlagBeforeGroupEnd;
        list[n + 1] = {pause, 0};
    } else {
        list[n].flags |= kFlagBeforeBoundary;
        int code = morae[phrases[next].firstMora].code;
        // The right context is the next spoken phrase's first consonant, or its vowel if it has
        // none.
        int lookAhead = MoraConsonant(code) != 0 ? MoraConsonant(code) : MoraVowel(code);
        list[n + 1] = {lookAhead, kFlagLookAhead};
    }
    // After a pause the after-pause bit is added to entry 2; otherwise
    // entries 0 and 1 are overwritten with the look-ahead flag alone.
    if (list[0].phoneme == kPhShortPause) {
        if (n + 1 >= 2) list[2].flags |= kFlagAfterPause;
    } else {
        list[0].flags = kFlagLookAhead;
        list[1].flags = kFlagLookAhead;
    }
    // The next phrase's left context: the pause after a group end, else this phrase's last
    // phoneme.
    if (groupFinal) *left = pause;
    else if (n >= 1) *left = list[n].phoneme;

    const int lengthFactor = voice::LengthFactor(count);
    int durations[kMaxOwnPhonemes + 2] = {};
    for (int i = 1; i <= n; ++i)
        durations[i] =
            LookupDuration(list[i - 1].phoneme, list[i].phoneme, list[i + 1].phoneme, list[i].flags, lengthFactor);

    // Hand the durations to the morae, then lay them out from the clock.
    int used = 1;
    // used walks durations in the order the entries were made, so this loop must mirror the
    // expansion above.
    int longVowelMs = 0;
    std::int64_t sum = 0;
    const int origin = *clock;
    for (int j = first; j < first + count; ++j) {
        MoraRecord& m = morae[j];
        // Non-zero vowelOnset or moraEnd on entry are fixed millisecond values that override the
        // table; both fields are then overwritten with times.
        const int fixedConsonant = m.vowelOnset, fixedVowel = m.moraEnd;
        int consonantMs = 0, vowelMs = 0;
        if (m.longVowel) {
            vowelMs = longVowelMs;
        } else {
            if (MoraConsonant(m.code) != 0) {
                if (used > n) return kExpandFailed;
                consonantMs = durations[used++];
            }
            if (!IsDevoicedCode(m.code) && MoraVowel(m.code) != 0) {
                if (used > n) return kExpandFailed;
                int d = durations[used++];
                bool lengthened = j + 1 < first + count && morae[j + 1].longVowel;
                // A vowel before a long-vowel mora keeps half its duration and the long mora gets
                // the other half, each plus vowelOffset: d = 120 and offset 10 give 70 and 70.
                vowelMs = vowelOffset + (lengthened ? d / 2 : d);
                longVowelMs = vowelOffset + d / 2;
            }
        }
        if (fixedConsonant != 0) consonantMs = fixedConsonant;
        if (fixedVowel != 0) vowelMs = fixedVowel;
        consonantMs = std::max(consonantMs, 0);
        vowelMs = std::max(vowelMs, 0);
        // Shrunk in proportion: 300 + 300 ms becomes 250 + 250.
        if (consonantMs + vowelMs > kMaxMoraMs) {
            int total = consonantMs + vowelMs;
            consonantMs = consonantMs * kMaxMoraMs / total;
            vowelMs = vowelMs * kMaxMoraMs / total;
            engine::SetStatus(kStatusMoraClipped);
        }
        // sum holds time units times 1000, so rounding is done once per boundary and does not
        // build up across morae.
        sum += static_cast<std::int64_t>(consonantMs) * kTimeUnitsPerSecond;
        m.vowelOnset = origin + static_cast<int>(sum / 1000);
        sum += static_cast<std::int64_t>(vowelMs) * kTimeUnitsPerSecond;
        m.moraEnd = origin + static_cast<int>(sum / 1000);
    }
    // Every own phoneme's duration must have gone to some mora.
    if (used != n + 1) return kExpandFailed;
    if (count > 0) *clock = morae[first + count - 1].moraEnd;
    return 0;
}

// ---- Pitch model --------------------------------------------------------

struct RuleCache {
    // Holds the last FindRule query and its result; ResetPitchState clears it.
    bool valid = false;
    int accent = 0, moraCount = 0, before = 0, after = 0;
    int rule = -1;
};
RuleCache g_ruleCache;

struct ContinuitySlot {
    // -1000 keeps an unused slot from counting as the phrase before any real one.
    int phrase = -1000;
    double value = 0;
};
ContinuitySlot g_slot1, g_slot2;

bool Compare(int value, int test, int reference) {
    switch (test) {
        case 0: return value == reference;
        case 1: return value < reference;
        case 2: return value > reference;
        case 3: return value >= reference;
        case 4: return value <= reference;
        default: return false;
    }
}

int FindRule(int accent, int moraCount, int before, int after) {
    RuleCache& c = g_ruleCache;
    if (c.valid && c.accent == accent && c.moraCount == moraCount && c.before == before && c.after == after)
        return c.rule;
    int found = -1;
    for (int r = 0; r < voice::RuleCount() && found < 0; ++r) {
        PitchRule rule = voice::Rule(r);
        // An accent on the last mora counts as 0; with fromEnd it is counted from the end, e.g. 5
        // morae, accent 2 gives 4.
        int h = accent == moraCount ? 0 : accent;
        if (rule.fromEnd == 1 && h != 0) h = moraCount - h + 1;
        // A boundary of -1 matches any class; the first matching rule wins, -1 if none does.
        if (Compare(h, rule.accentTest, rule.accentValue) && Compare(moraCount, rule.lengthTest, rule.lengthValue) &&
            (rule.boundaryBefore == -1 || rule.boundaryBefore == before) &&
            (rule.boundaryAfter == -1 || rule.boundaryAfter == after))
            found = r;
    }
    c = RuleCache{true, accent, moraCount, before, after, found};
    return found;
}

// Classes 0 for accent 0, 1 for accent 1, 2 for any other.
int BoundaryClass(int accent) { return accent == 0 ? 0 : (accent == 1 ? 1 : 2); }

// End time of mora j of a phrase; before the first mora it is the phrase
// start, past the last the phrase end.
int MoraEndIn(const PhraseRecord& ph, int j) {
    if (j < 0) return ph.startTime;
    if (j >= ph.moraCount) return ph.endTime;
    return morae[ph.firstMora + j].moraEnd;
}

int OffsetToTime(float seconds) {
    double t = static_cast<double>(seconds) * kTimeUnitsPerSecond;
    // NaN gives 0; other values are clamped to ±1e9 before conversion.
    if (!(t == t)) return 0;
    // The clamp keeps the conversion to int in range.
    return static_cast<int>(std::clamp(t, -1e9, 1e9));
}

// The point-time and level rules shared with the voice builder (pitch_points.h).
int PointBaseTime(const PhraseRecord& ph, int code, int point, int previousTime) {
    const PointPhrase phrase{ph.startTime, ph.endTime, ph.moraCount, ph.accent};
    return synthesis::PointBaseTime(
        phrase, [&ph](int j) { return MoraEndIn(ph, j); },
        [&ph] { return (morae[ph.firstMora].vowelOnset + morae[ph.firstMora].moraEnd) / 2; }, code, point,
        previousTime);
}

double LevelFactor(int level) {
    return synthesis::LevelFactor(level, voice::PitchConstant(8), voice::PitchConstant(10));
}

// Natural-log pitch offset of the accent phrase `pi` of group `gi` at time t.
double AccentComponent(const GroupRecord& g, int pi, int t) {
    const PhraseRecord& ph = phrases[pi];
    const int firstPhrase = g.firstPhrase, lastPhrase = g.firstPhrase + g.phraseCount - 1;
    if (ph.moraCount == 0) return 0;

    // Position in the run of phrases (a level-0 phrase starts a new run).
    int runStart = pi;
    while (runStart > firstPhrase && phrases[runStart].level != 0) --runStart;
    int runEnd = pi;
    while (runEnd < lastPhrase && phrases[runEnd + 1].level != 0) ++runEnd;
    // A run spans from the nearest level-0 phrase up to the phrase before the next one; b is the
    // position in it and n its length.
    const int b = pi - runStart, n = runEnd - runStart + 1;
    double additive = 0, amplitude = 1;
    if (n > 1) {
        // Shift and amplitude grow linearly along the run: with n = 3, the phrase at b = 2 gets
        // all of constant 4 and amplitude constant 12.
        additive = voice::PitchConstant(4) * b / (n - 1);
        amplitude = 1 + b * (voice::PitchConstant(12) - 1) / (n - 1);
    }
    if (pi == lastPhrase) additive += voice::PitchConstant(6);

    // Class 3 stands for the group's edge, and for both sides in a one-phrase group.
    int before = 3, after = 3;
    if (g.phraseCount > 1) {
        before = pi == firstPhrase ? 3 : BoundaryClass(phrases[pi - 1].accent);
        after = pi == lastPhrase ? 3 : BoundaryClass(phrases[pi + 1].accent);
    }
    int rule = FindRule(ph.accent, ph.moraCount, before, after);
    if (rule < 0) return 0;
    int pattern = voice::Rule(rule).pattern;
    if (pattern < 0) return 0;
    int count = voice::PatternPointCount(pattern);
    if (count == 0) return 0;

    int times[128] = {};
    double values[128] = {};
    for (int k = 0; k < count; ++k) {
        // References can use the previous point's time, so points are resolved in order.
        int base = PointBaseTime(ph, voice::PatternReference(pattern, k), k, k > 0 ? times[k - 1] : 0);
        times[k] = base + OffsetToTime(voice::PatternOffset(pattern, k));
        values[k] = additive + amplitude * voice::PatternValue(pattern, k);
    }
    // Emphasis scales the points about their lowest value, which stays fixed; levels 0 and 5 are
    // left as they are.
    if (count > 1 && ph.level != 0 && ph.level != 5) {
        double factor = LevelFactor(ph.level);
        double lowest = *std::min_element(values, values + count);
        for (int k = 0; k < count; ++k) values[k] = lowest + factor * (values[k] - lowest);
    }

    // Continuity: the start of a later phrase is pulled to where the
    // previous one ended.
    if (pi == firstPhrase) {
        g_slot1 = {pi, values[count - 1]};
    } else {
        // slot1 holds the previous phrase's end value; if it is older than pi - 1, slot2, the
        // latest later phrase, takes its place, so results depend on the order of calls.
        if (g_slot1.phrase + 1 < pi) g_slot1 = g_slot2;
        double d = g_slot1.value - values[0];
        values[0] = g_slot1.value;
        if (count > 1) {
            int peak = 1;
            for (int k = 2; k < count; ++k) {
                if (values[k] > values[peak]) peak = k;
            }
            // d fades linearly to 0 at the highest point: peak 3 with d 0.3 adds 0.2 to point 1
            // and 0.1 to point 2.
            for (int k = 1; k < peak; ++k) values[k] += d * (peak - k) / peak;
        }
        g_slot2 = {pi, values[count - 1]};
    }

    for (int k = 1; k < count; ++k) {
        // A point earlier than its predecessor is moved onto it and takes its value.
        if (times[k] < times[k - 1]) {
            times[k] = times[k - 1];
            values[k] = values[k - 1];
        }
    }
    // Outside the points the nearer end point holds; between two points of
    // equal time the later one's value holds.
    if (t <= times[0]) return values[0];
    for (int k = 0; k + 1 < count; ++k) {
        if (times[k] <= t && t <= times[k + 1]) {
            if (times[k + 1] == times[k]) return values[k + 1];
            return values[k] + (values[k + 1] - values[k]) * (t - times[k]) / (times[k + 1] - times[k]);
        }
    }
    return values[count - 1];
}

int ToPitchUnits(double hz) {
    double v = hz * kPitchScale;
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

struct EmotionRow {
    int tempo;        // x / 16384
    int range;        // x / 16
    int pitchOffset;  // Hz x 16384
};
constexpr EmotionRow kEmotions[] = {{16384, 16, 0}, {13107, 16, 327680}, {16384, 22, 491520}, {19660, 12, -327680}};

// Q14 factor: 19660 stretches by about 1.2, 13107 shortens to about 0.8.
int ScaleTime(int factor, int span) { return static_cast<int>((static_cast<std::int64_t>(factor) * span) >> 14); }

// A slower tempo (sorrow) can stretch a mora that the duration stage let
// through at up to 500 ms beyond what waveform generation lays out (250
// blocks of 2 ms).  The cap applies again after the tempo: consonant and
// vowel shrink in proportion to 500 ms together, so a mora that is spoken at
// the plain tempo is spoken at every tempo.  It is no warning: the text
// asked for nothing unusual.
void CapSlowedMora(int* consonant, int* vowel) {
    const std::int64_t limit = static_cast<std::int64_t>(kMaxMoraMs) * kTimeUnitsPerSecond / 1000;
    const std::int64_t total = static_cast<std::int64_t>(*consonant) + *vowel;
    // e.g. 400 + 200 ms (as time units) becomes about 333 + 166 ms.
    if (total <= limit) return;
    *consonant = static_cast<int>(*consonant * limit / total);
    *vowel = static_cast<int>(*vowel * limit / total);
}

int ShiftPitch(int value, int lowest, const EmotionRow& row) {
    // lowest + range / 16 × (value - lowest) + offset: range 22 turns a span of 1600 above the
    // lowest into 2200 before the offset is added.
    std::int64_t v = lowest +
                     ((static_cast<std::int64_t>(row.range) * (value - static_cast<std::int64_t>(lowest))) >> 4) +
                     row.pitchOffset;
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

// Returns 0 or the first failing phrase's code; the mora times set here are what ComputePitch
// reads.
int ComputeDurations() {
    const SentenceRecord& info = sentence::info;
    int left = kPhShortPause;
    for (int gi = 0; gi < info.groupCount; ++gi) {
        GroupRecord& g = groups[gi];
        int pauseMs = 0;
        // A code of 10 or more is milliseconds plus 10 (60 gives 50 ms); smaller codes index the
        // voice table; the first group gets none.
        if (gi > 0) pauseMs = g.pause >= 10 ? g.pause - 10 : voice::PauseMs(g.pause);
        // Each group's times begin after its own pause on the group's own axis.
        g.startTime = MsToTime(pauseMs);
        const int vowelOffset = voice::VowelOffsetMs(g.speed);
        const bool lastGroup = gi == info.groupCount - 1;
        int clock = g.startTime;
        for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
            if (phrases[p].moraCount == 0) continue;
            if (int rc = TimePhrase(g, p, lastGroup, vowelOffset, &left, &clock)) return rc;
        }
        // A group without morae ends where it starts.
        g.endTime = g.moraCount > 0 ? morae[g.firstMora + g.moraCount - 1].moraEnd : g.startTime;
    }
    return 0;
}

void ComputePitch() {
    const SentenceRecord& info = sentence::info;
    for (int gi = 0; gi < info.groupCount; ++gi) {
        GroupRecord& g = groups[gi];
        int clock = g.startTime;
        for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
            PhraseRecord& ph = phrases[p];
            // Phrase spans come first because PitchAt finds phrases by them; an empty phrase gets
            // a zero span at the running clock.
            ph.startTime = clock;
            ph.endTime = ph.moraCount > 0 ? morae[ph.firstMora + ph.moraCount - 1].moraEnd : clock;
            clock = ph.endTime;
        }
    }
    for (int gi = 0; gi < info.groupCount; ++gi) {
        GroupRecord& g = groups[gi];
        g.startPitch = PitchAt(gi, g.startTime);
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            morae[j].pitchOnset = PitchAt(gi, morae[j].vowelOnset);
            morae[j].pitchEnd = PitchAt(gi, morae[j].moraEnd);
        }
    }
}

int PitchAt(int group, int t) {
    const GroupRecord& g = groups[group];
    const double base = voice::BasePitch(g.pitch);
    // Outside the group only the base pitch holds.
    if (t < g.startTime || t > g.endTime) return ToPitchUnits(base);
    double offset = 0;
    if (g.endTime > g.startTime) {
        double x = g.intonation * static_cast<double>(voice::PitchConstant(2)) * 0.2;
        // The offset falls linearly from intonation × constant 2 × 0.2 at the group start to 0 at
        // its end.
        offset += x - x * (t - g.startTime) / (g.endTime - g.startTime);
    }
    // A time that no phrase holds (a group without morae) has no accent.
    const int lastPhrase = g.firstPhrase + g.phraseCount - 1;
    int found = -1;
    for (int p = g.firstPhrase; p <= lastPhrase; ++p) {
        if (phrases[p].startTime <= t && t <= phrases[p].endTime) {
            found = p;
            break;
        }
    }
    if (found >= 0) {
        offset += AccentComponent(g, found, t);
        const SentenceRecord& info = sentence::info;
        const PhraseRecord& ph = phrases[found];
        // A question rises over the last mora of the last phrase of the last group, growing as u²:
        // halfway gives a quarter of the rise.
        if (info.question && group == info.groupCount - 1 && found == lastPhrase && ph.moraCount > 0) {
            int last = ph.firstMora + ph.moraCount - 1;
            int b = ph.moraCount >= 2 ? morae[last - 1].moraEnd : ph.startTime;
            int e = morae[last].moraEnd;
            if (b <= t && t <= e && e > b) {
                double rise = info.endLevel * static_cast<double>(voice::PitchConstant(5)) * 0.2;
                double u = static_cast<double>(t - b) / (e - b);
                offset += u * u * rise;
            }
        }
    }
    // Offsets are natural logs, so exp turns them into a factor on the base.
    return ToPitchUnits(ExactExp(offset) * base);
}

void ApplyEmotion() {
    int emotion = engine::params.emotion;
    // Emotions 1..3 only; any other value leaves the sentence unchanged.
    if (emotion < 1 || emotion > 3) return;
    const EmotionRow& row = kEmotions[emotion];
    const SentenceRecord& info = sentence::info;
    for (int gi = 0; gi < info.groupCount; ++gi) {
        GroupRecord& g = groups[gi];
        int oldEnd = g.startTime, newEnd = g.startTime;
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            MoraRecord& m = morae[j];
            // Each consonant span is measured from the previous mora's old end and the new morae
            // are chained from newEnd, so the group start stays and the first mora's lead-in is
            // scaled too.
            int consonant = ScaleTime(row.tempo, m.vowelOnset - oldEnd);
            int vowel = ScaleTime(row.tempo, m.moraEnd - m.vowelOnset);
            CapSlowedMora(&consonant, &vowel);
            int onset = newEnd + consonant;
            int end = onset + vowel;
            oldEnd = m.moraEnd;
            m.vowelOnset = onset;
            m.moraEnd = newEnd = end;
        }
        if (g.moraCount > 0) g.endTime = newEnd;

        // Lowest over the group's start pitch and every onset and end that is not -1.
        int lowest = g.startPitch;
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            if (morae[j].pitchOnset != -1) lowest = std::min(lowest, morae[j].pitchOnset);
            if (morae[j].pitchEnd != -1) lowest = std::min(lowest, morae[j].pitchEnd);
        }
        g.startPitch = ShiftPitch(g.startPitch, lowest, row);
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            if (morae[j].pitchOnset != -1) morae[j].pitchOnset = ShiftPitch(morae[j].pitchOnset, lowest, row);
            morae[j].pitchEnd = ShiftPitch(morae[j].pitchEnd, lowest, row);
        }
    }
}

void ResetPitchState() {
    // AccentComponent's results depend on the cache and both slots, which otherwise carry across
    // calls.
    g_ruleCache = RuleCache{};
    g_slot1 = ContinuitySlot{};
    g_slot2 = ContinuitySlot{};
}

}  // namespace pelorin::synthesis::prosody
