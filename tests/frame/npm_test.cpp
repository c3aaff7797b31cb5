// Npm templates in the frame: the pattern matcher, the template list with
// its acceptance test and bounds, the symbol text of the slots, and whole
// requests that a template takes or leaves to text analysis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/dic_image_builder.h"
#include "analysis/mora_readings.h"
#include "support/npm_entries.h"
#include "support/signal_period.h"
#include "support/sjis.h"
#include "support/data_folder.h"
#include "frame/npm_list.h"
#include "frame/npm_match.h"
#include "npm_files.h"
#include "pelorin.h"

namespace pelorin {
namespace {

using testing::Period;
using testing::Sjis;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

std::vector<std::uint8_t> ListImage(const std::vector<npmbuild::ListRecord>& records) {
    std::vector<std::uint8_t> image;
    std::string error;
    EXPECT_TRUE(npmbuild::ListImage(records, &image, &error)) << error;
    return image;
}

// A record whose pattern and slot strings are written in UTF-8.
npmbuild::ListRecord Record(int number, int id, const std::string& pattern,
                            std::vector<std::pair<std::string, std::string>> slots = {}) {
    npmbuild::ListRecord r{number, id, Sjis(pattern), {}};
    for (const auto& [context, cut] : slots) r.slots.push_back({Sjis(context), Sjis(cut)});
    return r;
}

// ---- The matcher ----------------------------------------------------------

TEST(NpmPattern, LinesPatternsUpWithSegments) {
    struct Case {
        const char* pattern;
        const char* segment;
        bool matches;
        int cost;
        std::vector<NpmPart> parts;
    };
    const Case cases[] = {
        {"ＡＢ", "ＡＢ", true, 0, {}},
        {"ＡＢ", "ＡＢＢ", false, 0, {}},
        {"ＡＢ", "ＡＣ", false, 0, {}},
        {"Ａ*Ｃ", "ＡＢＢＣ", true, 4, {{2, 4}}},
        {"Ａ*Ｃ", "ＡＢＣ", true, 2, {{2, 2}}},
        {"Ａ*Ｃ", "ＡＣ", false, 0, {}},  // a slot takes at least one byte
        {"*時*分", "３時１５分", true, 6, {{0, 2}, {4, 4}}},
        {"Ａ*", "ＡＢＣ", true, 4, {{2, 4}}},  // a run that reaches the end
        {"*", "ＡＢ", true, 4, {{0, 4}}},
        {"**Ｂ", "ＡＡＢ", true, 4, {{0, 4}}},  // two stars, one run
        // Several line-ups without a mismatch: on equal running costs a
        // pattern byte starts its run as late as it can, so the first "*"
        // takes what both could.
        {"*a*", "aaaa", true, 3, {{0, 2}, {3, 1}}},
    };
    NpmMatchScratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Utf8(Sjis(c.pattern)) + " / " + c.segment);
        const std::string p = Sjis(c.pattern), s = Sjis(c.segment);
        NpmMatch match;
        ASSERT_EQ(MatchNpmPattern(Bytes(p), static_cast<int>(p.size()), Bytes(s), static_cast<int>(s.size()), scratch,
                                  &match),
                  c.matches);
        if (!c.matches) continue;
        EXPECT_EQ(match.cost, c.cost);
        ASSERT_EQ(match.partCount, static_cast<int>(c.parts.size()));
        for (int i = 0; i < match.partCount; ++i) {
            EXPECT_EQ(match.parts[i].offset, c.parts[static_cast<std::size_t>(i)].offset);
            EXPECT_EQ(match.parts[i].length, c.parts[static_cast<std::size_t>(i)].length);
        }
    }
}

