// Numbers, dates, times, telephone numbers, counters and signs read by the
// whole analysis over the built dictionary. The expected readings are what a
// Japanese reader says (long vowels written ー, as the symbol string has them).
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/built_analysis.h"

namespace pelorin::analysis {
namespace {

using testing::BuiltAnalysis;

// One input text and the reading it must give; both are C strings that EXPECT_EQ compares with the
// std::string from Reading.
struct Case {
    const char* text;
    const char* reading;
};

// The helpers are static and reach engine_ through the BuiltAnalysisSuite base.
class NumbersOverBuiltDictionary : public testing::BuiltAnalysisSuite {
protected:
    // Uses EXPECT, so every case runs even after one fails; the message adds the text and its
    // symbol string to show where a reading went wrong.
    static void Expect(const Case* cases, size_t n) {
        for (size_t i = 0; i < n; ++i)
            EXPECT_EQ(engine_->Reading(cases[i].text), cases[i].reading)
                << cases[i].text << " (symbols " << engine_->Symbols(cases[i].text) << ")";
    }
    // Deduces the count from the array type, so a test passes its local case array without
    // counting entries.
    template <size_t N>
    static void Expect(const Case (&cases)[N]) {
        Expect(cases, N);
    }
    // A nonzero return from SetAnalysisOptionChecked fails the test; ASSERT_EQ only returns from
    // this helper, so the caller's later checks still run.
    static void Option(int option, int value) { ASSERT_EQ(SetAnalysisOptionChecked(option, value), 0); }
};

// Readings show the sound changes inside numbers: 300 サンビャク, 600 ロッピャク, 3000 サンゼン, and イッ before
// セン and チョー. Commas in 1,234,567 are skipped.
TEST_F(NumbersOverBuiltDictionary, QuantitiesUpToTenToTheTwentieth) {
    const Case cases[] = {
        {"1", "イチ"},
        {"10", "ジュー"},
        {"11", "ジューイチ"},
        {"100", "ヒャク"},
        {"300", "サンビャク"},
        {"600", "ロッピャク"},
        {"800", "ハッピャク"},
        {"1000", "セン"},
        {"3000", "サンゼン"},
        {"8000", "ハッセン"},
        {"10000", "イチマン"},
        {"10000000", "イッセンマン"},
        {"100000000", "イチオク"},
        {"1,234,567", "ヒャクニジューサンマンヨンセンゴヒャクロクジューナナ"},
        {"2026", "ニセンニジューロク"},
        {"1000000000000", "イッチョー"},
        {"100000000000000000000", "イチガイ"},
    };
    Expect(cases);
}

TEST_F(NumbersOverBuiltDictionary, LeadingZeroByReadNum) {
    EXPECT_EQ(engine_->Reading("0123"), "ゼロイチニーサン");  // ReadNum 7: digit by digit
    Option(kOptionReadNum, 1);
    EXPECT_EQ(engine_->Reading("0123"), "ヒャクニジューサン");
    // Value 0 also reads 123, which has no leading zero, digit by digit, so the option reaches
    // beyond leading zeros.
    Option(kOptionReadNum, 0);
    EXPECT_EQ(engine_->Reading("0123"), "ゼロイチニーサン");
    EXPECT_EQ(engine_->Reading("123"), "イチニーサン");
}

// Digits after the point are read one by one: 3.14 gives サン テン イチ ヨン, not ジューヨン.
TEST_F(NumbersOverBuiltDictionary, Decimals) {
    const Case cases[] = {
        {"3.14", "サンテンイチヨン"},
        {"0.5", "ゼロテンゴー"},
        {"1.5", "イッテンゴー"},
        {"2.05", "ニテンレーゴー"},  // a 0 after the point is レイ
    };
    Expect(cases);
}

// Minutes of 72 cannot be a time, so by default 3:72 is read as a ratio with タイ.
TEST_F(NumbersOverBuiltDictionary, Times) {
    const Case cases[] = {
        {"12:30", "ジューニジサンジュップン"},
        {"12:00", "ジューニジ"},
        {"9:05", "クジゴフン"},
        {"0:15", "レージジューゴフン"},
        {"10:30:45", "ジュージサンジュップンヨンジューゴビョー"},
        {"9:30PM", "ゴゴクジサンジュップン"},
        {"9AM", "ゴゼンクジ"},
        {"3:72", "サンタイナナジューニ"},  // no time: a ratio
    };
    Expect(cases);
    // With the time option at 1, 3:72 is read as a time anyway, with ジ and フン.
    Option(kOptionReadTime, 1);
    EXPECT_EQ(engine_->Reading("3:72"), "サンジナナジューニフン");
}

// 2/30 is kept as a date only if the day exists in that month; otherwise it is a fraction whose
// reading puts the denominator first, サンジューブンノニ.
TEST_F(NumbersOverBuiltDictionary, DatesAndFractions) {
    const Case cases[] = {
        {"12/25", "ジューニガツニジューゴニチ"},
        {"12/1", "ジューニガツツイタチ"},
        {"1/2", "イチガツフツカ"},
        {"2026/12/15", "ニセンニジューロクネンジューニガツジューゴニチ"},
        {"2/30", "サンジューブンノニ"},  // February has no 30th: a fraction
        {"3分の1", "サンブンノイチ"},
    };
    Expect(cases);
    // With the date option at 1, 2/30 is read as a date even though the day does not exist.
    Option(kOptionReadDate, 1);
    EXPECT_EQ(engine_->Reading("2/30"), "ニガツサンジューニチ");
}

// English abbreviations are turned into Japanese order: month before day, then the year, with the
// weekday after the date even when it is written first.
TEST_F(NumbersOverBuiltDictionary, EnglishMonthsAndWeekdays) {
    const Case cases[] = {
        {"Dec.", "ジューニガツ"},
        {"Mon.", "ゲツヨー"},
        {"Dec 25, 2026", "ジューニガツニジューゴニチニセンニジューロクネン"},
        {"Mon, Dec 15", "ジューニガツジューゴニチゲツヨー"},
        {"15 Dec 2026", "ジューニガツジューゴニチニセンニジューロクネン"},
    };
    Expect(cases);
}

TEST_F(NumbersOverBuiltDictionary, WeekdayInBrackets) {
    EXPECT_EQ(engine_->Reading("（月）"), "ゲツヨー");
    EXPECT_EQ(engine_->Reading("15日（火）"), "ジューゴニチカヨー");
    // With the day option at 0 the bracketed 月 is no longer read as a weekday; only the inequality
    // is checked, not the new reading.
    Option(kOptionReadDay, 0);
    EXPECT_NE(engine_->Reading("（月）"), "ゲツヨー");
}

// A leading 0 makes digits a telephone number read one by one; 1234567890 has ten digits but no
// leading 0, so it is read as a quantity.
TEST_F(NumbersOverBuiltDictionary, TelephoneNumbers) {
    const Case cases[] = {
        {"03-1234-5678", "ゼロサンイチニーサンヨンゴーロクナナハチ"},
        {"09012345678", "ゼロキューゼロイチニーサンヨンゴーロクナナハチ"},
        {"0120-123-456", "ゼロイチニーゼロイチニーサンヨンゴーロク"},
        // Ten digits that do not start with 0: a quantity.
        {"1234567890", "ジューニオクサンゼンヨンヒャクゴジューロクマンナナセンハッピャクキュージュー"},
    };
    Expect(cases);
    // The groups are read with a pause between them.
    EXPECT_EQ(engine_->ReadingWithPauses("09012345678").substr(0, std::string("ゼロキューゼロ|").size()),
              "ゼロキューゼロ|");
    // Without telephone numbers the digits are still read one by one (a 0
    // leads), but in pairs and fours, not in the groups 3, 4, 4.
    const std::string grouped = engine_->ReadingWithPauses("09012345678");
    // The test only checks that the pause pattern changes once the telephone option is off.
    Option(kOptionReadTel, 0);
    EXPECT_NE(engine_->ReadingWithPauses("09012345678"), grouped);
}

// A currency sign before the number is read after it, as エン or ドル; % becomes パーセント with the
// number's sound change, イッ and ジュッ.
TEST_F(NumbersOverBuiltDictionary, PricesAndPercentages) {
    const Case cases[] = {
        {"¥1,980", "センキューヒャクハチジューエン"},
        {"$5", "ゴドル"},
        {"100円", "ヒャクエン"},
        {"85%", "ハチジューゴパーセント"},
        {"1%", "イッパーセント"},
        {"10%", "ジュッパーセント"},
        {"100%", "ヒャクパーセント"},
    };
    Expect(cases);
}

// The counter's first sound follows the number: ホン becomes ポン after イッ, ロッ, ハッ and ジュッ and ボン
// after サン and ナン. 日 and つ have their own native readings for low numbers.
TEST_F(NumbersOverBuiltDictionary, CountersWithTheirSoundChanges) {
    const Case cases[] = {
        {"1本", "イッポン"},
        {"2本", "ニホン"},
        {"3本", "サンボン"},
        {"6本", "ロッポン"},
        {"8本", "ハッポン"},
        {"10本", "ジュッポン"},
        {"何本", "ナンボン"},
        {"300本", "サンビャッポン"},
        {"1匹", "イッピキ"},
        {"3匹", "サンビキ"},
        {"1杯", "イッパイ"},
        {"3杯", "サンバイ"},
        {"1日", "イチニチ"},
        {"2日", "フツカ"},
        {"3日", "ミッカ"},
        {"10日", "トーカ"},
        {"14日", "ジューヨッカ"},
        {"20日", "ハツカ"},
        {"24日", "ニジューヨッカ"},
        {"30日", "サンジューニチ"},
        {"1つ", "ヒトツ"},
        {"2つ", "フタツ"},
        {"3つ", "ミッツ"},
        {"4つ", "ヨッツ"},
        {"5つ", "イツツ"},
        {"6つ", "ムッツ"},
        {"7つ", "ナナツ"},
        {"8つ", "ヤッツ"},
        {"9つ", "ココノツ"},
        {"1回", "イッカイ"},
        {"3階", "サンガイ"},
        {"1分", "イップン"},
        {"3分", "サンプン"},
        {"4分", "ヨンプン"},
        {"6分", "ロップン"},
        {"10分", "ジュップン"},
        {"1人", "ヒトリ"},
        {"2人", "フタリ"},
        {"4人", "ヨニン"},
        {"3件", "サンケン"},
        {"4時", "ヨジ"},
        {"7時", "シチジ"},
        {"9時", "クジ"},
        {"4月", "シガツ"},
        {"4年", "ヨネン"},
        {"1歳", "イッサイ"},
        {"8歳", "ハッサイ"},
        {"1冊", "イッサツ"},
        {"1枚", "イチマイ"},
        {"3足", "サンゾク"},
        {"3軒", "サンゲン"},
        {"1点", "イッテン"},
        {"2倍", "ニバイ"},
        {"1000円", "センエン"},
        {"4円", "ヨエン"},
        {"1キロ", "イッキロ"},
    };
    Expect(cases);
}

// The reading of the counter follows the last numeral of the pair: 二、三日 gives ニチ after サン, 三、四日
// gives ヨッカ after ヨン.
TEST_F(NumbersOverBuiltDictionary, RangesAndApproximatePairs) {
    const Case cases[] = {
        {"1～3", "イチカラサン"},   {"10時～12時", "ジュージカラジューニジ"},
        {"二、三日", "ニサンニチ"}, {"二、三人", "ニサンニン"},
        {"三、四日", "サンヨッカ"},
    };
    Expect(cases);
}

// Each expected part only has to occur somewhere in the reading; order and the text between parts
// are not checked.
TEST_F(NumbersOverBuiltDictionary, ScreenReaderLine) {
    const std::string reading =
        engine_->Reading("受信トレイ 未読 3件、2026年12月15日（火）14:05、残り容量 12.5GB（85%）");
    for (const char* part : {"サンケン", "ニセンニジューロクネンジューニガツジューゴニチカヨー", "ジューヨジゴフン",
                             "ジューニテンゴギガバイト", "ハチジューゴパーセント"})
        EXPECT_NE(reading.find(part), std::string::npos) << part << " in " << reading;
}

// Brackets and the reading comma are silent by default, 々 repeats the kanji before it with
// voicing, ～ lengthens the vowel and the small ァ is read as ア.
TEST_F(NumbersOverBuiltDictionary, SignsReadAndSilent) {
    const Case cases[] = {
        {"「東京」", "トーキョー"},
        {"東京、大阪", "トーキョーオーサカ"},
        {"☆", "ホシ"},
        {"人々", "ヒトビト"},
        {"時々", "トキドキ"},
        {"すご～い", "スゴーイ"},
        {"ァ", "ア"},
    };
    Expect(cases);
    // Brackets are group 7 of the sign table: read them.
    ASSERT_EQ(SetSignReadChecked(7, 1), 0);
    EXPECT_EQ(engine_->Reading("「東京」"), "カギカッコトーキョーカギカッコトジ");
    // Sets the bracket group back to silent and checks that the default reading returns.
    ASSERT_EQ(SetSignReadChecked(7, 0), 0);
    EXPECT_EQ(engine_->Reading("「東京」"), "トーキョー");
}

// The symbol string ends in ? for a question and . for a statement; text made only of punctuation
// gives just ".".
TEST_F(NumbersOverBuiltDictionary, SentenceEnds) {
    const std::string question = engine_->Symbols("本当？");
    ASSERT_FALSE(question.empty());
    EXPECT_EQ(question.back(), '?');
    const std::string statement = engine_->Symbols("本当。");
    ASSERT_FALSE(statement.empty());
    EXPECT_EQ(statement.back(), '.');
    // Starts at -100 so the later check shows that Symbols wrote 0 into rc.
    int rc = -100;
    EXPECT_EQ(engine_->Symbols("。、「」", &rc), ".");
    EXPECT_EQ(rc, 0);
}

// By default the word and its bracketed reading are both read; with the option at 1 the bracketed
// kana is dropped.
TEST_F(NumbersOverBuiltDictionary, BracketedReadingsWithOption17) {
    EXPECT_EQ(engine_->Reading("東京（とうきょう）"), "トーキョートーキョー");
    Option(kOptionFurigana2, 1);
    EXPECT_EQ(engine_->Reading("東京（とうきょう）"), "トーキョー");
}

}  // namespace
}  // namespace pelorin::analysis
