// The arithmetic of the number patterns, on plain digit values: which words
// a quantity is read with (1234 → 千 二 百 三 十 四), how a telephone number
// is grouped (09012345678 → 090 1234 5678), whether two numbers name a day
// of the calendar or a time of day. The number stage (numbers.h) applies
// the results to the word list.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// A quantity is read with at most 24 digit positions (up to 10^23; the
// largest group word is 垓, 10^20).
inline constexpr int kMaxQuantityPositions = 24;
inline constexpr int kMaxQuantityItems = 2 * kMaxQuantityPositions;

enum QuantityItemKind : uint8_t {
    kItemDigit,      // the digit word stays (２ of ２００)
    kItemAlone,      // a digit 1 read as 十, 百 or 千 alone (１００ → 百)
    kItemPlaceWord,  // the tens, hundreds or thousands word after the digit before it
    kItemGroupWord,  // 万 億 兆 京 垓 after the digit before it, or in place of a 0 digit
};

struct QuantityItem {
    QuantityItemKind kind;
    int8_t digit;   // the digit word this item is (or replaces); -1 for an inserted word
    uint8_t power;  // 1, 2, 3 for tens, hundreds, thousands; 4, 8, ..., 20 for group words
};

// Plans the words of a quantity. digits[0..n) are the digit values, most
// significant first; the lowest digit stands at 10^offset (a place or group
// word written after the number gives the offset: ３千万 has offset 7, and
// that written word is not planned again). Digits that appear in no item are
// deleted. Returns the number of items, or -1 when n is 0 or the highest
// position is above 23.
//
//   1234     → [千 alone] 2 [百] 3 [十] 4
//   10000    → 1 [万]                 (the one of 一万 stays a digit)
//   10000000 → 1 [千] [万 for the 0] (一千万)
int PlanQuantity(const uint8_t* digits, int n, int offset, QuantityItem* items);

inline constexpr int kMaxTelephoneGroups = 5;

// Decides whether a run of digits with separators is read as a telephone
// number. firstDigits: the values of its first digits (four are looked at);
// digitCount: all its digits; groups[0..groupCount): the digits between the
// written separators. Returns the number of groups to read, written to out
// (separators added after the 3rd and 7th digit of 09012345678 and so on),
// or 0 when the shape is not a telephone number.
int TelephoneGroups(const uint8_t* firstDigits, int digitCount, const int* groups, int groupCount, int* out);

// True when month/day names a day of the calendar (2/29 counts, 2/30 does not).
bool IsCalendarDate(int month, int day);
// True when hours:minutes(:seconds) can be a time of day: hours below 30 (a
// broadcast day runs to 29:59), minutes and seconds below 60. seconds -1: none.
bool IsClockTime(int hours, int minutes, int seconds);

// Digits read one by one are spoken in pairs (ゼロイチ ニーサン): the first
// digit of a pair is flat and joined to the second, the second accented on
// its first mora; an ordinary boundary after the second digit of every block
// of four becomes a kept boundary (2), after the fourth a short pause (5).
// A pause already there stays. index: position of the digit in its group.
void SingleDigitShape(int index, int mark, int* accent, int* newMark);

}  // namespace pelorin::analysis
