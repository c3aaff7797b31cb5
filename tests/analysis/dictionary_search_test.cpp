#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/sorted_search.h"
#include "analysis/temporary_words.h"

namespace pelorin::analysis {
namespace {

using testing::BuildIndexedDictionary;
using testing::Bytes;
using testing::Codes;
using testing::DictionaryImage;
using testing::Morae;
using testing::Units;
using testing::WordSpec;

using Hit = std::pair<uint32_t, int>;  // id, matched length

std::vector<Hit> SurfaceHits(int dictionary, const Units& text) {
    std::vector<Hit> hits;
    SearchCursor cursor;
    int length = 0;
    for (uint32_t id = SurfaceSearchFirst(&cursor, dictionary, text.data(), static_cast<int>(text.size()), &length);
         id != kNoWord; id = SurfaceSearchNext(&cursor, &length))
        hits.emplace_back(id, length);
    return hits;
}

std::vector<Hit> ReadingHits(int dictionary, const Morae& reading) {
    std::vector<Hit> hits;
    SearchCursor cursor;
    int length = 0;
    for (uint32_t id =
             ReadingSearchFirst(&cursor, dictionary, reading.data(), static_cast<int>(reading.size()), &length);
         id != kNoWord; id = ReadingSearchNext(&cursor, &length))
        hits.emplace_back(id, length);
    return hits;
}

WordSpec Word(const std::string& surface, Morae reading, int accent = 0x80) {
    WordSpec w;
    w.surface = Codes(surface);
    w.reading = std::move(reading);
    w.accent = accent;
    return w;
}

class SearchTest : public ::testing::Test {
protected:
    void Load(const DictionaryImage& image, const Bytes& user = {}) {
        image_ = image.Build();
        user_ = user;
        ASSERT_EQ(LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()),
                                       user_.empty() ? nullptr : user_.data(), static_cast<uint32_t>(user_.size())),
                  0);
    }
    void TearDown() override { UnloadDictionaries(); }
    void SearchEveryPrefixOfRandomWords(uint32_t seed);
    Bytes image_, user_;
};

TEST_F(SearchTest, SurfaceSearchListsPrefixesShortestFirstWithHomographsTogether) {
    const std::vector<WordSpec> words = {
        Word("東京大", {54, 7, 139, 7, 67, 10}),  // sorts between 東京 and 東京都, not a prefix
        Word("東", {71, 25, 36}, 0),              // ヒガシ
        Word("京", {139, 7}),
        Word("東京都", {54, 7, 139, 7, 54}),
        Word("東京都大", {54, 7, 139, 7, 54, 67}),  // longer than the text matches
        Word("東京", {54, 7, 139, 7}),
        Word("東", {5, 47, 95}, 1),  // アズマ: a homograph
        Word("大阪", {65, 7, 35, 17}),
    };
    const auto system = BuildIndexedDictionary(0, words);
    const auto user = BuildIndexedDictionary(10, words);
    // Given names read like some of the words, one of them twice; ids follow the sorted readings.
    std::vector<testing::NameSpec> names;
    for (size_t i = 0; i < words.size(); i += 2) names.push_back({words[i].reading, static_cast<int>(i % 3)});
    names.push_back(names[names.size() / 2]);
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.reading < b.reading; });
    Load(DictionaryImage::Minimal().Set(1, system.body).Set(8, testing::BuildGivenNames({}, names)),
         testing::UserDictionaryImage(user.body));
    const Units text = Codes("東京都あ");
    for (int dictionary : {0, int{kUserDictionary}}) {
        const auto& built = dictionary == 0 ? system : user;
        auto id = [&](int i) { return MakeWordId(dictionary, built.recordOf[i]); };
        const std::vector<Hit> expected = {{id(1), 1}, {id(6), 1}, {id(5), 2}, {id(3), 3}};
        EXPECT_EQ(SurfaceHits(dictionary, text), expected) << dictionary;
        EXPECT_EQ(SurfaceHits(dictionary, Codes("京")), (std::vector<Hit>{{id(2), 1}}));
        EXPECT_EQ(SurfaceHits(dictionary, Codes("東")), (std::vector<Hit>{{id(1), 1}, {id(6), 1}}));
        EXPECT_TRUE(SurfaceHits(dictionary, Codes("都")).empty());
    }
    EXPECT_TRUE(SurfaceHits(2, text).empty());  // an empty dictionary
    SearchCursor cursor;
    int length = 0;
    EXPECT_EQ(SurfaceSearchFirst(&cursor, 0, text.data(), 0, &length), kNoWord);
}

