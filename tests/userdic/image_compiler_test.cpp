// The image compiler: the layout it writes, the source lines it refuses, and
// the round trip through the analysis loader and dictionary search, which is
// what text analysis will make of the image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "common/little_endian.h"
#include "analysis/mora.h"
#include "userdic/image_compiler.h"
#include "userdic/pool_layout.h"
#include "userdic/source_file.h"

namespace pelorin::userdic {
namespace {

namespace pa = pelorin::analysis;
using testing::Units;

constexpr BuildTime kTime{2026, 5, 2, 13, 45};

// Shift-JIS bytes of 16-bit codes.
std::string Bytes(const Units& units) {
    std::string out;
    for (const std::uint16_t u : units) {
        out += static_cast<char>(u >> 8);
        out += static_cast<char>(u & 0xFF);
    }
    return out;
}
std::string S(const std::string& utf8) { return Bytes(testing::Codes(utf8)); }

// One word as the word functions write it.
struct Word {
    std::string headword;  // UTF-8
    std::string reading;   // UTF-8, as stored (no accent mark unless a phrase)
    int partOfSpeech = kCommonNoun;
    int accent = 0;
    int number = 1;
    int surfaceRank = 1;
    bool wordFlag1 = false;
};

UserWord Record(const Word& w) {
    UserWord u;
    const std::string headword = S(w.headword);
    const std::string reading = S(w.reading);
    std::memcpy(u.headword, headword.data(), headword.size());
    std::memcpy(u.reading, reading.data(), reading.size());
    u.partOfSpeech = static_cast<std::uint16_t>(w.partOfSpeech);
    u.accent = w.accent;
    u.wordNumber = w.number;
    u.surfaceRank = w.surfaceRank;
    u.wordFlag1 = w.wordFlag1;
    return u;
}

// A source text: the next-number line, then the words in the order given,
// numbered 1, 2, 3 ... unless a word names its number.
std::string Source(std::vector<Word> words) {
    std::string text = "# u" + std::string(8 - std::to_string(words.size() + 1).size(), '0') +
                       std::to_string(words.size() + 1) + "\r\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].number == 1) words[i].number = static_cast<int>(i + 1);
        text += FormatWordLine(Record(words[i]));
    }
    return text;
}

std::vector<std::uint8_t> Compile(const std::string& text) {
    std::vector<std::uint8_t> image;
    const CompileResult result = CompileImage(text, kTime, &image);
    EXPECT_TRUE(result.ok()) << CompileErrorText(result.error) << " at line " << result.line;
    return image;
}

// The parts of a body that the tests look at, read in the reader's order.
struct Body {
    std::uint32_t size = 0;
    std::uint16_t longestWord = 0, longestReading = 0, split = 0, recordCount = 0;
    std::uint16_t lines[3][3] = {};  // segment A, segment B, reading: whole, fraction, base
    std::vector<std::uint8_t> records, surfacePool, readingPool;
    std::uint16_t firstCharacters = 0, readingIndexCount = 0, firstMoraCount = 0;
    std::vector<std::uint16_t> firstMora;
    bool atEnd = false;

