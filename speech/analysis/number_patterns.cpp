/*
 * Works out number readings on plain digit values, with no shared state. PlanQuantity walks the
 * digits from the most significant and emits items: digits that stay, ones read alone, and place
 * or group words inserted or put in place of a zero. TelephoneGroups matches the number of written
 * separators and the group sizes against fixed telephone shapes. IsCalendarDate and IsClockTime
 * are range checks. SingleDigitShape gives the accent and mark of one digit in a run read digit by
 * digit.
 */
#include "analysis/number_patterns.h"

#include <initializer_list>

#include "analysis/word_list.h"

namespace pelorin::analysis {

int PlanQuantity(const uint8_t* digits, int n, int offset, QuantityItem* items) {
    if (n <= 0 || offset < 0 || offset + n > kMaxQuantityPositions) return -1;
    // When every digit is 0, only the last one becomes an item, so 000 is read as a single zero.
    bool allZero = true;
    for (int i = 0; i < n; ++i)
        if (digits[i] != 0) allZero = false;

    int count = 0;
    auto add = [&](QuantityItemKind kind, int digit, int power) {
        items[count++] = QuantityItem{kind, static_cast<int8_t>(digit), static_cast<uint8_t>(power)};
    };
    for (int i = 0; i < n; ++i) {
        // For the digits 1 2 3 4 with offset 0, k runs 3, 2, 1, 0.
        const int k = offset + n - 1 - i;  // power of ten of this digit
        const int d = digits[i];
        // The written place or group word after the number already follows the lowest digit.
        const bool wordWritten = k == offset && offset > 0;
        if (allZero) {
            if (i == n - 1) add(kItemDigit, i, 0);  // the number zero itself
            continue;
        }
        if (k == 0) {
            if (d != 0) add(kItemDigit, i, 0);
            continue;
        }
        const int place = k % 4;
        if (place == 0) {
            // A group word (万, 億 ...) ends every group of four that is not all zeros.
            bool groupUsed = false;
            // The test looks at this digit and up to three higher ones. For 100000000, the 万
            // position sees only zeros and is skipped, while the 億 position sees the 1.
            for (int j = i; j >= 0 && j >= i - 3; --j)
                if (digits[j] != 0) groupUsed = true;
            if (!groupUsed) continue;
            if (wordWritten) {
                if (d != 0) add(kItemDigit, i, 0);
            } else if (d != 0) {
                add(kItemDigit, i, 0);
                add(kItemGroupWord, -1, k);
            } else {
                // A zero at a group position whose higher places are not all zero becomes the
                // group word itself: in 10000000, the fourth digit turns into 万.
                add(kItemGroupWord, i, k);
            }
            continue;
        }
        if (d == 0) continue;
        if (d == 1 && !(place == 3 && k > 3)) {
            // 十, 百, 千 read alone; before a written place word (１千) that word reads alone.
            if (!wordWritten) add(kItemAlone, i, place);
            continue;
        }
        // 2..9, and the 1 of 一千万 (a thousands place above the first group).
        add(kItemDigit, i, 0);
        if (!wordWritten) add(kItemPlaceWord, -1, place);
    }
    return count;
}

int TelephoneGroups(const uint8_t* firstDigits, int digitCount, const int* groups, int groupCount, int* out) {
    if (digitCount < 1 || groupCount < 1 || groupCount > kMaxTelephoneGroups) return 0;
    const bool startsWithZero = firstDigits[0] == 0;
    const bool freeDial =
        digitCount >= 4 && firstDigits[0] == 0 && firstDigits[1] == 1 && firstDigits[2] == 2 && firstDigits[3] == 0;
    auto result = [&](std::initializer_list<int> sizes) {
        int n = 0;
        for (int s : sizes) out[n++] = s;
        return n;
    };
    auto written = [&]() {
        for (int i = 0; i < groupCount; ++i) out[i] = groups[i];
        return groupCount;
    };
    const int* g = groups;
    // With no separator, only a 10- or 11-digit number starting with 0 is regrouped, so 0312345678
    // gives 3, 3, 4. Otherwise the written groups are kept when they match a shape.
    switch (groupCount - 1) {  // separators
        case 0:
            if (freeDial && digitCount == 10) return result({4, 3, 3});
            if (startsWithZero && digitCount == 10) return result({3, 3, 4});
            if (startsWithZero && digitCount == 11) return result({3, 4, 4});
            return 0;
        case 1:
            if (g[0] <= 4 && g[1] == 4) return written();
            if (freeDial && g[0] == 4 && g[1] == 6) return result({4, 3, 3});
            return 0;
        case 2:
            if (startsWithZero && g[1] <= 4 && g[2] == 4) return written();
            if (freeDial && g[0] == 4 && g[1] == 3 && g[2] == 3) return written();
            return 0;
        case 3:
            if (g[0] <= 2 && g[2] <= 4 && g[3] == 4) return written();
            return 0;
        default: return 0;
    }
}

bool IsCalendarDate(int month, int day) {
    // February allows 29 whatever the year.
    static constexpr int kDaysInMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDaysInMonth[month];
}

bool IsClockTime(int hours, int minutes, int seconds) {
    // Any negative seconds value passes, not only -1.
    return hours >= 0 && hours < 30 && minutes >= 0 && minutes < 60 && seconds < 60;
}

void SingleDigitShape(int index, int mark, int* accent, int* newMark) {
    *newMark = mark;
    // Even positions are flat and are joined unless the mark is a pause or higher. With boundaries
    // after every digit, positions 0 to 3 give joined, 2, joined, 5.
    if (index % 2 == 0) {
        *accent = 0;
        if (mark < kPhrasePause) *newMark = kPhraseJoined;
        return;
    }
    *accent = 1;
    if (mark == kPhraseBoundary) {
        if (index % 4 == 1) *newMark = kPhraseBoundary2;
        else if (index % 4 == 3) *newMark = kPhrasePause0;
    }
}

}  // namespace pelorin::analysis
