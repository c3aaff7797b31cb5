// Vowel devoicing inside one accent phrase: the high vowels i and u of キ ク
// シ ス チ ツ ヒ フ ピ プ シュ fall silent between voiceless consonants
// (キタ → キ＞タ, ヒト → ヒ＞ト) and, at a phrase end, in the final ス or ツ
// after the accent nucleus (ゴザイマ’ス → ゴザイマ’ス＞). A devoiced mora is its
// code + 5 (ス 37 → ス＞ 42).
#include <initializer_list>

#include "analysis/mora.h"
#include "analysis/symbol_string.h"

namespace pelorin::analysis::symbols {
namespace {

constexpr int kDevoicedOffset = 5;

enum Code : uint8_t {
    kKi = 16,
    kKu = 17,
    kShi = 36,
    kSu = 37,
    kChi = 51,
    kTsu = 52,
    kHi = 71,
    kFu = 72,
    kPi = 86,
    kPu = 87,
    kShu = 152,
    kSi = 221,  // スィ
};

// Consonant rows (MoraConsonant) whose consonant is voiceless: カ サ タ ハ パ,
// キャ シャ チャ ヒャ ピャ, ツァ, ティ テュ, トゥ, クァ.
constexpr int kVoicelessRows[] = {3, 7, 10, 14, 17, 27, 30, 33, 35, 36, 38, 41, 43, 46};

bool IsOneOf(uint8_t code, std::initializer_list<uint8_t> codes) {
    for (uint8_t c : codes)
        if (c == code) return true;
    return false;
}

void Devoice(uint8_t& code) {
    if (IsDevoiceable(code)) code = static_cast<uint8_t>(code + kDevoicedOffset);
}
void Restore(uint8_t& code) {
    if (IsDevoiced(code)) code = static_cast<uint8_t>(code - kDevoicedOffset);
}

}  // namespace

bool IsDevoiceable(uint8_t code) { return IsOneOf(code, {kKi, kKu, kShi, kSu, kChi, kTsu, kHi, kFu, kPi, kPu, kShu}); }

bool IsDevoiced(uint8_t code) { return code >= kDevoicedOffset && IsDevoiceable(code - kDevoicedOffset); }

bool IsVoicelessMora(uint8_t code) {
    if (code == kSi) return true;
    if (!IsMoraByte(code) || !IsMora(code)) return false;
    const int row = MoraConsonant(code);
    for (int r : kVoicelessRows)
        if (r == row) return true;
    return false;
}

// Left to right over the morae, M the current mora and N the byte after it:
// - N ends the phrase or is a mark: M = ス or ツ after the nucleus (or after a
//   written accent mark) is devoiced when the phrase ends are devoiced and
//   the mora before M is voiced;
// - N has a voiceless consonant: M is devoiced as the first mora of a phrase
//   accented on it; after a devoiced mora only in the pairs ク/ス/ツ/プ + シ/ス
//   (both devoiced: クス＞シ → ク＞ス＞シ) and キ/シ/チ/フ + シ/ス/フ (the later one
//   instead: キシタ → キシ＞タ); otherwise always, except before ス that is itself
//   followed by a voiceless mora (チスト → チス＞ト), which only ク ignores;
// - N is voiced: M stays.
// With phrase ends devoiced, the last mora before an accent-phrase boundary
// finally follows the next phrase's first consonant: devoiced before a
// voiceless one, restored otherwise.
void DevoicePhrase(PhraseText& phrase, const PhraseContext& context, bool atPhraseEnds) {
    uint8_t* bytes = phrase.bytes;
    const int length = phrase.length;
    int previous = -1;           // position of the mora before M
    bool accentWritten = false;  // a 249 from a reading before M
    int last = -1;
    int index = 0;  // M's 1-based mora number
    for (int pos = 0; pos < length; pos += ItemLength(bytes, length, pos)) {
        const uint8_t m = bytes[pos];
        if (m == kAccent) accentWritten = true;
        if (!IsMoraByte(m)) continue;
        ++index;
        last = pos;
        const int at = previous;
        previous = pos;
        if (!IsDevoiceable(m)) continue;
        const bool previousDevoiced = at >= 0 && IsDevoiced(bytes[at]);
        const int next = pos + 1;
        if (next >= length || !IsMoraByte(bytes[next])) {
            const bool afterNucleus = (context.accent > 0 && index > context.accent) || accentWritten;
            if (atPhraseEnds && (m == kSu || m == kTsu) && !previousDevoiced && afterNucleus) Devoice(bytes[pos]);
            continue;
        }
        const uint8_t n = bytes[next];
        if (!IsVoicelessMora(n)) continue;
        if (index == 1 && context.accent == 1) {
            Devoice(bytes[pos]);
            continue;
        }
        if (previousDevoiced) {
            const uint8_t p = static_cast<uint8_t>(bytes[at] - kDevoicedOffset);
            if (IsOneOf(p, {kKu, kSu, kTsu, kPu}) && IsOneOf(m, {kShi, kSu})) {
                Devoice(bytes[pos]);
            } else if (IsOneOf(p, {kKi, kShi, kChi, kFu}) && IsOneOf(m, {kShi, kSu, kFu})) {
                Devoice(bytes[pos]);
                Restore(bytes[at]);
            }
            continue;
        }
        const bool voicelessAfterN = next + 1 < length && IsVoicelessMora(bytes[next + 1]);
        if (m != kKu && n == kSu && voicelessAfterN) continue;
        Devoice(bytes[pos]);
    }
    const bool beforeBoundary = IsAccentPhraseBoundary(context.boundary);
    if (atPhraseEnds && beforeBoundary && last >= 0) {
        if (IsVoicelessMora(context.nextFirstMora)) {
            Devoice(bytes[last]);
        } else {
            Restore(bytes[last]);
        }
    }
}

}  // namespace pelorin::analysis::symbols
