// The word lattice over the built system dictionary of the data folder:
// everyday sentences are cut where a reader would cut them.
#include <gtest/gtest.h>

#include "analysis/data_image.h"
#include <iconv.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/lattice.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"
#include "common/scramble.h"

namespace pelorin::analysis {
namespace {

// Converts text between two iconv encodings in a single call. It returns an empty string if the
// converter cannot be opened or the conversion stops with an error, so a failure looks the same as
// empty input.
std::string Convert(const char* from, const char* to, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = text, out(text.size() * 4 + 8, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t srcLeft = in.size(), dstLeft = out.size();
    const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return {};
    // dstLeft is the unused tail of the output buffer, so trimming it leaves only the bytes iconv
    // wrote.
    out.resize(out.size() - dstLeft);
    return out;
}

// A gtest suite that segments real text with the system dictionary from the data folder, loading
// it before each test and building a fresh work area for it.
class BuiltDictionaryLattice : public ::testing::Test {
protected:
    // The image is read once per suite. Every test reloads the dictionary from it in SetUp, after
    // the options are reset, so each test starts from the default options.
    static void SetUpTestSuite() { image_ = testing::ReadSystemImage(PELORIN_DATA_DIR, &size_); }
    static void TearDownTestSuite() { UnloadDictionaries(); }

    void SetUp() override {
        ASSERT_FALSE(image_.empty()) << "no " << PELORIN_DATA_DIR << "/pldicsys.dat (run scripts/build-data)";
        ResetAnalysisOptions();
        ASSERT_EQ(LoadSystemDictionary(reinterpret_cast<const uint8_t*>(image_.data()), size_, nullptr, 0), 0);
        // The area is kFrameWorkAreaSize bytes held as 64-bit elements and zeroed, and
        // LayoutWorkArea then arranges it for the dictionary's longest word and reading.
        area_.assign(kFrameWorkAreaSize / 8, 0);
        ASSERT_EQ(LayoutWorkArea(reinterpret_cast<uint8_t*>(area_.data()), kFrameWorkAreaSize, LongestWord(),
                                 LongestReading()),
                  0);
    }
    // Undoes the LayoutWorkArea of SetUp while area_ still exists.
    void TearDown() override { ForgetWorkArea(); }

    // The chunk as the driver hands it over: normalised, "。" appended when the
    // text has no end mark, each word written back as UTF-8, joined by "/".
    std::string Segment(const std::string& utf8) {
        const std::string sjis = Convert("UTF-8", "CP932", utf8);
        chars_.clear();
        // Every character is taken as two bytes, high byte first, and a lone trailing byte is
        // dropped.
        for (size_t i = 0; i + 1 < sjis.size(); i += 2)
            chars_.push_back(
                static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1])));
        return SegmentChars();
    }

    std::string SegmentChars() {
        NormalizeChunk(chars_.data(), static_cast<int>(chars_.size()));
        // An end mark is appended only when the last character is not already one. An empty chunk
        // therefore becomes the end mark alone.
        if (chars_.empty() || chars_.back() != 0x8142) chars_.push_back(0x8142);
        classes_.clear();
        for (uint16_t c : chars_) classes_.push_back(static_cast<uint16_t>(CharClass(c)));
        // The last character is a pause point, so the lattice always has a place to close its last
        // path.
        classes_.back() |= kClassPausePoint;
        const int length = static_cast<int>(chars_.size());
        // A zero after the text that length does not count.
        chars_.push_back(0);
        // Records and temporary words from the previous chunk are cleared, so one case cannot feed
        // words into the next.
        ClearRecords(0);
        ClearTemporaryWords();
        Chunk chunk;
        chunk.chars = chars_.data();
        chunk.classes = classes_.data();
        chunk.length = length;
        // appendedEnd is the last character, whether the end mark was appended or already there.
        chunk.appendedEnd = length - 1;
        const int rc = BuildWordList(chunk);
        if (rc != kOk) return "error " + std::to_string(rc);
        std::string out;
        int expectedStart = 0;
        // The words must cover the chunk in order with no hole. A gap or a short end returns a
        // message in place of the words, and the tests look for that message.
        for (const Word* w = chunk.words; w != nullptr; w = w->next) {
            if (w->start != expectedStart) return "gap at " + std::to_string(w->start);
            expectedStart = w->start + w->length;
            std::string piece;
            for (int i = w->start; i < w->start + w->length; ++i) {
                piece += static_cast<char>(chars_[i] >> 8);
                piece += static_cast<char>(chars_[i] & 0xFF);
            }
            if (!out.empty()) out += "/";
            out += Convert("CP932", "UTF-8", piece);
        }
        // Example: words covering 0 to 5 of a 6-character chunk end with expectedStart 5, giving
        // "ends at 5".
        if (expectedStart != length) return "ends at " + std::to_string(expectedStart);
        return out;
    }