TEST(NpmPattern, Limits) {
    NpmMatchScratch scratch;
    NpmMatch match;
    const std::string star = "*", longest(400, 'a'), tooLong(401, 'a');
    EXPECT_FALSE(MatchNpmPattern(Bytes(star), 0, Bytes(longest), 400, scratch, &match));  // empty pattern
    EXPECT_TRUE(MatchNpmPattern(Bytes(star), 1, Bytes(longest), 400, scratch, &match));
    EXPECT_FALSE(MatchNpmPattern(Bytes(star), 1, Bytes(tooLong), 401, scratch, &match));
    EXPECT_TRUE(MatchNpmPattern(Bytes(longest), 400, Bytes(longest), 400, scratch, &match));
    // Sixteen open slots match; a seventeenth is more than a match can hold.
    std::string pattern, segment;
    for (int i = 0; i < 17; ++i) pattern += "*b", segment += "ab";
    EXPECT_TRUE(MatchNpmPattern(Bytes(pattern), 32, Bytes(segment), 32, scratch, &match));
    EXPECT_EQ(match.partCount, 16);
    EXPECT_FALSE(MatchNpmPattern(Bytes(pattern), 34, Bytes(segment), 34, scratch, &match));
}

TEST(NpmPattern, TheCheapestRecordOfTheNumberWins) {
    const std::vector<std::uint8_t> image = ListImage({
        Record(3, 30, "*Ｄ"),
        Record(4, 40, "Ａ*"),
        Record(3, 31, "Ａ*Ｄ"),  // fewer bytes under "*" than record 30
        Record(3, 32, "Ａ*Ｄ"),  // equal cost: the earlier record stays
        Record(3, 33, "ＸＹ"),
    });
    NpmList list;
    ASSERT_TRUE(list.Open(image.data(), image.size()));
    NpmMatchScratch scratch;
    NpmMatch match;
    const std::string s = Sjis("ＡＢＣＤ");
    ASSERT_TRUE(ChooseNpmTemplate(list, 3, Bytes(s), static_cast<int>(s.size()), scratch, &match));
    EXPECT_EQ(match.id, 31);
    EXPECT_EQ(match.cost, 4);
    ASSERT_TRUE(ChooseNpmTemplate(list, 4, Bytes(s), static_cast<int>(s.size()), scratch, &match));
    EXPECT_EQ(match.id, 40);
    EXPECT_FALSE(ChooseNpmTemplate(list, 5, Bytes(s), static_cast<int>(s.size()), scratch, &match));
}

// ---- The list -------------------------------------------------------------

