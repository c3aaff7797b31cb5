// The parts of the number stage (numbers.h), one pattern family per file:
// numbers.cpp walks the list and tries the patterns in their order,
// number_reading.cpp reads digit runs as quantities or digit by digit,
// telephone.cpp telephone and address numbers, times_dates.cpp times, dates,
// fractions and weekdays, decimals_currency.cpp decimal points and currency
// signs, english_dates.cpp English month and weekday names.
//
// A pattern function looks at one word; when the pattern applies it rewrites
// the list, stores the word to go on with in *resume and returns kApplied;
// kNotApplied leaves the list as it was; a negative value is an analysis code.
#pragma once

#include <cstdint>

#include "analysis/parts_of_speech.h"
#include "analysis/word_list.h"

namespace pelorin::analysis::numbers {

inline constexpr int kNotApplied = 0;
inline constexpr int kApplied = 1;

// Characters the patterns look for.
inline constexpr uint16_t kCharComma = 0x8143;     // ， thousands separator
inline constexpr uint16_t kCharPeriod = 0x8144;    // ． decimal point
inline constexpr uint16_t kCharColon = 0x8146;     // ：
inline constexpr uint16_t kCharLongMark = 0x815B;  // ー
inline constexpr uint16_t kCharDash = 0x815C;      // ―
inline constexpr uint16_t kCharSlash = 0x815E;     // ／
inline constexpr uint16_t kCharWave = 0x8160;      // ～

// Fixed entries of the dictionaries, (dictionary, entry).
struct Entry {
    int dictionary, n;
};
inline constexpr Entry kDecimalPointWord{3, 0};
inline constexpr Entry kMonthWord{3, 5};
inline constexpr Entry kHourWord{3, 9};
inline constexpr Entry kRatioWord{3, 14};
inline constexpr Entry kDayWord{3, 16};
inline constexpr Entry kYearWord{3, 17};
inline constexpr Entry kSecondWord{3, 19};
inline constexpr Entry kMinuteWord{3, 20};
inline constexpr Entry kFractionWord{3, 21};
inline constexpr Entry kQuantityPrefix{3, 29};  // 第
inline constexpr Entry kHyphenWord{3, 30};
inline constexpr Entry kDayAfterDecimal{3, 31};
inline constexpr Entry kHonAfterDecimal{3, 32};
inline constexpr int kFirstMorningWord = 33, kLastMorningWord = 36;      // ＡＭ ａｍ Ａ．Ｍ． ａ．ｍ．
inline constexpr int kFirstAfternoonWord = 37, kLastAfternoonWord = 40;  // ＰＭ ...
inline constexpr Entry kMorningBefore{3, 41};                            // 午前
inline constexpr Entry kAfternoonBefore{3, 42};                          // 午後
inline constexpr Entry kAddressLink{3, 44};
inline constexpr Entry kHonWord{3, 12};
inline constexpr Entry kTelephoneSeparator{4, 2};
inline constexpr Entry kRangeParticle{4, 3};  // から
inline constexpr Entry kFractionNo{4, 4};     // の
inline constexpr Entry kAddressStop{0, 41};   // 電話

uint32_t EntryId(Entry e);
bool Is(const Word* w, Entry e);

bool IsNumeral(const Word* w);                    // part of speech 30
bool IsDigit(const Word* w);                      // a numeral 0..9
bool IsLatin(const Chunk& chunk, const Word* w);  // written in Latin letters
// A one-character word written as this character.
bool IsCharWord(const Chunk& chunk, const Word* w, uint16_t code);
// A counter-like word: counters, currency units, place words (284..290).
bool IsCounterLike(const Word* w);

// The value of a place or group word (十 10, 百 11, 千 12, 万 13, 億 14, 兆 15,
// 京 16, 垓 17), -1 for other words.
int PlaceWordValue(const Word* w);
// The power of ten a place or group word stands for (十 1 ... 垓 20), 0 for other words.
int PlaceWordPower(const Word* w);
// The id of the place word for a power 1..3 and of the group word for 4, 8, ..., 20.
uint32_t PlaceWordId(int power);

// The last word of the run of numerals that starts at `first`.
Word* NumeralRunEnd(Word* first);
// The first word of the run of numerals that ends at `last`.
Word* NumeralRunStart(Word* last);
// The value of a run of digits (9999 when it holds another numeral or more than four digits).
int RunValue(const Word* first, const Word* last);
// Deletes the zeros at the front of a run of digits, keeping its last digit;
// *first is moved to the new first word.
void DeleteLeadingZeros(Chunk& chunk, Word** first, Word* last);

// Reads count digit words from `first` one by one (part of speech 31), in
// pairs, each one-mora digit with a second mora unless a counter follows
// (always in a telephone number); afterPoint reads 0 as レー (the digits of a
// decimal). Groups restart the pairs; groups[0..groupCount) are their sizes
// (nullptr: one group). Group ends inside the number get a pause.
int ReadDigitsSingly(Chunk& chunk, Word* first, int count, const int* groups, int groupCount, bool telephone,
                     bool afterPoint);

// The patterns of the first pass, in the order they are tried.
int ReadEnglishDate(Chunk& chunk, Word* w, Word** resume);
int ReadTelephoneNumber(Chunk& chunk, Word* w, Word** resume);
int ReadAddressNumbers(Chunk& chunk, Word* w, Word** resume);
int ReadRange(Chunk& chunk, Word* w, Word** resume);
int ReadTime(Chunk& chunk, Word* w, Word** resume);
int ReadMorningOrAfternoon(Chunk& chunk, Word* w, Word** resume);
int ReadFractionWord(Chunk& chunk, Word* w, Word** resume);
int ReadDateOrFraction(Chunk& chunk, Word* w, Word** resume);
int ReadDayOfWeek(Chunk& chunk, Word* w, Word** resume);
int ReadDecimal(Chunk& chunk, Word* w, Word** resume);
int MoveCurrencySign(Chunk& chunk, Word* w, Word** resume);

// The second pass: every remaining digit run read as a quantity or digit by
// digit, then the marks of group words and nouns that count.
int ReadDigitRuns(Chunk& chunk);

}  // namespace pelorin::analysis::numbers
