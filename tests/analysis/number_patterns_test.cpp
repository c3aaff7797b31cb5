// Quantities planned into words, telephone groupings, calendar dates and
// clock times, and the pairing of digits read one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/number_patterns.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {
namespace {

// Writes a planned quantity in kanji numerals, the way the number is written
// out in Japanese (1234 → 千二百三十四), so that the expected values below
// are the usual spellings of the numbers.
std::string Kanji(const std::string& digitText, int offset = 0) {
    static const char* const kDigits[] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char* const kPlaces[] = {"", "十", "百", "千"};
    static const char* const kGroups[] = {"", "万", "億", "兆", "京", "垓"};
    std::vector<uint8_t> digits;
    for (char c : digitText) digits.push_back(static_cast<uint8_t>(c - '0'));
    QuantityItem items[kMaxQuantityItems];
    const int n = PlanQuantity(digits.data(), static_cast<int>(digits.size()), offset, items);
    if (n < 0) return "(none)";
    std::string out;
    for (int i = 0; i < n; ++i) {
        const QuantityItem& item = items[i];
        switch (item.kind) {
            case kItemDigit: out += kDigits[digits[item.digit]]; break;
            case kItemAlone:
            case kItemPlaceWord: out += kPlaces[item.power]; break;
            case kItemGroupWord: out += kGroups[item.power / 4]; break;
        }
    }
    return out;
}

TEST(PlanQuantity, WritesNumbersAsTheyAreReadInJapanese) {
    struct Case {
        const char* digits;
        const char* kanji;
    };
    const Case cases[] = {
        {"0", "〇"},
        {"1", "一"},
        {"7", "七"},
        {"10", "十"},
        {"11", "十一"},
        {"20", "二十"},
        {"100", "百"},
        {"110", "百十"},
        {"101", "百一"},
        {"1000", "千"},
        {"1001", "千一"},
        {"1234", "千二百三十四"},
        {"2026", "二千二十六"},
        {"1980", "千九百八十"},
        {"10000", "一万"},
        {"10001", "一万一"},
        {"100000", "十万"},
        {"1000000", "百万"},
        {"10000000", "一千万"},
        {"11000000", "一千百万"},
        {"100000000", "一億"},
        {"1234567", "百二十三万四千五百六十七"},
        {"1234567890", "十二億三千四百五十六万七千八百九十"},
        {"100000001", "一億一"},
        {"1000000000000", "一兆"},
        {"10000000000000000", "一京"},
        {"100000000000000000000", "一垓"},
        {"200000000000000000000000", "二千垓"},
    };
    for (const Case& c : cases) EXPECT_EQ(Kanji(c.digits), c.kanji) << c.digits;
}

TEST(PlanQuantity, ZerosAtTheFrontAreNotRead) {
    // Read as a quantity anyway (ReadNum 1, or after a place word): ０１２３ is 百二十三.
    EXPECT_EQ(Kanji("0123"), "百二十三");
    EXPECT_EQ(Kanji("05"), "五");
    EXPECT_EQ(Kanji("000"), "〇");
}

TEST(PlanQuantity, AWrittenPlaceOrGroupWordIsNotPlannedAgain) {
    // ３万: the 万 is in the text; ３千万 and １２万 likewise; １千 reads 千 alone.
    EXPECT_EQ(Kanji("3", 4), "三");
    EXPECT_EQ(Kanji("12", 4), "十二");
    EXPECT_EQ(Kanji("10", 4), "十");
    EXPECT_EQ(Kanji("1", 4), "一");
    EXPECT_EQ(Kanji("3", 7), "三");
    EXPECT_EQ(Kanji("1", 7), "一");
    EXPECT_EQ(Kanji("1", 3), "");
    EXPECT_EQ(Kanji("25", 8), "二十五");
}

TEST(PlanQuantity, RefusesWhatNoGroupWordReaches) {
    EXPECT_EQ(Kanji("1000000000000000000000000"), "(none)");  // 10^24
    EXPECT_EQ(Kanji("1", 24), "(none)");
    EXPECT_EQ(Kanji(""), "(none)");
}

// Telephone numbers written with "-" between the groups; the result is the
// grouping they are read in, or "no" when the shape is not a telephone number.
std::string Grouped(const std::string& written) {
    std::vector<uint8_t> digits;
    std::vector<int> groups(1, 0);
    for (char c : written) {
        if (c == '-') {
            groups.push_back(0);
        } else {
            digits.push_back(static_cast<uint8_t>(c - '0'));
            ++groups.back();
        }
    }
    digits.resize(std::max<size_t>(digits.size(), 4), 9);
    int out[kMaxTelephoneGroups + 1] = {};
    const int n = TelephoneGroups(digits.data(), static_cast<int>(written.size() - (groups.size() - 1)), groups.data(),
                                  static_cast<int>(groups.size()), out);
    if (n == 0) return "no";
    std::string result;
    size_t at = 0;
    std::string plain;
    for (char c : written)
        if (c != '-') plain += c;
    for (int g = 0; g < n; ++g) {
        if (g > 0) result += '-';
        result += plain.substr(at, static_cast<size_t>(out[g]));
        at += static_cast<size_t>(out[g]);
    }
    return result;
}

TEST(TelephoneGroups, GroupsTheUsualJapaneseShapes) {
    struct Case {
        const char* written;
        const char* read;
    };
    const Case cases[] = {
        {"03-1234-5678", "03-1234-5678"},
        {"090-1234-5678", "090-1234-5678"},
        {"09012345678", "090-1234-5678"},  // mobile without separators: 3, 4, 4
        {"0312345678", "031-234-5678"},    // ten digits from 0: 3, 3, 4
        {"0120123456", "0120-123-456"},    // free dial: 4, 3, 3
        {"0120-123456", "0120-123-456"},
        {"0120-123-456", "0120-123-456"},
        {"1234-5678", "1234-5678"},  // a local number
        {"12-3456", "12-3456"},
        {"81-3-1234-5678", "81-3-1234-5678"},  // country code first
        {"1234567890", "no"},                  // ten digits not from 0: a quantity
        {"123456789012", "no"},
        {"12345-6789", "no"},
        {"2026-12-15", "no"},  // a date with hyphens, not from 0
        {"03-1234-567", "no"},
        {"1-2-3", "no"},
        {"123-45-6789-0123", "no"},
        {"1-2-3-4-5", "no"},
    };
    for (const Case& c : cases) EXPECT_EQ(Grouped(c.written), c.read) << c.written;
}

TEST(CalendarAndClock, KnowTheLengthsOfMonthsAndTheHoursOfADay) {
    EXPECT_TRUE(IsCalendarDate(12, 25));
    EXPECT_TRUE(IsCalendarDate(2, 29));
    EXPECT_FALSE(IsCalendarDate(2, 30));
    EXPECT_FALSE(IsCalendarDate(4, 31));
    EXPECT_TRUE(IsCalendarDate(7, 31));
    EXPECT_FALSE(IsCalendarDate(11, 31));
    EXPECT_FALSE(IsCalendarDate(13, 1));
    EXPECT_FALSE(IsCalendarDate(0, 10));
    EXPECT_FALSE(IsCalendarDate(1, 0));

    EXPECT_TRUE(IsClockTime(12, 30, -1));
    EXPECT_TRUE(IsClockTime(29, 59, 59));  // a broadcast day's 29:59
    EXPECT_FALSE(IsClockTime(30, 0, -1));
    EXPECT_FALSE(IsClockTime(3, 72, -1));  // a ratio
    EXPECT_FALSE(IsClockTime(3, 30, 60));
}

TEST(SingleDigitShape, PairsDigitsAndPausesAfterEveryFour) {
    // ０１２３４５６７ read digit by digit, ordinary boundaries between them and
    // a pause at the end.
    const int marks[] = {1, 1, 1, 1, 1, 1, 1, kPhrasePause};
    const int accents[] = {0, 1, 0, 1, 0, 1, 0, 1};
    const int expected[] = {0, 2, 0, 5, 0, 2, 0, kPhrasePause};
    for (int i = 0; i < 8; ++i) {
        int accent = -1, mark = -1;
        SingleDigitShape(i, marks[i], &accent, &mark);
        EXPECT_EQ(accent, accents[i]) << i;
        EXPECT_EQ(mark, expected[i]) << i;
    }
    // A telephone group that ends on the first digit of a pair keeps its pause.
    int accent = 0, mark = 0;
    SingleDigitShape(2, kPhrasePause, &accent, &mark);
    EXPECT_EQ(mark, kPhrasePause);
}

}  // namespace
}  // namespace pelorin::analysis