void Put16(std::vector<std::uint8_t>& image, std::size_t at, unsigned v) {
    image[at] = static_cast<std::uint8_t>(v & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(NpmListFile, TheHeaderTestDecidesWhetherTheListIsUsable) {
    const std::vector<std::uint8_t> good = ListImage({Record(1, 10, "Ａ*", {{"Ｂ", "ｂ"}}), Record(2, 20, "Ｃ")});
    const std::size_t records = npm::Le16(&good[npm::kListRecordTable]);
    const std::size_t contexts = npm::Le16(&good[npm::kListContextTable]);
    const std::size_t cuts = npm::Le16(&good[npm::kListCutTable]);
    struct Case {
        const char* what;
        std::size_t at;
        unsigned value;
        bool usable;
    };
    const Case cases[] = {
        {"as written", 0, npm::Le16(&good[0]), true},
        {"record 0 with a number", records + npm::kRecordNumber, 1, false},
        {"record 0 with an id", records + npm::kRecordId, 1, false},
        {"record 0 with a slot end", records + npm::kRecordSlotEnd, 1, true},  // not tested
        {"a context slot 0", contexts, 2, false},
        {"a cut slot 0", cuts, 2, false},
        {"more records than the table holds", npm::kListRecordCount, 2000, false},
        {"a record table past the end", npm::kListRecordTable, 0xFFF0, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> image = good;
        Put16(image, c.at, c.value);
        NpmList list;
        EXPECT_EQ(list.Open(image.data(), image.size()), c.usable) << c.what;
        EXPECT_EQ(list.Usable(), c.usable) << c.what;
        int numbers[4] = {};
        EXPECT_EQ(list.Numbers(numbers, 4), c.usable ? 2 : 0) << c.what;
    }
}

TEST(NpmListFile, EveryReadStaysInTheImage) {
    const std::vector<std::uint8_t> good =
        ListImage({Record(1, 10, "Ａ*", {{"Ｂ", "ｂ"}}), Record(2, 20, "*Ｃ*", {{"", ""}, {"Ｄ", ""}})});
    NpmMatchScratch scratch;
    const std::string s = Sjis("ＡＡＣＡ");
    // Every shorter copy, held in a block of exactly its size.
    for (std::size_t size = 0; size <= good.size(); ++size) {
        std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[std::max<std::size_t>(size, 1)]);
        std::copy(good.begin(), good.begin() + static_cast<long>(size), image.get());
        NpmList list;
        list.Open(image.get(), size);
        NpmMatch match;
        NpmSlotStrings strings;
        for (int number : {1, 2})
            ChooseNpmTemplate(list, number, Bytes(s), static_cast<int>(s.size()), scratch, &match);
        for (int id : {10, 20}) {
            for (int slot = 0; slot < 4; ++slot) list.SlotStrings(id, slot, &strings);
        }
        if (size == good.size()) {
            EXPECT_TRUE(ChooseNpmTemplate(list, 2, Bytes(s), static_cast<int>(s.size()), scratch, &match));
        }
    }

    // A record whose pattern lies outside the image never matches; the
    // others still do.
    std::vector<std::uint8_t> image = good;
    Put16(image, npm::Le16(&good[npm::kListRecordTable]) + npm::kListRecordSize + npm::kRecordPattern, 0xF000);
    NpmList list;
    ASSERT_TRUE(list.Open(image.data(), image.size()));
    NpmRecord record;
    EXPECT_FALSE(list.Record(1, &record));
    NpmMatch match;
    EXPECT_FALSE(ChooseNpmTemplate(list, 1, Bytes(s), static_cast<int>(s.size()), scratch, &match));
    EXPECT_TRUE(ChooseNpmTemplate(list, 2, Bytes(s), static_cast<int>(s.size()), scratch, &match));
}

TEST(NpmListFile, SlotStringsComeFromTheFirstRecordOfTheId) {
    const std::vector<std::uint8_t> image = ListImage({
        Record(1, 10, "Ａ*", {{"Ｂ", "ｂ"}, {"Ｃ", ""}, {"", "ｃ"}}),
        Record(2, 10, "Ｚ*", {{"Ｙ", "ｙ"}}),  // same id: its strings are never used
        Record(3, 30, "Ｅ"),
    });
    NpmList list;
    ASSERT_TRUE(list.Open(image.data(), image.size()));
    NpmSlotStrings s;
    ASSERT_TRUE(list.SlotStrings(10, 1, &s));
    EXPECT_EQ(std::string(s.context), Sjis("Ｂ"));
    EXPECT_EQ(std::string(s.cut), Sjis("ｂ"));
    ASSERT_TRUE(list.SlotStrings(10, 2, &s));
    EXPECT_EQ(s.cut, nullptr);                  // a context without a cut marker
    EXPECT_FALSE(list.SlotStrings(10, 3, &s));  // an empty context: none
    EXPECT_FALSE(list.SlotStrings(10, 4, &s));  // beyond the record's slots
    EXPECT_FALSE(list.SlotStrings(30, 1, &s));  // a record without slots
    EXPECT_FALSE(list.SlotStrings(99, 1, &s));
}

TEST(NpmListFile, TheNumberListHoldsTheFirst1024) {
    std::vector<npmbuild::ListRecord> records;
    for (int i = 1; i <= 1030; ++i) records.push_back(Record(i, i, "Ａ"));
    const std::vector<std::uint8_t> image = ListImage(records);
    NpmList list;
    ASSERT_TRUE(list.Open(image.data(), image.size()));
    std::vector<int> numbers(kMaxNpmNumbers);
    ASSERT_EQ(list.Numbers(numbers.data(), kMaxNpmNumbers), kMaxNpmNumbers);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 1024);
}

// ---- The symbol text of the slots -----------------------------------------

// A small dictionary: アメ, ガ and フル with their readings (アメ accented
// on its first mora), and readings for single katakana.
testing::Bytes SmallDictionary() {
    std::vector<testing::WordSpec> words;
    for (const char* w : {"アメ", "ガ", "フル"}) {
        testing::WordSpec word;
        word.surface = testing::Codes(w);
        word.reading = testing::MoraReading(w);
        if (std::string(w) == "アメ") word.accent = 1;
        words.push_back(word);
    }
    std::vector<testing::CharSpec> chars;
    for (const char* c : {"ア", "イ", "メ", "ガ", "フ", "ル"})
        chars.push_back({testing::Codes(c)[0], testing::MoraReading(c)});
    return testing::DictionaryImage::Minimal()
        .Set(1, testing::BuildIndexedDictionary(0, words).body)
        .Set(7, testing::BuildCharTable(chars))
        .Build();
}

int Analyse(const char* text, int outSize, char* out) {
    return analysis::TextToSymbols(text, outSize, out, 0, 0) == analysis::kOk ? 0 : -1;
}

class NpmSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        image_ = SmallDictionary();
        ASSERT_EQ(analysis::InitTextAnalysis(image_.data(), static_cast<std::uint32_t>(image_.size()), nullptr, 0,
                                             work_, sizeof work_),
                  analysis::kOk);
    }
    void TearDown() override { analysis::TermTextAnalysis(); }

    // The symbol text of `segment` matched against the only record, as UTF-8;
    // "(fails)" when it cannot be built.
    static std::string Build(const npmbuild::ListRecord& record, const std::string& segment, int capacity = 12004) {
        const std::vector<std::uint8_t> image = ListImage({record});
        NpmList list;
        EXPECT_TRUE(list.Open(image.data(), image.size()));
        NpmMatchScratch scratch;
        NpmMatch match;
        const std::string s = Sjis(segment);
        if (!ChooseNpmTemplate(list, record.number, Bytes(s), static_cast<int>(s.size()), scratch, &match)) {
            return "(no match)";
        }
        std::vector<char> symbols(static_cast<std::size_t>(capacity));
        if (!BuildNpmSymbols(list, match, Bytes(s), Analyse, symbols.data(), capacity)) return "(fails)";
        return testing::Utf8(symbols.data());
    }

    testing::Bytes image_;
    alignas(8) std::uint8_t work_[0x20000];
};

