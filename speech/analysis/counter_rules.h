// How a numeral and the counter or place word after it change each other:
// the numeral's last mora dropped or made ッ (四時 ヨジ, 一本 イッポン), its
// native stem (一つ ヒトツ, 二人 フタリ), its day reading (三日 ミッカ, 二十日
// ハツカ), the counter's first mora voiced or semi-voiced (三本 サンボン,
// 六百 ロッピャク), and the numeral accent each counter asks for.
//
// Every counter carries three small classes in the dictionary: the final
// change (a row of table A, what happens to the numeral), the initial change
// (a row of table B, what happens to the counter) and the accent rule. The
// rules here work on one numeral-counter pair held in plain buffers, so that
// the counter stage only moves readings between the word list and this pair.
#pragma once

#include <cstdint>

#include "analysis/sound_changes.h"

namespace pelorin::analysis {

// Numeral values G as the counter rules see them: 0..9 digits, then the
// place and group words, then the two question numerals.
enum NumeralValue : int {
    kValueTen = 10,
    kValueHundred = 11,
    kValueThousand = 12,
    kValueTenThousand = 13,  // 万; 億 14, 兆 15, 京 16, 垓 17
    kValueHundredMillion = 14,
    kValueLastGroup = 17,
    kValueIku = 18,  // 幾
    kValueNan = 19,  // 何
    kValueCount = 20,
    // An approximate pair n, n + 1 read as one word carries 20 + n.
    kValueApproximateBase = 20,
};

// Table A: what happens to the numeral before a counter.
enum NumeralChange : uint8_t {
    kNumeralKept = 0,
    kNumeralDropLast = 1,    // 四時 ヨン → ヨ
    kNumeralNativeStem = 2,  // 一つ イチ → ヒト
    kNumeralSpecial = 3,     // 四月 シ, 七月 シチ, 九月 ク
    kNumeralDayReading = 4,  // 三日 ミッ(カ)
    kNumeralSokuon = 5,      // 一本 イチ → イッ
};
// Table B: what happens to the counter's first mora.
enum CounterChange : uint8_t {
    kCounterKept = 0,
    kCounterSemiVoiced = 1,  // ホン → ポン
    kCounterNativeForm = 2,  // 一人, 二人: the counter read リ
    kCounterTenType = 3,     // 日 after a day reading: カ
    kCounterVoiced = 4,      // ホン → ボン
};

inline constexpr int kFinalChangeClasses = 23;
inline constexpr int kInitialChangeClasses = 10;
inline constexpr int kCounterAccentRules = 12;

// The actions of the two tables; kept for a class or value outside them.
NumeralChange NumeralChangeFor(int finalChangeClass, int value);
CounterChange CounterChangeFor(int initialChangeClass, int value);

struct CounterClasses {
    int finalChange = 0;
    int initialChange = 0;
    int accentRule = 0;
};

// One numeral and the counter (or place word) right after it.
struct CounterPair {
    // The numeral N.
    int value = 0;                   // G, 0..19
    bool numeralIsDigit = false;     // N is a digit 0..9 (not a place word or 十 百 千 何 ...)
    bool numeralFirst = false;       // N begins its number
    bool afterDigit = false;         // the word before N is a digit 0..9
    int valueBefore = -1;            // value of the word before N inside the number, -1 when none
    bool beforeFirst = false;        // that word begins the number
    bool inApproximatePair = false;  // N is the second numeral of a pair such as 二、三
    ShortReading numeral;
    int numeralAccent = 0;
    // The counter.
    ShortReading counter;
    bool hourWord = false;  // the counter is the hour word 時 of a time
    int joiningKind = 0;    // how the counter joins the accent before it
    int accentOffset = 0;
    int counterAccent = 0;  // the counter's own accent

    // What happened, for the word-list side.
    bool nativeStem = false;       // N took its native stem (ヒト, フタ, ミッ ...)
    bool dayReading = false;       // N took a native day reading (ツイタチ, フツ, ハツ ...)
    bool counterMerged = false;    // the counter is folded into N (一日 ツイタチ)
    bool mergeWithBefore = false;  // N and the 2 before it become one word ハツ (二十日)
    bool valueCleared = false;     // N no longer counts as a numeral value for the accent
};

// Applies steps 1 to 4 of a counter: N's default accent (and 〇時 レイジ),
// table A on N, the accent rule, table B on the counter. longVowels: option 0
// (ー or the repeated vowel in ヨー, トー, レー). The readings must be nonempty.
void ApplyCounterChanges(CounterPair& pair, const CounterClasses& classes, bool longVowels);

// Rewrites the readings of the two digits of an approximate pair n, n + 1 as
// the pair reads them (二、三 ニサン, 四、五 シゴ, 六、七 ロクシチ, 八、九
// ハチク). nextIsCounter: a counter or place word follows the pair (八、九本
// keeps キュウ). Returns false when n is not 0..8.
bool ApproximatePairReadings(int n, bool nextIsCounter, ShortReading& first, ShortReading& second);

}  // namespace pelorin::analysis
