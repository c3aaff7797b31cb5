// Word-list refinement over the built system dictionary of the data folder:
// everyday sentences cut by the lattice come out with one reading per word
// as a reader says them (particles は へ を, 方 after a verb, 御 before a
// Sino-Japanese word, endings as words of their own).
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
#include "analysis/mora.h"
#include "analysis/refine.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"
#include "common/scramble.h"

namespace pelorin::analysis {
namespace {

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
    out.resize(out.size() - dstLeft);
    return out;
}

std::string Utf8(const std::vector<uint16_t>& codes) {
    std::string sjis;
    for (uint16_t c : codes) {
        sjis += static_cast<char>(c >> 8);
        sjis += static_cast<char>(c & 0xFF);
    }
    return Convert("CP932", "UTF-8", sjis);
}

class BuiltDictionaryRefinement : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image_ = testing::ReadSystemImage(PELORIN_DATA_DIR, &size_); }
    static void TearDownTestSuite() { UnloadDictionaries(); }

    void SetUp() override {
        ASSERT_FALSE(image_.empty()) << "no " << PELORIN_DATA_DIR << "/pldicsys.dat (run scripts/build-data)";
        ResetAnalysisOptions();
        ASSERT_EQ(LoadSystemDictionary(reinterpret_cast<const uint8_t*>(image_.data()), size_, nullptr, 0), 0);
        area_.assign(kFrameWorkAreaSize / 8, 0);
        ASSERT_EQ(LayoutWorkArea(reinterpret_cast<uint8_t*>(area_.data()), kFrameWorkAreaSize, LongestWord(),
                                 LongestReading()),
                  0);
    }
    void TearDown() override { ForgetWorkArea(); }

    std::string Read(const std::string& utf8) {
        const std::string sjis = Convert("UTF-8", "CP932", utf8);
        chars_.clear();
        for (size_t i = 0; i + 1 < sjis.size(); i += 2)
            chars_.push_back(
                static_cast<uint16_t>(static_cast<uint8_t>(sjis[i]) << 8 | static_cast<uint8_t>(sjis[i + 1])));
        return ReadChars();
    }

    // The chunk as the driver prepares it, cut by the lattice, refined and run
    // through the unknown-word stage; each word as "surface:reading", joined
    // by "/" (the final 。 left out), or what went wrong.
    std::string ReadChars() {
        NormalizeChunk(chars_.data(), static_cast<int>(chars_.size()));
        chars_.push_back(0x8142);  // 。
        classes_.clear();
        for (uint16_t c : chars_) classes_.push_back(static_cast<uint16_t>(CharClass(c)));
        classes_.back() |= kClassPausePoint;
        const int length = static_cast<int>(chars_.size());
        chars_.push_back(0);
        ClearRecords(0);
        ClearTemporaryWords();
        Chunk chunk;
        chunk.chars = chars_.data();
        chunk.classes = classes_.data();
        chunk.length = length;
        chunk.appendedEnd = length - 1;
        int rc = BuildWordList(chunk);
        if (rc == kOk) rc = RefineWordList(chunk);
        if (rc == kOk) rc = FixUnknownWords(chunk);
        if (rc != kOk) return "error " + std::to_string(rc);
        std::string out;
        int expectedStart = 0;
        for (const Word* w = chunk.words; w != nullptr; w = w->next) {
            if (w->start != expectedStart) return "gap at " + std::to_string(w->start);
            if (w->alternativeCount != 1 || (w->id & kFoldedBitsMask) != 0)
                return "unsettled word at " + std::to_string(w->start);
            if (w->next && w->next->prev != w) return "broken link at " + std::to_string(w->start);
            expectedStart = w->start + w->length;
            if (w->next == nullptr) break;  // the appended 。
            std::vector<uint16_t> surface(chars_.begin() + w->start, chars_.begin() + w->start + w->length);
            std::vector<uint16_t> reading;
            for (int i = 0; w->reading && w->reading[i] != 0; ++i) {
                int n = 0;
                const uint16_t* text = MoraText(w->reading[i], &n);
                reading.insert(reading.end(), text, text + n);
            }
            if (!out.empty()) out += "/";
            out += Utf8(surface) + ":" + Utf8(reading);
        }
        if (expectedStart != length) return "ends at " + std::to_string(expectedStart);
        return out;
    }

    static std::vector<uint32_t> image_;
    static uint32_t size_;
    std::vector<uint64_t> area_;
    std::vector<uint16_t> chars_, classes_;
};