TEST_F(NpmSymbols, PartsAreAnalysedWithTheirContextAndCut) {
    struct Case {
        const char* context;
        const char* cut;
        const char* expected;
    };
    const Case cases[] = {
        {"ガ", "/ｶﾞ", "ｱ'ﾒ."},                           // read with ガ, cut before it
        {"ガ", "ｶﾞ", "ｱ'ﾒ/."},                           // the cut keeps what comes before the marker
        {"ガ", "ﾙ", "ｱ'ﾒ/ｶﾞ."},                          // a marker that does not occur keeps everything
        {"ガ", ".", "ｱ'ﾒ/ｶﾞ."},                          // "." cuts at the end
        {"ガ", "", "ｱ'ﾒ."},                              // without a cut marker the part is read alone
        {"", "", "ｱ'ﾒ."},       {"ガ", "ｱ", "(fails)"},  // nothing before the marker
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Build(Record(1, 1, "*ガフル", {{c.context, c.cut}}), "アメガフル"), c.expected)
            << c.context << " " << c.cut;
    }
}

TEST_F(NpmSymbols, EveryPartMustGiveSymbols) {
    const npmbuild::ListRecord two = Record(1, 1, "*ガ*", {{"", ""}, {"", ""}});
    EXPECT_EQ(Build(two, "アメガフル"), "ｱ'ﾒ.ﾌﾙ.");
    EXPECT_EQ(Build(two, "アメガＺ"), "(fails)");       // Ｚ has no reading here
    EXPECT_EQ(Build(two, "アメガフル", 7), "(fails)");  // "ｱ'ﾒ.ﾌﾙ." with its NUL needs 8 bytes
    EXPECT_EQ(Build(two, "アメガフル", 8), "ｱ'ﾒ.ﾌﾙ.");
    EXPECT_EQ(Build(Record(1, 1, "アメ"), "アメ"), "");  // no slots: an empty text
}

// ---- Requests through templates -------------------------------------------

using testing::Entries;
using testing::Group;
using testing::Mora;
using testing::One;
using testing::Slot;
using testing::Vowel;

