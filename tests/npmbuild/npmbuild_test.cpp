// The template builder: readings, renderings, measuring templates from
// recordings, the list records, and the consistency of the template table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/npm_format.h"
#include "list_records.h"
#include "measure.h"
#include "template_table.h"

namespace pelorin::npmbuild {
namespace {

using voicebuild::RecordedMora;
using voicebuild::Recording;

TEST(Readings, HalfWidthKanaBecomeMoraCodes) {
    const std::vector<std::pair<const char*, std::vector<int>>> cases = {
        {"ｼﾞｭｳｺﾞ", {114, 3, 52}},
        {"ｷﾞｬｯﾝ", {109, 151, 152}},
        {"ﾌｧ", {73}},
        {"", {}},
        // What Open JTalk never says as a mora of its own: a lone small
        // kana, the long-vowel mark (it repeats the vowel), Latin letters.
        {"ﾌﾟｧ", {}},
        {"ｰ", {}},
        {"abc", {}},
    };
    for (const auto& [reading, codes] : cases) EXPECT_EQ(ReadingCodes(reading), codes) << reading;
}

// The table as the library and Open JTalk will see it.
TEST(Table, EveryTemplateIsWholeAndItsReadingsAreKana) {
    std::set<int> numbers;
    for (const TemplateSpec& t : TemplateTable()) {
        SCOPED_TRACE(t.number);
        EXPECT_TRUE(numbers.insert(t.number).second);
        const auto stars = [](const char* s) {
            return static_cast<std::size_t>(std::count(s, s + std::strlen(s), '*'));
        };
        ASSERT_EQ(t.fixed.size(), t.slots.size() + 1);
        EXPECT_EQ(stars(t.spoken), t.slots.size());
        for (const char* p : t.patterns) EXPECT_EQ(stars(p), t.slots.size()) << p;
        for (const char* f : t.fixed) EXPECT_EQ(ReadingCodes(f).empty(), f[0] == '\0') << f;
        for (const SlotSpec& s : t.slots) {
            EXPECT_EQ(ReadingCodes(s.after).empty(), s.after[0] == '\0') << s.after;
            ASSERT_NE(s.examples[kMainVariant], nullptr);
            for (int v = 0; v < kVariantCount; ++v) {
                const std::size_t i = static_cast<std::size_t>(v);
                EXPECT_EQ(s.examples[i] == nullptr, s.readings[i] == nullptr);
                if (s.readings[i] != nullptr) {
                    EXPECT_FALSE(ReadingCodes(s.readings[i]).empty()) << s.readings[i];
                }
            }
        }
    }
    EXPECT_GE(numbers.size(), 20u);
}

TEST(Table, ListRecordsHoldEveryPatternAlsoEndingWithAFullStop) {
    std::vector<ListRecord> records;
    std::string error;
    ASSERT_TRUE(ListRecords(TemplateTable(), &records, &error)) << error;
    std::size_t patterns = 0;
    for (const TemplateSpec& t : TemplateTable()) patterns += t.patterns.size();
    ASSERT_EQ(records.size(), 2 * patterns);
    // 午後*時*分 and 午後*時*分。, with the hour read before 時 and cut at ｼﾞ.
    const ListRecord& plain = records[2];
    const ListRecord& stop = records[3];
    EXPECT_EQ(plain.number, 2);
    EXPECT_EQ(plain.pattern, "\x8C\xDF\x8C\xE3*\x8E\x9E*\x95\xAA");
    EXPECT_EQ(stop.pattern, plain.pattern + "\x81\x42");
    ASSERT_EQ(plain.slots.size(), 2u);
    EXPECT_EQ(plain.slots[0].context, "\x8E\x9E");
    EXPECT_EQ(plain.slots[0].cut, "\xBC\xDE.");

    // Text that is not double-byte cannot be matched: the segments never hold it.
    const SlotSpec number{"", "", "", {nullptr, "3", nullptr}, {nullptr, "ｻﾝ", nullptr}};
    const TemplateSpec halfWidth{1, {"ﾍﾟｰｼﾞ*"}, "ページ*", {"ﾍﾟｴｼﾞ", ""}, {number}};
    EXPECT_FALSE(ListRecords({halfWidth}, &records, &error));
}

TEST(Renderings, OneForTheMainExamplesAndOneForEachOtherVariant) {
    const TemplateSpec& afternoon = TemplateTable()[1];
    ASSERT_EQ(afternoon.number, 2);
    const std::vector<Rendering> r = RenderingsOf(afternoon);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "午後3時15分");
    EXPECT_EQ(r[0].variants, (std::vector<int>{1, 1}));
    EXPECT_EQ(r[1].text, "午後9時15分");
    EXPECT_EQ(r[1].variants, (std::vector<int>{0, 1}));
    EXPECT_EQ(r[2].text, "午後8時15分");
}

// ---- Measuring ------------------------------------------------------------

constexpr int kRate = 22050;
int Samples(int ms) { return ms * kRate / 1000; }

// A recording at 22 050 Hz whose F0 rises 1 Hz per 5 ms frame from 200 Hz.
struct RecordingBuilder {
    Recording r;
    int clock = 0;
    RecordingBuilder() {
        r.name = "test";
        r.rate = kRate;
        r.framePeriod = 110.25;
        for (int i = 0; i < 400; ++i) r.f0.push_back(200.0f + static_cast<float>(i));
        r.groups.push_back({});
    }
    // A mora of `consonantMs` + `vowelMs`; a pause of `pauseMs` before it
    // starts a new breath group.
    RecordingBuilder& Add(int code, int consonantMs, int vowelMs, int pauseMs = 0) {
        if (pauseMs > 0) {
            clock += Samples(pauseMs);
            voicebuild::RecordedGroup g;
            g.firstMora = static_cast<int>(r.morae.size());
            g.pauseBefore = Samples(pauseMs);
            r.groups.push_back(g);
        }
        RecordedMora m;
        m.code = code;
        m.consonantStart = clock;
        m.vowelStart = clock + Samples(consonantMs);
        m.end = m.vowelStart + Samples(vowelMs);
        m.group = static_cast<int>(r.groups.size()) - 1;
        clock = m.end;
        r.morae.push_back(m);
        return *this;
    }
    int Hz(int sample) const { return static_cast<int>(std::lround(r.PitchAt(sample))); }
};

int Ms(int samples) { return static_cast<int>(std::lround(samples * 1000.0 / kRate)); }

// "ｱ*" where the slot is followed by ｶ, recorded as ｱ ｳ ｶ (example y, accent
// 1) and ｱ ｲ ｶ (example x, accent 0).
const TemplateSpec kSmall{
    99, {"Ａ*"}, "ア*", {"ｱ", ""}, {SlotSpec{"", "", "ｶ", {"x", "y", nullptr}, {"ｲ", "ｳ", nullptr}}}};

TEST(Measure, FixedMoraeBecomeEntriesAndTheSlotItsDescriptor) {
    RecordingBuilder main, zero;
    main.Add(1, 0, 120).Add(3, 0, 100).Add(6, 60, 90);
    zero.Add(1, 0, 120).Add(2, 0, 80).Add(6, 70, 110);
    TemplateProsody t;
    std::string error;
    ASSERT_TRUE(MeasureTemplate(kSmall, {main.r, zero.r}, 1.0, &t, &error)) << error;
    EXPECT_EQ(t.id, 99);
    const RecordedMora& a = main.r.morae[0];
    ASSERT_EQ(t.entries.size(), 3u);
    EXPECT_EQ(t.entries[0].code, npm::kCodeGroup);
    EXPECT_EQ(t.entries[0].pitchHz, main.Hz(a.consonantStart));
    EXPECT_EQ(t.entries[1].code, 1);
    EXPECT_EQ(t.entries[1].durationMs, Ms(a.end - a.consonantStart));
    EXPECT_EQ(t.entries[1].pitchHz, main.Hz(a.end - 1));
    EXPECT_EQ(t.entries[2].code, npm::kCodeSlot);

    ASSERT_EQ(t.slots.size(), 1u);
    EXPECT_EQ(t.slots[0].codes, (std::vector<std::uint8_t>{9, 1}));  // k, a
    auto expectVariant = [](const SlotVariant& v, const RecordingBuilder& b) {
        const RecordedMora& ka = b.r.morae[2];
        EXPECT_EQ(v.durations,
                  (std::vector<int>{Ms(ka.vowelStart - ka.consonantStart), Ms(ka.end - ka.vowelStart), 0}));
        EXPECT_EQ(v.pitches, (std::vector<int>{b.Hz(ka.consonantStart), b.Hz(ka.vowelStart), b.Hz(ka.end - 1)}));
    };
    expectVariant(t.slots[0].variants[0], zero);
    expectVariant(t.slots[0].variants[1], main);
    expectVariant(t.slots[0].variants[2], main);  // no example of its own
}

TEST(Measure, PausesGeminatesAndDevoicedMorae) {
    const TemplateSpec fixed{98, {"Ａ"}, "ア", {"ｼｯﾀｲ"}, {}};
    RecordingBuilder b;
    b.Add(173, 90, 0).Add(151, 70, 0).Add(16, 40, 80).Add(2, 0, 100, 300);  // ｼ devoiced, ｯ, ﾀ | ｲ
    TemplateProsody t;
    std::string error;
    ASSERT_TRUE(MeasureTemplate(fixed, {b.r}, 2.0, &t, &error)) << error;
    std::vector<int> codes, durations;
    for (const Entry& e : t.entries) codes.push_back(e.code), durations.push_back(e.durationMs);
    EXPECT_EQ(codes, (std::vector<int>{255, 19, 2, 42, 8, 1, 255, 2}));
    EXPECT_EQ(durations, (std::vector<int>{0, 90, 0, 70, 40, 80, 300, 100}));
    // A male voice's pitches are stored doubled: the library halves them.
    EXPECT_EQ(t.entries[7].pitchHz, 2 * b.Hz(b.r.morae[3].end - 1));
}

TEST(Measure, ARecordingThatSaysSomethingElseIsRefused) {
    RecordingBuilder main, zero;
    main.Add(1, 0, 120).Add(3, 0, 100).Add(7, 60, 90);  // ｷ where the table has ｶ
    zero.Add(1, 0, 120).Add(2, 0, 80).Add(6, 70, 110);
    TemplateProsody t;
    std::string error;
    EXPECT_FALSE(MeasureTemplate(kSmall, {main.r, zero.r}, 1.0, &t, &error));
    EXPECT_NE(error.find("ｱｳｷ"), std::string::npos) << error;
    EXPECT_NE(error.find("ｱｳｶ"), std::string::npos) << error;
    EXPECT_FALSE(MeasureTemplate(kSmall, {main.r}, 1.0, &t, &error));  // a rendering missing
}

}  // namespace
}  // namespace pelorin::npmbuild
