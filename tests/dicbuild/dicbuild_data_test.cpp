// The built system dictionary of the data folder, read through the analysis
// loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "common/scramble.h"
#include "encoding.h"
#include "mora.h"

namespace dicbuild {
namespace {

namespace pa = pelorin::analysis;

// Fixture that shares one copy of the built system dictionary among all its tests. The file is
// read once per suite into image_, and each test then loads it again through LoadSystemDictionary.
// The suite's teardown unloads whatever is still loaded.
class BuiltDictionary : public ::testing::Test {
protected:
    // Sizes the buffer by seeking to the end of the file. A file that is missing leaves image_
    // empty, and so does a short read, because image_ is then cleared. SetUp then fails every test
    // with the build hint instead of loading a partial image.
    static void SetUpTestSuite() {
        const std::string path = std::string(PELORIN_DATA_DIR) + "/pldicsys.dat";
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return;
        std::fseek(f, 0, SEEK_END);
        image_.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(image_.data(), 1, image_.size(), f) != image_.size()) image_.clear();
        std::fclose(f);
        // The bytes go through ScrambleBytes before any loader sees them. On an empty image the
        // size passed is 0.
        pelorin::ScrambleBytes(image_.data(), image_.size());
    }
    static void TearDownTestSuite() { pa::UnloadDictionaries(); }
    void SetUp() override {
        ASSERT_FALSE(image_.empty()) << "no " << PELORIN_DATA_DIR << "/pldicsys.dat (run scripts/build-data)";
        ASSERT_EQ(pa::LoadSystemDictionary(image_.data(), static_cast<std::uint32_t>(image_.size()), nullptr, 0), 0);
    }
    static std::vector<std::uint8_t> image_;
};

std::vector<std::uint8_t> BuiltDictionary::image_;

// The total counts given names plus the records of word dictionaries 0 through 5.
TEST_F(BuiltDictionary, HoldsAtLeastAHundredThousandWords) {
    pa::DictionaryCounts counts = pa::GetDictionaryCounts();
    std::uint32_t words = counts.givenNames;
    for (int d = 0; d <= 5; ++d) words += counts.words[d].records;
    EXPECT_GE(words, 100000u);
    EXPECT_TRUE(pa::HasLatinTables());  // the English pronouncer
}

TEST_F(BuiltDictionary, EveryJisKanjiHasAReading) {
    std::uint8_t buffer[32];
    int missing = 0;
    for (unsigned row = 0x30; row <= 0x74; ++row) {
        // Rows 0x30 to 0x74 are walked cell by cell from 0x21. Row 0x4F stops at cell 0x53, row
        // 0x74 stops at 0x26, and every other row runs to 0x7E.
        unsigned lastCell = row == 0x4F ? 0x53 : row == 0x74 ? 0x26 : 0x7E;
        for (unsigned cell = 0x21; cell <= lastCell; ++cell) {
            Code code = JisToSjis(row << 8 | cell);
            // A result of zero or less counts as missing. Each gap is reported on its own, so one
            // run lists all of them.
            if (pa::CharReading(code, sizeof buffer, buffer, false) <= 0) {
                ++missing;
                ADD_FAILURE() << "no reading for " << std::hex << code;
            }
        }
    }
    EXPECT_EQ(missing, 0);
}

TEST_F(BuiltDictionary, SurfaceSearchListsPrefixesShortestFirst) {
    SjisEncoder enc;
    CodeString text;
    ASSERT_TRUE(enc.Encode("東京都", text));
    std::vector<int> lengths;
    // Lengths from dictionaries 0 to 3 are pooled for the checks below. The ordering check
    // restarts for each dictionary, because previous is reset inside the loop.
    for (int d : {0, 1, 2, 3}) {
        pa::SearchCursor cursor;
        int length = 0;
        int previous = 0;
        // Nondecreasing lengths: equal surfaces (homographs) come out together.
        for (std::uint32_t id = pa::SurfaceSearchFirst(&cursor, d, text.data(), 3, &length); id != pa::kNoWord;
             id = pa::SurfaceSearchNext(&cursor, &length)) {
            EXPECT_GE(length, previous) << "dictionary " << d;
            previous = length;
            lengths.push_back(length);
        }
    }
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), 1), lengths.end());  // 東
    EXPECT_NE(std::find(lengths.begin(), lengths.end(), 2), lengths.end());  // 東京
}