TEST_F(SearchTest, ReadingSearchUsesTheFirstMoraBucketAndTheSecondMora) {
    const std::vector<WordSpec> words = {
        Word("あ", {15}, 0),       // カ
        Word("い", {15}, 1),       // カ again, another accent: its own index entry
        Word("う", {15, 5}),       // カア: second mora below キ, skipped by the narrowing
        Word("え", {15, 16}),      // カキ
        Word("お", {15, 16, 17}),  // カキク
        Word("か", {15, 17}),      // カク
        Word("き", {16}),          // キ
        Word("く", {17, 16}),      // クキ
    };
    const auto built = BuildIndexedDictionary(0, words);
    Load(DictionaryImage::Minimal().Set(1, built.body));
    auto id = [&](int i) { return MakeWordId(0, built.recordOf[i]); };
    const auto hits = ReadingHits(0, {15, 16, 17, 18});
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].second, 1);
    EXPECT_EQ(hits[1].second, 1);
    EXPECT_NE(hits[0].first, hits[1].first);  // both カ words
    EXPECT_EQ(hits[2], (Hit{id(3), 2}));
    EXPECT_EQ(hits[3], (Hit{id(4), 3}));
    EXPECT_EQ(ReadingHits(0, {15}).size(), 2u);
    EXPECT_EQ(ReadingHits(0, {15, 5, 5}), (std::vector<Hit>{hits[0], hits[1], {id(2), 2}}));
    EXPECT_EQ(ReadingHits(0, {16, 15}), (std::vector<Hit>{{id(6), 1}}));
    EXPECT_TRUE(ReadingHits(0, {18}).empty());  // no bucket
    EXPECT_TRUE(ReadingHits(4, {15}).empty());  // dictionary 4 has no readings
}

// Many words over a four-letter alphabet make groups of hundreds of entries
// sharing their first two units, with gaps where words are left out (at
// random, so that groups begin and end anywhere among the entries the searches
// narrow by), homographs and readings shared by two words: every surface and
// reading search over five letters lists exactly the words that are prefixes
// of the text, in dictionary order.
TEST_F(SearchTest, SearchesListEveryPrefixWordInOrderOverLargeGroups) {
    for (uint32_t seed = 1; seed <= 4; ++seed) SearchEveryPrefixOfRandomWords(seed);
}

