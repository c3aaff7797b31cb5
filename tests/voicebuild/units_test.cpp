#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "inventory.h"
#include "symbols.h"
#include "synthetic_recording.h"
#include "units.h"

namespace pelorin::voicebuild {
namespace {

using testing::MakeRecording;
using testing::Phone;

// ｶｲ | ｱｯﾀ | ｷ>ﾀ | ｱﾝｶ, each its own breath group.
std::vector<Phone> FourGroups() {
    return {{"sil", 100}, {"k", 60},  {"a", 120},   {"i", 120}, {"pau", 200}, {"a", 100},  {"cl", 80},
            {"t", 50},    {"a", 120}, {"pau", 200}, {"k", 60},  {"I", 60},    {"t", 50},   {"a", 120},
            {"pau", 200}, {"a", 100}, {"N", 90},    {"k", 60},  {"a", 120},   {"sil", 100}};
}

std::vector<Unit> CutAll(const Recording& rec) {
    std::vector<int> marks;
    for (int at = 0; at < static_cast<int>(rec.samples.size()); at += 110) marks.push_back(at);
    std::vector<Unit> units;
    CutUnits(rec, 0, marks, &units);
    return units;
}

const Unit* Find(const std::vector<Unit>& units, int key, int type) {
    for (const Unit& u : units)
        if (u.key == key && u.type == type) return &u;
    return nullptr;
}

TEST(Labels, MoraeFromPhonemes) {
    struct Case {
        std::vector<Phone> phones;
        bool glides;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{{"sil", 50},
          {"k", 50},
          {"o", 90},
          {"N", 80},
          {"n", 40},
          {"i", 80},
          {"ch", 60},
          {"i", 80},
          {"w", 40},
          {"a", 90},
          {"sil", 50}},
         false,
         {10, 152, 24, 17, 47}},
        {{{"sil", 50}, {"k", 50}, {"u", 40}, {"a", 90}, {"sil", 50}}, true, {166}},
        {{{"sil", 50}, {"k", 50}, {"u", 40}, {"a", 90}, {"sil", 50}}, false, {8, 1}},
        {{{"sil", 50}, {"f", 50}, {"u", 30}, {"y", 30}, {"u", 90}, {"sil", 50}}, true, {148}},
        {{{"sil", 50}, {"f", 50}, {"u", 90}, {"sh", 60}, {"I", 60}, {"cl", 60}, {"p", 40}, {"a", 90}, {"sil", 50}},
         false,
         {30, 173, 151, 68}},
        {{{"sil", 50}, {"j", 50}, {"i", 90}, {"d", 40}, {"i", 90}, {"t", 40}, {"u", 90}, {"sil", 50}},
         false,
         {54, 59, 22}},
    };
    for (const Case& c : cases) {
        Recording rec = MakeRecording(c.phones, 22050, 200, c.glides);
        std::vector<int> codes;
        for (const RecordedMora& m : rec.morae) codes.push_back(m.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(rec.unknownMorae, 0);
    }
}

TEST(Labels, TimesLongVowelsAndGroups) {
    Recording rec = MakeRecording({{"sil", 100},
                                   {"k", 60},
                                   {"a", 100},
                                   {"a", 100},
                                   {"pau", 200},
                                   {"k", 60},
                                   {"I", 40},
                                   {"t", 50},
                                   {"a", 100},
                                   {"sil", 100}});
    ASSERT_EQ(rec.morae.size(), 4u);
    ASSERT_EQ(rec.groups.size(), 2u);
    EXPECT_EQ(rec.groups[1].pauseBefore, 200 * 22050 / 1000);
    const RecordedMora& ka = rec.morae[0];
    EXPECT_EQ(ka.consonantStart, 100 * 22050 / 1000);
    EXPECT_EQ(ka.vowelStart, 160 * 22050 / 1000);
    EXPECT_EQ(ka.end, 260 * 22050 / 1000);
    EXPECT_TRUE(rec.morae[1].longVowel);
    // A devoiced mora is all consonant: its vowel starts where it ends.
    EXPECT_EQ(rec.morae[2].code, 171);
    EXPECT_EQ(rec.morae[2].vowelStart, rec.morae[2].end);
}

TEST(Labels, SymbolStringOfARecording) {
    struct Case {
        std::vector<Phone> phones;
        const char* symbols;
    };
    const Case cases[] = {
        // ｺﾝﾆﾁﾜ.
        {{{"sil", 50},
          {"k", 50},
          {"o", 90},
          {"N", 80},
          {"n", 40},
          {"i", 80},
          {"ch", 60},
          {"i", 80},
          {"w", 40},
          {"a", 90},
          {"sil", 50}},
         "\xBA\xDD\xC6\xC1\xDC."},
        // ﾊ'ｼ/ｶｰ|ｷ>ﾀ.  an accent nucleus, a long vowel, a devoiced mora, two groups
        {{{"sil", 50},
          {"h", 50, 1, 1},
          {"a", 90, 1, 1},
          {"sh", 50, 1, 1},
          {"i", 90, 1, 1},
          {"k", 50, 2},
          {"a", 90, 2},
          {"a", 90, 2},
          {"pau", 200},
          {"k", 50},
          {"I", 50},
          {"t", 50},
          {"a", 90},
          {"sil", 50}},
         "\xCA'\xBC/\xB6\xB0|\xB7>\xC0."},
        // ｺｰｵ. a vowel lengthens once; the next same vowel is a mora of its own
        {{{"sil", 50}, {"k", 50}, {"o", 90}, {"o", 90}, {"o", 90}, {"sil", 50}}, "\xBA\xB0\xB5."},
    };
    for (const Case& c : cases) EXPECT_EQ(SymbolsOf(MakeRecording(c.phones)), c.symbols);
}

TEST(Labels, MalformedLineIsReported) {
    std::string error;
    std::vector<LabelPhone> phones;
    EXPECT_FALSE(ParseTimedLabels("0 100 xx^xx-a+xx\n200 100 xx^xx-i+xx\n", &phones, &error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    error.clear();
    EXPECT_FALSE(ParseTimedLabels("0 100 noPhoneme\n", &phones, &error));
    EXPECT_FALSE(error.empty());
}

TEST(Units, KeysAndTypesAsTheEngineAsksForThem) {
    std::vector<Unit> units = CutAll(MakeRecording(FourGroups()));
    std::set<std::pair<int, int>> have;
    for (const Unit& u : units) have.emplace(u.key, u.type);
    const std::pair<int, int> expected[] = {
        {6, 32},     // ｶ opening a group
        {1002, 51},  // a into i
        {1202, 10},  // i later in the group
        {2999, 11},  // i before the pause
        {1, 10},     // ｱ opening a group
        {1542, 11},  // a before ｯ
        {151, 20},   // ｯ, one key in every position
        {1216, 32},  // ﾀ later in the group
        {1999, 11},  // a before the pause
        {171, 20},   // devoiced ｷ opening a group
        {1152, 51},  // a into ﾝ
        {1352, 10},  // ﾝ later in the group
        {6509, 11},  // ﾝ before k
        {1206, 32},  // ｶ later in the group
    };
    for (const auto& e : expected) EXPECT_TRUE(have.count(e)) << e.first << "/" << e.second;
    // No transition out of ｯ or a devoiced mora, none that the engine never asks for.
    for (const Unit& u : units) EXPECT_FALSE(u.type == kTypeVowelToNext && u.key / 1000 == 0) << u.key;
    EXPECT_EQ(have.count({2509, 11}), 0u);  // after a devoiced ｷ comes no vowel-to-consonant unit
}

TEST(Units, SegmentsAndPitchMarks) {
    Recording rec = MakeRecording(FourGroups());
    std::vector<Unit> units = CutAll(rec);

    const Unit* ka = Find(units, 6, kTypeVoicelessCv);
    ASSERT_NE(ka, nullptr);
    // The consonant is copied from the unit's first sample; the periods lie in the vowel.
    EXPECT_EQ(ka->segStart, 0);
    EXPECT_EQ(ka->segEnd, 60 * 22050 / 1000);
    EXPECT_GE(ka->marks.front(), ka->segEnd);

    const Unit* ai = Find(units, 1002, kTypeVowelToVowel);
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(ai->segStart, ai->segEnd);
    EXPECT_TRUE(std::any_of(ai->marks.begin(), ai->marks.end(), [&](int m) { return m < ai->segStart; }));
    EXPECT_TRUE(std::any_of(ai->marks.begin(), ai->marks.end(), [&](int m) { return m >= ai->segEnd; }));

    const Unit* q = Find(units, 151, kTypeRaw);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->segEnd - q->segStart, static_cast<int>(q->wave->size()));
    EXPECT_EQ(q->storedLength, static_cast<int>(q->wave->size()));
    EXPECT_EQ(q->features.duration[0], 80);

    // Every unit has marks inside its samples, ascending, and room for a
    // period's window before the first mark of a vowel unit.
    for (const Unit& u : units) {
        ASSERT_FALSE(u.marks.empty());
        EXPECT_TRUE(std::is_sorted(u.marks.begin(), u.marks.end()));
        EXPECT_GE(u.marks.front(), 0);
        EXPECT_LT(u.marks.back(), static_cast<int>(u.wave->size()));
        if (u.type == kTypeVowel || u.type == kTypeVowelToVowel) {
            EXPECT_GE(u.marks.front(), 22050 / 200) << u.key;
        }
    }
}

TEST(Units, FeaturesAndContexts) {
    std::vector<Unit> units = CutAll(MakeRecording(FourGroups()));
    struct Case {
        int key, type;
        std::vector<int> left, right;
    };
    const Case cases[] = {
        {1216, 32, {42, 1, 43}, {43}},     // ﾀ after ｯ: the closure, then ｱ
        {1542, 11, {43}, {42, 8, 1, 43}},  // a before ｯ: nothing to its left but the pause
        {1002, 51, {9, 43}, {43}},         // a-i: the consonant of ｶ, then the group start
        {6509, 11, {1, 43}, {9, 1, 43}},   // ﾝ before k: no consonant of its own, then ｱ
    };
    for (const Case& c : cases) {
        const Unit* u = Find(units, c.key, c.type);
        ASSERT_NE(u, nullptr) << c.key;
        std::vector<int> left(u->features.left, u->features.left + c.left.size());
        std::vector<int> right(u->features.right, u->features.right + c.right.size());
        EXPECT_EQ(left, c.left) << c.key;
        EXPECT_EQ(right, c.right) << c.key;
        for (std::size_t i = c.left.size(); i < 8; ++i) EXPECT_EQ(u->features.left[i], 255);
    }
    // Pitches come from the 200 Hz track; durations from the label times.
    const Unit* ka = Find(units, 6, kTypeVoicelessCv);
    ASSERT_NE(ka, nullptr);
    EXPECT_FLOAT_EQ(ka->features.pitch[1], 200.0f);
    EXPECT_EQ(ka->features.duration[0], 60);
    EXPECT_EQ(ka->features.duration[1], 60);
}

TEST(Units, AliasesShareSamplesAndLimitKeepsGroupsTogether) {
    std::vector<Unit> units = CutAll(MakeRecording({{"sil", 100}, {"a", 100}, {"g", 50}, {"a", 100}, {"sil", 100}}));
    AddAliases(&units);
    const Unit* ga = Find(units, 1248, kTypeVoicedCv);
    const Unit* nga = Find(units, 1353, kTypeVoicedCv);
    ASSERT_NE(ga, nullptr);
    ASSERT_NE(nga, nullptr);
    EXPECT_EQ(ga->wave.get(), nga->wave.get());
    EXPECT_NE(Find(units, 1537, kTypeVowelToNext), nullptr);  // a before the nasal g

    for (int i = 0; i < 5; ++i) units.push_back(units.front());
    // A breathy copy of the first vowel unit goes; a breathy unit alone in its group stays.
    Unit breathy = *Find(units, 1, kTypeVowel);
    breathy.voiced = 0.2f;
    breathy.features.pitch[2] = 999;
    units.push_back(breathy);
    Unit alone = breathy;
    alone.key = 3;
    units.push_back(alone);
    LimitAndOrder(&units, 3);
    for (const Unit& u : units) EXPECT_FALSE(u.key == 1 && u.features.pitch[2] == 999);
    EXPECT_NE(Find(units, 3, kTypeVowel), nullptr);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::pair<int, int> g{units[i].key, units[i].type};
        if (i > 0 && g != std::pair<int, int>{units[i - 1].key, units[i - 1].type}) {
            EXPECT_FALSE(seen.count(g));
        }
        seen.insert(g);
        EXPECT_LE(std::count_if(units.begin(), units.end(),
                                [&](const Unit& u) { return u.key == g.first && u.type == g.second; }),
                  3);
    }
}

}  // namespace
}  // namespace pelorin::voicebuild
