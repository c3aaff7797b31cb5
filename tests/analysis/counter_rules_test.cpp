// Numeral and counter sound changes on single pairs: the numeral as the
// dictionary reads it, the counter with the classes the dictionary gives it,
// and the reading a Japanese speaker says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/counter_rules.h"
#include "analysis/mora_readings.h"
#include "analysis/sound_changes.h"

namespace pelorin::analysis {
namespace {

using testing::MoraReading;
using testing::ReadingText;

ShortReading Reading(const std::string& kana) {
    const std::vector<uint8_t> codes = MoraReading(kana);
    ShortReading r;
    r.Assign(codes.data(), static_cast<int>(codes.size()));
    return r;
}

// Numerals as the dictionary reads them (long vowels already written ー).
const char* const kDigitReadings[] = {"ゼロ", "イチ", "ニ", "サン", "ヨン", "ゴ", "ロク", "ナナ", "ハチ", "キュー"};

struct Counter {
    const char* reading;
    CounterClasses classes;  // final change, initial change, accent rule
};
// The classes the dictionary gives these counters.
const Counter kHon{"ホン", {6, 2, 0}};           // 本
const Counter kHiki{"ヒキ", {6, 2, 0}};          // 匹
const Counter kHai{"ハイ", {6, 2, 0}};           // 杯
const Counter kFun{"フン", {6, 1, 0}};           // 分
const Counter kKai{"カイ", {6, 0, 0}};           // 回
const Counter kKaiFloor{"カイ", {6, 5, 0}};      // 階
const Counter kKo{"コ", {6, 0, 0}};              // 個
const Counter kSatsu{"サツ", {4, 0, 0}};         // 冊
const Counter kNin{"ニン", {20, 7, 0}};          // 人
const Counter kNichi{"ニチ", {22, 6, 0}};        // 日
const Counter kNichiOfDate{"ニチ", {19, 6, 0}};  // 日 after a month
const Counter kGatsu{"ガツ", {8, 0, 1}};         // 月
const Counter kJi{"ジ", {11, 0, 0}};             // 時
const Counter kNen{"ネン", {13, 0, 0}};          // 年
const Counter kTsu{"ツ", {21, 0, 0}};            // つ
const Counter kWa{"ワ", {6, 2, 0}};              // 羽
const Counter kHyaku{"ヒャク", {6, 2, 0}};       // 百 (place word)
const Counter kSen{"セン", {4, 3, 0}};           // 千 (place word)
const Counter kChou{"チョー", {4, 0, 0}};        // 兆 (group word)

struct Numeral {
    const char* reading;
    int value;
    bool first = true;     // begins its number
    bool digit = true;     // a digit 0..9
    int valueBefore = -1;  // the word before it inside the number
};
Numeral Digit(int d) { return Numeral{kDigitReadings[d], d}; }
// A digit inside a longer number, after the tens word (十四 → the 四).
Numeral DigitAfterTen(int d) { return Numeral{kDigitReadings[d], d, false, true, kValueTen}; }
const Numeral kTenAlone{"ジュー", kValueTen, true, false};
const Numeral kHundredAlone{"ヒャク", kValueHundred, true, false};
const Numeral kThousandAlone{"セン", kValueThousand, true, false};
const Numeral kNan{"ナン", kValueNan, true, false};
// The tens word of 二十: after the digit two, which begins the number.
const Numeral kTensAfterTwo{"ジュー", kValueTen, false, false, 2};
const Numeral kTensAfterThree{"ジュー", kValueTen, false, false, 3};

struct Said {
    std::string text;
    CounterPair pair;
};

Said Say(const Numeral& n, const Counter& c, bool hourWord = false, bool longVowels = true) {
    CounterPair p;
    p.value = n.value;
    p.numeralIsDigit = n.digit;
    p.numeralFirst = n.first;
    p.valueBefore = n.valueBefore;
    p.beforeFirst = n.valueBefore >= 0;
    p.afterDigit = n.valueBefore >= 0 && n.valueBefore <= 9;
    p.numeral = Reading(n.reading);
    p.counter = Reading(c.reading);
    p.hourWord = hourWord;
    ApplyCounterChanges(p, c.classes, longVowels);
    std::string text = ReadingText(p.numeral.codes, p.numeral.length);
    if (!p.counterMerged) text += ReadingText(p.counter.codes, p.counter.length);
    return Said{text, p};
}

TEST(CounterChanges, NumeralsBeforeCountersSoundAsInJapanese) {
    struct Case {
        Numeral numeral;
        Counter counter;
        const char* said;
    };
    const Case cases[] = {
        // 本: ッ after 1, 6, 8, 10, 100; ポン after them, ボン after 3, 1000 and 何.
        {Digit(1), kHon, "イッポン"},
        {Digit(2), kHon, "ニホン"},
        {Digit(3), kHon, "サンボン"},
        {Digit(4), kHon, "ヨンホン"},
        {Digit(5), kHon, "ゴホン"},
        {Digit(6), kHon, "ロッポン"},
        {Digit(7), kHon, "ナナホン"},
        {Digit(8), kHon, "ハッポン"},
        {Digit(9), kHon, "キューホン"},
        {kTenAlone, kHon, "ジュッポン"},
        {kHundredAlone, kHon, "ヒャッポン"},
        {kThousandAlone, kHon, "センボン"},
        {kNan, kHon, "ナンボン"},
        {Digit(1), kHiki, "イッピキ"},
        {Digit(3), kHiki, "サンビキ"},
        {Digit(6), kHiki, "ロッピキ"},
        {Digit(1), kHai, "イッパイ"},
        {Digit(3), kHai, "サンバイ"},
        {Digit(8), kHai, "ハッパイ"},
        // 分: プン after 1, 3, 4, 6, 8, 10 and 何.
        {Digit(1), kFun, "イップン"},
        {Digit(2), kFun, "ニフン"},
        {Digit(3), kFun, "サンプン"},
        {Digit(4), kFun, "ヨンプン"},
        {Digit(5), kFun, "ゴフン"},
        {Digit(6), kFun, "ロップン"},
        {Digit(7), kFun, "ナナフン"},
        {Digit(8), kFun, "ハップン"},
        {Digit(9), kFun, "キューフン"},
        {kTenAlone, kFun, "ジュップン"},
        {kTensAfterThree, kFun, "ジュップン"},  // 三十分
        {kNan, kFun, "ナンプン"},
        {Digit(1), kKai, "イッカイ"},
        {Digit(6), kKai, "ロッカイ"},
        {kTenAlone, kKai, "ジュッカイ"},
        {Digit(3), kKaiFloor, "サンガイ"},
        {Digit(1), kKaiFloor, "イッカイ"},
        {Digit(8), kKo, "ハッコ"},
        {Digit(1), kSatsu, "イッサツ"},
        {Digit(6), kSatsu, "ロクサツ"},
        {Digit(8), kSatsu, "ハッサツ"},
        {Digit(1), kWa, "イッパ"},
        {Digit(3), kWa, "サンバ"},
        {Digit(2), kWa, "ニワ"},
        // 人: ヒトリ, フタリ, ヨニン, シチニン.
        {Digit(1), kNin, "ヒトリ"},
        {Digit(2), kNin, "フタリ"},
        {Digit(3), kNin, "サンニン"},
        {Digit(4), kNin, "ヨニン"},
        {Digit(7), kNin, "シチニン"},
        {kTenAlone, kNin, "ジューニン"},
        // つ: the native numerals up to nine.
        {Digit(1), kTsu, "ヒトツ"},
        {Digit(2), kTsu, "フタツ"},
        {Digit(3), kTsu, "ミッツ"},
        {Digit(4), kTsu, "ヨッツ"},
        {Digit(5), kTsu, "イツツ"},
        {Digit(6), kTsu, "ムッツ"},
        {Digit(7), kTsu, "ナナツ"},
        {Digit(8), kTsu, "ヤッツ"},
        {Digit(9), kTsu, "ココノツ"},
        // 月, 時, 年.
        {Digit(1), kGatsu, "イチガツ"},
        {Digit(4), kGatsu, "シガツ"},
        {Digit(7), kGatsu, "シチガツ"},
        {Digit(9), kGatsu, "クガツ"},
        {Digit(4), kJi, "ヨジ"},
        {Digit(7), kJi, "シチジ"},
        {Digit(9), kJi, "クジ"},
        {Digit(4), kNen, "ヨネン"},
        {Digit(9), kNen, "キューネン"},
        // Days: the native readings up to ten, 十四日, 二十日 and 二十四日.
        {Digit(1), kNichi, "イチニチ"},
        {Digit(1), kNichiOfDate, "ツイタチ"},
        {Digit(2), kNichi, "フツカ"},
        {Digit(3), kNichi, "ミッカ"},
        {Digit(4), kNichi, "ヨッカ"},
        {Digit(5), kNichi, "イツカ"},
        {Digit(6), kNichi, "ムイカ"},
        {Digit(7), kNichi, "ナノカ"},
        {Digit(8), kNichi, "ヨーカ"},
        {Digit(9), kNichi, "ココノカ"},
        {kTenAlone, kNichi, "トーカ"},
        {DigitAfterTen(1), kNichi, "イチニチ"},
        {DigitAfterTen(1), kNichiOfDate, "イチニチ"},  // 十一日
        {DigitAfterTen(3), kNichi, "サンニチ"},
        {DigitAfterTen(4), kNichi, "ヨッカ"},
        {DigitAfterTen(7), kNichi, "シチニチ"},
        {DigitAfterTen(9), kNichi, "クニチ"},
        {kTensAfterTwo, kNichi, "ハツカ"},
        {kTensAfterThree, kNichi, "ジューニチ"},  // 三十日
        {kHundredAlone, kNichi, "ヒャクニチ"},
        // Place and group words after their digits.
        {Digit(3), kHyaku, "サンビャク"},
        {Digit(6), kHyaku, "ロッピャク"},
        {Digit(8), kHyaku, "ハッピャク"},
        {Digit(4), kHyaku, "ヨンヒャク"},
        {kNan, kHyaku, "ナンビャク"},
        {Digit(3), kSen, "サンゼン"},
        {Digit(8), kSen, "ハッセン"},
        {Digit(1), kChou, "イッチョー"},
        {Digit(6), kChou, "ロクチョー"},
        {kTenAlone, kChou, "ジュッチョー"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Say(c.numeral, c.counter).text, c.said)
            << c.numeral.reading << " + " << c.counter.reading << " (value " << c.numeral.value << ")";
    }
}

TEST(CounterChanges, TellTheWordListWhatToJoin) {
    // 一日 after a month: the counter is folded into ツイタチ.
    EXPECT_TRUE(Say(Digit(1), kNichiOfDate).pair.counterMerged);
    EXPECT_FALSE(Say(Digit(1), kNichi).pair.counterMerged);
    // 二十日: the two and the tens word become one word ハツ before カ.
    const Said hatsuka = Say(kTensAfterTwo, kNichi);
    EXPECT_TRUE(hatsuka.pair.mergeWithBefore);
    EXPECT_TRUE(hatsuka.pair.dayReading);
    // A day read カ is joined to the numeral with its accent on カ.
    const Said mikka = Say(Digit(3), kNichi);
    EXPECT_EQ(mikka.pair.joiningKind, 4);
    EXPECT_EQ(mikka.pair.accentOffset, 1);
    // 一日 イチニチ keeps ニチ, accented on its second mora.
    const Said ichinichi = Say(Digit(1), kNichi);
    EXPECT_FALSE(ichinichi.pair.dayReading);
    EXPECT_EQ(ichinichi.pair.joiningKind, 2);
    EXPECT_EQ(ichinichi.pair.accentOffset, 2);
}

TEST(CounterChanges, ZeroOClockAndTheLongVowelStyle) {
    EXPECT_EQ(Say(Digit(0), kJi, /*hourWord=*/true).text, "レージ");
    EXPECT_EQ(Say(Digit(0), kJi, true, /*longVowels=*/false).text, "レエジ");
    EXPECT_EQ(Say(Digit(0), kNen).text, "ゼロネン");
    EXPECT_EQ(Say(Digit(8), kNichi, false, false).text, "ヨオカ");
    EXPECT_EQ(Say(kTenAlone, kNichi, false, false).text, "トオカ");
}

TEST(CounterChanges, AccentRules) {
    // Rule 1 (月): three, five and nine accented on their first mora, the others flat.
    EXPECT_EQ(Say(Digit(3), kGatsu).pair.numeralAccent, 1);
    EXPECT_EQ(Say(Digit(9), kGatsu).pair.numeralAccent, 1);  // ク'ガツ
    EXPECT_EQ(Say(Digit(2), kGatsu).pair.numeralAccent, 0);
    // Without a rule a digit keeps its accent, with 0, 3 and 7 set before counters.
    EXPECT_EQ(Say(Digit(3), kJi).pair.numeralAccent, 1);
    EXPECT_EQ(Say(Digit(7), kNen).pair.numeralAccent, 2);

    struct Case {
        int rule;
        Numeral numeral;
        int accent;       // the numeral's accent afterwards, -1: unchanged
        int joiningKind;  // the counter's, -1: unchanged
        int offset;
    };
    const Case cases[] = {
        {2, Digit(5), 0, -1, -1},        {3, Digit(6), 0, -1, -1},
        {3, kTenAlone, -1, 4, 1},                                    // 十 alone: the accent moves to the counter
        {3, kTensAfterThree, 0, -1, -1}, {4, kTenAlone, -1, 1, -1},  // flat
        {5, Digit(2), 0, -1, -1},        {7, kTenAlone, -1, 4, 2},
        {7, kTensAfterThree, 1, -1, -1}, {8, Digit(7), 2, -1, -1},
        {8, kHundredAlone, -1, 4, 2},    {9, Digit(4), 1, -1, -1},
        {10, Digit(4), 1, -1, -1},       {10, Digit(6), 0, -1, -1},
        {11, Digit(6), 1, -1, -1},
    };
    for (const Case& c : cases) {
        Counter counter{"マイ", {0, 0, c.rule}};
        const Said said = Say(c.numeral, counter);
        if (c.accent >= 0) {
            EXPECT_EQ(said.pair.numeralAccent, c.accent) << "rule " << c.rule << " " << c.numeral.reading;
        }
        if (c.joiningKind >= 0) {
            EXPECT_EQ(said.pair.joiningKind, c.joiningKind) << "rule " << c.rule;
        }
        if (c.offset >= 0) {
            EXPECT_EQ(said.pair.accentOffset, c.offset) << "rule " << c.rule;
        }
    }
}

TEST(CounterChanges, UnknownClassesAndEmptyReadingsChangeNothing) {
    EXPECT_EQ(NumeralChangeFor(23, 1), kNumeralKept);
    EXPECT_EQ(NumeralChangeFor(-1, 1), kNumeralKept);
    EXPECT_EQ(NumeralChangeFor(6, 20), kNumeralKept);
    EXPECT_EQ(CounterChangeFor(10, 1), kCounterKept);
    CounterPair p;
    p.value = 1;
    p.numeralIsDigit = true;
    p.counter = Reading("ホン");
    ApplyCounterChanges(p, kHon.classes, true);  // no numeral reading: left alone
    EXPECT_EQ(ReadingText(p.counter.codes, p.counter.length), "ホン");
}

TEST(ApproximatePairs, ReadTheTwoNumbersAsOne) {
    struct Case {
        int n;
        bool counterFollows;
        const char* said;
    };
    const Case cases[] = {
        {1, true, "イチニ"},                             // 一、二本
        {2, false, "ニサン"},                            // 二、三
        {3, true, "サンシ"},                             // 三、四本
        {4, true, "シゴ"},                               // 四、五人
        {5, true, "ゴロク"},     {6, true, "ロクシチ"},  // 六、七本
        {7, true, "シチハチ"},                           // 七、八本
        {8, false, "ハチク"},                            // 八、九
        {8, true, "ハチキュー"},                         // 八、九本
    };
    for (const Case& c : cases) {
        ShortReading first = Reading(kDigitReadings[c.n]), second = Reading(kDigitReadings[c.n + 1]);
        ASSERT_TRUE(ApproximatePairReadings(c.n, c.counterFollows, first, second));
        EXPECT_EQ(ReadingText(first.codes, first.length) + ReadingText(second.codes, second.length), c.said) << c.n;
    }
    ShortReading a, b;
    EXPECT_FALSE(ApproximatePairReadings(9, false, a, b));
}

TEST(SoundChanges, SemiVoicingAndSmallKana) {
    auto code = [](const char* kana) { return MoraReading(kana).at(0); };
    auto text = [](uint8_t c) { return ReadingText(&c, 1); };
    EXPECT_EQ(text(SemiVoicedMora(code("ホ"))), "ポ");
    EXPECT_EQ(text(SemiVoicedMora(code("ヒャ"))), "ピャ");
    EXPECT_EQ(text(SemiVoicedMora(code("ワ"))), "パ");
    EXPECT_EQ(text(SemiVoicedMora(code("カ"))), "カ");

    EXPECT_EQ(text(CombineSmallMora(code("キ"), code("ャ"))), "キャ");
    EXPECT_EQ(text(CombineSmallMora(code("フ"), code("ァ"))), "ファ");
    EXPECT_EQ(text(CombineSmallMora(code("テ"), code("ィ"))), "ティ");
    EXPECT_EQ(CombineSmallMora(code("カ"), code("ァ")), 0);
    EXPECT_EQ(CombineSmallMora(code("ン"), code("ャ")), 0);
    EXPECT_EQ(text(FullSizeMora(code("ァ"))), "ア");
    EXPECT_EQ(text(FullSizeMora(code("ョ"))), "ヨ");
}

}  // namespace
}  // namespace pelorin::analysis