void SearchTest::SearchEveryPrefixOfRandomWords(uint32_t seed) {
    SCOPED_TRACE(seed);
    auto keep = [&seed] {
        seed = seed * 1664525 + 1013904223;
        return (seed >> 16) % 3 != 0;
    };
    const std::string letters[] = {"あ", "い", "う", "え", "お"};  // お only in texts and twins
    const uint8_t morae[] = {5, 6, 7, 8, 9};                       // ア..オ
    std::vector<WordSpec> words;
    for (int length = 1; length <= 5; ++length) {
        int count = 1;
        for (int i = 0; i < length; ++i) count *= 4;
        for (int n = 0; n < count; ++n) {
            if (!keep()) continue;  // gaps
            std::string surface;
            Morae reading;
            for (int i = 0, v = n; i < length; ++i, v /= 4) {
                surface = letters[v % 4] + surface;
                reading.push_back(morae[v % 4]);  // the surface read backwards
            }
            words.push_back(Word(surface, reading));
            if (length == 2) {  // a homograph
                Morae longer = reading;
                longer.push_back(9);
                words.push_back(Word(surface, longer));
            }
            if (length == 3 && n % 4 == 0) {  // the same reading, another accent
                words.push_back(Word(surface + "お", reading, 1));
            }
        }
    }
    const auto system = BuildIndexedDictionary(0, words);
    const auto user = BuildIndexedDictionary(10, words);
    // Given names read like some of the words, one of them twice; ids follow the sorted readings.
    std::vector<testing::NameSpec> names;
    for (size_t i = 0; i < words.size(); i += 2) names.push_back({words[i].reading, static_cast<int>(i % 3)});
    names.push_back(names[names.size() / 2]);
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.reading < b.reading; });
    Load(DictionaryImage::Minimal().Set(1, system.body).Set(8, testing::BuildGivenNames({}, names)),
         testing::UserDictionaryImage(user.body));

    auto isPrefix = [](const auto& word, const auto& text) {
        return word.size() <= text.size() && std::equal(word.begin(), word.end(), text.begin());
    };
    for (int dictionary : {0, int{kUserDictionary}}) {
        const auto& built = dictionary == 0 ? system : user;
        std::vector<Units> texts = {{}};
        std::vector<Morae> readings = {{}};
        for (int length = 1; length <= 5; ++length) {
            std::vector<Units> longerTexts;
            std::vector<Morae> longerReadings;
            for (size_t t = 0; t < texts.size(); ++t) {
                for (int letter = 0; letter < 5; ++letter) {
                    Units text = texts[t];
                    text.push_back(Codes(letters[letter])[0]);
                    Morae reading = readings[t];
                    reading.push_back(morae[letter]);
                    longerTexts.push_back(text);
                    longerReadings.push_back(reading);
                }
            }
            texts = longerTexts;
            readings = longerReadings;
            for (size_t t = 0; t < texts.size(); ++t) {
                std::vector<std::pair<uint32_t, int>> bySurface;  // record, length
                // One reading-index entry per (reading, accent) in dictionary 0, per reading in the user
                // dictionary, naming its first record; entries in reading order, then by accent.
                std::map<std::pair<Morae, int>, uint32_t> byReading;
                for (size_t i = 0; i < words.size(); ++i) {
                    if (isPrefix(words[i].surface, texts[t]))
                        bySurface.emplace_back(built.recordOf[i], static_cast<int>(words[i].surface.size()));
                    if (isPrefix(words[i].reading, readings[t])) {
                        const int accent = dictionary == 0 ? std::min(words[i].accent, 8) : 0;
                        auto [it, added] =
                            byReading.emplace(std::make_pair(words[i].reading, accent), built.recordOf[i]);
                        if (!added) it->second = std::min(it->second, built.recordOf[i]);
                    }
                }
                std::sort(bySurface.begin(), bySurface.end());
                std::vector<Hit> expected;
                for (auto [record, length] : bySurface) expected.emplace_back(MakeWordId(dictionary, record), length);
                ASSERT_EQ(SurfaceHits(dictionary, texts[t]), expected) << dictionary << " text " << t;
                expected.clear();
                for (const auto& [key, record] : byReading)
                    expected.emplace_back(MakeWordId(dictionary, record), static_cast<int>(key.first.size()));
                ASSERT_EQ(ReadingHits(dictionary, readings[t]), expected) << dictionary << " reading " << t;
                if (dictionary != 0) continue;
                expected.clear();
                for (size_t n = 0; n < names.size(); ++n)
                    if (isPrefix(names[n].reading, readings[t]))
                        expected.emplace_back(MakeWordId(kGivenNames, static_cast<uint32_t>(n)),
                                              static_cast<int>(names[n].reading.size()));
                ASSERT_EQ(ReadingHits(kGivenNames, readings[t]), expected) << "names, reading " << t;
            }
        }
    }
}