    static std::vector<uint32_t> image_;
    static uint32_t size_;
    std::vector<uint64_t> area_;
    std::vector<uint16_t> chars_, classes_;
};

std::vector<uint32_t> BuiltDictionaryLattice::image_;
uint32_t BuiltDictionaryLattice::size_ = 0;

TEST_F(BuiltDictionaryLattice, EverydaySentencesAreCutIntoWords) {
    struct Case {
        const char* text;
        const char* words;  // inflection endings stay with their stems
    };
    const Case cases[] = {
        {"これはペンです。", "これ/は/ペン/です/。"},
        {"彼は学生です。", "彼/は/学生/です/。"},
        {"雨が降る。", "雨/が/降る/。"},
        {"本を読む。", "本/を/読む/。"},
        {"水を飲んだ。", "水/を/飲ん/だ/。"},
        {"犬が走っている。", "犬/が/走っ/て/いる/。"},
        {"日本語を話せる。", "日本/語/を/話せる/。"},
        {"ＡＢＣ放送", "ＡＢＣ/放送/。"},
    };
    for (const Case& c : cases) {
        const std::string words = Segment(c.text);
        // Streamed, so that a failure shows the words as text.
        if (words != c.words) ADD_FAILURE() << c.text << ": got " << words << ", want " << c.words;
    }
}

// Text of the manual pages with stretches of 40 to 70 characters (no
// position in them leaves a single path open): the lattice of such a
// stretch, kept whole until it ends, fits the frame's work area.
TEST_F(BuiltDictionaryLattice, LongStretchesFitTheWorkArea) {
    const char* const sentences[] = {
        "別のパッケージの依存関係のため一度インストールされたなどで増えたアプリケーションがリストに含まれていないこと"
        "を確認する必要があります。",
        "は、ほかのパッケージの依存関係を満たすために自動的にインストールされた後に、依存関係の変更あるいは必要として"
        "いたパッケージが削除されたことでもう必要なくなったパッケージの削除に使用することができます。",
        "伝統的な形式とすべての apt のバージョンでサポートされています。下記のようにすべてのオプションがすべての apt の"
        "バージョンでサポートされているわけでないことに注意してください。"
        "いくつかの古いアプリケーションは、自分でこの形式をパースするので、マルチアーキテクチャのサポートの導入前には"
        "珍しいオプションに遭遇することを期待しないかもしれないことに注意してください。",
    };
    for (const char* text : sentences) {
        const std::string words = Segment(text);
        EXPECT_EQ(words.find("error"), std::string::npos) << text << ": " << words;
    }
}

// Text of every kind mixed at random (a fixed sequence): each chunk gets a
// word list that covers it, or one of the lattice's result codes.
TEST_F(BuiltDictionaryLattice, MixedTextGivesAWordListOrAResultCode) {
    const std::string pool = Convert("UTF-8", "CP932",
                                     "あいうかきしすたてなのはまやらんがぱっゃーアイウカキシスタテナハマヤラン"
                                     "ガパッャヴ今日東京都明天気良見書行人本円年月時分一二三十百千万"
                                     "ＡＢＣＸａｂｃｘｎ０１２３、。「」【】；’／・！？　（）％＄");
    // The pool is converted to codes the same way Segment converts its text.
    std::vector<uint16_t> codes;
    for (size_t i = 0; i + 1 < pool.size(); i += 2)
        codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(pool[i]) << 8 | static_cast<uint8_t>(pool[i + 1])));
    // A linear congruential generator with a fixed seed, so every run builds the same 300 texts.
    // Shifting by 8 drops the weakest low bits.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        // Lengths run from 1 to 120 characters, before the end mark is appended.
        const int length = 1 + static_cast<int>(next() % 120);
        chars_.clear();
        for (int i = 0; i < length; ++i) chars_.push_back(codes[next() % codes.size()]);
        const std::string result = SegmentChars();
        // Only these three result codes count as an accepted refusal, and any other error fails
        // the round. A word list must still have neither a gap nor a short end.
        const bool code = result == "error -8" || result == "error -10" || result == "error -11";
        EXPECT_TRUE(code || result.find("error") == std::string::npos) << result;
        EXPECT_EQ(result.find("gap"), std::string::npos) << result;
        EXPECT_EQ(result.find("ends at"), std::string::npos) << result;
    }
}

}  // namespace
}  // namespace pelorin::analysis
