// The user dictionary through the library as a host uses it, on the built
// data folder: open, register, save, PLUpdateUserDic, and the text is read
// as registered; delete, save, update, and the old reading is back.
//
// The data folder is seen through a folder of links, so that the dictionary
// files the test writes never land in the built data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pelorin.h"
#include "support/dictionary_folder.h"
#include "support/sjis.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;
using testing::Sjis;

// The kana of a symbol string, without accent, boundary and devoicing marks,
// and with the nasal g written as the plain voiced mora: 「ｶﾗｱｹﾟﾍﾞ'ﾝﾄｰ/」 →
// 「ｶﾗｱｹﾞﾍﾞﾝﾄｰ」.
std::string KanaOf(const std::string& symbols) {
    std::string kana;
    for (const char c : symbols) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0xDF && !kana.empty()) {
            kana += '\xDE';
        } else if (b >= 0xA6 && b <= 0xDF) {
            kana += c;
        }
    }
    return kana;
}

class LibraryWithUserDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path data = PELORIN_DATA_DIR;
        if (!fs::exists(data / "pldicsys.dat")) GTEST_SKIP() << "no " << data.string() << " (run scripts/build-data)";
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("pldicusr.", 0) != 0)
                fs::create_symlink(fs::absolute(entry.path()), fs::path(folder_.Path()) / name);
        }
        folder_.CreateEmpty();
        int size = 0;
        ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 1, 4096, &size), PL_OK);
        buffer_.assign(static_cast<std::size_t>(size), 0);
        ASSERT_EQ(PLInitLib(buffer_.data()), PL_OK);
    }
    void TearDown() override {
        PLDicClose(0);
        PLTermLib();
    }

    std::string Symbols(const char* utf8) {
        std::vector<char> out(12004);
        EXPECT_EQ(PLMakeSym(0, Sjis(utf8).c_str(), out.data(), static_cast<int>(out.size())), PL_OK) << utf8;
        return out.data();
    }

    // The bytes of the WAV file that PLWaveFile writes for a text.
    std::string Wave(const char* utf8) {
        const std::string path = folder_.FilePath("speech.wav");
        EXPECT_EQ(PLWaveFile(0, Sjis(utf8).c_str(), path.c_str(), 0), PL_OK) << utf8;
        return folder_.ReadPlain("speech.wav");
    }

    // Opens the dictionary, lets `edit` change it, saves it and reloads it into the library.
    template <typename Edit>
    void Change(Edit edit) {
        ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
        edit();
        ASSERT_EQ(PLDicClose(1), PL_OK);
        ASSERT_EQ(PLUpdateUserDic(), PL_OK);
    }

    testing::DictionaryFolder folder_;
    std::vector<unsigned char> buffer_;
};

TEST_F(LibraryWithUserDictionary, ANounIsReadAsRegisteredUntilItIsDeleted) {
    const std::string before = Symbols("雪月花");  // ユキゲツハナ by the system dictionary alone
    EXPECT_EQ(KanaOf(before).find(Sjis("ｾﾂｹﾞｯｶ")), std::string::npos) << before;
    const std::string spokenBefore = Wave("雪月花");

    Change([] { ASSERT_EQ(PLDicRegWord(Sjis("雪月花").c_str(), Sjis("セ’ツゲッカ").c_str(), 0, 0), PL_OK); });
    const std::string registered = Symbols("雪月花");
    EXPECT_NE(KanaOf(registered).find(Sjis("ｾﾂｹﾞｯｶ")), std::string::npos) << registered;
    EXPECT_EQ(registered.find(Sjis("ｾ'ﾂ")), 0u) << registered;  // the accent after セ
    // Speech goes through the same analysis: it changes with the registration.
    EXPECT_TRUE(Wave("雪月花") != spokenBefore);

    Change([] { ASSERT_EQ(PLDicDelWord(Sjis("雪月花").c_str()), PL_OK); });
    EXPECT_EQ(Symbols("雪月花"), before);
    EXPECT_TRUE(Wave("雪月花") == spokenBefore);
}

// 角 is a common noun of the system dictionary too (カド): the registered
// word of the same part of speech shares its candidate group and must lead it.
TEST_F(LibraryWithUserDictionary, ANounTheSystemKnowsIsReadAsRegistered) {
    const std::string before = Symbols("角を曲がる");
    EXPECT_NE(KanaOf(before).find(Sjis("ｶﾄﾞ")), std::string::npos) << before;
    Change([] { ASSERT_EQ(PLDicRegWord(Sjis("角").c_str(), Sjis("スミ’").c_str(), 0, 0), PL_OK); });
    const std::string registered = Symbols("角を曲がる");
    EXPECT_EQ(KanaOf(registered).find(Sjis("ｽﾐｵ")), 0u) << registered;
    Change([] { ASSERT_EQ(PLDicDelWord(Sjis("角").c_str()), PL_OK); });
    EXPECT_EQ(Symbols("角を曲がる"), before);
}

// 呑る read ヤル (「一杯呑ろう」): the system dictionary has no ヤ for 呑.
TEST_F(LibraryWithUserDictionary, AVerbIsReadAsRegisteredInItsInflectedForms) {
    const std::string before = Symbols("呑った");
    EXPECT_EQ(KanaOf(before).find(Sjis("ﾔｯﾀ")), std::string::npos) << before;

    const UserWordAttributes attributes{};
    Change([&] { ASSERT_EQ(PLDicRegWordEx(Sjis("呑る").c_str(), Sjis("ヤ’ル").c_str(), 8, &attributes), PL_OK); });
    struct Form {
        const char* text;
        const char* kana;
    };
    for (const Form& form : {Form{"呑った", "ﾔｯﾀ"}, Form{"呑らない", "ﾔﾗﾅｲ"}, Form{"呑る", "ﾔﾙ"}}) {
        const std::string symbols = Symbols(form.text);
        EXPECT_EQ(KanaOf(symbols).find(Sjis(form.kana)), 0u) << form.text << " " << symbols;
    }

    Change([] { ASSERT_EQ(PLDicDelWord(Sjis("呑").c_str()), PL_OK); });  // kept without its ending
    EXPECT_EQ(Symbols("呑った"), before);
}

TEST_F(LibraryWithUserDictionary, APhraseIsReadWithItsBoundaries) {
    const std::string before = Symbols("四月一日");
    const UserWordAttributes attributes{};
    Change([&] {
        ASSERT_EQ(PLDicRegWordEx(Sjis("四月一日").c_str(), Sjis("ワタ’ヌキ／サン").c_str(), 9, &attributes), PL_OK);
    });
    const std::string symbols = Symbols("四月一日");
    EXPECT_NE(symbols.find(Sjis("ﾜﾀ'ﾇｷ/ｻﾝ")), std::string::npos) << symbols;
    EXPECT_NE(symbols, before);
}

}  // namespace
}  // namespace pelorin