// Both searches narrow by the second unit of every 64th entry first. Words
// are spelled as they are read (ア..オ as あ..お, mora 100 + m as one kanji
// each), so that records and reading-index entries line up: second units that
// change right after such an entry (index 65) and exactly at one (128), a
// first unit whose entries start between two of them after entries whose last
// second unit is the text's, one whose entries end at one, and one whose
// entries start at one with a second unit above the first.
TEST_F(SearchTest, SearchesNarrowByEvery64thEntry) {
    constexpr uint8_t kA = 5, kI = 6, kU = 7, kE = 8, kO = 9;  // ア イ ウ エ オ
    auto spell = [](const Morae& morae) {
        Units surface;
        for (uint8_t m : morae) surface.push_back(static_cast<uint16_t>(m < 100 ? 0x82A0 + 2 * (m - 5) : 0x8900 + m));
        return surface;
    };
    std::vector<WordSpec> words;
    auto add = [&](Morae reading) {
        WordSpec w;
        w.surface = spell(reading);
        w.reading = std::move(reading);
        words.push_back(w);
    };
    add({kA});                                                      // index 0
    auto addRun = [&](uint8_t first, uint8_t second, int longer) {  // XY, then XYm for `longer` m
        add({first, second});
        for (int m = 0; m < longer; ++m) add({first, second, static_cast<uint8_t>(100 + m)});
    };
    addRun(kA, kI, 63);  // 1..64
    addRun(kA, kU, 62);  // 65..127
    addRun(kA, kE, 10);  // 128..138
    addRun(kA, kO, 0);   // 139
    addRun(kI, kA, 6);   // 140..146: first unit イ
    addRun(kI, kI, 0);   // 147
    addRun(kI, kO, 0);   // 148
    addRun(kU, kA, 41);  // 149..190: first unit ウ
    addRun(kU, kI, 63);  // 191..254
    addRun(kU, kE, 0);   // 255
    addRun(kU, kO, 0);   // 256: the last of ウ
    addRun(kE, kA, 62);  // 257..319: first unit エ
    addRun(kO, 100, 9);  // 320..329: first unit オ, its second above it
    const auto built = BuildIndexedDictionary(0, words);
    Load(DictionaryImage::Minimal().Set(1, built.body));
    auto id = [&](int i) { return MakeWordId(0, built.recordOf[i]); };
    const struct {
        Morae text;
        std::vector<Hit> hits;
    } cases[] = {
        {{kA, kU, 101}, {{id(0), 1}, {id(65), 2}, {id(67), 3}}},
        {{kA, kE}, {{id(0), 1}, {id(128), 2}}},
        {{kA, kI, 100}, {{id(0), 1}, {id(1), 2}, {id(2), 3}}},
        {{kA, kU, 161}, {{id(0), 1}, {id(65), 2}, {id(127), 3}}},
        {{kI, kO}, {{id(148), 2}}},
        {{kI, kA, 105}, {{id(140), 2}, {id(146), 3}}},
        {{kI, kU}, {}},
        {{kU, kO}, {{id(256), 2}}},
        {{kU, kE}, {{id(255), 2}}},
        {{kU, kI, 162}, {{id(191), 2}, {id(254), 3}}},
        {{kO, 100, 105}, {{id(320), 2}, {id(326), 3}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadingHits(0, c.text), c.hits) << int{c.text[0]} << " " << int{c.text[1]};
        EXPECT_EQ(SurfaceHits(0, spell(c.text)), c.hits) << int{c.text[0]} << " " << int{c.text[1]};
    }
}

// The halving lookup of the dictionary's sorted tables agrees with a plain
// upper bound on keys spread evenly, bunched at one end, growing fast, and on
// the shortest tables.
TEST(LastNotAbove, FindsTheLastKeyNotAbove) {
    std::vector<std::vector<uint32_t>> tables = {{7}, {3, 9}, {1, 2, 3}};
    std::vector<uint32_t> even, bunched, growing;
    for (uint32_t i = 0; i < 500; ++i) even.push_back(100 + 3 * i);
    for (uint32_t i = 0; i < 300; ++i) bunched.push_back(i);
    bunched.push_back(60000);
    bunched.push_back(60001);
    for (uint32_t v = 1; v < 0x10000; v = v * 3 / 2 + 1) growing.push_back(v);
    tables.insert(tables.end(), {even, bunched, growing});
    for (const auto& keys : tables) {
        std::vector<uint32_t> queries = {0, 70000};
        for (uint32_t k : keys) queries.insert(queries.end(), {k - 1, k, k + 1});
        for (uint32_t key : queries) {
            const auto above = std::upper_bound(keys.begin(), keys.end(), key) - keys.begin();
            const auto expected = above == 0 ? 0 : above - 1;
            ASSERT_EQ(LastNotAbove(static_cast<uint32_t>(keys.size()), key, [&](uint32_t i) { return keys.at(i); }),
                      expected)
                << keys.size() << " keys, key " << key;
        }
    }
}

TEST_F(SearchTest, ShortAndPhraseDictionariesSearchTheSameWay) {
    WordSpec one;
    one.surface = Codes("一");
    one.reading = {6, 51};  // イチ
    WordSpec first = one;
    first.surface = Codes("一日");
    first.reading = {6, 51, 65, 51};  // イチニチ
    WordSpec i;
    i.surface = Codes("い");
    i.reading = {6};
    WordSpec chi;
    chi.surface = Codes("ち");
    chi.reading = {51};  // チ
    WordSpec kyou;
    kyou.surface = Codes("京");
    kyou.reading = {139, 7};  // キョウ: a first mora past 127
    WordSpec phrase;
    phrase.surface = Codes("東京都");
    phrase.components = {MakeWordId(0, 1), MakeWordId(0, 2)};
    const auto dic5 = testing::BuildShortDictionary(5, {first, one, i, chi, kyou});
    Load(DictionaryImage::Minimal().Set(6, dic5.body).Set(16, testing::BuildPhraseDictionary({phrase}).body));
    const Units text = Codes("一日");
    auto id5 = [&](int k) { return MakeWordId(5, dic5.recordOf[k]); };
    EXPECT_EQ(SurfaceHits(5, text), (std::vector<Hit>{{id5(1), 1}, {id5(0), 2}}));
    // Dictionary 5 by reading: every stored reading that is a prefix, shortest first.
    EXPECT_EQ(ReadingHits(5, {6, 51, 65, 51, 5}), (std::vector<Hit>{{id5(2), 1}, {id5(1), 2}, {id5(0), 4}}));
    // Each first mora finds its own words, whichever word of the first-mora bits holds it.
    EXPECT_EQ(ReadingHits(5, {51, 6}), (std::vector<Hit>{{id5(3), 1}}));
    EXPECT_EQ(ReadingHits(5, {139, 7, 6}), (std::vector<Hit>{{id5(4), 2}}));
    EXPECT_TRUE(ReadingHits(5, {65, 51}).empty());
    EXPECT_TRUE(ReadingHits(5, {140}).empty());
    // Dictionary 4 (the representative words, stored offsets) by surface.
    const auto reps = SurfaceHits(4, Codes("ああい"));
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0], (Hit{RepresentativeWord(93), 2}));
    EXPECT_EQ(SurfaceHits(kPhraseDictionary, Codes("東京都へ")),
              (std::vector<Hit>{{MakeWordId(kPhraseDictionary, 0), 3}}));
}

