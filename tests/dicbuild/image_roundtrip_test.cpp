// A whole image built from small fixture sources (a few UniDic rows and
// kanjidic lines) and read back through the analysis engine's loader: the
// builder's layouts and the reader's must agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "builder.h"
#include "encoding.h"
#include "mora.h"

namespace dicbuild {
namespace {

namespace pa = pelorin::analysis;

class FixtureImage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        BuildOptions options;
        options.lexiconPath = std::string(DICBUILD_FIXTURES) + "/lex.csv";
        options.kanjidicPath = std::string(DICBUILD_FIXTURES) + "/kanjidic";
        result_ = new BuildResult(BuildSystemDictionary(options));
    }
    static void TearDownTestSuite() {
        pa::UnloadDictionaries();
        delete result_;
        result_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(pa::LoadSystemDictionary(result_->image.data(), static_cast<std::uint32_t>(result_->image.size()),
                                           nullptr, 0),
                  0);
    }

    static std::string Reading(std::uint32_t id) {
        std::uint8_t buffer[64];
        int n = pa::WordReading(id, sizeof buffer, buffer);
        return n < 0 ? "?" : ReadingText(dicbuild::Reading(buffer, buffer + n));
    }
    static std::string Surface(std::uint32_t id) {
        std::uint16_t buffer[64];
        int n = pa::WordSurface(id, 64, buffer);
        std::string s;
        for (int i = 0; i < n; ++i) s += encoder_.Decode(buffer[i]);
        return s;
    }
    // Every word of a dictionary whose surface is a prefix of `text`, as "surface/pos".
    static std::vector<std::string> Prefixes(int dictionary, const char* text) {
        CodeString codes;
        EXPECT_TRUE(encoder_.Encode(text, codes));
        std::vector<std::string> hits;
        pa::SearchCursor cursor;
        int length = 0;
        for (std::uint32_t id =
                 pa::SurfaceSearchFirst(&cursor, dictionary, codes.data(), static_cast<int>(codes.size()), &length);
             id != pa::kNoWord; id = pa::SurfaceSearchNext(&cursor, &length))
            hits.push_back(Surface(id) + "/" + std::to_string(pa::WordPos(id)));
        return hits;
    }

    static BuildResult* result_;
    static SjisEncoder encoder_;
};

BuildResult* FixtureImage::result_ = nullptr;
SjisEncoder FixtureImage::encoder_;

TEST_F(FixtureImage, SourceWordsLandInTheirDictionaries) {
    EXPECT_EQ(Prefixes(0, "学校へ"), std::vector<std::string>{"学校/0"});
    EXPECT_EQ(Prefixes(1, "東京に"), std::vector<std::string>{"東京/5"});
    EXPECT_EQ(Prefixes(2, "書かない"), std::vector<std::string>{"書/16"});
    EXPECT_EQ(Prefixes(2, "食べる"), std::vector<std::string>{"食べ/15"});
    // Only the stem of 高い, and once: the voiced variant row is not a word of its own.
    EXPECT_EQ(Prefixes(2, "高かった"), std::vector<std::string>{"高/7"});
    // The row outside CP932 was dropped.
    EXPECT_EQ(result_->droppedRows, 1u);
}

TEST_F(FixtureImage, ReadingsAccentsAndFlagsSurviveTheRoundTrip) {
    pa::SearchCursor cursor;
    int length = 0;
    CodeString codes;
    ASSERT_TRUE(encoder_.Encode("高", codes));
    std::uint32_t id = pa::SurfaceSearchFirst(&cursor, 2, codes.data(), 1, &length);
    ASSERT_NE(id, pa::kNoWord);
    EXPECT_EQ(Reading(id), "タカ");
    EXPECT_EQ(pa::WordAccent(id), 2);
    EXPECT_TRUE(pa::WordFlags(id) & pa::kFlagSequentialVoicing);

    dicbuild::Reading gakkou;
    ASSERT_TRUE(KanaToMora("ガッコウ", gakkou));
    id = pa::ReadingSearchFirst(&cursor, 0, gakkou.data(), static_cast<int>(gakkou.size()), &length);
    ASSERT_NE(id, pa::kNoWord);
    EXPECT_EQ(Surface(id), "学校");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(Reading(id), "ガッコー");  // the long-vowel rule applies on reading
}

TEST_F(FixtureImage, EverydayReadingOfAHomographComesFirst) {
    // UniDic gives アス the lower cost; the first alternative must be アシタ.
    CodeString codes;
    ASSERT_TRUE(encoder_.Encode("明日", codes));
    pa::SearchCursor cursor;
    int length = 0;
    std::vector<std::string> readings;
    for (std::uint32_t id = pa::SurfaceSearchFirst(&cursor, 0, codes.data(), 2, &length); id != pa::kNoWord;
         id = pa::SurfaceSearchNext(&cursor, &length))
        readings.push_back(Reading(id));
    EXPECT_EQ(readings, (std::vector<std::string>{"アシタ", "アス"}));
}

