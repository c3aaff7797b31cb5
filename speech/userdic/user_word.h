// The in-memory user dictionary word and the vocabularies of its source file:
// the limits, the parts of speech that registration produces, the word kinds
// of the Ex functions and the code tables A and B of fields 17 and 18.
#ifndef PELORIN_USERDIC_USER_WORD_H
#define PELORIN_USERDIC_USER_WORD_H

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace pelorin::userdic {

inline constexpr int kMaxWords = 32767;
inline constexpr int kTextMemberSize = 32;      // headword and reading members, NUL included
inline constexpr int kMaxStoredBytes = 30;      // longest stored headword or reading
inline constexpr int kMaxReadingArgument = 32;  // a reading given with its accent mark
inline constexpr int kHeadwordOutputSize = 31;  // what the caller's headword buffer holds
inline constexpr int kReadingOutputSize = 33;   // what the caller's reading buffer holds
inline constexpr int kPhraseAccent = -127;      // the accent field of every phrase

// Parts of speech by their number in the part-of-speech table (the names are
// analysis::PartOfSpeechName); the ones that registration produces.
enum PartOfSpeech : int {
    kCommonNoun = 0,           // 普通名詞
    kSahenNoun = 1,            // さ変名詞
    kAddressNoun = 3,          // 呼称名詞
    kProperNoun = 4,           // 固有名詞
    kFamilyOrPlaceName = 5,    // 固有名詞姓地
    kGivenName = 6,            // 固有名詞名
    kAdjectiveI = 7,           // 形容詞い
    kAdjectiveShii = 8,        // 形容詞しい
    kAdjectivalNounNa = 9,     // 形容動詞にな
    kAdjectivalNounTaru = 10,  // 形容動詞とたる
    kAdverb = 11,              // 副詞
    kAdnominal = 12,           // 連体詞
    kConjunction = 13,         // 接続詞
    kInterjection = 14,        // 感動詞
    kVerbIchidan = 15,         // 一段動詞
    kVerbKa = 16,              // か行五段動詞
    kVerbKaGeminate = 17,      // か行五段動詞っ型 (行く: 行った)
    kVerbGa = 18,
    kVerbSa = 19,
    kVerbTa = 20,
    kVerbNa = 21,
    kVerbBa = 22,
    kVerbMa = 23,
    kVerbRa = 24,   // ら行五段動詞
    kVerbWa = 25,   // わ行五段動詞
    kPhrase = 296,  // フレーズ
};

// The `kind` argument of PLDicRegWordEx and PLDicListWordEx.
enum WordKind : int {
    kKindNoun = 0,
    kKindProperNoun = 1,
    kKindAdjective = 2,  // adjectives in い; stored without the い
    kKindAdjectivalNoun = 3,
    kKindAdverb = 4,
    kKindAdnominal = 5,
    kKindConjunction = 6,
    kKindInterjection = 7,
    kKindVerb = 8,  // stored without the ending kana
    kKindPhrase = 9,
};

// One word of the user dictionary: the 23 fields of its source line.
struct UserWord {
    char headword[kTextMemberSize] = {};  // field 1, normalised
    std::int32_t surfaceRank = 1;         // field 2
    char reading[kTextMemberSize] = {};   // field 3: katakana and ー, without the accent mark
    std::int32_t readingRank = 1;         // field 4
    std::int32_t wordNumber = 0;          // field 5 without its letter "u"
    std::uint16_t partOfSpeech = 0;       // field 6 as a number
    std::int32_t accent = 0;              // field 7: morae before the accent mark, -127 for a phrase
    bool flag8 = false;
    std::int32_t value9 = 0;
    bool wordFlag1 = false;  // field 10
    bool wordFlag2 = false;  // field 11
    bool flag12 = false;
    bool flag13 = false;
    bool flag14 = false;
    std::int32_t value15 = 0;
    std::int32_t value16 = 0;
    std::int32_t codeA = 0;  // field 17 as an index of kCodeTableA
    std::int32_t codeB = 0;  // field 18 as an index of kCodeTableB
    std::int32_t value19 = 0;
    std::string text20, text21, text22, text23;
};

// Field 17 and field 18 codes, in index order.
inline constexpr const char* kCodeTableA[] = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "B1",  "B2",  "B3", "B4",
                                              "B5", "B6", "B7", "C5", "C6", "C7", "C8", "C9", "C10", "C11", "C12"};
inline constexpr const char* kCodeTableB[] = {"D0", "E2", "E4", "E5", "E6", "F2", "H6", "H8", "H10", "X1", "X2", "X3"};
inline constexpr int kCodeTableASize = static_cast<int>(std::size(kCodeTableA));
inline constexpr int kCodeTableBSize = static_cast<int>(std::size(kCodeTableB));

// Index of `code` in a table (exact, case-sensitive comparison); -1 when absent.
template <int N>
int FindCode(const char* const (&table)[N], std::string_view code) {
    for (int i = 0; i < N; ++i) {
        if (code == table[i]) return i;
    }
    return -1;
}

}  // namespace pelorin::userdic

#endif