    std::uint16_t RecordWord(int record, int word) const { return pelorin::Le16(&records[10 * record + 2 * word]); }
};

Body ReadBody(const std::vector<std::uint8_t>& image) {
    Body b;
    b.size = pelorin::Le32(&image[12]);
    pelorin::ByteReader r(image.data() + 16, b.size);
    b.longestWord = r.U16();
    b.longestReading = r.U16();
    r.U16();  // fixed entries
    b.split = r.U16();
    for (auto& line : b.lines)
        for (auto& v : line) v = r.U16();
    b.recordCount = r.U16();
    const std::uint8_t* records = r.Bytes(10u * b.recordCount);
    if (records) b.records.assign(records, records + 10 * b.recordCount);
    std::uint32_t n = r.U32();
    const std::uint8_t* pool = r.Bytes(n);
    if (pool) b.surfacePool.assign(pool, pool + n);
    b.firstCharacters = r.U16();
    r.Bytes(4u * b.firstCharacters);
    n = r.U32();
    pool = r.Bytes(n);
    if (pool) b.readingPool.assign(pool, pool + n);
    b.readingIndexCount = r.U16();
    r.Bytes(4u * b.readingIndexCount);
    b.firstMoraCount = r.U16();
    for (int i = 0; i < b.firstMoraCount; ++i) b.firstMora.push_back(r.U16());
    b.atEnd = r.AtEnd();
    return b;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// ---- layout ------------------------------------------------------------------

TEST(ImageCompiler, AnEmptySourceGivesAnEmptyImage) {
    std::vector<std::uint8_t> image = {1, 2, 3};
    EXPECT_TRUE(CompileImage("", kTime, &image).ok());
    EXPECT_TRUE(image.empty());
}

TEST(ImageCompiler, HeaderCarriesFormatBuildTimeSectionTypeAndBodyLength) {
    // 「あ」 read 「ア」: a body of 62 bytes, written as 16 + 62 + 2.
    const std::vector<std::uint8_t> image = Compile(Source({{"あ", "ア"}}));
    ASSERT_EQ(image.size(), 80u);
    const std::vector<std::uint8_t> head(image.begin(), image.begin() + 8);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{4, 0, 126, 5, 2, 13, 45, 1}));
    EXPECT_EQ(pelorin::Le32(&image[8]), 15u);
    EXPECT_EQ(pelorin::Le32(&image[12]), 62u);
    EXPECT_EQ(image[78], 0);
    EXPECT_EQ(image[79], 0);
    EXPECT_TRUE(ReadBody(image).atEnd);
}

TEST(ImageCompiler, AKanaWordSpelledAsItIsReadGetsNoReadingEntry) {
    const Body b = ReadBody(Compile(Source({{"あさひ", "アサヒ"}})));
    EXPECT_EQ(b.RecordWord(0, 1), 0);  // reading number
    EXPECT_EQ(b.readingIndexCount, 0);
    EXPECT_EQ(b.firstMoraCount, 1);
    EXPECT_EQ(b.firstMora, std::vector<std::uint16_t>{0xFFFF});
    EXPECT_EQ(b.lines[2][2], 9999);  // a reading line without points
    EXPECT_TRUE(b.atEnd);
}

TEST(ImageCompiler, SurfacesAreFrontCodedInHeadwordOrder) {
    const Body b = ReadBody(Compile(Source({{"東京都", "トーキョート"}, {"東京", "トーキョー"}})));
    ASSERT_EQ(b.recordCount, 2);
    // 東京: nothing shared, two characters; 東京都: two shared, one more.
    const Units tokyo = testing::Codes("東京都");
    const std::vector<std::uint8_t> expected = {0x02,
                                                static_cast<std::uint8_t>(tokyo[0] & 0xFF),
                                                static_cast<std::uint8_t>(tokyo[0] >> 8),
                                                static_cast<std::uint8_t>(tokyo[1] & 0xFF),
                                                static_cast<std::uint8_t>(tokyo[1] >> 8),
                                                0x21,
                                                static_cast<std::uint8_t>(tokyo[2] & 0xFF),
                                                static_cast<std::uint8_t>(tokyo[2] >> 8)};
    EXPECT_EQ(b.surfacePool, expected);
    EXPECT_EQ(b.longestWord, 3);
    EXPECT_EQ(b.split, 0);                         // both start with a kanji
    EXPECT_NE(b.RecordWord(0, 4) & (1 << 13), 0);  // 東京 shares nothing with the entry before
    EXPECT_EQ(b.RecordWord(1, 4) & (1 << 13), 0);
}