// A data folder with two kinds of the synthetic voice, the small
// dictionary, and templates: 1 "*ガフル" (its slot read alone, then ｶﾞﾌﾙ at
// 180 Hz), 2 "アイ" (two vowels of 400 ms at 200 Hz).
class NpmRequests : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.WriteVoice(0);
        folder_.WriteVoice(1);
        folder_.Write("pldicsys.dat", SmallDictionary());
        WriteTemplates();
        WriteList({Record(1, 1, "*ガフル", {{"", ""}}), Record(2, 2, "アイ")});
    }
    void TearDown() override { PLTermLib(); }

    void WriteTemplates() {
        std::vector<npmbuild::TemplateProsody> templates = {
            {1,
             Entries({One(Group(0, 180)), One(Slot()), Mora(testing::kK, testing::kA, 60, 100, 180, 180),
                      Mora(testing::kM, testing::kU, 60, 100, 180, 180)}),
             {testing::Descriptor({}, 0, {0, 0, 0})}},
            {2,
             Entries({One(Group(0, 200)), One(Vowel(testing::kA, 400, 200)), One(Vowel(testing::kI, 400, 200))}),
             {}},
        };
        std::string error;
        ASSERT_TRUE(npmbuild::DataImage(templates, &data_, &error)) << error;
        folder_.Write("plnpm.dat", data_);
    }
    void WriteList(const std::vector<npmbuild::ListRecord>& records) { folder_.Write("plnpm.lst", ListImage(records)); }

    int Start() {
        int size = 0;
        int rc = PLWorkBufSize(folder_.Path().c_str(), 1, 1000, &size);
        if (rc != PL_OK) return rc;
        buffer_.assign(static_cast<std::size_t>(size), 0);
        return PLInitLib(buffer_.data());
    }

    // The samples of `utf8` (22 050 Hz, 16 bits), through template number
    // `npmNo` when it is not 0; empty with the code in *rc on failure.
    std::vector<std::int16_t> Speak(const std::string& utf8, int npmNo = 0, int* rc = nullptr) {
        int code = npmNo ? PLNpmTextPreset(0, npmNo, Sjis(utf8).c_str()) : PLTextPreset(0, Sjis(utf8).c_str());
        std::vector<std::uint8_t> out(3000000);
        int wavSize = 0, endFlag = 0;
        if (code == PL_OK) code = PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag);
        if (rc != nullptr) *rc = code;
        if (code != PL_OK) return {};
        std::vector<std::int16_t> samples(static_cast<std::size_t>(wavSize) / 2);
        std::copy(out.begin(), out.begin() + wavSize, reinterpret_cast<std::uint8_t*>(samples.data()));
        return samples;
    }

    testing::DataFolder folder_;
    std::vector<std::uint8_t> data_;
    std::vector<unsigned char> buffer_;
};

TEST_F(NpmRequests, ATemplateSpeaksTheSegmentItMatches) {
    ASSERT_EQ(Start(), PL_OK);
    const std::vector<std::int16_t> normal = Speak("アイ");
    const std::vector<std::int16_t> named = Speak("アイ", 2);
    ASSERT_FALSE(normal.empty());
    // 800 ms of vowels and the group's tail, at the template's 200 Hz; the
    // model says the two vowels in 200 ms at the voice's 120 Hz.
    EXPECT_GT(named.size(), 22050u * 800 / 1000);
    EXPECT_LT(normal.size(), 22050u * 500 / 1000);
    EXPECT_NEAR(Period(named), 22050 / 200, 2);
    // Reading every segment through the templates finds the same one.
    ASSERT_EQ(PLSetYomiType(1), PL_OK);
    EXPECT_EQ(Speak("アイ"), named);
    // A named template that does not match leaves the text to analysis.
    ASSERT_EQ(PLSetYomiType(0), PL_OK);
    EXPECT_EQ(Speak("アイ", 1), normal);
}

TEST_F(NpmRequests, AWholePhraseGoesBeforeAnEarlierTemplateWithSlots) {
    WriteList({Record(3, 1, "*イ", {{"", ""}}), Record(2, 2, "アイ")});
    ASSERT_EQ(Start(), PL_OK);
    const std::vector<std::int16_t> whole = Speak("アイ", 2), slotted = Speak("アメイ", 3);
    ASSERT_FALSE(slotted.empty());
    ASSERT_EQ(PLSetYomiType(1), PL_OK);
    EXPECT_EQ(Speak("アイ"), whole);      // number 3 matches too, with a slot
    EXPECT_EQ(Speak("アメイ"), slotted);  // only number 3 matches
}

