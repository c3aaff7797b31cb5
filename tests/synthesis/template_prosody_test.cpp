// Npm template prosody: the sentence built from a template's entries, the
// slots spliced into it, the template speed and pitch settings, the pitch
// mode, and damaged template images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/npm_entries.h"
#include "support/signal_period.h"
#include "synthesis/engine.h"
#include "synthesis/engine_fixture.h"
#include "synthesis/sentence.h"
#include "synthesis/synthesis.h"
#include "synthesis/template_prosody.h"

namespace pelorin::synthesis::testing {
namespace {

using namespace pelorin::testing;
using npmbuild::TemplateProsody;

int Time(int ms) { return static_cast<int>(static_cast<long long>(ms) * 16384 / 1000); }
int Hz(int hz) { return hz * 16384; }

class TemplateTest : public EngineTest {
protected:
    void TearDown() override {
        UnloadTemplates();
        EngineTest::TearDown();
    }
    void Use(const std::vector<TemplateProsody>& templates) {
        std::string error;
        ASSERT_TRUE(npmbuild::DataImage(templates, &image_, &error)) << error;
        ASSERT_EQ(LoadTemplates(image_.data(), image_.size()), kOk);
    }
    // ParseTemplate with the slot strings written as UTF-8 half-width kana.
    int Build(int id, const std::string& slots = "", int* groups = nullptr) {
        int count = 0;
        const int rc = ParseTemplate(id, Sjis(slots).c_str(), &count);
        if (groups != nullptr) *groups = count;
        return rc;
    }
    // Consonant and vowel span of mora j.
    static std::pair<int, int> Spans(int j) {
        const MoraRecord& m = sentence::morae[j];
        const GroupRecord* g = &sentence::groups[0];
        for (int gi = 0; gi < sentence::info.groupCount; ++gi) {
            const GroupRecord& c = sentence::groups[gi];
            if (j >= c.firstMora && j < c.firstMora + c.moraCount) g = &c;
        }
        const int start = j == g->firstMora ? g->startTime : sentence::morae[j - 1].moraEnd;
        return {m.vowelOnset - start, m.moraEnd - m.vowelOnset};
    }