TEST_F(FixtureImage, HomographsFollowTheCorpusCountsThenTheCost) {
    auto readings = [](int dictionary, const char* text) {
        CodeString codes;
        EXPECT_TRUE(encoder_.Encode(text, codes));
        pa::SearchCursor cursor;
        int length = 0;
        std::vector<std::string> found;
        for (std::uint32_t id =
                 pa::SurfaceSearchFirst(&cursor, dictionary, codes.data(), static_cast<int>(codes.size()), &length);
             id != pa::kNoWord; id = pa::SurfaceSearchNext(&cursor, &length))
            found.push_back(Reading(id));
        return found;
    };
    // By cost alone タ (the lower) comes first ...
    EXPECT_EQ(readings(0, "他"), (std::vector<std::string>{"タ", "ホカ"}));
    // ... by the fixture's corpus, where ホカ is the more frequent, ホカ does;
    // the everyday-reading table still wins over the counts (明日 アス is
    // counted, アシタ not).
    BuildOptions options;
    options.lexiconPath = std::string(DICBUILD_FIXTURES) + "/lex.csv";
    options.kanjidicPath = std::string(DICBUILD_FIXTURES) + "/kanjidic";
    options.frequencyPath = std::string(DICBUILD_FIXTURES) + "/word-frequency.tsv";
    BuildResult counted = BuildSystemDictionary(options);
    EXPECT_EQ(counted.corpusWords, 4u);
    ASSERT_EQ(
        pa::LoadSystemDictionary(counted.image.data(), static_cast<std::uint32_t>(counted.image.size()), nullptr, 0),
        0);
    EXPECT_EQ(readings(0, "他"), (std::vector<std::string>{"ホカ", "タ"}));
    EXPECT_EQ(readings(0, "明日"), (std::vector<std::string>{"アシタ", "アス"}));
    pa::UnloadDictionaries();
}

