// Targets, context requirements, costs and the join-cost search.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "synthesis/engine.h"
#include "synthesis/engine_fixture.h"
#include "synthesis/unit_selection.h"

namespace pelorin::synthesis::testing {
namespace {

using KeyType = std::pair<int, int>;

// Runs unit selection for group 0 and returns the targets it built as (key, type) pairs, so a
// whole target sequence can be checked with one comparison. The selected units are dropped.
// Targets is read only after SelectUnits, because the targets are built as part of selection.
std::vector<KeyType> SelectAndListTargets() {
    const SelectedUnit* units = nullptr;
    int count = 0;
    // A result of 1 from SelectUnits is what every test in this file treats as success.
    EXPECT_EQ(selection::SelectUnits(0, &units, &count), 1);
    int targetCount = 0;
    const Target* targets = selection::Targets(&targetCount);
    std::vector<KeyType> out;
    for (int i = 0; i < targetCount; ++i) out.emplace_back(targets[i].key, targets[i].type);
    return out;
}

// One row of the target table: the voice options to load, the symbols to parse and the exact (key,
// type) sequence expected.
struct TargetCase {
    VoiceOptions options;
    const char* symbols;
    std::vector<KeyType> targets;
};

class SelectionTest : public EngineTest {};

TEST_F(SelectionTest, BuildsTargetsWithPositionVariantsAndSharedVowelUnits) {
    // Default options enable both features. Each two-flag value turns one off, as the paired rows
    // show. Without variants, the second ｷ target falls from 1207 to 7 (minus 1200). Without
    // vowel-to-vowel units, ｱｲ gets a separate 1999 target and a 1202 target instead of the single
    // 1002/51 unit.
    const VoiceOptions full{}, noVariants{false, true}, noVowelToVowel{true, false};
    const TargetCase cases[] = {
        {full, "ｶｷ.", {{6, 32}, {1509, 11}, {1207, 32}, {2999, 11}}},
        {noVariants, "ｶｷ.", {{6, 32}, {1509, 11}, {7, 32}, {2999, 11}}},  // key - 1200 fallback
        {full, "ｱｲ.", {{1, 10}, {1002, 51}, {2999, 11}}},                 // V-V is the second mora's unit
        {noVowelToVowel, "ｱｲ.", {{1, 10}, {1999, 11}, {1202, 10}, {2999, 11}}},
        {full, "ﾊﾊ.", {{28, 32}, {1520, 11}, {1228, 31}, {1999, 11}}},  // later ﾊ is voiced
        {full, "ｯｶ.", {{151, 20}, {1206, 32}, {1999, 11}}},
        {full, "ｯｻ.", {{1211, 32}, {1999, 11}}},  // closure before s dropped
        {full, "ｷ>ﾀ.", {{171, 20}, {1216, 32}, {1999, 11}}},
    };
    for (const TargetCase& c : cases) {
        // The voice is reloaded for every row because the options differ from row to row.
        Load(CompleteVoice(c.options));
        ASSERT_EQ(Parse(c.symbols), 0) << c.symbols;
        EXPECT_EQ(SelectAndListTargets(), c.targets) << c.symbols;
        int blocks = 0;
        // Synthesizing afterwards confirms that every listed target found a unit in the complete
        // voice.
        EXPECT_EQ(SynthesizeGroup(0, &blocks), 0) << c.symbols;
    }
}

// Index of the target to inspect, then the left and right context counts and comparison modes
// expected on it.
struct RequirementCase {
    const char* symbols;
    int target;
    int leftCount, leftMode, rightCount, rightMode;
};

TEST_F(SelectionTest, SetsContextRequirements) {
    const RequirementCase cases[] = {
        {"ｯｶ.", 1, 1, 1, 0, 0},                           // closure before k: same left context
        {"ｶｷ.", 2, 1, 4, 0, 0},                           // voiceless consonant not after a closure
        {"ｯｻ.", 0, 1, 1, 0, 0},                           // s takes the dropped closure's place
        {"ｯｻ.", 1, 1, 4, 0, 0},                           // the target after it is judged by the s
        {"ｷ>ﾀ.", 0, 1, 4, 1, 7},                          // devoiced before t
        {"ｷ>.", 0, 1, 4, 1, 11},                          // devoiced at the group end
        {"ﾝｶ.", 0, 0, 0, 1, 12},                          // ﾝ before a consonant transition
        {"ﾝｱ.", 0, 0, 0, 1, 1},  {"ｱﾊ.", 1, 0, 0, 2, 3},  // vowel to h
    };
    for (const RequirementCase& c : cases) {
        ASSERT_EQ(Parse(c.symbols), 0) << c.symbols;
        // Called only to build the targets; its returned list is not used here.
        SelectAndListTargets();
        int count = 0;
        const Target* t = selection::Targets(&count);
        // Checking the index first turns a shorter target list into a failure instead of a read
        // past the array.
        ASSERT_LT(c.target, count) << c.symbols;
        EXPECT_EQ(t[c.target].leftCount, c.leftCount) << c.symbols;
        EXPECT_EQ(t[c.target].leftMode, c.leftMode) << c.symbols;
        EXPECT_EQ(t[c.target].rightCount, c.rightCount) << c.symbols;
        EXPECT_EQ(t[c.target].rightMode, c.rightMode) << c.symbols;
    }
}

// Unit and target pitch triples and first durations, the declarative flag, and the expected cost.
// All other features stay zero.
struct CostCase {
    int key, type;
    float unitPitch[3], targetPitch[3];
    int unitDuration, targetDuration;
    bool declarative;
    int cost;
};

TEST(TargetCost, ScoresPitchRatiosAndDurationLimits) {
    TestVoice v = CompleteVoice();
    // With a ratio limit of 2.0, a 250 against 100 pitch (2.5) reaches the limit and costs
    // 1000000. The limit is set before LoadedVoice is constructed because it only takes effect
    // through the loaded voice.
    v.ratioLimit = 2.0f;
    LoadedVoice voice(v);
    const CostCase cases[] = {
        {1, 10, {120, 0, 120}, {100, 0, 100}, 50, 50, true, 12000},
        {1, 10, {100, 0, 150}, {100, 0, 100}, 50, 50, true, 12500},
        {1, 10, {250, 0, 100}, {100, 0, 100}, 50, 50, true, 1000000},  // ratio reaches the limit
        {151, 20, {250, 0, 100}, {100, 0, 100}, 50, 50, true, 0},      // closures cost nothing
        {1999, 11, {250, 0, 100}, {100, 0, 100}, 50, 50, true, 0},     // vowel to pause, declarative
        {1999, 11, {250, 0, 100}, {100, 0, 100}, 50, 50, false, 1000000},
        {171, 20, {100, 0, 100}, {100, 0, 100}, 71, 50, true, 1000001},  // 71 / 50 > 1.4
        {6, 32, {100, 110, 100}, {100, 100, 100}, 71, 50, true, 1000001},
        {6, 32, {100, 110, 120}, {100, 100, 100}, 50, 50, true, 11000},
        {-1, 10, {-5, 0, 100}, {100, 0, 100}, 50, 50, true, 1000000},  // negative pitch fails
    };
    for (const CostCase& c : cases) {
        // Value-initialised, so only pitch[0..2] and duration[0] differ from zero in each case.
        UnitFeatures u{};
        Target t{};
        t.key = c.key;
        t.type = c.type;
        for (int i = 0; i < 3; ++i) {
            u.pitch[i] = c.unitPitch[i];
            t.features.pitch[i] = c.targetPitch[i];
        }
        u.duration[0] = c.unitDuration;
        t.features.duration[0] = c.targetDuration;
        // A tolerance of 1 absorbs rounding in the computed cost, for example 1000001 for the
        // over-long durations.
        EXPECT_NEAR(selection::TargetCost(u, t, c.declarative), c.cost, 1) << c.key << "/" << c.type;
    }
}

// Context counts and modes for each side, with the context bytes of the unit and the target.
// Positions not listed stay zero.
struct ContextCase {
    int leftCount, leftMode, rightCount, rightMode;
    std::vector<int> unitLeft, targetLeft, unitRight, targetRight;
    int cost;
};

// Each failing side adds 2000000, so the last row, which fails on both sides, costs 4000000.
TEST(ContextCost, AppliesEachComparisonMode) {
    const ContextCase cases[] = {
        {1, 1, 0, 0, {9}, {9}, {}, {}, 0},
        {1, 1, 0, 0, {9}, {8}, {}, {}, 2000000},
        {1, 4, 0, 0, {42}, {9}, {}, {}, 2000000},
        {2, 5, 0, 0, {2, 9}, {0, 0}, {}, {}, 0},
        {2, 5, 0, 0, {1, 9}, {0, 0}, {}, {}, 2000000},
        {1, 6, 0, 0, {4}, {0}, {}, {}, 2000000},
        {0, 0, 2, 3, {}, {}, {9, 4}, {9, 5}, 0},
        {0, 0, 2, 3, {}, {}, {9, 2}, {9, 3}, 2000000},
        {0, 0, 1, 7, {}, {}, {28}, {0}, 0},
        {0, 0, 1, 8, {}, {}, {20}, {0}, 2000000},
        {0, 0, 1, 11, {}, {}, {43}, {0}, 0},
        {0, 0, 1, 12, {}, {}, {19}, {0}, 2000000},
        {1, 1, 1, 1, {9}, {8}, {3}, {4}, 4000000},  // left and right both fail
    };
    for (const ContextCase& c : cases) {
        UnitFeatures u{};
        Target t{};
        t.leftCount = c.leftCount;
        t.leftMode = c.leftMode;
        t.rightCount = c.rightCount;
        t.rightMode = c.rightMode;
        // The values stay below 256, so narrowing to the byte fields keeps them exact.
        for (std::size_t i = 0; i < c.unitLeft.size(); ++i) u.left[i] = static_cast<std::uint8_t>(c.unitLeft[i]);
        for (std::size_t i = 0; i < c.targetLeft.size(); ++i)
            t.features.left[i] = static_cast<std::uint8_t>(c.targetLeft[i]);
        for (std::size_t i = 0; i < c.unitRight.size(); ++i) u.right[i] = static_cast<std::uint8_t>(c.unitRight[i]);
        for (std::size_t i = 0; i < c.targetRight.size(); ++i)
            t.features.right[i] = static_cast<std::uint8_t>(c.targetRight[i]);
        EXPECT_EQ(selection::ContextCost(u, t), c.cost) << "modes " << c.leftMode << "/" << c.rightMode;
    }
}

TEST_F(SelectionTest, RelaxesATargetWithoutAnyAcceptableCandidate) {
    TestVoice v = CompleteVoice();
    for (TestUnit& u : v.units) {
        // Every (1, 10) unit gets an outer pitch of 1000, which is far past the ratio limit, so no
        // candidate for ｱ passes.
        if (u.key == 1 && u.type == 10) u.pitch[0] = u.pitch[2] = 1000;  // far beyond the ratio limit
    }
    Load(v);
    ASSERT_EQ(Parse("ｱ."), 0);
    const SelectedUnit* units = nullptr;
    int count = 0;
    // Selection still succeeds after the target is relaxed. The chosen unit is still a key-1 unit,
    // and it reports a cost of 1 instead of an over-limit cost.
    ASSERT_EQ(selection::SelectUnits(0, &units, &count), 1);
    // Two selected units: ｱ and its vowel-to-pause unit.
    ASSERT_EQ(count, 2);
    EXPECT_EQ(units[0].cost, 1);
    EXPECT_EQ(units[0].unit.key, 1);
    int blocks = 0;
    EXPECT_EQ(SynthesizeGroup(0, &blocks), 0);
}

TEST_F(SelectionTest, ChoosesTheCheapestJoinPath) {
    TestVoice v = CompleteVoice();
    // Two candidates for ｱ and for its vowel-to-pause unit; the matrix
    // makes (ｱ #1, pause #0) the cheapest pair.
    v.units.push_back(MakeUnit(1, 10));
    std::stable_partition(v.units.begin(), v.units.end(),
                          [](const TestUnit& u) { return !(u.key == 1 && u.type == 10); });
    v.units.push_back(MakeUnit(1999, 11));
    std::stable_partition(v.units.begin(), v.units.end(),
                          [](const TestUnit& u) { return !(u.key == 1999 && u.type == 11); });
    // Join costs from (1, 10) to (1999, 11). The false flag is the same setting used for the
    // matrix kept in the file in the join-cost reader test. Of the entries 200, 50, 100 and 250,
    // the cheapest (50) belongs to vowel #1 followed by pause #0, which the checks below expect.
    v.joins.push_back({1, 10, 1999, 11, false, {200, 50, 100, 250}});
    Load(v);
    ASSERT_EQ(Parse("ｱ."), 0);
    const SelectedUnit* units = nullptr;
    int count = 0;
    ASSERT_EQ(selection::SelectUnits(0, &units, &count), 1);
    ASSERT_EQ(count, 2);
    const UnitGroup* vowels = voice::FindGroup(1, 10);
    const UnitGroup* pauses = voice::FindGroup(1999, 11);
    ASSERT_EQ(vowels->count, 2);
    // Global numbers identify the exact records chosen, not just their group.
    EXPECT_EQ(units[0].unit.globalNumber, voice::GroupEntries(*vowels)[1].globalNumber);
    EXPECT_EQ(units[1].unit.globalNumber, voice::GroupEntries(*pauses)[0].globalNumber);
}

TEST_F(SelectionTest, MissingUnitsFailTheGroup) {
    struct Case {
        KeyType removed;
        const char* symbols;
        int status;
    };
    // Removing the final vowel-to-pause unit or the ｱ unit fails the group with 9009. Removing
    // (1509, 11) still synthesizes.
    for (Case c : {Case{{2999, 11}, "ｱｲ.", 9009}, Case{{1, 10}, "ｱ.", 9009}, Case{{1509, 11}, "ｶｷ.", 0}}) {
        TestVoice v = CompleteVoice();
        // Units under the key and under key + 1200 are both erased, so the fallback from a variant
        // key to key - 1200 cannot recover the unit.
        std::erase_if(v.units, [&](const TestUnit& u) {
            return (u.key == c.removed.first || u.key == c.removed.first + 1200) && u.type == c.removed.second;
        });
        Load(v);
        ASSERT_EQ(Parse(c.symbols), 0);
        int blocks = 0;
        // Without a vowel-to-consonant unit the vowel-to-pause unit stands in.
        EXPECT_EQ(SynthesizeGroup(0, &blocks), c.status == 0 ? 0 : 2005) << c.symbols;
        EXPECT_EQ(EngineStatus(), c.status) << c.symbols;
    }
}

}  // namespace
}  // namespace pelorin::synthesis::testing