    std::vector<std::uint8_t> image_;
};

TEST_F(TemplateTest, RefusesWithoutVoiceTemplatesOrSlotText) {
    EXPECT_EQ(LoadTemplates(nullptr, 0), kBadArgument);
    EXPECT_EQ(Build(1, "."), kNoVoice);  // nothing loaded yet
    Use({{1, Entries({One(Group(0, 200)), One(Vowel(kA, 100, 200))}), {}}});
    EXPECT_EQ(ParseTemplate(1, nullptr, nullptr), kBadArgument);
    EXPECT_EQ(Build(2), kNoTemplate);
    UnloadVoice();
    EXPECT_EQ(Build(1), kNoVoice);
    EXPECT_EQ(LoadTemplates(image_.data(), image_.size()), kNoVoice);
}

TEST_F(TemplateTest, ATemplateMustStartABreathGroup) {
    Use({{7, Entries({One(Vowel(kA, 100, 200))}), {}}, {8, {}, {}}});
    EXPECT_EQ(Build(7), kNoTemplate);
    EXPECT_EQ(EngineStatus(), kStatusNoGroupStart);
    EXPECT_EQ(Build(8), kNoTemplate);  // no entries at all
}

TEST_F(TemplateTest, EntriesBecomeGroupsAndTimedMorae) {
    Use({{3,
          Entries({One(Group(0, 200)), Mora(kK, kA, 60, 100, 210, 220), One(Vowel(kI, 120, 230)), One(Pause(50)),
                   One(Vowel(kU, 0, 240)), One(Group(300, 180)), Mora(kK, kA, 300, 300, 190, 170),
                   One(Vowel(kN, 800, 160))}),
          {}}});
    int groups = 0;
    ASSERT_EQ(Build(3, "", &groups), kOk);
    ASSERT_EQ(groups, 2);
    ASSERT_EQ(sentence::info.moraCount, 5);
    const GroupRecord& g0 = sentence::groups[0];
    const GroupRecord& g1 = sentence::groups[1];
    EXPECT_EQ(g0.startTime, 0);
    EXPECT_EQ(g0.startPitch, Hz(200));
    EXPECT_EQ(g0.moraCount, 3);
    EXPECT_EQ(g0.phraseCount, 0);
    EXPECT_EQ(g1.startTime, Time(300));  // a later group's entry is its leading pause
    EXPECT_EQ(g1.startPitch, Hz(180));

    const MoraRecord* m = sentence::morae;
    EXPECT_EQ(m[0].code, 6);  // k + a is ｶ
    EXPECT_EQ(Spans(0), std::make_pair(Time(60), Time(100)));
    EXPECT_EQ(m[0].pitchOnset, Hz(210));
    EXPECT_EQ(m[0].pitchEnd, Hz(220));
    EXPECT_EQ(m[1].code, 2);
    EXPECT_EQ(m[1].pitchOnset, -1);  // a vowel alone has no onset pitch
    EXPECT_EQ(m[1].pitchEnd, Hz(230));
    // The pause runs the clock on; the next mora counts it as its consonant.
    EXPECT_EQ(Spans(2), std::make_pair(Time(50), 0));
    EXPECT_EQ(m[2].code, 3);  // 0 ms marks it devoiced, but a vowel has no devoiced form
    EXPECT_EQ(g0.endTime, m[2].moraEnd);
    // 300 + 300 ms is too long for a mora: 250 + 250; a vowel is cut at 500.
    EXPECT_EQ(Spans(3), std::make_pair(Time(250), Time(250)));
    EXPECT_EQ(m[4].code, 152);
    EXPECT_EQ(Spans(4), std::make_pair(0, Time(500)));
}

TEST_F(TemplateTest, DurationSettingsAddOrScaleAndLayTheMoraeOutAgain) {
    Use({{1,
          Entries({One(Group(100, 200)), Mora(kK, kA, 30, 100, 200, 200), Mora(kK, kA, 10, 100, 200, 200),
                   One(Vowel(kA, 100, 200)), Mora(kK, kA, 200, 100, 200, 200)}),
          {}}});
    struct Case {
        int ratio, offsetMs;
        std::vector<std::pair<int, int>> spans;  // per mora, in time units
        int status;
    };
    const int c30 = Time(30), c10 = Time(10), c200 = Time(200), v100 = Time(100);
    const int off = -327;  // -20 ms, truncated
    auto scaled = [](int span, int ratio) { return span * ratio / 100; };
    const int long0 = scaled(c200, 180), long1 = scaled(v100, 180);
    const Case cases[] = {
        // -20 ms: 30 ms becomes 10, 10 becomes 0, a part of 0 stays 0.
        {100, -20, {{c30 + off, v100 + off}, {0, v100 + off}, {0, v100 + off}, {c200 + off, v100 + off}}, 0},
        // 200 + 100 ms doubled is 600 ms: scaled to 500 ms in proportion.
        {200,
         0,
         {{2 * c30, 2 * v100},
          {2 * c10, 2 * v100},
          {0, 2 * v100},
          {2 * c200 * 8192 / (2 * c200 + 2 * v100), 2 * v100 * 8192 / (2 * c200 + 2 * v100)}},
         kStatusMoraClipped},
        {180,
         0,
         {{scaled(c30, 180), scaled(v100, 180)},
          {scaled(c10, 180), scaled(v100, 180)},
          {0, scaled(v100, 180)},
          {long0 * 8192 / (long0 + long1), long1 * 8192 / (long0 + long1)}},
         kStatusMoraClipped},
        // An offset counts only at a ratio of 100.
        {50, 20, {{c30 / 2, v100 / 2}, {c10 / 2, v100 / 2}, {0, v100 / 2}, {c200 / 2, v100 / 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.ratio << " % " << c.offsetMs << " ms");
        ASSERT_EQ(SetEngineParam(11, c.ratio), 0);
        ASSERT_EQ(SetEngineParam(12, c.offsetMs), 0);
        ASSERT_EQ(Build(1), kOk);
        for (int j = 0; j < 4; ++j) EXPECT_EQ(Spans(j), c.spans[static_cast<std::size_t>(j)]) << "mora " << j;
        EXPECT_EQ(sentence::groups[0].startTime, 0);  // the first group has no leading pause
        EXPECT_EQ(sentence::groups[0].endTime, sentence::morae[3].moraEnd);
        EXPECT_EQ(EngineStatus(), c.status);
    }
}

TEST_F(TemplateTest, PitchSettingsAddOrScale) {
    Use({{1, Entries({One(Group(0, 200)), Mora(kK, kA, 50, 100, 210, 60), One(Vowel(kA, 100, 300))}), {}}});
    struct Case {
        int ratio, offsetHz;
        int start, onset, end, vowelEnd;
    };
    const Case cases[] = {
        {100, 20, Hz(220), Hz(230), Hz(80), Hz(320)},
        {100, -100, Hz(100), Hz(110), 1, Hz(200)},  // at or below 0 Hz: one unit
        {50, 40, Hz(100), Hz(105), Hz(30), Hz(150)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetEngineParam(13, c.ratio), 0);
        ASSERT_EQ(SetEngineParam(14, c.offsetHz), 0);
        ASSERT_EQ(Build(1), kOk);
        EXPECT_EQ(sentence::groups[0].startPitch, c.start);
        EXPECT_EQ(sentence::morae[0].pitchOnset, c.onset);
        EXPECT_EQ(sentence::morae[0].pitchEnd, c.end);
        EXPECT_EQ(sentence::morae[1].pitchOnset, -1);
        EXPECT_EQ(sentence::morae[1].pitchEnd, c.vowelEnd);
    }
}

// ｱﾒ spoken into a slot, then ﾃ in the variant its accent chooses, then ｵ.
class SlotTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        Use({{1,
              Entries({One(Group(0, 200)), Mora(kK, kA, 50, 100, 200, 200), One(Slot()), One(Vowel(kO, 100, 250))}),
              {Descriptor({kT, kE}, 80, {100, 110, 120})}},
             {2,
              Entries({One(Group(0, 200)), One(Slot()), One(Vowel(kO, 100, 250)), One(Slot())}),
              {Descriptor({}, 0, {0, 0, 0}), Descriptor({}, 0, {0, 0, 0})}}});
    }
};

TEST_F(SlotTest, TheSlotsAccentChoosesTheVariantOfTheFixedEntries) {
    struct Case {
        const char* slot;
        int hz;
    };
    const Case cases[] = {{"ｱﾒ.", 100}, {"ｱ'ﾒ.", 110}, {"ｱﾒ'.", 120}, {"ｱﾒ?", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        int groups = 0;
        ASSERT_EQ(Build(1, c.slot, &groups), kOk);
        ASSERT_EQ(groups, 1);
        // ｶ, the slot's ｱ ﾒ (not the ｱ ｱ it was timed with), ﾃ, ｵ.
        ASSERT_EQ(sentence::info.moraCount, 5);
        const int codes[] = {6, 1, 36, 19, 5};
        for (int j = 0; j < 5; ++j) EXPECT_EQ(sentence::morae[j].code, codes[j]) << j;
        EXPECT_EQ(sentence::morae[3].pitchOnset, Hz(c.hz));
        EXPECT_EQ(Spans(3), std::make_pair(Time(80), Time(80)));
        EXPECT_EQ(sentence::morae[4].pitchEnd, Hz(250));
        // The slot's morae keep the model's timing: vowels of 100 ms, m of 60.
        EXPECT_EQ(Spans(2), std::make_pair(Time(60), sentence::morae[2].moraEnd - sentence::morae[2].vowelOnset));
    }
}

TEST_F(SlotTest, SlotStringsAreTakenInOrderAndFurtherSlotGroupsOpenGroups) {
    int groups = 0;
    ASSERT_EQ(Build(2, "ｱ.ｲ|@300ｳ.", &groups), kOk);
    ASSERT_EQ(groups, 2);
    const int codes[] = {1, 5, 2, 3};
    ASSERT_EQ(sentence::info.moraCount, 4);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(sentence::morae[j].code, codes[j]) << j;
    EXPECT_EQ(sentence::groups[0].moraCount, 3);
    EXPECT_EQ(sentence::groups[1].moraCount, 1);
    EXPECT_EQ(sentence::groups[1].startTime, Time(300));
}

TEST_F(SlotTest, BadSlotStringsAreRefused) {
    std::string tooLong;  // 4091 bytes before the terminator
    for (int i = 0; i < 4091; ++i) tooLong += "ｱ";
    const struct {
        int id;
        std::string slots;
        int rc;
    } cases[] = {
        {1, ".", kBadSlot},   // a bare terminator
        {1, "ｱﾒ", kBadSlot},  // no terminator
        {1, "", kBadSlot},
        {1, "|.", kBadSlot},  // no kana before the fixed entries
        {2, "ｱ.", kBadSlot},  // a second slot without its string
        {2, "ｱ.ﾝｰ.", 4001},   // the model cannot time the second slot
        {2, "ｱ.!.", 1003},    // nor parse it
        {2, tooLong + ".ｱ.", kBadSlot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTemplate(c.id, Sjis(c.slots).c_str(), nullptr), c.rc) << c.slots.substr(0, 20);
    }
}

TEST_F(TemplateTest, GroupAndMoraLimits) {
    std::vector<Entry> groups33, slotGroups;
    for (int i = 0; i < 33; ++i) groups33.insert(groups33.end(), {Group(0, 200), Vowel(kA, 50, 200)});
    for (int i = 0; i < 31; ++i) slotGroups.insert(slotGroups.end(), {Group(0, 200), Vowel(kA, 50, 200)});
    slotGroups.push_back(Slot());
    std::vector<Entry> morae(1, Group(0, 200));
    morae.insert(morae.end(), 2049, Vowel(kA, 10, 200));
    Use({{1, groups33, {}},
         {2, std::vector<Entry>(groups33.begin(), groups33.end() - 2), {}},
         {3, slotGroups, {Descriptor({}, 0, {0, 0, 0})}},
         {4, morae, {}}});
    EXPECT_EQ(Build(1), 1006);  // a 33rd group
    int groups = 0;
    EXPECT_EQ(Build(2, "", &groups), kOk);
    EXPECT_EQ(groups, 32);
    EXPECT_EQ(Build(3, "ｱ."), kOk);     // the slot's first group fills the 31st
    EXPECT_EQ(Build(3, "ｱ|ｲ."), 1006);  // its second would be the 32nd
    EXPECT_EQ(Build(4), 1005);
}

TEST_F(TemplateTest, PitchModeDrawsStraightLinesThroughTheMoraEnds) {
    Use({{1,
          Entries({One(Group(100, 200)), One(Vowel(kA, 100, 300)), One(Vowel(kA, 100, 300)), One(Vowel(kA, 0, 0))}),
          {}}});
    ASSERT_EQ(Build(1), kOk);
    ASSERT_TRUE(templates::PitchModeSelected());
    // The first group's pause entry does not count: it starts at 0.
    const int start = 0, first = Time(100), second = first + Time(100);
    const int slope = (Hz(300) - Hz(200)) / (first - start);
    EXPECT_EQ(templates::PitchAt(0, start - 1), Hz(200));  // before the group's start
    EXPECT_EQ(templates::PitchAt(0, start), Hz(200));
    EXPECT_EQ(templates::PitchAt(0, start + 500), Hz(200) + slope * 500);
    EXPECT_EQ(templates::PitchAt(0, first), Hz(200) + slope * first);  // the slope is an integer
    EXPECT_EQ(templates::PitchAt(0, first + 700), Hz(300));
    // The last mora ends at 0 Hz at the same time as the one before: a
    // point below 1 Hz gives 200 Hz, and the last pitch holds after it.
    EXPECT_EQ(templates::PitchAt(0, second), Hz(300));
    EXPECT_EQ(templates::PitchAt(0, second + 5000), Hz(200));
    ASSERT_EQ(Parse("ｱ."), 0);
    EXPECT_FALSE(templates::PitchModeSelected());
}

TEST_F(TemplateTest, SpeaksAtTheTemplatesPitch) {
    Use({{1, Entries({One(Group(0, 150)), One(Vowel(kA, 300, 150)), One(Vowel(kA, 300, 150))}), {}}});
    int groups = 0;
    ASSERT_EQ(Build(1, "", &groups), kOk);
    const std::vector<std::int16_t> fromTemplate = Speak(groups);
    ASSERT_GT(fromTemplate.size(), 10000u);
    EXPECT_NEAR(Period(fromTemplate), 22050 / 150, 2);
    // The same vowels through the pitch model stay at the voice's 120 Hz.
    ASSERT_EQ(Parse("ｱ@0,300ｱ@0,300.", &groups), 0);
    EXPECT_NEAR(Period(Speak(groups)), 22050 / 120, 2);
}

TEST_F(TemplateTest, DamagedTemplatesGiveCodesAndNeverReadPastTheImage) {
    TemplateProsody good{1,
                         Entries({One(Group(0, 200)), Mora(kK, kA, 50, 100, 200, 200), One(Slot())}),
                         {Descriptor({kT, kE}, 80, {100, 110, 120})}};
    const std::vector<std::pair<TemplateProsody, int>> cases = {
        {{1, Entries({One(Group(0, 200)), One({kK, 50, 200})}), {}}, kBadTemplate},  // consonant at the end
        {{1, Entries({One(Group(0, 200)), Mora(43, kA, 50, 100, 200, 200)}), {}}, kBadTemplate},  // no mora of 43 + a
        {{1, Entries({One(Group(0, 200)), {Entry{0, 10, 200}, Vowel(kA, 10, 200)}}), {}}, kBadTemplate},
        {{1, Entries({One(Group(0, 200)), One(Vowel(kA, -40, 200))}), {}}, kOk},  // no time runs backwards
    };
    for (const auto& [t, rc] : cases) {
        Use({t});
        EXPECT_EQ(Build(1), rc);
    }
    // A slot entry without its descriptor.
    std::string error;
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(npmbuild::DataImage({good}, &image, &error));
    image[npm::kDataFirstTemplate + 2 * npm::kTemplateSlots] = 0;
    ASSERT_EQ(LoadTemplates(image.data(), image.size()), kOk);
    EXPECT_EQ(Build(1, "ｱ."), kBadTemplate);

    // Every shorter copy of a good image: each read stays inside it (the
    // sanitizers watch), and a template cut short is not found.
    ASSERT_TRUE(npmbuild::DataImage({good}, &image, &error));
    for (std::size_t size = 0; size < image.size(); ++size) {
        std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[std::max<std::size_t>(size, 1)]);
        std::copy(image.begin(), image.begin() + static_cast<long>(size), cut.get());
        ASSERT_EQ(LoadTemplates(cut.get(), size), kOk);
        EXPECT_EQ(Build(1, "ｱ."), kNoTemplate) << size;
    }
}

TEST(TemplatePitches, HalvingTouchesPitchesOnlyAndStaysInTheImage) {
    TemplateProsody t{1,
                      Entries({One(Group(0, 201)), Mora(kK, kA, 51, 101, -3, 7), One(Slot())}),
                      {Descriptor({kA}, 33, {90, 91, 93})}};
    std::string error;
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(npmbuild::DataImage({t}, &image, &error));
    std::vector<std::uint8_t> halved = image;
    npm::HalvePitches(halved.data(), halved.size());
    TemplateProsody expected = t;
    expected.entries = Entries({One(Group(0, 100)), Mora(kK, kA, 51, 101, -1, 3), One(Slot())});
    expected.slots = {Descriptor({kA}, 33, {45, 45, 46})};
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(npmbuild::DataImage({expected}, &want, &error));
    EXPECT_EQ(halved, want);

    // A truncated image is halved as far as whole templates go.
    for (std::size_t size = 0; size < image.size(); ++size) {
        std::unique_ptr<std::uint8_t[]> cut(new std::uint8_t[std::max<std::size_t>(size, 1)]);
        std::copy(image.begin(), image.begin() + static_cast<long>(size), cut.get());
        npm::HalvePitches(cut.get(), size);
        if (size >= npm::kDataFirstTemplate) {
            EXPECT_TRUE(std::equal(cut.get() + npm::kDataFirstTemplate, cut.get() + size,
                                   image.begin() + static_cast<long>(npm::kDataFirstTemplate)))
                << size;
        }
    }
}

}  // namespace
}  // namespace pelorin::synthesis::testing