TEST_F(BuiltDictionary, KanaTextFindsWordsByReading) {
    // These are mora codes, the same ones the builder's KanaToMora produces for がっこう.
    const std::uint8_t gakkou[] = {25, 2, 19, 7};  // ガッコウ
    pa::SearchCursor cursor;
    int length = 0;
    bool found = false;
    for (std::uint32_t id = pa::ReadingSearchFirst(&cursor, 0, gakkou, 4, &length); id != pa::kNoWord;
         id = pa::ReadingSearchNext(&cursor, &length))
        found = found || (length == 4 && pa::WordPos(id) == 0);
    EXPECT_TRUE(found);
}

// Kana text is searched by reading in every word dictionary, and the words
// found at a position are gathered into groups of one part of speech and one
// length; the analysis gives up on a sentence whose group overflows.  So every
// reading of the dictionary, in katakana, in hiragana and with its first mora
// voiced (sequential voicing), must still be analysed.
TEST_F(BuiltDictionary, EveryReadingIsAnalysedAsKanaText) {
    std::set<Reading> readings;
    pa::DictionaryCounts counts = pa::GetDictionaryCounts();
    // Dictionary 4 is skipped. A word id puts the dictionary number from bit 28 up and the record
    // index below it.
    for (std::uint32_t d : {0u, 1u, 2u, 3u, 5u}) {
        for (std::uint32_t r = 0; r < counts.words[d].records; ++r) {
            std::uint8_t buffer[64];
            int n = pa::WordReading(d << 28 | r, sizeof buffer, buffer);
            if (n <= 0) continue;
            Reading reading(buffer, buffer + n);
            readings.insert(reading);
            // A voiced variant is added only when VoicedMora returns nonzero. The set drops any
            // reading that appears twice.
            if (std::uint8_t voiced = VoicedMora(reading[0])) {
                reading[0] = voiced;
                readings.insert(reading);
            }
        }
    }
    // The loaded dictionaries are released before InitTextAnalysis is handed the image and its own
    // work area.
    pa::UnloadDictionaries();
    ASSERT_GT(readings.size(), 50000u);

    // The work area is static, so its kFrameWorkAreaSize bytes stay off the stack.
    alignas(8) static std::uint8_t work[pa::kFrameWorkAreaSize];
    ASSERT_EQ(
        pa::InitTextAnalysis(image_.data(), static_cast<std::uint32_t>(image_.size()), nullptr, 0, work, sizeof work),
        pa::kOk);
    SjisEncoder enc;
    int failures = 0;
    for (const Reading& reading : readings) {
        std::u32string katakana = DecodeUtf8(ReadingText(reading));
        std::u32string hiragana = katakana;
        for (char32_t& c : hiragana)
            if (c >= U'ァ' && c <= U'ヶ') c -= 0x60;
        for (const std::u32string& kana : {katakana, hiragana}) {
            CodeString codes;
            // Kana that the CP932 encoder rejects are skipped rather than counted.
            if (!enc.Encode(EncodeUtf8(kana), codes)) continue;
            std::string text;
            // Each code is written high byte first, which turns the codes into a Shift-JIS byte
            // string for TextToSymbols.
            for (Code c : codes) {
                text += static_cast<char>(c >> 8);
                text += static_cast<char>(c & 0xFF);
            }
            char out[2048];
            int rc = pa::TextToSymbols(text.c_str(), sizeof out, out, 0, 0);
            // Only kSearchFailed counts as a failure, and other results pass. Every failure is
            // counted, but only the first ten are reported.
            if (rc == pa::kSearchFailed && ++failures <= 10) ADD_FAILURE() << EncodeUtf8(kana) << " overflows a group";
        }
    }
    pa::TermTextAnalysis();
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace dicbuild