TEST_F(SearchTest, GivenNamesCombineReadingChoicesPerCharacter) {
    const std::vector<testing::NameCharSpec> chars = {
        {0x89D4, {{70, 69}, {15}}},  // 花: ハナ, カ
        {0x8E71, {{19}, {36}}},      // 子: コ, シ
        {0x91BE, {{50}}},            // 太: タ
    };
    const std::vector<testing::NameSpec> names = {
        {{70, 69, 19}, 1},  // ハナコ
        {{70, 69}, 2},      // ハナ
        {{15, 19}, 1},      // カコ
        {{102, 7, 19}, 2},  // ユウコ: the accented ウ stays apart
        {{102, 7}, 1},      // ユウ
    };
    Load(DictionaryImage::Minimal().Set(8, testing::BuildGivenNames(chars, names)));
    // Names sorted by reading: カコ 0, ハナ 1, ハナコ 2, ユウ 3, ユウコ 4.
    auto name = [](uint32_t i) { return MakeWordId(kGivenNames, i); };
    EXPECT_EQ(SurfaceHits(kGivenNames, Codes("花子あ")), (std::vector<Hit>{{name(1), 1}, {name(2), 2}, {name(0), 2}}));
    EXPECT_TRUE(SurfaceHits(kGivenNames, Codes("あ花")).empty());  // the run must start with a listed kanji
    EXPECT_EQ(ReadingHits(kGivenNames, {70, 69, 19, 5}), (std::vector<Hit>{{name(1), 2}, {name(2), 3}}));
    EXPECT_EQ(WordPos(name(2)), 6);
    EXPECT_EQ(WordAccent(name(2)), 1);
    EXPECT_EQ(WordAccent(name(9)), 0x80);
    uint8_t reading[8];
    ASSERT_EQ(WordReading(name(4), 8, reading), 3);
    EXPECT_EQ(Morae(reading, reading + 3), (Morae{102, 242, 19}));
    ASSERT_EQ(WordReading(name(3), 8, reading), 2);
    EXPECT_EQ(Morae(reading, reading + 2), (Morae{102, 1}));  // accent on ユ: ウ merges
}