TEST_F(NpmRequests, SlotsAreReadAndASlotThatFailsLeavesTheSegmentToAnalysis) {
    ASSERT_EQ(Start(), PL_OK);
    const std::vector<std::int16_t> slotted = Speak("アメガフル", 1);
    const std::vector<std::int16_t> normal = Speak("アメガフル");
    ASSERT_FALSE(slotted.empty());
    EXPECT_NE(slotted, normal);
    EXPECT_NEAR(
        Period(std::vector<std::int16_t>(slotted.begin() + static_cast<long>(slotted.size() / 2), slotted.end())),
        22050 / 180, 3);
    ASSERT_EQ(PLSetYomiType(1), PL_OK);
    EXPECT_EQ(Speak("アメガフル"), slotted);
    // Ｚ has no reading: the slot gives nothing and the template lets go.
    const std::vector<std::int16_t> withZ = Speak("Ｚガフル");
    ASSERT_EQ(PLSetYomiType(0), PL_OK);
    EXPECT_EQ(withZ, Speak("Ｚガフル"));
    EXPECT_EQ(Speak("Ｚガフル", 1), withZ);
}

TEST_F(NpmRequests, TheMaleKindsSpeakTemplatesAtHalfTheirPitch) {
    ASSERT_EQ(Start(), PL_OK);
    EXPECT_NEAR(Period(Speak("アイ", 2)), 22050 / 200, 2);
    ASSERT_EQ(PLSetKind(1), PL_OK);
    EXPECT_NEAR(Period(Speak("アイ", 2)), 22050 / 100, 3);
    ASSERT_EQ(PLSetKind(0), PL_OK);  // read again, not halved twice
    EXPECT_NEAR(Period(Speak("アイ", 2)), 22050 / 200, 2);
}

TEST_F(NpmRequests, WithoutTemplatesOrWithAListItRefuses) {
    // No template files: every-segment reading cannot be chosen, a named
    // template leaves the text to analysis.
    folder_.Remove("plnpm.dat");
    folder_.Remove("plnpm.lst");
    ASSERT_EQ(Start(), PL_OK);
    EXPECT_EQ(PLSetYomiType(1), PL_ERR_SETTING_REJECTED);
    const std::vector<std::int16_t> normal = Speak("アイ");
    EXPECT_EQ(Speak("アイ", 2), normal);
    PLTermLib();

    // A list whose header is refused: the setting is taken (both files are
    // there) but no template ever matches.
    WriteTemplates();
    std::vector<std::uint8_t> list = ListImage({Record(2, 2, "アイ")});
    list[npm::Le16(&list[npm::kListRecordTable])] = 1;
    folder_.Write("plnpm.lst", list);
    ASSERT_EQ(Start(), PL_OK);
    ASSERT_EQ(PLSetYomiType(1), PL_OK);
    EXPECT_EQ(Speak("アイ"), normal);
    EXPECT_EQ(Speak("アイ", 2), normal);
}

TEST_F(NpmRequests, TemplateFilesThatCannotBeReadOrAreCutShort) {
    // Files that were there when the buffer was sized but are gone at start-up.
    // Start-up then tries every kind and reports the last one's failure:
    // kind 99 has its voice, so that failure is the template file's.
    folder_.WriteVoice(99);
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 1, 1000, &size), PL_OK);
    buffer_.assign(static_cast<std::size_t>(size), 0);
    folder_.Remove("plnpm.dat");
    EXPECT_EQ(PLInitLib(buffer_.data()), PL_ERR_NPM_DATA_UNREADABLE);
    WriteTemplates();
    folder_.Remove("plnpm.lst");
    EXPECT_EQ(PLInitLib(buffer_.data()), PL_ERR_NPM_LIST_UNREADABLE);

    // plnpm.dat cut inside its second template: the first still speaks, the
    // second is not found and the segment fails as a synthesis failure.
    WriteList({Record(1, 1, "*ガフル", {{"", ""}}), Record(2, 2, "アイ")});
    folder_.Write("plnpm.dat", std::vector<std::uint8_t>(data_.begin(), data_.end() - 3));
    ASSERT_EQ(Start(), PL_OK);
    EXPECT_FALSE(Speak("アメガフル", 1).empty());
    int rc = 0;
    EXPECT_TRUE(Speak("アイ", 2, &rc).empty());
    EXPECT_EQ(rc, PL_ERR_SYNTHESIS);
}

}  // namespace
}  // namespace pelorin
