/*
 * Tests the dictionary loader and its queries by building dictionary images in memory with the
 * test builders and loading them through LoadSystemDictionary, sometimes with a user dictionary.
 * The tests then check what the word, character, phrase, cost and rule queries return. The loaded
 * dictionaries and the analysis options are global to the library, so every fixture test resets
 * the options first and unloads and resets on teardown. No image or option value carries over into
 * the next test. The malformed-image test also checks that a refused load returns kLoadMalformed
 * and leaves no dictionary loaded, even one loaded before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_options.h"
#include "analysis/dic_image_builder.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"

namespace pelorin::analysis {
namespace {

using testing::BuildIndexedDictionary;
using testing::Bytes;
using testing::CharSpec;
using testing::Codes;
using testing::DictionaryImage;
using testing::Morae;
using testing::Units;
using testing::WordSpec;

// An empty user image is passed as a null pointer, so the loader is told there is no user
// dictionary rather than handed a pointer to zero bytes.
int Load(const Bytes& image, const Bytes& user = {}) {
    return LoadSystemDictionary(image.data(), static_cast<uint32_t>(image.size()), user.empty() ? nullptr : user.data(),
                                static_cast<uint32_t>(user.size()));
}

// bufferSize is the limit WordReading is told, while the real array stays 64 bytes, so tests can
// shrink it safely. A negative result is packed into a one-element Morae as its byte value (-9
// becomes 247), so errors compare against Morae{static_cast<uint8_t>(-9)}.
Morae Reading(uint32_t id, int bufferSize = 64) {
    uint8_t buffer[64] = {};
    const int n = WordReading(id, bufferSize, buffer);
    if (n < 0) return Morae{static_cast<uint8_t>(n)};
    return Morae(buffer, buffer + n);
}

// Any error becomes an empty Units, so tests that need the error code itself call WordSurface
// directly.
Units Surface(uint32_t id) {
    uint16_t buffer[64] = {};
    const int n = WordSurface(id, 64, buffer);
    return n < 0 ? Units{} : Units(buffer, buffer + n);
}

// The default accent of 0x80 is what WordAccent later returns for a word given no accent, as the
// ラジオ check expects.
WordSpec Word(const std::string& surface, Morae reading, int pos = 0, int accent = 0x80, int flags = 0) {
    WordSpec w;
    w.surface = Codes(surface);
    w.reading = std::move(reading);
    w.partOfSpeech = pos;
    w.accent = accent;
    w.flags = flags;
    return w;
}

// SetUp resets the options too, because a load can change them: without Latin tables, read-alpha
// is forced to 9.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAnalysisOptions(); }
    void TearDown() override {
        UnloadDictionaries();
        ResetAnalysisOptions();
    }
    Bytes image_, user_;
};

// Rewrites the size field of the section with the given type.
Bytes WithSectionSize(Bytes image, uint32_t type, uint32_t size) {
    // Walks the image as an 8-byte header followed by sections, each a 4-byte type and a 4-byte
    // size, then a body padded to a multiple of 4. A size of 5 advances 8 + 8 = 16 bytes. Fields
    // are copied in host byte order. An image without the type comes back unchanged.
    size_t pos = 8;
    // The loop stops when fewer than 8 bytes remain, as there is no room for a full section
    // header.
    while (pos + 8 <= image.size()) {
        uint32_t t, s;
        std::memcpy(&t, &image[pos], 4);
        std::memcpy(&s, &image[pos + 4], 4);
        if (t == type) {
            std::memcpy(&image[pos + 4], &size, 4);
            return image;
        }
        pos += 8 + ((s + 3) & ~3u);
    }
    return image;
}

// Each bad case is loaded right after a good image, so the test also proves that a refused load
// drops the dictionary that was loaded before it.
TEST_F(DictionaryTest, RefusesMalformedImages) {
    const Bytes good = DictionaryImage::Minimal().Build();
    ASSERT_EQ(Load(good), 0);
    EXPECT_TRUE(DictionaryLoaded());

    struct Case {
        const char* what;
        Bytes image;
    };
    std::vector<Case> cases;
    cases.push_back({"format byte 3", DictionaryImage::Minimal().Build(3)});
    Bytes trailing = good;
    trailing.push_back(0);
    cases.push_back({"a trailing byte", trailing});
    Bytes shortened = good;
    shortened.pop_back();
    cases.push_back({"a short last section", shortened});
    // Section 12 claims 4000 bytes, which runs far past the end of the minimal image.
    cases.push_back({"a section running past the end", WithSectionSize(good, 12, 4000)});
    // Sections 0 through 12 are each required; section 13, the Latin tables, is optional, since
    // the minimal image loads without it.
    for (uint32_t type = 0; type <= 12; ++type)
        cases.push_back({"a missing required section", DictionaryImage::Minimal().Remove(type).Build()});
    cases.push_back({"297 parts of speech", DictionaryImage::Minimal()
                                                .Set(0,
                                                     [] {
                                                         // An empty cost list puts the part-of-speech count
                                                         // at bytes 4 and 5; writing 41 and 1 gives 41 + 1 ×
                                                         // 256 = 297 read little-endian, one short of the 298
                                                         // parts the loader needs.
                                                         Bytes b = testing::BuildConnections({}, {}, {{1}});
                                                         b[4] =
                                                             41;  // the part-of-speech count after an empty cost list
                                                         b[5] = 1;
                                                         return b;
                                                     }())
                                                .Build()});
    // A boundary section with zero keys takes a 4-byte key count plus a 4-byte item count, 8
    // bytes; 12 zero bytes leave 4 over.
    cases.push_back({"section 10 longer than its parts", DictionaryImage::Minimal().Set(10, Bytes(12, 0)).Build()});
    // A particle section with zero entries is just its 2-byte count; the third zero byte is left
    // over.
    cases.push_back({"section 11 longer than its parts", DictionaryImage::Minimal().Set(11, Bytes(3, 0)).Build()});
    Bytes dic0 = BuildIndexedDictionary(0, {Word("東", {54, 7})}).body;
    dic0.push_back(0);
    cases.push_back({"a word dictionary with a byte after its end", DictionaryImage::Minimal().Set(1, dic0).Build()});
    // Section 5 holds short dictionary 4, whose representative words must cover every part of
    // speech that needs one; dropping the last word leaves one uncovered.
    auto reps = testing::RepresentativeWords();
    reps.pop_back();
    cases.push_back({"a representative part of speech missing",
                     DictionaryImage::Minimal().Set(5, testing::BuildShortDictionary(4, reps).body).Build()});
    // Parts of speech run 0..297, so 298 is refused inside a word record.
    WordSpec badPos = Word("東", {54, 7}, 298);
    cases.push_back({"a part of speech beyond 297",
                     DictionaryImage::Minimal().Set(1, BuildIndexedDictionary(0, {badPos}).body).Build()});

    for (const Case& c : cases) {
        ASSERT_EQ(Load(good), 0);
        EXPECT_EQ(Load(c.image), kLoadMalformed) << c.what;
        EXPECT_FALSE(DictionaryLoaded()) << c.what;
    }
}

TEST_F(DictionaryTest, UserDictionaryHeaderKind) {
    image_ = DictionaryImage::Minimal().Build();
    const Bytes body = BuildIndexedDictionary(10, {Word("東", {54, 7})}).body;
    // The second argument is the user header kind: 14 and 15 are accepted, 13 is refused, and a 15
    // image cut by 4 bytes is refused.
    user_ = testing::UserDictionaryImage(body, 14);
    EXPECT_EQ(Load(image_, user_), 0);
    user_ = testing::UserDictionaryImage(body, 15);
    EXPECT_EQ(Load(image_, user_), 0);
    EXPECT_EQ(RecordCount(kUserDictionary), 1u);
    user_ = testing::UserDictionaryImage(body, 13);
    EXPECT_EQ(Load(image_, user_), kLoadMalformed);
    Bytes cut = testing::UserDictionaryImage(body, 15);
    cut.resize(cut.size() - 4);
    EXPECT_EQ(Load(image_, cut), kLoadMalformed);
    // Replacing and removing it later.
    ASSERT_EQ(Load(image_), 0);
    const Bytes user = testing::UserDictionaryImage(body, 15);
    EXPECT_EQ(LoadUserDictionary(user.data(), static_cast<uint32_t>(user.size())), 0);
    EXPECT_EQ(RecordCount(kUserDictionary), 1u);
    // A null image with size 0 removes the user dictionary without an error, leaving no user
    // records.
    EXPECT_EQ(LoadUserDictionary(nullptr, 0), 0);
    EXPECT_EQ(RecordCount(kUserDictionary), 0u);
}

TEST_F(DictionaryTest, MissingLatinTablesForceReadAlphaToNine) {
    image_ = DictionaryImage::Minimal().Build();
    ASSERT_EQ(Load(image_), 0);
    EXPECT_FALSE(HasLatinTables());
    // Without section 13, read-alpha is forced to 9; setting 1 is then refused with -1, while 8
    // and 0 are still accepted.
    EXPECT_EQ(AnalysisOption(kOptionReadAlpha), 9);
    EXPECT_EQ(SetAnalysisOption(kOptionReadAlpha, 1), -1);
    EXPECT_EQ(SetAnalysisOption(kOptionReadAlpha, 8), 0);
    EXPECT_EQ(SetAnalysisOption(kOptionReadAlpha, 0), 0);  // letter by letter

    ResetAnalysisOptions();
    // The Latin section as built here: a 16-bit count of 3-byte A entries (1, then its three
    // bytes), a 16-bit count of B entries (0), a 32-bit data size (2), then the 2 data bytes. The
    // loaded tables report countA 1 and dataSize 2.
    testing::ByteWriter latin;
    latin.U16(1);
    latin.U8(1), latin.U8(2), latin.U8(3);
    latin.U16(0);
    latin.U32(2);
    latin.U16(0xBEEF);
    image_ = DictionaryImage::Minimal().Set(13, latin.bytes()).Build();
    ASSERT_EQ(Load(image_), 0);
    EXPECT_TRUE(HasLatinTables());
    // With Latin tables present, read-alpha defaults to 1 instead of being forced.
    EXPECT_EQ(AnalysisOption(kOptionReadAlpha), 1);
    EXPECT_EQ(SetAnalysisOption(kOptionReadAlpha, 0), 0);
    EXPECT_EQ(LatinPronunciationTables().countA, 1u);
    EXPECT_EQ(LatinPronunciationTables().dataSize, 2u);
}

TEST_F(DictionaryTest, WordQueriesOfTheMainDictionaries) {
    std::vector<WordSpec> words = {
        Word("東", {71, 25, 36}, 0, 0, 3),    // ヒガシ, flags 3
        Word("東", {5, 47, 95}, 4, 1),        // アズマ
        Word("東京", {54, 7, 139, 7}, 4, 0),  // トウキョウ
        Word("パーティ", {85, 1, 181}, 0, 1),
        Word("ラジオ", {}, 0),  // reading from the kana surface
        Word("あした", {}, 11),
    };
    testing::WordDictionaryOptions options;
    // Fixed entry slots of dictionary 0 name words by their index here: slot 0 is 東京 (word 2),
    // slot 1 the first 東 (word 0), and slot 2 does not exist.
    options.fixedEntries = {2, 0};
    const auto built = BuildIndexedDictionary(0, words, options);
    image_ = DictionaryImage::Minimal().Set(1, built.body).Build();
    ASSERT_EQ(Load(image_), 0);
    // The builder may store words in another order, so recordOf maps each index in words to its
    // record number before MakeWordId builds the id.
    auto id = [&](int i) { return MakeWordId(0, built.recordOf[i]); };

    EXPECT_EQ(Surface(id(2)), Codes("東京"));
    EXPECT_EQ(WordLength(id(3)), 4);
    EXPECT_EQ(Reading(id(0)), (Morae{71, 25, 36}));
    EXPECT_EQ(WordAccent(id(0)), 0);
    EXPECT_EQ(WordFlags(id(0)), 3);
    EXPECT_EQ(Reading(id(1)), (Morae{5, 47, 95}));
    EXPECT_EQ(WordAccent(id(1)), 1);
    EXPECT_EQ(WordPos(id(1)), 4);
    // The stored {54, 7, 139, 7} comes back with each 7 replaced by 1, the long-vowel mora.
    EXPECT_EQ(Reading(id(2)), (Morae{54, 1, 139, 1}));  // long-vowel rule applied
    // ティ at the end gets a long vowel when the buffer has room for it.
    EXPECT_EQ(Reading(id(3)), (Morae{85, 1, 181, 1}));
    // With a limit of 4 the reading fits only without the added long vowel, so it comes back as
    // stored; a limit of 3 cannot hold even that and returns -9.
    EXPECT_EQ(Reading(id(3), 4), (Morae{85, 1, 181}));
    EXPECT_EQ(Reading(id(3), 3), (Morae{static_cast<uint8_t>(-9)}));
    EXPECT_EQ(Reading(id(4)), (Morae{110, 46, 9}));  // ラジオ from its surface
    EXPECT_EQ(WordAccent(id(4)), 0x80);
    EXPECT_EQ(Reading(id(5)), (Morae{5, 36, 50}));  // あした
    EXPECT_EQ(WordPos(id(5)), 11);
    uint16_t tiny[2];
    // A buffer of exactly the two units of 東京 is refused with the same -9 as a short reading
    // buffer.
    EXPECT_EQ(WordSurface(id(2), 2, tiny), -9);
    EXPECT_EQ(FixedEntryId(0, 0), id(2));
    EXPECT_EQ(FixedEntryId(0, 1), id(0));
    EXPECT_EQ(FixedEntryId(0, 2), kNoWord);
    // Both maxima are 4: パーティ has four characters, and the longest readings, 東京 and パーティ after
    // lengthening, have four morae.
    EXPECT_EQ(LongestWord(), 4);
    EXPECT_EQ(LongestReading(), 4);
    // Dictionary 0 has six records, 0..5, so record 6 is out of range; dictionary 1 is empty in
    // the minimal image.
    EXPECT_EQ(WordPos(MakeWordId(0, 6)), -1);  // past the record count
    EXPECT_EQ(WordPos(MakeWordId(1, 0)), -1);  // empty dictionary 1
}

TEST_F(DictionaryTest, CharacterIdsAnswerFromTheCharacterTable) {
    image_ =
        DictionaryImage::Minimal().Set(7, testing::BuildCharTable({CharSpec{0x938C, {54, 7}, 5, 0, false}})).Build();
    ASSERT_EQ(Load(image_), 0);
    // Character ids answer from the table: length 1, part of speech 295, the table's accent 5, and
    // the long-vowel rule applied to the stored {54, 7}.
    const uint32_t id = CharId(0x938C);
    EXPECT_EQ(WordLength(id), 1);
    EXPECT_EQ(Surface(id), (Units{0x938C}));
    EXPECT_EQ(WordPos(id), 295);
    EXPECT_EQ(WordAccent(id), 5);
    EXPECT_EQ(Reading(id), (Morae{54, 1}));
    EXPECT_EQ(WordPos(kNoWord), -1);
}

// Many words with readings that share prefixes across first-mora buckets,
// stored with the implicit first mora and with the whole first reading of
// each bucket: every word's surface and reading come back, and the pools are
// large enough that the offsets run on a real fitted line.
class FrontCodedPools : public DictionaryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FrontCodedPools, EveryWordDecodes) {
    std::vector<WordSpec> words;
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so the same 90 words are built on every
    // run.
    auto next = [&](uint32_t n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    // Morae that the long-vowel rule never touches.
    const uint8_t kMorae[] = {15, 16, 17, 35, 36, 50, 54, 65, 66, 95};
    for (int i = 0; i < 90; ++i) {
        WordSpec w;
        const int chars = 1 + next(4);
        for (int c = 0; c < chars; ++c)
            w.surface.push_back(static_cast<uint16_t>((i % 3 == 0 ? 0x9040 : 0x82A0) + next(6)));
        const int morae = 1 + next(6);
        for (int m = 0; m < morae; ++m) w.reading.push_back(kMorae[next(m == 0 ? 4 : 10)]);
        w.partOfSpeech = static_cast<int>(next(298));
        w.accent = static_cast<int>(next(8));
        words.push_back(w);
    }
    testing::WordDictionaryOptions options;
    options.implicitFirstMora = GetParam();
    // The same words go into system dictionary 1 (section 2) and into a user dictionary built with
    // number 10, so both decoders are checked on identical data.
    const auto system = BuildIndexedDictionary(1, words, options);
    const auto user = BuildIndexedDictionary(10, words, options);
    image_ = DictionaryImage::Minimal().Set(2, system.body).Build();
    user_ = testing::UserDictionaryImage(user.body);
    ASSERT_EQ(Load(image_, user_), 0);
    const DictionaryCounts counts = GetDictionaryCounts();
    // Pools over 256 bytes make the offset lookup use more than a single point.
    EXPECT_GT(counts.words[1].surfacePoolBytes, 256u);
    EXPECT_GT(counts.words[1].readingPoolBytes, 256u);
    EXPECT_EQ(counts.words[1].records, 90u);

    for (size_t i = 0; i < words.size(); ++i) {
        for (int dictionary : {1, int{kUserDictionary}}) {
            const uint32_t record = (dictionary == 1 ? system : user).recordOf[i];
            const uint32_t id = MakeWordId(dictionary, record);
            EXPECT_EQ(Surface(id), words[i].surface) << i;
            EXPECT_EQ(Reading(id), words[i].reading) << i;
            EXPECT_EQ(WordPos(id), words[i].partOfSpeech) << i;
            // The reading search finds the word (or a homophone sharing its entry) by its whole reading.
            SearchCursor cursor;
            int length = 0;
            bool found = false;
            // The cursor yields every entry whose reading starts the query; a hit counts only when
            // it matched the whole reading and reads back the same, since homophones can share one
            // entry.
            for (uint32_t hit = ReadingSearchFirst(&cursor, dictionary, words[i].reading.data(),
                                                   static_cast<int>(words[i].reading.size()), &length);
                 hit != kNoWord; hit = ReadingSearchNext(&cursor, &length))
                found |= length == static_cast<int>(words[i].reading.size()) && Reading(hit) == words[i].reading;
            EXPECT_TRUE(found) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstEntryOfABucket, FrontCodedPools, ::testing::Bool());

TEST_F(DictionaryTest, CounterPhraseAndShortDictionaries) {
    WordSpec counter;
    counter.surface = {0x967B};  // 本
    counter.partOfSpeech = 284;
    counter.reading = {80, 3};                       // ボン
    counter.counterBits[0] = 5 << 11;                // final-change class 5
    counter.counterBits[1] = (2 << 10) | (3 << 13);  // joining kind 2, accent offset 2
    // As CounterFields reads it back: 4 at bit 5 is the initial change, bit 9 the flag, 6 at bit
    // 10 the counter accent, and bit 14 the cost attribute.
    counter.counterBits[2] = (4 << 5) | (1 << 9) | (6 << 10) | (1 << 14);
    WordSpec prefix;
    prefix.surface = {0x96F1};  // 約
    prefix.partOfSpeech = 276;
    prefix.reading = {104, 17};       // ヨク
    prefix.counterBits[1] = 1 << 10;  // accent type 1
    const auto dic3 = BuildIndexedDictionary(3, {counter, prefix});

    std::vector<WordSpec> dic5 = {Word("１", {6, 51}, 30, 2), Word("一", {}, 30)};  // イチ
    WordSpec come;
    come.surface = {0x9788};  // 来
    come.reading = {18};      // ケ
    come.partOfSpeech = 195;
    come.joiningKind = 5;
    come.accentOffset = 1;
    dic5.push_back(come);
    WordSpec phrase = Word("東京", {});
    // A phrase names its parts by word id; these are record 7 of dictionary 0 and record 1 of
    // dictionary 3.
    phrase.components = {MakeWordId(0, 7), MakeWordId(3, 1)};
    // Sections 4 and 6 hold dictionaries 3 and 5 and section 16 the phrase dictionary; section 5
    // keeps the minimal image's dictionary 4 of representative words.
    image_ = DictionaryImage::Minimal()
                 .Set(4, dic3.body)
                 .Set(6, testing::BuildShortDictionary(5, dic5).body)
                 .Set(16, testing::BuildPhraseDictionary({phrase}).body)
                 .Build();
    ASSERT_EQ(Load(image_), 0);

    const uint32_t counterId = MakeWordId(3, dic3.recordOf[0]);
    CounterWordFields f{};
    ASSERT_TRUE(CounterFields(counterId, &f));
    EXPECT_EQ(f.finalChange, 5);
    EXPECT_EQ(f.joiningKind, 2);
    EXPECT_EQ(f.accentOffset, 2);
    EXPECT_EQ(f.initialChange, 4);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.counterAccent, 6);
    EXPECT_TRUE(f.costAttribute);
    EXPECT_EQ(WordPos(counterId), 284);
    EXPECT_EQ(WordAccent(counterId), 2);  // accent offset for a counter
    EXPECT_EQ(Reading(counterId), (Morae{80, 3}));
    const uint32_t prefixId = MakeWordId(3, dic3.recordOf[1]);
    EXPECT_EQ(WordAccent(prefixId), 1);  // accent type for parts of speech 274..276
    // A word of dictionary 0 has no counter fields, so the call reports false.
    EXPECT_FALSE(CounterFields(MakeWordId(0, 0), &f));

    // Dictionary 4 reads its kana surface; dictionary 5 keeps a reading table.
    int joining = 0, offset = 0;
    ASSERT_TRUE(WordJoining(counterId, &joining, &offset));
    EXPECT_EQ(joining, 2);
    EXPECT_EQ(offset, 2);
    // Part of speech 93 has a representative word in dictionary 4, while part 0 has none.
    const uint32_t rep = RepresentativeWord(93);
    ASSERT_NE(rep, kNoWord);
    EXPECT_EQ(DictionaryOf(rep), 4);
    EXPECT_EQ(WordPos(rep), 93);
    EXPECT_EQ(Reading(rep), (Morae{5, 1}));  // "ああ" read as アア, lengthened to アー
    EXPECT_EQ(RepresentativeWord(253) != kNoWord, true);
    EXPECT_EQ(RepresentativeWord(0), kNoWord);
    const uint32_t one = MakeWordId(5, 0);  // １ sorts before 一
    EXPECT_EQ(Reading(one), (Morae{6, 51}));
    EXPECT_EQ(WordAccent(one), 2);
    EXPECT_FALSE(WordJoining(one, &joining, &offset));  // a numeral keeps an accent there
    const uint32_t kita = MakeWordId(5, 2);             // 来 (function word): joining kind instead
    EXPECT_EQ(WordAccent(kita), 0x80);
    ASSERT_TRUE(WordJoining(kita, &joining, &offset));
    EXPECT_EQ(joining, 5);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(Reading(MakeWordId(5, 1)), Morae{});  // 一 without a stored reading is no kana

    // A phrase reports part of speech 296 and a reading of -1. Its components are indexed from 0,
    // so index 1 is the second, MakeWordId(3, 1), and index 2 is past the end.
    const uint32_t phraseId = MakeWordId(kPhraseDictionary, 0);
    EXPECT_EQ(WordPos(phraseId), 296);
    EXPECT_EQ(Reading(phraseId), (Morae{static_cast<uint8_t>(-1)}));
    ASSERT_EQ(PhraseComponentCount(phraseId), 2);
    EXPECT_EQ(PhraseComponent(phraseId, 1), MakeWordId(3, 1));
    EXPECT_EQ(PhraseComponent(phraseId, 2), kNoWord);
    EXPECT_EQ(Surface(phraseId), Codes("東京"));
}

TEST_F(DictionaryTest, PartOfSpeechNamesBothWays) {
    EXPECT_STREQ(PartOfSpeechName(0), "\x95\x81\x92\xCA\x96\xBC\x8E\x8C");  // 普通名詞
    EXPECT_STREQ(PartOfSpeechName(297), "\x93\xC6\x97\xA7\x8B\xE5");        // 独立句
    EXPECT_EQ(PartOfSpeechName(298), nullptr);
    // Every name maps back to its own number, so no two of the 298 names are equal.
    for (int i = 0; i < kPartOfSpeechCount; ++i) EXPECT_EQ(PartOfSpeechByName(PartOfSpeechName(i)), i);
    EXPECT_EQ(PartOfSpeechByName("\x95\x81\x92\xCA"), 0xFFFF);  // 普通: a prefix only
    EXPECT_EQ(PartOfSpeechByName(""), 0xFFFF);
}

TEST_F(DictionaryTest, ConnectionCostsAndWordCosts) {
    std::vector<testing::PartOfSpeechSpec> parts(298);
    // Part of speech 15 gets compare class 3 and base cost 40; the other parts are left at their
    // defaults.
    parts[15] = {3, 1, 2, 40};
    image_ = DictionaryImage::Minimal()
                 .Set(0, testing::BuildConnections({{MakeWordId(0, 7), -3}, {MakeWordId(10, 2), 4}}, parts,
                                                   {{0, 1, 2, 3, 1}, {3, 2, 1, 0, 0}}))
                 .Build();
    ASSERT_EQ(Load(image_), 0);
    PartOfSpeechInfo info{};
    ASSERT_TRUE(GetPartOfSpeechInfo(15, &info));
    EXPECT_EQ(info.compareClass, 3);
    EXPECT_EQ(info.baseCost, 40);
    // The matrix stores small codes that map to costs: 0 to -1, 1 to 0, 2 to 10 and 3 to 50, so
    // row 0, {0, 1, 2, 3, 1}, reads {-1, 0, 10, 50, 0}.
    const int expected[2][5] = {{-1, 0, 10, 50, 0}, {50, 10, 0, -1, -1}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column) EXPECT_EQ(ConnectionCost(row, column), expected[row][column]);
    // Row or column 255 yields 50 whatever the other index is, while a row past the two given rows
    // yields -1.
    EXPECT_EQ(ConnectionCost(255, 0), 50);
    EXPECT_EQ(ConnectionCost(0, 255), 50);
    EXPECT_EQ(ConnectionCost(2, 0), -1);  // outside the matrix
    // Stored adjustments come back multiplied by 5: -3 gives -15 and 4 gives 20; an unlisted id
    // gives 0.
    EXPECT_EQ(WordCostAdjustment(MakeWordId(0, 7)), -15);
    EXPECT_EQ(WordCostAdjustment(MakeWordId(10, 2)), 20);
    EXPECT_EQ(WordCostAdjustment(MakeWordId(0, 8)), 0);
    // Five columns are given, yet the loader reports 8.
    EXPECT_EQ(GetDictionaryCounts().matrixColumns, 8u);
}

// A long cost list over several kinds of id: every listed id gets its
// adjustment, every id beside one gets none, whether its kind has a bit per
// record (0..3) or not, at the edges of the 64-record words of those bits.
TEST_F(DictionaryTest, WordCostAdjustmentsOfALongList) {
    std::vector<std::pair<uint32_t, int>> list;
    std::map<uint32_t, int> adjustment;
    for (int kind : {0, 2, 3, 7, 10}) {
        for (uint32_t record : {0u, 1u, 63u, 64u, 200u, 4095u, 65534u, 65535u}) {
            // Values run from -20 to 20 and are expected back times 5, as the connection test
            // shows.
            const int value = static_cast<int>((record + 7 * kind) % 41) - 20;
            list.emplace_back(MakeWordId(kind, record), value);
            adjustment[MakeWordId(kind, record)] = value * 5;
        }
        for (uint32_t record = 300; record < 3000; record += 11) {
            list.emplace_back(MakeWordId(kind, record), 3);
            adjustment[MakeWordId(kind, record)] = 15;
        }
    }
    // Pairs sort by id first, putting the list in id order before the section is built.
    std::sort(list.begin(), list.end());
    image_ = DictionaryImage::Minimal().Set(0, testing::BuildConnections(list, {}, {{1}})).Build();
    ASSERT_EQ(Load(image_), 0);
    for (const auto& [id, value] : adjustment) {
        ASSERT_EQ(WordCostAdjustment(id), value) << std::hex << id;
        for (uint32_t beside : {id - 1, id + 1, id + 64}) {
            // A neighbour is skipped if it changes the top four bits, which the test treats as the
            // kind, or sets any of bits 16..27, or is itself listed. For example, record 65535
            // plus 1 carries into bit 16 and is skipped.
            if ((beside >> 28) != (id >> 28) || (beside & 0x0FFF0000) != 0 || adjustment.count(beside)) continue;
            ASSERT_EQ(WordCostAdjustment(beside), 0) << std::hex << beside;
        }
    }
    EXPECT_EQ(WordCostAdjustment(MakeWordId(1, 64)), 0);           // a kind without entries
    // Bit 16 lies above the 16-bit record, so this id is never in the list and gets 0.
    EXPECT_EQ(WordCostAdjustment(MakeWordId(0, 7) | 0x10000), 0);  // folded bits: never listed
}

TEST_F(DictionaryTest, RuleSectionsAreReadable) {
    // Two keys with their first item index: key 10 starts at item 0 and key 20 at item 3. Then
    // come 5 items, so key 20 gets items 3 and 4, {8, 1}, and key 15, which is absent, gets none.
    testing::ByteWriter boundary;  // two keys
    boundary.U32(2);
    boundary.U16(10), boundary.U16(0);
    boundary.U16(20), boundary.U16(3);
    boundary.U32(10);
    for (uint16_t item : {1, 0x0101, 7, 8, 1}) boundary.U16(item);
    testing::ByteWriter particles;
    particles.U16(2);
    particles.U8(0x01), particles.U8(0x02), particles.U8(0x11);  // 0x0102, high byte first
    particles.U8(0x03), particles.U8(0x00), particles.U8(0x22);
    testing::ByteWriter endings;
    endings.U16(2);
    endings.U8(0x31), endings.U8(3), endings.U8(10);  // ン after an a-vowel mora, distance 3
    endings.U8(0x10), endings.U8(241);                // any mora, distance 1
    // Unified numbers add a record to its dictionary's base: dictionary 2 record 3 gives 100 + 3 =
    // 103. Dictionary 0 has base 0, so record 42 stays 42. Record 5238 of dictionary 1 gives 60000
    // + 5238 = 65238, which reaches the pattern base and returns -1. Part of speech 6 gives 65238
    // + 6 = 65244.
    testing::ByteWriter homographs;                   // bases of dictionaries 1, 2, 3, 4, 5, 11, 9 and the patterns
    homographs.U16(8);
    for (uint16_t base : {60000, 100, 200, 300, 400, 500, 600, 65238}) homographs.U16(base);
    for (int i = 0; i < 4; ++i) homographs.U16(0);
    image_ = DictionaryImage::Minimal()
                 .Set(9, homographs.bytes())
                 .Set(10, boundary.bytes())
                 .Set(11, particles.bytes())
                 .Set(12, endings.bytes())
                 .Build();
    ASSERT_EQ(Load(image_), 0);
    EXPECT_EQ(UnifiedWordNumber(MakeWordId(0, 42)), 42);
    EXPECT_EQ(UnifiedWordNumber(MakeWordId(2, 3)), 103);
    EXPECT_EQ(UnifiedWordNumber(MakeWordId(kGivenNames, 1)), 601);
    EXPECT_EQ(UnifiedWordNumber(MakeWordId(1, 5238)), -1);  // reaches the pattern base
    EXPECT_EQ(UnifiedWordNumber(MakeWordId(1, 5)), 60005);
    EXPECT_EQ(UnifiedWordNumber(CharId(0x938C)), -1);
    EXPECT_EQ(UnifiedPartOfSpeechNumber(6), 65244);
    const U16Run rules = BoundaryRulesFor(20);
    ASSERT_EQ(rules.count, 2u);
    EXPECT_EQ(rules[0], 8);
    EXPECT_EQ(BoundaryRulesFor(15).count, 0u);
    // Particle keys are matched whole: 0x0201 lists neither entry and returns -1.
    EXPECT_EQ(ParticleKindMask(0x0102), 0x11);
    EXPECT_EQ(ParticleKindMask(0x0300), 0x22);
    EXPECT_EQ(ParticleKindMask(0x0201), -1);
    const uint8_t japan[] = {85, 65, 3};           // パ ナ ン
    EXPECT_EQ(LoanwordEndingAccent(japan, 3), 0);  // ナ has vowel a: 3 - 3
    const uint8_t pen[] = {88, 3};                 // ペ ン: ペ has vowel e, first entry fails, second gives 2 - 1
    EXPECT_EQ(LoanwordEndingAccent(pen, 2), 1);
}

}  // namespace
}  // namespace pelorin::analysis
