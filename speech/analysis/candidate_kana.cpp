// Words in a run of kana: dictionary words found by their reading (すし →
// 寿司, and ずし → 寿司 by sequential voicing), repeated patterns (ころころ,
// きゃあきゃあ), the はっきり pattern, and a katakana run as one loanword.
#include "analysis/analysis.h"
#include "analysis/candidate_collector.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/kana.h"
#include "analysis/loanword_accent.h"
#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

constexpr int kFirstSignPos = 292;  // 句読点
constexpr int kLastSignPos = 294;   // 記号 (293 透明記号 between them)

constexpr int kMaxKanaRun = 128;
constexpr int kReadingDictionaries[] = {kUserDictionary, 0, 1, kGivenNames, 2, 3, 5};
constexpr int kPartOfSpeechNoun = 0;
constexpr int kPartOfSpeechAdverb = 11;  // onomatopoeia: ころころ, はっきり
constexpr uint8_t kMoraRi = 111;         // リ
constexpr int kLongestCombination = 3;   // キ゜ャ, シュ＞

// The run of one script from position: kana of the same class, with ー
// inside it, ending at a caller split point.
int KanaRun(const ChunkText& text, int position) {
    const int script = text.Class(position);
    int n = 1;
    while (position + n < text.length && n < kMaxKanaRun && !text.SplitPointAt(position + n) &&
           (text.Class(position + n) == script || text.chars[position + n] == kLongVowelSign))
        ++n;
    return n;
}

// The reading of a run with, for every mora count m, the characters that its
// first m morae cover (charsOf[m]).
struct KanaReading {
    uint8_t morae[kMaxKanaRun + 1];
    int moraCount = 0;
    int charsOf[kMaxKanaRun + 1];
    int consumed = 0;  // characters that converted
};

// Characters the mora `expected` takes at the start of text: the longest
// prefix that converts to exactly that one mora.
int CharactersOfMora(const uint16_t* text, int available, uint8_t expected) {
    for (int k = available < kLongestCombination ? available : kLongestCombination; k >= 1; --k) {
        uint16_t piece[kLongestCombination + 1];
        for (int i = 0; i < k; ++i) piece[i] = text[i];
        piece[k] = 0;
        uint8_t out[kLongestCombination + 1];
        if (KanaToMora(false, piece, sizeof out, out, nullptr) == k && out[0] == expected && out[1] == 0) return k;
    }
    return 0;
}

bool ReadKanaRun(const ChunkText& text, int position, int run, KanaReading* r) {
    uint16_t kana[kMaxKanaRun + 1];
    for (int i = 0; i < run; ++i) kana[i] = text.chars[position + i];
    kana[run] = 0;
    const int consumed = KanaToMora(false, kana, sizeof r->morae, r->morae, nullptr);
    if (consumed <= 0) return false;
    r->charsOf[0] = 0;
    int chars = 0, m = 0;
    while (r->morae[m] != 0) {
        const int k = CharactersOfMora(kana + chars, consumed - chars, r->morae[m]);
        if (k == 0) break;
        chars += k;
        r->charsOf[++m] = chars;
    }
    r->moraCount = m;
    r->consumed = chars;
    return m > 0;
}

// The voiceless mora of a voiced first mora (ガ → カ, ジャ → シャ), 0 when
// the mora is not voiced.
uint8_t Voiceless(uint8_t mora) {
    struct Rows {
        uint8_t voiced, voiceless;
    };
    static constexpr Rows kRows[] = {{25, 15},   {45, 35},   {60, 50},   {80, 70},
                                     {140, 135}, {160, 150}, {170, 165}, {210, 205}};
    for (const Rows& r : kRows)
        if (mora >= r.voiced && mora < r.voiced + 5) {
            const int code = r.voiceless + (mora - r.voiced);
            return IsMora(static_cast<uint8_t>(code)) ? static_cast<uint8_t>(code) : 0;
        }
    return 0;
}