TEST_F(SearchTest, TemporaryWordsAreSortedBySurfaceAndEmptiedOnRequest) {
    Load(DictionaryImage::Minimal());
    ClearTemporaryWords();
    const Units chunk = Codes("ラジオとラジカセ");
    const int64_t radio = AddTemporaryWord(chunk.data(), 0, 3, 0, nullptr, 1);
    const int64_t ra = AddTemporaryWord(chunk.data(), 0, 1, 0, nullptr, 0x80);
    const uint8_t given[] = {110, 46, 15, 38, 0};
    const int64_t radicase = AddTemporaryWord(chunk.data(), 4, 4, 0, given, 3);
    ASSERT_EQ(radio, 0x70000001);
    ASSERT_EQ(ra, 0x70000002);
    ASSERT_EQ(radicase, 0x70000003);
    EXPECT_EQ(SurfaceHits(kTemporaryWords, Codes("ラジオです")),
              (std::vector<Hit>{{0x70000002u, 1}, {0x70000001u, 3}}));
    EXPECT_EQ(SurfaceHits(kTemporaryWords, Codes("ラジカセ")), (std::vector<Hit>{{0x70000002u, 1}, {0x70000003u, 4}}));
    uint8_t reading[8];
    ASSERT_EQ(WordReading(0x70000001, 8, reading), 3);
    EXPECT_EQ(Morae(reading, reading + 3), (Morae{110, 46, 9}));
    EXPECT_EQ(WordLength(0x70000003), 4);
    EXPECT_EQ(WordAccent(0x70000001), 1);
    EXPECT_EQ(AddTemporaryWord(Codes("漢字").data(), 0, 2, 0, nullptr, 0), -1);  // no kana, no reading
    EXPECT_EQ(AddTemporaryWord(chunk.data(), 0, 256, 0, given, 0), -1);
    ClearTemporaryWords();
    EXPECT_TRUE(SurfaceHits(kTemporaryWords, Codes("ラジオ")).empty());
    EXPECT_EQ(WordLength(0x70000001), -1);
}

}  // namespace
}  // namespace pelorin::analysis

namespace pelorin::analysis {
namespace {

// Damaged images: every single-byte change or cut of a populated image is
// either refused with -4 or loads into state whose queries stay inside the
// image (the sanitizer build turns any stray read into a failure).
TEST(DamagedImages, AreRefusedOrStayInsideTheImage) {
    std::vector<WordSpec> words;
    for (int i = 0; i < 40; ++i) {
        WordSpec w;
        w.surface = {static_cast<uint16_t>(0x82A0 + i % 7), static_cast<uint16_t>(0x9040 + i % 5)};
        w.reading = {static_cast<uint8_t>(15 + i % 4), static_cast<uint8_t>(35 + i % 9)};
        w.partOfSpeech = i;
        words.push_back(w);
    }
    WordSpec phrase;
    phrase.surface = {0x82A0, 0x82A1};
    phrase.components = {MakeWordId(0, 1)};
    const Bytes pristine =
        DictionaryImage::Minimal()
            .Set(1, BuildIndexedDictionary(0, words).body)
            .Set(4,
                 [&] {
                     std::vector<WordSpec> counters = words;
                     for (auto& w : counters) w.partOfSpeech = 280;
                     return BuildIndexedDictionary(3, counters).body;
                 }())
            .Set(7, testing::BuildCharTable({{0x938C, {54, 7}, 1, 0, false}, {0x8B9E, {0}, 0, 0x938C, false}}))
            .Set(8, testing::BuildGivenNames({{0x89D4, {{70, 69}, {15}}}}, {{{70, 69}, 1}, {{15}, 0}}))
            .Set(16, testing::BuildPhraseDictionary({phrase}).body)
            .Build();
    uint32_t seed = 7;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525 + 1013904223;
        return (seed >> 8) % n;
    };
    const Units text = Codes("あ東花京");
    const Morae reading = {15, 35, 36};
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes image = pristine;
        if (round % 10 == 9) image.resize(next(static_cast<uint32_t>(image.size())) & ~3u);
        else image[next(static_cast<uint32_t>(image.size()))] ^= static_cast<uint8_t>(1 + next(255));
        const int result = LoadSystemDictionary(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0);
        ASSERT_TRUE(result == 0 || result == kLoadMalformed);
        if (result != 0) continue;
        ++loaded;
        for (int dictionary : {0, 3, 4, 5, 11}) {
            for (uint32_t k = 0; k < RecordCount(dictionary); ++k) {
                uint16_t surface[64];
                uint8_t morae[64];
                WordSurface(MakeWordId(dictionary, k), 64, surface);
                WordReading(MakeWordId(dictionary, k), 64, morae);
                WordAccent(MakeWordId(dictionary, k));
            }
        }
        for (int dictionary : {0, 3, 4, 5, 9, 11}) {
            for (int start = 0; start < 4; ++start) SurfaceHits(dictionary, Units(text.begin() + start, text.end()));
            ReadingHits(dictionary, reading);
        }
        uint8_t buffer[16];
        CharReading(0x8B9E, 16, buffer, true);
        Units chunk = text;
        NormalizeChunk(chunk.data(), static_cast<int>(chunk.size()));
    }
    UnloadDictionaries();
    EXPECT_GT(loaded, 0);  // some damage lands where nothing checks it (costs, padding)
}

}  // namespace
}  // namespace pelorin::analysis
