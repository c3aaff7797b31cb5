// Japanese text read through the library with the built data folder: every
// text gives a symbol string that the synthesis engine accepts, or a clear
// result code, and is spoken into a WAV file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pelorin.h"
#include "support/sjis.h"

namespace pelorin {
namespace {

using testing::Sjis;

class TextReading : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int size = 0;
        sizing_ = PLWorkBufSize(PELORIN_DATA_DIR, 2, 0x10000, &size);
        if (sizing_ != PL_OK) return;
        buffer_ = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        init_ = PLInitLib(buffer_.get());
    }
    static void TearDownTestSuite() {
        PLTermLib();
        buffer_.reset();
    }
    void SetUp() override {
        ASSERT_EQ(sizing_, PL_OK) << "no data folder at " << PELORIN_DATA_DIR << " (run scripts/build-data)";
        ASSERT_EQ(init_, PL_OK);
    }

    // The symbol string of Shift-JIS text, or "" with the code in *rc.
    static std::string Symbols(const std::string& sjis, int* rc) {
        std::vector<char> out(0x10000);
        *rc = PLMakeSym(0, sjis.c_str(), out.data(), static_cast<int>(out.size()));
        return *rc == PL_OK ? std::string(out.data()) : std::string();
    }

    static inline int sizing_ = -1;
    static inline int init_ = -1;
    static inline std::unique_ptr<unsigned char[]> buffer_;
};

// A symbol string the parser takes, that never starts with "|" and never
// lengthens the moraic nasal.
void ExpectWellFormed(const std::string& symbols, const std::string& what) {
    EXPECT_FALSE(symbols.empty()) << what;
    EXPECT_NE(symbols.front(), '|') << what;
    EXPECT_EQ(symbols.find("\xDD\xB0"), std::string::npos) << what;
    EXPECT_EQ(PLCheckSym(0, symbols.c_str()), PL_OK) << what << ": " << testing::Utf8(symbols);
}

TEST_F(TextReading, EverydaySentencesGiveSymbolStringsTheEngineSpeaks) {
    const char* sentences[] = {
        "今日は良い天気ですね。",
        "ファイルを保存しますか？",
        "受信トレイ",
        "こんにちは",
        "東京都に住んでいます。",
        "新しいウィンドウを開きました！",
        "このコマンドは、指定されたファイルを削除します。",
        "わたしは学生です",
    };
    for (const char* s : sentences) {
        int rc = 0;
        const std::string symbols = Symbols(Sjis(s), &rc);
        ASSERT_EQ(rc, PL_OK) << s;
        ExpectWellFormed(symbols, s);
    }
}

TEST_F(TextReading, EndsFollowTheLastCharacter) {
    struct Case {
        const char* text;
        char end;
    } cases[] = {
        {"こんにちは", '.'},
        {"こんにちは。", '.'},
        {"元気ですか？", '?'},
        {"すごい！", '.'},
    };
    for (const Case& c : cases) {
        int rc = 0;
        const std::string symbols = Symbols(Sjis(c.text), &rc);
        ASSERT_EQ(rc, PL_OK) << c.text;
        EXPECT_EQ(symbols.back(), c.end) << c.text << ": " << testing::Utf8(symbols);
    }
    int rc = 0;
    EXPECT_EQ(Symbols(Sjis("　　　"), &rc), ".");
    EXPECT_EQ(Symbols(Sjis("、"), &rc), ".");
    // Half-width katakana with a separate voiced mark read like the full-width kana.
    EXPECT_EQ(Symbols("\xB6\xDE\xB2\xBC\xDE\xDD", &rc), Symbols(Sjis("ガイジン"), &rc));
}

TEST_F(TextReading, BadInputGivesSymbolsOrAClearCode) {
    std::mt19937 random(12345);
    std::string noise;
    for (int i = 0; i < 3000; ++i) noise += static_cast<char>(1 + random() % 255);
    const std::string lead = "\x82\x81\x83";  // lead bytes without partners
    std::string longMarks, nested, latin, signs;
    for (int i = 0; i < 10000; ++i) longMarks += Sjis("ー");
    for (int i = 0; i < 500; ++i) nested += Sjis("【");
    for (int i = 0; i < 4000; ++i) latin += static_cast<char>('a' + i % 26);
    for (int i = 0; i < 300; ++i) signs += Sjis("！？＃＆（）「」…―※→★");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"random bytes", noise},
        {"lone lead bytes", lead},
        {"bytes without characters", "\x80\x41\xA0\x41\xFD\xFE\xFF"},
        {"10 000 long marks", longMarks},
        {"500 nested brackets", nested},
        {"a 4000-letter Latin run", latin},
        {"only signs", signs},
    };
    for (const auto& [what, text] : cases) {
        // Symbols, or a clear code: the text converts to nothing (101) or a
        // piece of it cannot be analysed (303).
        int rc = 0;
        const std::string symbols = Symbols(text, &rc);
        if (rc == PL_OK) {
            EXPECT_FALSE(symbols.empty()) << what;
            EXPECT_NE(symbols.front(), '|') << what;
        } else {
            EXPECT_TRUE(rc == PL_ERR_ARGUMENT || rc == PL_ERR_ANALYSIS) << what << ": " << rc;
        }
        // Spoken to the end, segment by segment, each step succeeding or
        // failing with a clear code.
        if (PLTextPreset(0, text.c_str()) != PL_OK) continue;
        std::vector<char> wave(1 << 22);
        int endFlag = 0;
        for (int step = 0; step < 1000 && endFlag == 0; ++step) {
            int size = 0;
            const int waveRc = PLWaveOut(0, wave.data(), static_cast<int>(wave.size()), &size, &endFlag);
            if (waveRc != PL_OK) {
                EXPECT_TRUE(waveRc == PL_ERR_ANALYSIS || waveRc == PL_ERR_SYNTHESIS) << what << ": " << waveRc;
                break;
            }
        }
    }
}

TEST_F(TextReading, TextIsSpokenIntoAWavFile) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "pelorin_text_reading.wav";
    std::filesystem::remove(path);
    ASSERT_EQ(PLWaveFile(0, Sjis("受信トレイに新しいメールが三件あります。").c_str(), path.string().c_str(), 0), PL_OK);
    // A header of 44 bytes and at least half a second of 16-bit speech.
    EXPECT_GT(std::filesystem::file_size(path), 44u + 22050u);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace pelorin
