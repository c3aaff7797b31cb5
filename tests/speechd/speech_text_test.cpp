#include <gtest/gtest.h>

#include <string>

#include "speechd/speech_text.h"

namespace pelorin::speechd {
namespace {

struct ConversionCase {
    const char* utf8;
    const char* cp932;
};

// Code page 932 bytes written out, so that a wrong byte shows in the failure.
const ConversionCase kConversions[] = {
    {"ABC 1.", "ABC 1."},
    {"今日は", "\x8d\xa1\x93\xfa\x82\xcd"},
    {"〜と～", "\x81\x60\x82\xc6\x81\x60"},  // both wave dashes are 0x8160
    {"①㈱髙", "\x87\x40\x87\x8a\xfb\xfc"},   // NEC and IBM extensions
    {"café Straße", "cafe Strasse"},         // accented letters read plain
    {"Łódź", "Lodz"},
    {"猫😀犬", "\x94\x4c \x8c\xa2"},       // no such character: a space
    {"猫😀😀한글犬", "\x94\x4c \x8c\xa2"},  // a run of them: one space
    {"a\tb\nc", "a b\nc"},
    {"a\xff\xfe"
     "b",
     "ab"},              // not UTF-8: left out
    {"a\xe3\x81", "a"},  // cut short at the end
    {"a\xc0\xaf"
     "b",
     "ab"},                  // an overlong '/' is no character
    {"\xed\xa0\x80x", "x"},  // a surrogate is no character
};

TEST(Utf8ToCp932, EveryCharacterReadOrLeftOutSensibly) {
    for (const ConversionCase& c : kConversions) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(Utf8Characters, SplitsWholeCharacters) {
    EXPECT_EQ(Utf8Characters("aあ😀"), (std::vector<std::string>{"a", "あ", "😀"}));
    EXPECT_EQ(Utf8Characters("\x80z"), (std::vector<std::string>{"z"}));
}

TEST(CharacterText, CharactersWithoutSoundAreNamed) {
    EXPECT_EQ(CharacterText(" "), "スペース");
    EXPECT_EQ(CharacterText("\u3000"), "全角スペース");
    EXPECT_EQ(CharacterText("\n"), "改行");
    EXPECT_EQ(CharacterText("。"), "マル");  // alone, the sentence end is silent
    EXPECT_EQ(CharacterText("?"), "ハテナ");
    EXPECT_EQ(CharacterText("・"), "・");  // read as a sign
    EXPECT_EQ(CharacterText("a"), "a");
}

TEST(KeyText, KeyNamesReadAsWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "a"},
        {"shift_a", "シフト a"},
        {"control_alt_delete", "コントロール オルト デリート"},
        {"space", "スペース"},
        {"underscore", "アンダースコア"},
        {"double-quote", "ダブルクォート"},
        {"f1", "エフ1"},
        {"f12", "エフ12"},
        {"kp-enter", "テンキー エンター"},
        {"kp-5", "テンキー 5"},
        {"kp-*", "テンキー *"},
        {"super_prior", "スーパー ページアップ"},
        {"fn", "fn"},           // not f and a number
        {"shift__", "シフト"},  // empty parts read nothing
        {"あ", "あ"},
        {"", ""},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(KeyText(name), text) << name;
}

TEST(SpelledText, OneCharacterALine) {
    EXPECT_EQ(SpelledText("ab c"), "a\nb\nスペース\nc");
    EXPECT_EQ(SpelledText("日本"), "日\n本");
    EXPECT_EQ(SpelledText(""), "");
}

}  // namespace
}  // namespace pelorin::speechd
