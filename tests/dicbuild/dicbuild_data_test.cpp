// The built system dictionary of the data folder, read through the analysis
// loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "common/scramble.h"
#include "encoding.h"

namespace dicbuild {
namespace {

namespace pa = pelorin::analysis;

class BuiltDictionary : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::string path = std::string(PELORIN_DATA_DIR) + "/pldicsys.dat";
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return;
        std::fseek(f, 0, SEEK_END);
        image_.resize(static_cast<std::size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(image_.data(), 1, image_.size(), f) != image_.size()) image_.clear();
        std::fclose(f);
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

TEST_F(BuiltDictionary, HoldsAtLeastAHundredThousandWords) {
    pa::DictionaryCounts counts = pa::GetDictionaryCounts();
    std::uint32_t words = counts.givenNames;
    for (int d = 0; d <= 5; ++d) words += counts.words[d].records;
    EXPECT_GE(words, 100000u);
    EXPECT_FALSE(pa::HasLatinTables());
}

TEST_F(BuiltDictionary, EveryJisKanjiHasAReading) {
    std::uint8_t buffer[32];
    int missing = 0;
    for (unsigned row = 0x30; row <= 0x74; ++row) {
        unsigned lastCell = row == 0x4F ? 0x53 : row == 0x74 ? 0x26 : 0x7E;
        for (unsigned cell = 0x21; cell <= lastCell; ++cell) {
            Code code = JisToSjis(row << 8 | cell);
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
    const std::uint8_t gakkou[] = {25, 2, 19, 7};  // ガッコウ
    pa::SearchCursor cursor;
    int length = 0;
    bool found = false;
    for (std::uint32_t id = pa::ReadingSearchFirst(&cursor, 0, gakkou, 4, &length); id != pa::kNoWord;
         id = pa::ReadingSearchNext(&cursor, &length))
        found = found || (length == 4 && pa::WordPos(id) == 0);
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace dicbuild
