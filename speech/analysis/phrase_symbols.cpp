// One accent phrase in mora codes: the words' readings joined, nasal g,
// long vowels spelled out, the accent mark and sentence ends inside it.
// (Devoicing, the step between the long vowels and the accent mark, is in
// devoicing.cpp.)
#include "analysis/analysis.h"
#include "analysis/mora.h"
#include "analysis/symbol_string.h"

namespace pelorin::analysis::symbols {
namespace {

bool IsAsciiDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// A command block in a reading: 247 and eight ASCII digits.
bool IsWholeCommand(const uint8_t* reading) {
    for (int i = 1; i < kCommandBytes; ++i)
        if (!IsAsciiDigit(reading[i])) return false;  // also stops at the terminating 0
    return true;
}

// The ガ row and the ギャ row: the morae that have a nasal form 5 codes higher.
bool HasNasalForm(uint8_t code) { return (code >= 25 && code <= 29) || code == 140 || code == 142 || code == 144; }
constexpr int kNasalOffset = 5;

constexpr uint8_t kVowelA = 5;  // ア; イ ウ エ オ follow
constexpr uint8_t kVowelI = 6;  // イ
constexpr int kRowVowelA = 1;   // vowel number of the a column

// Positions of the morae of the phrase, in order; returns their number.
int MoraPositions(const PhraseText& phrase, int* positions) {
    int count = 0;
    for (int pos = 0; pos < phrase.length; pos += ItemLength(phrase.bytes, phrase.length, pos))
        if (IsMoraByte(phrase.bytes[pos])) positions[count++] = pos;
    return count;
}

}  // namespace

int AppendReading(PhraseText& phrase, const uint8_t* reading, uint8_t wordFlags) {
    if (reading == nullptr) return 0;
    uint8_t startFlag = kWordStartsHere;
    for (int i = 0; reading[i] != 0;) {
        const uint8_t b = reading[i];
        int take = 1;
        bool keep = true;
        if (b == kCommand) {
            keep = IsWholeCommand(reading + i);
            if (keep) take = kCommandBytes;
        } else if (b == kPhraseNumber) {
            keep = false;  // numbers are the builder's own
        } else if (b < kCommand) {
            keep = IsMora(b);
        }
        if (keep) {
            if (phrase.length + take > kPhraseCapacity) return kOutputTooSmall;
            for (int k = 0; k < take; ++k) {
                phrase.bytes[phrase.length] = reading[i + k];
                phrase.flags[phrase.length] = wordFlags;
                ++phrase.length;
            }
            if (IsMoraByte(b)) {
                phrase.flags[phrase.length - 1] |= startFlag;
                startFlag = 0;
            }
        }
        i += take;
    }
    return 0;
}

uint8_t FirstMoraOf(const uint8_t* reading) {
    if (reading == nullptr) return 0;
    for (int i = 0; reading[i] != 0; ++i) {
        if (reading[i] == kCommand && IsWholeCommand(reading + i)) {
            i += kCommandDigits;
        } else if (reading[i] < kCommand && IsMora(reading[i])) {
            return reading[i];
        }
    }
    return 0;
}

// Inside an accent phrase a ガ-row mora is spoken with a nasal onset (カガミ →
// カカ゜ミ), except at the start of the phrase, after ッ (ガッガ stays), in a
// numeral or ござる, and in a katakana word unless it follows ン (マンガ →
// マンカ゜).
void MakeNasalG(PhraseText& phrase) {
    int previous = -1;  // position of the mora before
    for (int pos = 0; pos < phrase.length; pos += ItemLength(phrase.bytes, phrase.length, pos)) {
        const uint8_t code = phrase.bytes[pos];
        if (!IsMoraByte(code)) continue;
        if (previous >= 0 && HasNasalForm(code)) {
            const uint8_t before = phrase.bytes[previous];
            const uint8_t flags = phrase.flags[pos];
            const bool katakanaAllows = !(flags & kKatakanaWord) || before == kMoraN;
            if (before != kMoraSokuon && !(flags & kPlainGWord) && katakanaAllows)
                phrase.bytes[pos] = static_cast<uint8_t>(code + kNasalOffset);
        }
        previous = pos;
    }
}

// コーヒー → コオヒイ; a ー after ン, ッ or a mark stays.
void SpellOutLongVowels(PhraseText& phrase) {
    bool afterMora = false;
    for (int pos = 0; pos < phrase.length; pos += ItemLength(phrase.bytes, phrase.length, pos)) {
        const uint8_t code = phrase.bytes[pos];
        if (code == kMoraLong && afterMora) {
            const int vowel = MoraVowel(phrase.bytes[pos - 1]);
            if (vowel >= 1 && vowel <= 5) phrase.bytes[pos] = static_cast<uint8_t>(kVowelA + vowel - 1);
        }
        afterMora = IsMoraByte(code);
    }
}

// The nucleus mark goes after mora n when the phrase goes on with a mora
// after it (a nucleus on the last mora is not written). A nucleus on ー, ッ or
// ン, or on a vowel that only lengthens the mora before it inside one word
// (カイ, and セエ while long vowels are spelled out), is written one mora
// earlier: ホンヤ with accent 2 → ホ’ンヤ.
int PlaceAccentMark(PhraseText& phrase, int accent, bool longVowelMarks) {
    int positions[kPhraseCapacity];
    const int count = MoraPositions(phrase, positions);
    int n = accent;
    if (n <= 0 || n >= count) return 0;
    const int after = positions[n - 1] + 1;
    if (after < phrase.length && !IsMoraByte(phrase.bytes[after])) return 0;
    if (n >= 2) {
        const uint8_t code = phrase.bytes[positions[n - 1]];
        const uint8_t before = phrase.bytes[positions[n - 2]];
        const bool wordStarts = phrase.flags[positions[n - 1]] & kWordStartsHere;
        if (code == kMoraLong || code == kMoraSokuon || code == kMoraN) {
            --n;
        } else if (!wordStarts && ((!longVowelMarks && LengthensVowel(before, code)) ||
                                   (code == kVowelI && MoraVowel(before) == kRowVowelA))) {
            --n;
        }
    }
    if (phrase.length >= kPhraseCapacity) return kOutputTooSmall;
    const int at = positions[n - 1] + 1;
    for (int i = phrase.length; i > at; --i) {
        phrase.bytes[i] = phrase.bytes[i - 1];
        phrase.flags[i] = phrase.flags[i - 1];
    }
    phrase.bytes[at] = kAccent;
    phrase.flags[at] = 0;
    ++phrase.length;
    return 0;
}

void MarkInnerSentenceEnds(PhraseText& phrase) {
    for (int pos = 0; pos + 1 < phrase.length; pos += ItemLength(phrase.bytes, phrase.length, pos))
        if (IsSentenceEnd(phrase.bytes[pos])) phrase.bytes[pos] = kPause;
}

}  // namespace pelorin::analysis::symbols