TEST_F(FixtureImage, VerbStemsCarryTheirNounFormAndTheNucleusInTheirEnding) {
    // 呼び出す has the flat noun 呼び出し; 読む's noun 読み is accented and
    // 書く has none in the fixture. 関する keeps its nucleus after mora 3,
    // inside the ending する, on its two-mora stem カン.
    struct Case {
        const char* text;
        const char* stem;
        int accent;
        bool flatNoun;
    };
    const Case cases[] = {
        {"呼び出す", "呼び出", 3, true},
        {"読む", "読", 1, false},
        {"書く", "書", 1, false},
        {"関する", "関", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CodeString codes;
        ASSERT_TRUE(encoder_.Encode(c.stem, codes));
        pa::SearchCursor cursor;
        int length = 0;
        const std::uint32_t id =
            pa::SurfaceSearchFirst(&cursor, 2, codes.data(), static_cast<int>(codes.size()), &length);
        ASSERT_NE(id, pa::kNoWord);
        EXPECT_EQ(Surface(id), c.stem);
        EXPECT_EQ(pa::WordAccent(id), c.accent);
        EXPECT_EQ((pa::WordFlags(id) & pa::kFlagFlatNoun) != 0, c.flatNoun);
    }
}

TEST_F(FixtureImage, NounsThatAlsoStandAsAdverbsAreMarked) {
    // 現在 is UniDic's 副詞可能: it stands alone; 学校 does not.
    const std::pair<const char*, bool> cases[] = {{"現在", true}, {"学校", false}};
    for (const auto& [text, alone] : cases) {
        SCOPED_TRACE(text);
        CodeString codes;
        ASSERT_TRUE(encoder_.Encode(text, codes));
        pa::SearchCursor cursor;
        int length = 0;
        const std::uint32_t id =
            pa::SurfaceSearchFirst(&cursor, 0, codes.data(), static_cast<int>(codes.size()), &length);
        ASSERT_NE(id, pa::kNoWord);
        EXPECT_EQ((pa::WordFlags(id) & pa::kFlagStandsAlone) != 0, alone);
    }
}

TEST_F(FixtureImage, PrefixWithoutAccentReadsFlat) {
    CodeString codes;
    ASSERT_TRUE(encoder_.Encode("新", codes));
    pa::SearchCursor cursor;
    int length = 0;
    std::uint32_t id = pa::SurfaceSearchFirst(&cursor, 3, codes.data(), 1, &length);
    ASSERT_NE(id, pa::kNoWord);
    EXPECT_EQ(pa::WordPos(id), 274);
    EXPECT_EQ(pa::WordAccent(id), 0);
    EXPECT_EQ(Reading(id), "シン");
}

TEST_F(FixtureImage, FixedEntriesNameTheirWords) {
    struct Case {
        int dictionary, entry;
        const char* surface;
        const char* reading;
        int pos;
    } cases[] = {
        {0, 0, "日曜", "ニチヨー", 0}, {0, 41, "電話", "デンワ", 0}, {2, 3, "あ", "ア", 24},
        {2, 5, "い", "イ", 15},        {3, 9, "時", "ジ", 284},      {3, 16, "日", "ニチ", 284},
        {3, 29, "第", "ダイ", 276},    {3, 43, "日", "ニチ", 284},   {4, 3, "から", "カラ", 110},
        {4, 4, "の", "ノ", 116},       {5, 1, "０", "ゼロ", 30},     {5, 24, "十", "ジュー", 30},
    };
    for (const Case& c : cases) {
        std::uint32_t id = pa::FixedEntryId(c.dictionary, c.entry);
        ASSERT_NE(id, pa::kNoWord) << c.dictionary << "," << c.entry;
        EXPECT_EQ(Surface(id), c.surface) << c.dictionary << "," << c.entry;
        EXPECT_EQ(Reading(id), c.reading) << c.dictionary << "," << c.entry;
        EXPECT_EQ(pa::WordPos(id), c.pos) << c.dictionary << "," << c.entry;
    }
}

TEST_F(FixtureImage, CountersCarryTheirSoundChangeClasses) {
    struct Case {
        int entry;
        int finalChange, initialChange, accentRule;
    } cases[] = {
        {12, 6, 2, 0},   // 本: イッポン サンボン
        {32, 0, 0, 0},   // 本 after a decimal
        {16, 22, 6, 0},  // 日: イチニチ フツカ ミッカ
        {43, 19, 6, 0},  // 日 after a month: ツイタチ
        {31, 0, 0, 0},   // 日 after a decimal or an approximate pair
        {18, 6, 2, 0},   // 百: サンビャク ロッピャク
        {13, 4, 3, 0},   // 千: サンゼン ハッセン
        {20, 6, 1, 0},   // 分: イップン サンプン
        {5, 8, 0, 1},    // 月: シガツ
        {2, 20, 7, 0},   // 人: ヒトリ ヨニン
    };
    for (const Case& c : cases) {
        pa::CounterWordFields f{};
        ASSERT_TRUE(pa::CounterFields(pa::FixedEntryId(3, c.entry), &f)) << c.entry;
        EXPECT_EQ(f.finalChange, c.finalChange) << c.entry;
        EXPECT_EQ(f.initialChange, c.initialChange) << c.entry;
        EXPECT_EQ(f.counterAccent, c.accentRule) << c.entry;
    }
    // The three 日 ニチ words stay three records.
    EXPECT_NE(pa::FixedEntryId(3, 16), pa::FixedEntryId(3, 31));
    EXPECT_NE(pa::FixedEntryId(3, 16), pa::FixedEntryId(3, 43));
}

TEST_F(FixtureImage, EndingsHaveRepresentativesAndJoiningKinds) {
    for (int pos : {93, 101, 161, 186, 199, 210, 221, 253}) EXPECT_NE(pa::RepresentativeWord(pos), pa::kNoWord) << pos;
    // は takes UniDic's noun form F1: keep the accent before it.
    CodeString ha;
    ASSERT_TRUE(encoder_.Encode("は", ha));
    pa::SearchCursor cursor;
    int length = 0, kind = -1, offset = 0;
    bool found = false;
    for (std::uint32_t id = pa::SurfaceSearchFirst(&cursor, 4, ha.data(), 1, &length); id != pa::kNoWord;
         id = pa::SurfaceSearchNext(&cursor, &length)) {
        if (pa::WordPos(id) != 125) continue;
        found = pa::WordJoining(id, &kind, &offset);
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(kind, 0);
}

TEST_F(FixtureImage, CharactersAndGivenNames) {
    std::uint8_t buffer[32];
    CodeString c;
    struct Case {
        const char* ch;
        const char* reading;
        bool silent;
    } cases[] = {{"健", "ケン", false}, {"畑", "ハタ", false}, {"碵", "セキ", false}, {"あ", "ア", false},
                 {"Ａ", "エー", false}, {"、", "テン", true},  {"ー", "ー", true}};
    for (const Case& k : cases) {
        ASSERT_TRUE(encoder_.Encode(k.ch, c));
        int n = pa::CharReading(c[0], sizeof buffer, buffer, false);
        ASSERT_GT(n, 0) << k.ch;
        EXPECT_EQ(ReadingText(dicbuild::Reading(buffer, buffer + n)), k.reading) << k.ch;
        EXPECT_EQ(pa::SignNotRead(c[0]), k.silent) << k.ch;
    }
    ASSERT_TRUE(encoder_.Encode("」", c));
    EXPECT_EQ(pa::CharAttribute(c[0]), 1);  // a closing bracket
    ASSERT_TRUE(encoder_.Encode("「", c));
    EXPECT_EQ(pa::CharAttribute(c[0]), 0);
    ASSERT_TRUE(encoder_.Encode("健", c));
    EXPECT_EQ(pa::WordAccent(pa::CharId(c[0])), 1);  // a kanji read by itself

    // 健太 is found through its characters' fragments ケン + タ.
    ASSERT_TRUE(encoder_.Encode("健太が", c));
    pa::SearchCursor cursor;
    int length = 0;
    std::uint32_t id = pa::SurfaceSearchFirst(&cursor, pa::kGivenNames, c.data(), static_cast<int>(c.size()), &length);
    ASSERT_NE(id, pa::kNoWord);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(Reading(id), "ケンタ");
}

}  // namespace
}  // namespace dicbuild