TEST(ImageCompiler, OffsetsOnALineNeedNoCorrection) {
    // Three two-character kanji surfaces sharing nothing: offsets 0, 5, 10.
    const Body b = ReadBody(Compile(Source({{"東京", "トーキョー"}, {"大阪", "オーサカ"}, {"山田", "ヤマダ"}})));
    ASSERT_EQ(b.recordCount, 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(b.RecordWord(k, 0), 0) << k;
    EXPECT_EQ(b.lines[1][0], 5);  // segment B: step 5, no fraction, base 0
    EXPECT_EQ(b.lines[1][1], 0);
    EXPECT_EQ(b.lines[1][2], 0);
}

TEST(ImageCompiler, SplitIsTheFirstRecordWhoseHeadwordStartsWithAKanji) {
    const Body b = ReadBody(Compile(Source({{"山田", "ヤマダ"}, {"あお", "アオ"}, {"カメラ", "カメラ"}})));
    EXPECT_EQ(b.split, 2);
}

TEST(ImageCompiler, RecordHoldsPartOfSpeechAttributesAndSignWidenedAccent) {
    std::string text = Source({{"東京", "トーキョー", kProperNoun, 3, 1, 1, true}});
    // flag8 t, value15 4 (stored + 1 = 5), value16 3, codeB E4 (2), value19 300
    const std::string plain = "\tf\t0\tt\tf\tf\tf\tf\t0\t0\tA1\tD0\t0\t";
    const std::string with = "\tt\t0\tt\tf\tf\tf\tf\t4\t3\tA1\tE4\t300\t";
    text.replace(text.find(plain), plain.size(), with);
    const Body b = ReadBody(Compile(text));
    EXPECT_EQ(b.RecordWord(0, 2), kProperNoun | (1 << 10) | (5 << 13));
    EXPECT_EQ(b.RecordWord(0, 3), 2 | (300 << 4) | (3 << 13));
    EXPECT_EQ(b.RecordWord(0, 4), 3 | (1 << 13) | (1 << 15));

    // The largest value15: its low bits after adding 1, without overflow.
    const std::string largest = Replace(text, "\t4\t3\tA1\t", "\t2147483647\t3\tA1\t");
    EXPECT_EQ(ReadBody(Compile(largest)).RecordWord(0, 2) >> 13, 0);

    const Body phrase = ReadBody(Compile(Source({{"一日", "カラ／アゲ", kPhrase, kPhraseAccent}})));
    EXPECT_EQ(phrase.RecordWord(0, 4) & 0x1FFF, 0x1F81);  // -127 as a byte, widened: bits 8..12 set too
}

TEST(ImageCompiler, WordsAlikeInReadingAndAttributesShareOneIndexEntry) {
    // 東 and 都 read トー with the same attributes: one index entry; 大
    // read トー as a proper noun: an entry of its own on the same reading.
    const Body b = ReadBody(Compile(Source({{"東", "トー"}, {"都", "トー"}, {"大", "トー", kProperNoun}})));
    ASSERT_EQ(b.recordCount, 3);
    EXPECT_EQ(b.readingIndexCount, 2);
    std::set<std::uint16_t> numbers;
    for (int k = 0; k < 3; ++k) numbers.insert(b.RecordWord(k, 1));
    EXPECT_EQ(numbers, (std::set<std::uint16_t>{1}));  // equal readings take over the first entry's number
    EXPECT_EQ(b.readingPool.size(), 4u);               // one entry: header and two morae, padded to even
}

TEST(ImageCompiler, ALaterLineWithAWordNumberReplacesTheWordInPlace) {
    const std::string text =
        Source({{"東京", "トーキョー", kCommonNoun, 0, 7}, {"大阪", "オーサカ", kCommonNoun, 0, 7}});
    const Body b = ReadBody(Compile(text));
    ASSERT_EQ(b.recordCount, 1);
    const Units osaka = testing::Codes("大");
    EXPECT_EQ(pelorin::Le16(&b.surfacePool[1]), osaka[0]);
}

// ---- refusals -----------------------------------------------------------------

struct BadSource {
    const char* name;
    std::string text;
    CompileError error;
    int line;
};

TEST(ImageCompiler, RefusesMalformedSources) {
    const std::string good = Source({{"東京", "トーキョー"}});
    const std::string pos = analysis::PartOfSpeechName(kCommonNoun);
    const BadSource table[] = {
        {"eighteen fields", Replace(good, "\tA1\tD0\t0\t", "\tA1\tD0\t"), CompileError::kMissingField, 2},
        {"unknown part of speech", Replace(good, pos, "xx"), CompileError::kUnknownPartOfSpeech, 2},
        {"unknown code A", Replace(good, "\tA1\t", "\ta1\t"), CompileError::kUnknownCode, 2},
        {"unknown code B", Replace(good, "\tD0\t", "\tD9\t"), CompileError::kUnknownCode, 2},
        {"another number letter", Replace(good, "\tu00000001\t", "\tv00000001\t"), CompileError::kBadWordNumber, 2},
        {"number beyond the table", Replace(good, "\tu00000001\t", "\tu00200000\t"), CompileError::kBadWordNumber, 2},
        {"next number beyond the table", Replace(good, "# u00000002", "# u00200000"), CompileError::kBadNumberLine, 1},
        {"next number of a word", good + "# u00000001\r\n", CompileError::kBadNumberLine, 3},
        {"accent mark left in a reading", Replace(good, S("トーキョー"), S("トー’キョー")), CompileError::kBadReading,
         2},
        {"reading not kana", Replace(good, S("トーキョー"), S("トー京")), CompileError::kBadReading, 2},
        {"phrase not a phrase", Replace(good, S("トーキョー"), S("トー／キョー")), CompileError::kBadPhrase, 2},
        {"sixteen characters", Replace(good, S("東京"), S("東京東京東京東京東京東京東京東京")),
         CompileError::kSurfaceTooLong, 0},
        {"cut short", good + "x", CompileError::kCutShort, 3},
    };
    for (const BadSource& c : table) {
        std::vector<std::uint8_t> image;
        const CompileResult result = CompileImage(c.text, kTime, &image);
        EXPECT_EQ(result.error, c.error) << c.name << ": " << CompileErrorText(result.error);
        EXPECT_EQ(result.line, c.line) << c.name;
    }
}

TEST(ImageCompiler, ReadingsTheWordFunctionsMayStore) {
    struct Case {
        const char* reading;
        int partOfSpeech;
        int accent;
        bool compiles;
    };
    const Case table[] = {
        {"キョウト", kCommonNoun, 1, true},
        {"ヴァイオリン", kCommonNoun, 0, true},
        {"０", kCommonNoun, 0, true},                   // no reading of its own
        {"カラ’アゲ／ベントー", kPhrase, -127, true},   // a mark before the last boundary stays
        {"カラアゲ／ベ’ントー", kPhrase, -127, false},  // one after it would be taken as the word's accent
        {"カラ／アゲ", kCommonNoun, 0, false},          // phrase marks in a noun
        {"カラ／アゲ", kPhrase, 0, false},              // a phrase without the phrase accent
        {"キョ’ウト", kCommonNoun, 1, false},           // a mark left in a noun's reading
    };
    for (const Case& c : table)
        EXPECT_EQ(CompilableReading(S(c.reading), c.partOfSpeech, c.accent), c.compiles) << c.reading;
}

// ---- round trip through text analysis' reader -------------------------------------

class CompiledDictionary : public ::testing::Test {
protected:
    void Load(const std::vector<std::uint8_t>& image) {
        system_ = testing::DictionaryImage::Minimal().Build();
        user_ = image;
        ASSERT_EQ(pa::LoadSystemDictionary(system_.data(), static_cast<std::uint32_t>(system_.size()), user_.data(),
                                           static_cast<std::uint32_t>(user_.size())),
                  0);
    }
    void TearDown() override { pa::UnloadDictionaries(); }

    // The user-dictionary words whose surface is exactly `units`.
    static std::vector<std::uint32_t> ExactHits(const Units& units) {
        std::vector<std::uint32_t> ids;
        pa::SearchCursor cursor;
        int length = 0;
        for (std::uint32_t id = pa::SurfaceSearchFirst(&cursor, pa::kUserDictionary, units.data(),
                                                       static_cast<int>(units.size()), &length);
             id != 0x6000FFFF; id = pa::SurfaceSearchNext(&cursor, &length)) {
            if (length == static_cast<int>(units.size())) ids.push_back(id);
        }
        return ids;
    }
    static std::vector<std::uint32_t> ReadingHits(const std::vector<std::uint8_t>& morae) {
        std::vector<std::uint32_t> ids;
        pa::SearchCursor cursor;
        int length = 0;
        for (std::uint32_t id = pa::ReadingSearchFirst(&cursor, pa::kUserDictionary, morae.data(),
                                                       static_cast<int>(morae.size()), &length);
             id != 0x6000FFFF; id = pa::ReadingSearchNext(&cursor, &length)) {
            if (length == static_cast<int>(morae.size())) ids.push_back(id);
        }
        return ids;
    }
    // What WordReading gives for a reading: its mora codes with the long-vowel rule.
    static std::vector<std::uint8_t> Morae(const Units& reading, bool lengthen = true) {
        Units text = reading;
        text.push_back(0);
        std::uint8_t out[64] = {};
        int accent = 0;
        pa::KanaToMora(true, text.data(), sizeof out, out, &accent);
        if (lengthen) pa::LengthenVowels(out);
        return std::vector<std::uint8_t>(out, out + std::strlen(reinterpret_cast<const char*>(out)));
    }
    static std::vector<std::uint8_t> ReadingOf(std::uint32_t id) {
        std::uint8_t out[64] = {};
        const int n = pa::WordReading(id, sizeof out, out);
        return n < 0 ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>(out, out + n);
    }

    std::vector<std::uint8_t> system_, user_;
};

TEST_F(CompiledDictionary, EveryWordIsFoundWithItsReadingAccentAndPartOfSpeech) {
    const std::vector<Word> words = {
        {"東京", "トーキョー", kProperNoun, 0},
        {"東京都", "トーキョート", kProperNoun, 4},
        {"大阪", "オーサカ", kFamilyOrPlaceName, 0},
        {"山田太郎", "ヤマダタロー", kProperNoun, 3},
        {"あさひ", "アサヒ", kCommonNoun, 0},  // reading made from the kana headword
        {"カメラ", "カメラ", kCommonNoun, 1},
        {"花子", "ハナコ", kGivenName, 1},
        {"漢字", "カンジ", kCommonNoun, 0},
        {"一", "イチ", kCommonNoun, 2},
        {"日", "ニチ", kCommonNoun, 1},
        {"日", "ヒ", kCommonNoun, 1, 1, 2},  // a homograph of lower rank
        {"一日", "カラ’アゲ／ベントー", kPhrase, kPhraseAccent},
        {"子", "０", kCommonNoun, 0},  // no reading of its own
    };
    Load(Compile(Source(words)));
    const pa::DictionaryCounts counts = pa::GetDictionaryCounts();
    EXPECT_EQ(counts.words[pa::kUserDictionary].records, words.size());

    for (const Word& w : words) {
        const Units surface = testing::Codes(w.headword);
        const std::vector<std::uint32_t> ids = ExactHits(surface);
        ASSERT_FALSE(ids.empty()) << w.headword;
        std::uint32_t found = 0;
        for (const std::uint32_t id : ids) {
            if (pa::WordAccent(id) == (w.accent & 0xFF) && pa::WordPos(id) == w.partOfSpeech &&
                (w.reading == "０" || ReadingOf(id) == Morae(testing::Codes(w.reading))))
                found = id;
        }
        ASSERT_NE(found, 0u) << w.headword << " " << w.reading;
        EXPECT_EQ(pa::DictionaryOf(found), pa::kUserDictionary);
        // Kana headwords spelled as they are read take their reading from
        // their characters and have no reading entry.
        if (w.reading != "０" && w.headword != "あさひ" && w.headword != "カメラ") {
            const std::vector<std::uint32_t> byReading = ReadingHits(Morae(testing::Codes(w.reading), false));
            EXPECT_NE(std::find(byReading.begin(), byReading.end(), found), byReading.end()) << w.headword;
        }
    }
    // The homographs 日 come out together, the higher rank first.
    const std::vector<std::uint32_t> days = ExactHits(testing::Codes("日"));
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(ReadingOf(days[0]), Morae(testing::Codes("ニチ")));
    EXPECT_EQ(ReadingOf(days[1]), Morae(testing::Codes("ヒ")));
    EXPECT_EQ(pa::WordReading(ExactHits(testing::Codes("子"))[0], 64, std::vector<std::uint8_t>(64).data()), 0);
}

// Dictionaries of thousands of words of mixed lengths: no single line
// through the packed pools comes within 127 bytes of every entry, and the
// compiler must still produce an image in which every word is found.
TEST_F(CompiledDictionary, LargeDictionariesOfMixedLengthsStayReadable) {
    for (const int count : {3000, kMaxWords}) {
        std::mt19937 random(static_cast<unsigned>(count));
        WordList list;
        std::vector<std::pair<Units, Units>> words;  // surface, reading
        while (list.Count() < count) {
            // Runs of short and long words push the packed offsets off any line.
            const int phase = (list.Count() / 500) % 2;
            std::uniform_int_distribution<int> length(phase ? 10 : 1, phase ? 15 : 3);
            Units surface, reading;
            const int n = length(random);
            const bool kana = random() % 3 == 0;
            for (int i = 0; i < n; ++i) {
                surface.push_back(kana ? static_cast<std::uint16_t>(0x829F + random() % 83)
                                       : static_cast<std::uint16_t>(0x8A40 + (random() % 8) * 0x100 + random() % 0x3F));
                reading.push_back(static_cast<std::uint16_t>(0x834A + random() % 20));  // カ..ゾ
            }
            UserWord w;
            const std::string h = Bytes(surface), r = Bytes(reading);
            std::memcpy(w.headword, h.data(), h.size());
            std::memcpy(w.reading, r.data(), r.size());
            if (list.Contains(w.headword)) continue;
            list.Append(std::make_unique<UserWord>(w));
            words.emplace_back(surface, reading);
        }
        list.Sort();
        Load(Compile(FormatSourceText(list)));
        ASSERT_EQ(pa::GetDictionaryCounts().words[pa::kUserDictionary].records, static_cast<std::uint32_t>(count));
        int missing = 0;
        for (const auto& [surface, reading] : words) {
            const std::vector<std::uint32_t> ids = ExactHits(surface);
            if (ids.size() != 1 || ReadingOf(ids[0]) != Morae(reading)) ++missing;
        }
        EXPECT_EQ(missing, 0) << count << " words";
        pa::UnloadDictionaries();
    }
}

// Hundreds of words of one reading that differ in part of speech or accent
// each keep an index entry; sharing one pool entry they would hold the
// reading line too flat to reach the other readings.
TEST_F(CompiledDictionary, ManyWordsOfOneReadingAreAllFoundByIt) {
    WordList list;
    const std::string kana = Bytes(testing::Codes("カキクケコサシス"));
    std::mt19937 random(7);
    auto add = [&](const Units& surface, const std::string& reading, int partOfSpeech, int accent) {
        UserWord w;
        const std::string h = Bytes(surface);
        std::memcpy(w.headword, h.data(), h.size());
        std::memcpy(w.reading, reading.data(), reading.size());
        w.partOfSpeech = static_cast<std::uint16_t>(partOfSpeech);
        w.accent = accent;
        if (!list.Contains(w.headword)) list.Append(std::make_unique<UserWord>(w));
    };
    for (int i = 0; i < 200; ++i) {
        add({static_cast<std::uint16_t>(0x8A40 + i)}, kana, i % 25, i / 25);  // 25 parts of speech, accents 0..7
    }
    for (int i = 0; i < 400; ++i) {
        Units surface = {static_cast<std::uint16_t>(0x8B40 + i % 60), static_cast<std::uint16_t>(0x8C40 + i / 60)};
        Units reading = {static_cast<std::uint16_t>(0x834A + random() % 20),
                         static_cast<std::uint16_t>(0x834A + random() % 20)};
        add(surface, Bytes(reading), kCommonNoun, 0);
    }
    list.Sort();
    Load(Compile(FormatSourceText(list)));
    EXPECT_EQ(ReadingHits(Morae(testing::Codes("カキクケコサシス"), false)).size(), 200u);
}

// ---- pool layout -----------------------------------------------------------------------

// Every point's entry lies at its line plus a correction of 0..127, and the
// laid-out entries hold the bytes of the plan.
void ExpectReadable(const PoolPlan& plan, const std::vector<Segment>& segments, const PoolLayout& layout) {
    for (std::size_t s = 0; s < segments.size(); ++s) {
        EXPECT_GE(layout.lines[s].base, -32768);
        EXPECT_LE(layout.lines[s].base, 32767);
        for (std::uint32_t x = segments[s].first; x < segments[s].end; ++x) {
            ASSERT_LE(layout.correctionOf[x], kMaxCorrection);
            ASSERT_EQ(layout.lines[s].At(x) + layout.correctionOf[x], layout.offsetOf[x]) << x;
            const std::uint32_t e = plan.entryOf[x];
            ASSERT_LE(layout.offsetOf[x] + plan.EntrySize(e), layout.pool.size());
            ASSERT_TRUE(std::equal(plan.bytes.begin() + plan.entryStart[e],
                                   plan.bytes.begin() + plan.entryStart[e] + plan.EntrySize(e),
                                   layout.pool.begin() + layout.offsetOf[x]))
                << x;
        }
    }
}

PoolPlan Plan(const std::vector<std::uint32_t>& sizes, const std::vector<std::uint32_t>& groupSizes = {}) {
    PoolPlan plan;
    for (std::uint32_t e = 0; e < sizes.size(); ++e) {
        plan.entryStart.push_back(static_cast<std::uint32_t>(plan.bytes.size()));
        for (std::uint32_t i = 0; i < sizes[e]; ++i) plan.bytes.push_back(static_cast<std::uint8_t>(e * 7 + i));
        const std::uint32_t points = groupSizes.empty() ? 1 : groupSizes[e];
        for (std::uint32_t p = 0; p < points; ++p) plan.entryOf.push_back(e);
    }
    return plan;
}

TEST(PoolLayout, PacksWhenTheFitHoldsAndPadsWhenItDoesNot) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> sizes;
        std::vector<std::uint32_t> groups;
        std::uint32_t split;
        bool padded;
    };
    std::vector<std::uint32_t> even(200, 7), skewed, late;
    for (int i = 0; i < 400; ++i) skewed.push_back(i < 200 ? 3 : 31);
    for (int i = 0; i < 4000; ++i) late.push_back(i < 3000 ? 3 : 29);
    std::vector<std::uint32_t> groupSizes(400, 1);
    for (int i = 0; i < 400; i += 10) groupSizes[i] = 6;
    const Case table[] = {
        {"equal entries", even, {}, 100, false},
        {"short then long entries", skewed, {}, 400, true},
        {"segment B deep into the pool with steeper entries", late, {}, 3000, true},
        {"runs of homographs among short and long entries", skewed, groupSizes, 400, true},
    };
    for (const Case& c : table) {
        const PoolPlan plan = Plan(c.sizes, c.groups);
        const auto points = static_cast<std::uint32_t>(plan.entryOf.size());
        const std::uint32_t split = std::min(c.split, points);
        const std::vector<Segment> segments = {{0, split, 0}, {split, points, 0}};
        PoolLayout layout;
        ASSERT_TRUE(LayOutPool(plan, segments, &layout)) << c.name;
        EXPECT_EQ(layout.padded, c.padded) << c.name;
        ExpectReadable(plan, segments, layout);
    }
}

TEST(PoolLayout, FitThroughThreeEvenPointsIsExact) {
    const std::uint32_t y[] = {100, 105, 110};
    OffsetLine line;
    std::uint16_t corrections[3];
    ASSERT_TRUE(FitOffsets(y, Segment{4, 7, 0}, &line, corrections));
    EXPECT_EQ(line.whole, 5);
    EXPECT_EQ(line.fraction, 0);
    EXPECT_EQ(line.base, 80);
    EXPECT_EQ(std::vector<std::uint16_t>(corrections, corrections + 3), (std::vector<std::uint16_t>{0, 0, 0}));
}

}  // namespace
}  // namespace pelorin::userdic