std::vector<uint32_t> BuiltDictionaryRefinement::image_;
uint32_t BuiltDictionaryRefinement::size_ = 0;

TEST_F(BuiltDictionaryRefinement, EverydaySentencesAreReadWordByWord) {
    struct Case {
        const char* text;
        const char* words;
    };
    const Case cases[] = {
        {"私は学生です", "私:ワタシ/は:ワ/学生:ガクセー/です:デス"},
        {"手紙を書いた", "手紙:テガミ/を:オ/書:カ/い:イ/た:タ"},      // 書い: stem and ending
        {"書き方を習う", "書:カ/き:キ/方:カタ/を:オ/習:ナラ/う:ウ"},  // 方 after a continuative
        {"日本語を話せる", "日本:ニホン/語:ゴ/を:オ/話せ:ハナセ/る:ル"},
        {"犬が走っている", "犬:イヌ/が:ガ/走:ハシ/っ:ッ/て:テ/い:イ/る:ル"},
        {"御家族によろしく", "御:ゴ/家族:カゾク/に:ニ/よろし:ヨロシ/く:ク"},  // よろしい's continuative
        {"東京へ行きます", "東京:トーキョー/へ:エ/行:イ/き:キ/ます:マス"},
        // 時 and 上 after a noun are suffixes, not the nouns トキ and ウエ
        {"起動時に画面上の値を見る", "起動:キドー/時:ジ/に:ニ/画面:ガメン/上:ジョー/の:ノ/値:アタイ/を:オ/見:ミ/る:ル"},
        // Everyday words that software documentation rarely shows (来週 not
        // 来 キ + 週, 退職 not 退 シリゾ + 職 モト); a one-kanji verb stem
        // before て, not a given name (見 ケン); an adjective stem before さ,
        // not the suffix 高 ダカ.
        {"来週の会議", "来週:ライシュー/の:ノ/会議:カイギ"},
        {"退職のご挨拶", "退職:タイショク/の:ノ/ご:ゴ/挨拶:アイサツ"},
        {"画面の高さを見て", "画面:ガメン/の:ノ/高:タカ/さ:サ/を:オ/見:ミ/て:テ"},
    };
    for (const Case& c : cases) {
        const std::string words = Read(c.text);
        // Streamed, so that a failure shows the words as text.
        if (words != c.words) ADD_FAILURE() << c.text << ": got " << words << ", want " << c.words;
    }
}

// Text of every kind mixed at random (a fixed sequence): each chunk comes out
// as a linked list of settled words that covers it, or with a result code.
TEST_F(BuiltDictionaryRefinement, MixedTextGivesSettledWordsOrAResultCode) {
    const std::string pool = Convert("UTF-8", "CP932",
                                     "あいうかきしすたてなのはまやらんがぱっゃーアイウカキシスタテナハマヤラン"
                                     "ガパッャヴ今日東京都明天気良見書行人本円年月時分一二三十百千万御方町村"
                                     "ＡＢＣＸａｂｃｘｎ０１２３、。「」【】；’／・！？　（）％＄①");
    std::vector<uint16_t> codes;
    for (size_t i = 0; i + 1 < pool.size(); i += 2)
        codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(pool[i]) << 8 | static_cast<uint8_t>(pool[i + 1])));
    uint32_t seed = 54321;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        const int length = 1 + static_cast<int>(next() % 120);
        chars_.clear();
        for (int i = 0; i < length; ++i) chars_.push_back(codes[next() % codes.size()]);
        const std::string result = ReadChars();
        const bool code = result == "error -8" || result == "error -10" || result == "error -11";
        EXPECT_TRUE(code || result.find("error") == std::string::npos) << result;
        for (const char* fault : {"gap", "ends at", "unsettled", "broken link"})
            EXPECT_EQ(result.find(fault), std::string::npos) << result;
    }
}

}  // namespace
}  // namespace pelorin::analysis
