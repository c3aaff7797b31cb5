/*
 * Expands per-group code ranges into the flat sign table at compile time. Two static_asserts check
 * that the ranges add up to kSignCount entries and keep the group-then-code order the header
 * promises. FindSign maps a Shift-JIS code back to its entry index, which is its flag index.
 */
#include "frame/sign_table.h"

#include <algorithm>
#include <array>

namespace pelorin {

namespace {

struct CodeRange {
    std::uint8_t group;
    std::uint16_t first;
    std::uint16_t last;
};

// Each group's code ranges, in ascending code order within the group.
constexpr CodeRange kRanges[] = {
    {0, 0x815A, 0x815A}, {0, 0x8199, 0x81A5}, {0, 0x81FC, 0x81FC}, {1, 0x8740, 0x875D}, {1, 0xEEEF, 0xEEF8},
    {1, 0xFA40, 0xFA53}, {2, 0x818B, 0x8193}, {2, 0x81F0, 0x81F1}, {2, 0x875F, 0x8775}, {3, 0x877E, 0x877E},
    {3, 0x878D, 0x878F}, {4, 0x8782, 0x878C}, {4, 0xFA58, 0xFA5A}, {5, 0x849F, 0x84BE}, {6, 0x817B, 0x817E},
    {6, 0x8180, 0x8188}, {6, 0x81B8, 0x81BF}, {6, 0x81C8, 0x81CE}, {6, 0x81DA, 0x81E8}, {6, 0x8790, 0x879C},
    {6, 0xEEF9, 0xEEF9}, {6, 0xFA54, 0xFA54}, {6, 0xFA5B, 0xFA5B}, {7, 0x8165, 0x817A}, {7, 0x8780, 0x8781},
    {8, 0x8159, 0x8159}, {8, 0x8189, 0x818A}, {8, 0x8194, 0x8198}, {8, 0x81A6, 0x81AC}, {8, 0x81F2, 0x81F7},
    {9, 0x8141, 0x8158}, {9, 0x815C, 0x8164}, {9, 0xEEFA, 0xEEFC}, {9, 0xFA55, 0xFA57},
};

// Ranges are inclusive, so {0, 0x8199, 0x81A5} contributes 13 codes.
constexpr int CountRanges() {
    int n = 0;
    for (const CodeRange& r : kRanges) n += r.last - r.first + 1;
    return n;
}
static_assert(CountRanges() == kSignCount);

// Entries follow kRanges order, so an entry's index, and thus its flag, depends on where its range
// sits in that list.
constexpr std::array<SignEntry, kSignCount> BuildSigns() {
    std::array<SignEntry, kSignCount> signs{};
    int n = 0;
    for (const CodeRange& r : kRanges) {
        for (int code = r.first; code <= r.last; ++code) {
            signs[n++] = SignEntry{static_cast<std::uint16_t>(code), r.group};
        }
    }
    return signs;
}

constexpr std::array<SignEntry, kSignCount> kSignArray = BuildSigns();

// The comparison is strict, so a code repeated within a group also fails the check.
constexpr bool OrderedByGroupThenCode() {
    for (int i = 1; i < kSignCount; ++i) {
        const SignEntry& a = kSignArray[i - 1];
        const SignEntry& b = kSignArray[i];
        if (a.group > b.group || (a.group == b.group && a.code >= b.code)) return false;
    }
    return true;
}
static_assert(OrderedByGroupThenCode());

}  // namespace

const std::array<SignEntry, kSignCount> kSigns = kSignArray;

// Linear scan over all entries that returns the first index whose code matches.
int FindSign(int code) {
    for (int i = 0; i < kSignCount; ++i) {
        if (kSigns[i].code == code) return i;
    }
    return -1;
}

}  // namespace pelorin
