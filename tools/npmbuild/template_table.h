// The announcements that the template builder records: each template's
// patterns, the text Open JTalk speaks for it, the readings of its fixed
// parts and, for each open slot, how the library analyses the slot's text
// and which examples give the slot's three accent variants.
#ifndef PELORIN_NPMBUILD_TEMPLATE_TABLE_H
#define PELORIN_NPMBUILD_TEMPLATE_TABLE_H

#include <array>
#include <vector>

namespace pelorin::npmbuild {

// Slot accent variants: the slot's analysed phrase is unaccented, accented
// on its first mora, or accented later.
inline constexpr int kVariantCount = 3;
inline constexpr int kMainVariant = 1;

// Strings are UTF-8; readings and cut markers are half-width katakana as
// Open JTalk says them (long vowels written as the vowel: "ﾒｴﾙ" for メール).
struct SlotSpec {
    const char* context;  // text analysed after the slot's part ("" for the part alone)
    const char* cut;      // where the analysed symbols are cut ("ｼﾞ." keeps "ｻ'ﾝ" of "ｻ'ﾝｼﾞ.")
    const char* after;    // reading of the fixed morae after the slot, recorded in each variant
    // Slot text for each variant (nullptr: the variant repeats the main one)
    // and the reading Open JTalk gives it before the fixed morae.
    std::array<const char*, kVariantCount> examples;
    std::array<const char*, kVariantCount> readings;
};

struct TemplateSpec {
    int number;                         // also its id in plnpm.dat
    std::vector<const char*> patterns;  // full-width text, "*" for each slot, as the library matches
    const char* spoken;                 // what Open JTalk renders, "*" for each slot
    std::vector<const char*> fixed;     // readings around the slots: one more than the slots
    std::vector<SlotSpec> slots;
};

const std::vector<TemplateSpec>& TemplateTable();

}  // namespace pelorin::npmbuild

#endif
