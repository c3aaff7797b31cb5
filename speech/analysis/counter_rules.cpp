#include "analysis/counter_rules.h"

#include <initializer_list>

#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

// Table A, one row per final-change class, one column per value G = 0..19.
// 0 kept, 1 last mora dropped, 2 native stem, 3 special reading, 4 day
// reading, 5 last mora made ッ.
constexpr uint8_t kTableA[kFinalChangeClasses][kValueCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 1
    {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 2 点
    {0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 3
    {0, 5, 0, 0, 0, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 4 冊 歳 千
    {0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 5
    {0, 5, 0, 0, 0, 0, 5, 0, 5, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 6 本 個 回 百
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 7
    {0, 0, 0, 0, 3, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 8 月
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 9
    {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 10
    {0, 0, 0, 0, 1, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 11 時
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 12
    {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 13 年 円
    {0, 5, 0, 0, 3, 0, 5, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 14
    {0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 15
    {0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 16
    {0, 2, 2, 0, 0, 0, 5, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 17
    {0, 2, 2, 0, 0, 0, 5, 0, 5, 0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},  // 18
    {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0},  // 19 日 of a date
    {0, 2, 2, 0, 1, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 20 人
    {0, 2, 2, 2, 2, 2, 2, 0, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 21 つ
    {4, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0},  // 22 日 (一日 イチニチ)
};

// Table B, one row per initial-change class: 0 kept, 1 semi-voiced, 2 native
// forms for one and two, 3 the 十-type change, 4 voiced.
constexpr uint8_t kTableB[kInitialChangeClasses][kValueCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 0
    {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1},  // 1 分 泊
    {0, 1, 0, 4, 0, 0, 1, 0, 1, 0, 1, 1, 4, 4, 0, 0, 0, 0, 0, 4},  // 2 本 匹 杯 百
    {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 1, 1, 4, 4, 0, 0, 0, 0, 0, 4},  // 3 千
    {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0},  // 4
    {0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 5 階 軒
    {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0},  // 6 日
    {0, 2, 2, 2, 2, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 7 人
    {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 4, 0, 0, 0, 0, 0, 0},  // 8
    {0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1},  // 9
};

// Mora codes of the readings the rules write.
constexpr uint8_t kI = 6, kO = 9, kE = 8;
constexpr uint8_t kKa = 15, kKu = 17, kKo = 19;
constexpr uint8_t kShi = 36;
constexpr uint8_t kTa = 50, kChi = 51, kTsu = 52, kTo = 54;
constexpr uint8_t kNo = 69;
constexpr uint8_t kHa = 70, kHi = 71, kFu = 72;
constexpr uint8_t kMi = 96, kMu = 97;
constexpr uint8_t kYa = 100, kYo = 104;
constexpr uint8_t kRi = 111, kRe = 113;
constexpr uint8_t kWa = 115, kBa = 80;

struct Spelled {
    uint8_t codes[4];
    int length;
    int accent;  // -1: the accent is left as it is
};

// Native stems before a counter such as つ or 人, by value 1..9 (7 keeps ナナ).
constexpr Spelled kNativeStems[10] = {
    {{}, 0, -1},
    {{kHi, kTo}, 2, 0},          // ヒト
    {{kFu, kTa}, 2, 0},          // フタ
    {{kMi, kMoraSokuon}, 2, 0},  // ミッ
    {{kYo, kMoraSokuon}, 2, 0},  // ヨッ
    {{kI, kTsu}, 2, 2},          // イツ
    {{kMu, kMoraSokuon}, 2, 0},  // ムッ
    {{}, 0, 2},                  // ナナ unchanged
    {{kYa, kMoraSokuon}, 2, 0},  // ヤッ
    {{kKo, kKo, kNo}, 3, 2},     // ココノ
};

// Native day readings (before the counter カ), by value 1..10; 7 only changes
// its second mora (ナナ → ナノ), 8 and 10 take the long vowel of option 0.
constexpr Spelled kDayReadings[11] = {
    {{}, 0, -1},
    {{kTsu, kI, kTa, kChi}, 4, 4},  // ツイタチ
    {{kFu, kTsu}, 2, 0},            // フツ
    {{kMi, kMoraSokuon}, 2, 0},     // ミッ
    {{kYo, kMoraSokuon}, 2, 0},     // ヨッ
    {{kI, kTsu}, 2, 0},             // イツ
    {{kMu, kI}, 2, 0},              // ムイ
    {{}, 0, 0},                     // ナノ (second mora)
    {{kYo, kMoraLong}, 2, 0},       // ヨー
    {{kKo, kKo, kNo}, 3, 3},        // ココノ
    {{kTo, kMoraLong}, 2, 0},       // トー
};

void Spell(ShortReading& reading, const Spelled& s) { reading.Assign(s.codes, s.length); }

// With option 0 off a long vowel is written as the vowel itself (ヨオ, トオ, レエ).
void SpellLong(ShortReading& reading, uint8_t first, uint8_t vowel, bool longVowels) {
    const uint8_t codes[2] = {first, longVowels ? kMoraLong : vowel};
    reading.Assign(codes, 2);
}

void JoinWithOffset(CounterPair& p, int offset) {
    p.joiningKind = 4;
    p.accentOffset = offset;
}

bool IsOneOf(int v, std::initializer_list<int> values) {
    for (int x : values)
        if (v == x) return true;
    return false;
}

// Step 2: table A on the numeral.
void ChangeNumeral(CounterPair& p, NumeralChange change, bool longVowels) {
    const int g = p.value;
    switch (change) {
        case kNumeralKept: break;
        case kNumeralDropLast: p.numeral.DropLast(); break;
        case kNumeralSokuon:
            if (p.numeral.length > 0) p.numeral.codes[p.numeral.length - 1] = kMoraSokuon;
            break;
        case kNumeralNativeStem:
            if (p.numeralFirst && g >= 1 && g <= 9) {
                const Spelled& s = kNativeStems[g];
                if (s.length > 0) Spell(p.numeral, s);
                p.numeralAccent = s.accent;
                p.nativeStem = true;
            }
            break;
        case kNumeralSpecial:
            if (g == 4) {
                const uint8_t shi[] = {kShi};
                p.numeral.Assign(shi, 1);
                p.numeralAccent = 1;
            } else if (g == 7) {
                const uint8_t shichi[] = {kShi, kChi};
                p.numeral.Assign(shichi, 2);
                p.numeralAccent = 0;
            } else if (g == 9) {
                const uint8_t ku[] = {kKu};
                p.numeral.Assign(ku, 1);
                p.numeralAccent = 0;
            }
            break;
        case kNumeralDayReading:
            if (p.numeralFirst && g >= 1 && g <= 10) {
                if (g == 7) {
                    if (p.numeral.length >= 2) p.numeral.codes[1] = kNo;  // ナナ → ナノ
                } else if (g == 8) {
                    SpellLong(p.numeral, kYo, kO, longVowels);
                } else if (g == 10) {
                    SpellLong(p.numeral, kTo, kO, longVowels);
                } else {
                    Spell(p.numeral, kDayReadings[g]);
                }
                p.numeralAccent = kDayReadings[g].accent;
                p.dayReading = true;
            } else if (!p.numeralFirst) {
                // Inside a longer number only some values change: 十三日 ジュウサンニチ,
                // 十七日 ジュウシチニチ, 十九日 ジュウクニチ; 十四日 and 二十四日 take
                // the day reading ヨッ(カ), and 二十日 reads ハツ(カ) over both words.
                if (g == 3) {
                    p.numeralAccent = 1;
                } else if (g == 7) {
                    const uint8_t shichi[] = {kShi, kChi};
                    p.numeral.Assign(shichi, 2);
                    p.numeralAccent = 0;
                } else if (g == 2) {
                    p.numeralAccent = 0;
                } else if (g == 9) {
                    const uint8_t ku[] = {kKu};
                    p.numeral.Assign(ku, 1);
                    p.numeralAccent = 1;
                } else if (g == 4) {
                    Spell(p.numeral, kDayReadings[4]);
                    p.numeralAccent = 0;
                    p.dayReading = true;
                } else if (g == kValueTen && p.valueBefore == 2 && p.beforeFirst) {
                    const uint8_t hatsu[] = {kHa, kTsu};
                    p.numeral.Assign(hatsu, 2);
                    p.numeralAccent = 0;
                    p.mergeWithBefore = true;
                    p.dayReading = true;
                }
            }
            break;
    }
}

// Step 3: the numeral accent each accent rule asks for.
void ApplyAccentRule(CounterPair& p, int rule) {
    const int g = p.value;
    switch (rule) {
        case 1:
            if (g <= kValueTen) p.numeralAccent = IsOneOf(g, {3, 5, 9}) ? 1 : 0;
            break;
        case 2:
            if (IsOneOf(g, {1, 2, 5})) p.numeralAccent = 0;
            break;
        case 3:
        case 5:
            if (rule == 3 ? IsOneOf(g, {1, 6, 8}) : IsOneOf(g, {1, 2, 3, 5, 6, 8})) {
                p.numeralAccent = 0;
            } else if (g == kValueTen || g == kValueHundred) {
                if (p.afterDigit) p.numeralAccent = 0;
                else JoinWithOffset(p, 1);
            }
            break;
        case 4:
            if (IsOneOf(g, {1, 4, 6, 8})) {
                p.numeralAccent = 0;
            } else if (g == kValueTen) {
                if (p.afterDigit) {
                    p.numeralAccent = 0;
                } else {
                    p.valueCleared = true;
                    p.joiningKind = 1;
                }
            }
            break;
        case 6:
        case 7: {
            // Rule 6 is rule 7 read fourteen values further on.
            if (rule == 6 && (g < 5 || g > 18)) break;
            const int l = (rule == 6 ? g + 14 : g) - 3;
            if (IsOneOf(l, {0, 2, 15, 16})) {
                p.numeralAccent = 0;
            } else if (l == 7 || l == 8) {
                if (p.afterDigit) p.numeralAccent = l == 7 ? 1 : 2;
                else JoinWithOffset(p, 2);
            }
            break;
        }
        case 8:
            if (IsOneOf(g, {3, 4, 5, 18})) {
                p.numeralAccent = 0;
            } else if (g == 7) {
                p.numeralAccent = 2;
            } else if (g == kValueTen || g == kValueHundred) {
                if (p.afterDigit) p.numeralAccent = 2;
                else JoinWithOffset(p, 2);
            }
            break;
        case 9:
            if (g >= 2 && g <= 9) p.numeralAccent = IsOneOf(g, {5, 6, 8}) ? 0 : g == 7 ? 2 : 1;
            break;
        case 10:
            if (g >= 2 && g <= 9) p.numeralAccent = IsOneOf(g, {3, 4, 9}) ? 1 : g == 7 ? 2 : 0;
            break;
        case 11:
            if (g == 6 || g == 7) p.numeralAccent = 1;
            break;
        default: break;
    }
}

// Step 4: table B on the counter.
void ChangeCounter(CounterPair& p, CounterChange change) {
    const int g = p.value;
    uint8_t& first = p.counter.codes[0];
    switch (change) {
        case kCounterKept: break;
        case kCounterSemiVoiced: first = SemiVoicedMora(first); break;
        case kCounterVoiced: first = first == kWa ? kBa : VoicedMora(first); break;
        case kCounterNativeForm:
            if ((g == 1 || g == 2) && p.nativeStem) {
                const uint8_t ri[] = {kRi};
                p.counter.Assign(ri, 1);
                if (g == 2) p.accentOffset = 1;
            } else if (IsOneOf(g, {3, 4, 5, 9})) {
                p.accentOffset = 1;
            }
            break;
        case kCounterTenType:
            if (p.dayReading) {
                if (g == 1 && p.numeralFirst) {
                    p.counterMerged = true;
                } else {
                    const uint8_t ka[] = {kKa};
                    p.counter.Assign(ka, 1);
                    p.counterAccent = 0;
                    JoinWithOffset(p, 1);
                }
            } else if (IsOneOf(g, {1, 2, 6, 7, 8})) {
                p.joiningKind = 2;
                p.accentOffset = 2;
            }
            break;
    }
}

}  // namespace

NumeralChange NumeralChangeFor(int finalChangeClass, int value) {
    if (finalChangeClass < 0 || finalChangeClass >= kFinalChangeClasses || value < 0 || value >= kValueCount)
        return kNumeralKept;
    return static_cast<NumeralChange>(kTableA[finalChangeClass][value]);
}

CounterChange CounterChangeFor(int initialChangeClass, int value) {
    if (initialChangeClass < 0 || initialChangeClass >= kInitialChangeClasses || value < 0 || value >= kValueCount)
        return kCounterKept;
    return static_cast<CounterChange>(kTableB[initialChangeClass][value]);
}

void ApplyCounterChanges(CounterPair& p, const CounterClasses& classes, bool longVowels) {
    if (p.numeral.length == 0 || p.counter.length == 0) return;
    // Step 1: a digit's accent before a counter; 〇時 is レイジ.
    if (p.numeralIsDigit) {
        if (p.value == 0 || p.value == 7) p.numeralAccent = 2;
        else if (p.value == 3) p.numeralAccent = 1;
        if (p.value == 0 && p.hourWord) {
            SpellLong(p.numeral, kRe, kE, longVowels);
            p.numeralAccent = 1;
        }
    }
    ChangeNumeral(p, NumeralChangeFor(classes.finalChange, p.value), longVowels);
    if (!(p.value == 3 && p.inApproximatePair)) ApplyAccentRule(p, classes.accentRule);
    ChangeCounter(p, CounterChangeFor(classes.initialChange, p.value));
}

bool ApproximatePairReadings(int n, bool nextIsCounter, ShortReading& first, ShortReading& second) {
    if (n < 0 || n > 8) return false;
    const uint8_t shi[] = {kShi};
    const uint8_t shichi[] = {kShi, kChi};
    const uint8_t ku[] = {kKu};
    if (n == 4) first.Assign(shi, 1);                    // 四、五 シゴ
    if (n + 1 == 4) second.Assign(shi, 1);               // 三、四 サンシ
    if (n == 6) second.Assign(shichi, 2);                // 六、七 ロクシチ
    if (n == 7) first.Assign(shichi, 2);                 // 七、八 シチハチ
    if (n == 8 && !nextIsCounter) second.Assign(ku, 1);  // 八、九 ハチク
    return true;
}

}  // namespace pelorin::analysis