// Dictionary words whose reading is a prefix of the run's reading; with
// voicedOnly, words marked for sequential voicing only.
int SearchReadings(CandidateCollector& collector, const KanaReading& r, const uint8_t* morae, bool voicedOnly) {
    for (int dictionary : kReadingDictionaries) {
        if (voicedOnly && dictionary > 2) continue;  // only dictionaries 0..2 mark words for sequential voicing
        SearchCursor cursor;
        int found = 0;
        for (uint32_t id = ReadingSearchFirst(&cursor, dictionary, morae, r.moraCount, &found); id != kNoWord;
             id = ReadingSearchNext(&cursor, &found)) {
            if (found < 1 || found > r.moraCount) continue;
            if (voicedOnly && (WordFlags(id) & kFlagSequentialVoicing) == 0) continue;
            // Signs carry readings too (－ read ノ in an address, 〃 read オナジク),
            // but kana text is never a sign: found by reading, the sign would take
            // the kana's place and be read silently (ナノ as ナ).
            const int partOfSpeech = FoundPartOfSpeech(&cursor, id);
            if (partOfSpeech >= kFirstSignPos && partOfSpeech <= kLastSignPos) continue;
            // Nor is it ever Latin letters: たい is no "tie", found by its reading タイ.
            if (WrittenInLatin(id)) continue;
            const int rc = collector.Add(id, partOfSpeech, r.charsOf[found]);
            if (rc != kOk) return rc;
        }
    }
    return kOk;
}

bool IsSmallYoon(uint16_t c) {
    return c == 0x82E1 || c == 0x82E3 || c == 0x82E5 || c == kSmallYa || c == kSmallYu || c == kSmallYo;
}

// A first mora that cannot begin a word: small ャ..ョ, a small vowel, ッ.
bool CannotStartWord(uint8_t mora) {
    return mora == kMoraSokuon || (mora >= 10 && mora <= 14) || mora == 105 || mora == 107 || mora == 109;
}

bool SameCharacters(const uint16_t* a, const uint16_t* b, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// ころころ / きゃあきゃあ (accent 1, flat before に), else はっきり (accent 3).
int AddPatternWords(CandidateCollector& collector, const ChunkText& text, int position, int run, const KanaReading& r) {
    if (r.moraCount <= 3 || run < 2 || text.Class(position + 1) != text.Class(position) || CannotStartWord(r.morae[0]))
        return kOk;
    const uint16_t* s = text.chars + position;
    const int half = IsSmallYoon(s[1]) || (run > 2 && IsSmallYoon(s[2])) ? 3 : 2;
    if (2 * half <= r.consumed && SameCharacters(s, s + half, half)) {
        if (collector.HasLength(2 * half)) return kOk;
        const int after = position + 2 * half;
        const bool beforeNi = after < text.length && (text.chars[after] == 0x82C9 || text.chars[after] == 0x836A);
        uint8_t reading[kMaxKanaRun + 1];
        uint16_t kana[7];
        for (int i = 0; i < 2 * half; ++i) kana[i] = s[i];
        kana[2 * half] = 0;
        if (KanaToMora(false, kana, sizeof reading, reading, nullptr) != 2 * half) return kOk;
        return AddTemporaryCandidate(collector, text, position, 2 * half, kPartOfSpeechAdverb, reading,
                                     beforeNi ? 0 : 1);
    }
    if (r.morae[1] == kMoraSokuon && r.morae[3] == kMoraRi) {
        const int length = r.charsOf[4];
        if (collector.HasLength(length)) return kOk;
        uint8_t reading[5] = {r.morae[0], r.morae[1], r.morae[2], r.morae[3], 0};
        return AddTemporaryCandidate(collector, text, position, length, kPartOfSpeechAdverb, reading, 3);
    }
    return kOk;
}

}  // namespace

int AddKanaRunWords(CandidateCollector& collector, const ChunkText& text, int position) {
    const int script = text.Class(position);
    if (script != kClassHiragana && script != kClassKatakana) return kOk;
    const int run = KanaRun(text, position);
    KanaReading r;
    if (!ReadKanaRun(text, position, run, &r)) return kOk;

    int rc = SearchReadings(collector, r, r.morae, false);
    const uint8_t voiceless = Voiceless(r.morae[0]);
    if (rc == kOk && voiceless != 0) {
        uint8_t morae[kMaxKanaRun + 1];
        for (int i = 0; i <= r.moraCount; ++i) morae[i] = r.morae[i];
        morae[0] = voiceless;
        rc = SearchReadings(collector, r, morae, true);
    }
    if (rc == kOk) rc = AddPatternWords(collector, text, position, run, r);
    if (rc != kOk) return rc;

    const bool followsKatakana =
        position > 0 && (text.Class(position - 1) == kClassKatakana || text.chars[position - 1] == kLongVowelSign);
    if (script == kClassKatakana && r.consumed >= 2 && !followsKatakana) {
        uint8_t reading[kMaxKanaRun + 1];
        for (int i = 0; i < r.moraCount; ++i) reading[i] = r.morae[i];
        reading[r.moraCount] = 0;
        return AddTemporaryCandidate(collector, text, position, r.consumed, kPartOfSpeechNoun, reading,
                                     LoanwordAccent(reading, r.moraCount));
    }
    return kOk;
}

}  // namespace pelorin::analysis
