// The analysis entry with the built system dictionary: its argument checks,
// the text-length limit and its boundary, exhaustion of the work area, and
// the endings that the options choose.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_image.h"
#include "analysis/work_area.h"
#include "common/scramble.h"
#include "support/sjis.h"

namespace pelorin::analysis {
namespace {

using pelorin::testing::Sjis;

class TextToSymbolsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image_ = pelorin::testing::ReadSystemImage(PELORIN_DATA_DIR, &size_); }
    void SetUp() override {
        ASSERT_FALSE(image_.empty()) << "no " << PELORIN_DATA_DIR << "/pldicsys.dat (run scripts/build-data)";
        ASSERT_EQ(
            InitTextAnalysis(reinterpret_cast<const uint8_t*>(image_.data()), size_, nullptr, 0, work_, sizeof work_),
            kOk);
    }
    void TearDown() override { TermTextAnalysis(); }

    static std::string Symbols(const std::string& sjis, int* rc) {
        std::vector<char> out(12004);
        *rc = TextToSymbols(sjis.c_str(), static_cast<int>(out.size()), out.data(), 0, 0);
        return out.data();
    }

    static inline std::vector<std::uint32_t> image_;  // u32 keeps the image aligned
    static inline std::uint32_t size_ = 0;
    alignas(8) static inline std::uint8_t work_[kFrameWorkAreaSize];
};

TEST_F(TextToSymbolsTest, ArgumentsAreChecked) {
    char out[16];
    EXPECT_EQ(TextToSymbols(nullptr, 16, out, 0, 0), kBadArgument);
    EXPECT_EQ(TextToSymbols("a", 16, nullptr, 0, 0), kBadArgument);
    EXPECT_EQ(TextToSymbols("a", 0, out, 0, 0), kBadArgument);
    EXPECT_EQ(TextToSymbols("a", 16, out, 1, 0), kBadArgument);
    EXPECT_EQ(TextToSymbols("a", 16, out, 0, 1), kBadArgument);
    EXPECT_EQ(TextToSymbols(Sjis("こんにちは").c_str(), 3, out, 0, 0), kOutputTooSmall);
    // Without an output buffer the result stays in the engine.
    EXPECT_EQ(TextToSymbols(Sjis("はい").c_str(), 0, nullptr, 0, 0), kOk);
    EXPECT_EQ(LastSymbols()[std::strlen(LastSymbols()) - 1], '.');
    TermTextAnalysis();
    EXPECT_EQ(TextToSymbols("a", 16, out, 0, 0), kNotInitialised);
    EXPECT_EQ(SetAnalysisOptionChecked(kOptionNasal, 0), kNotInitialised);
}

TEST_F(TextToSymbolsTest, TextOfAQuarterOfTheTextBufferIsRefused) {
    const std::size_t quarter = TextBufferSize() / 4;
    int rc = 0;
    Symbols(std::string(quarter, 'a'), &rc);
    EXPECT_EQ(rc, kTextTooLong);
    Symbols(std::string(quarter - 1, 'a'), &rc);
    EXPECT_NE(rc, kTextTooLong);
}

TEST_F(TextToSymbolsTest, ALongTextExhaustsTheWorkArea) {
    // 4000 kana fit the limit on the text, but not their word records.
    std::string text;
    for (int i = 0; i < 800; ++i) text += Sjis("あいうえお");
    int rc = 0;
    EXPECT_EQ(Symbols(text, &rc), ".");
    EXPECT_EQ(rc, kStorageExhausted);
    // The next call starts from a cleared work area.
    Symbols(Sjis("こんにちは"), &rc);
    EXPECT_EQ(rc, kOk);
}

TEST_F(TextToSymbolsTest, TheSecondPauseStyleEndsExclamationsWithABang) {
    int rc = 0;
    EXPECT_EQ(Symbols(Sjis("すごい！"), &rc).back(), '.');
    ASSERT_EQ(SetAnalysisOptionChecked(kOptionPauseStyle, 1), kOk);
    EXPECT_EQ(Symbols(Sjis("すごい！"), &rc).back(), '!');
    EXPECT_EQ(Symbols(Sjis("本当？"), &rc).back(), '?');
}

}  // namespace
}  // namespace pelorin::analysis
