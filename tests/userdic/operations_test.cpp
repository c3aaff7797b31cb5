// The nine user dictionary exports as a host calls them: their checks and
// result codes, registration by word kind, listing, deletion, saving and
// discarding, and the lines they write to the logs.
#include <algorithm>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/log_clock.h"
#include "pelorin.h"
#include "support/dictionary_folder.h"
#include "support/sjis.h"
#include "userdic/dictionary_operations.h"
#include "userdic/headword.h"

namespace pelorin {
namespace {

using testing::Sjis;
using testing::Utf8;

// All seven members are zero. RegisterEx passes the address of its own copy, so these attributes
// are not the same as the null pointer, which RegistrationByKindRefusals shows is refused with
// PL_ERR_USERDIC_ATTRIBUTES.
constexpr UserWordAttributes kNoAttributes = {0, 0, 0, 0, 0, 0, 0};

// Tests write headwords and readings as UTF-8 literals, and Sjis converts both before the call.
// The converted temporaries live until the call returns, so their c_str pointers stay valid for
// the whole call.
int Register(const char* headword, const char* reading, int flag1 = 0, int flag2 = 0) {
    return PLDicRegWord(Sjis(headword).c_str(), Sjis(reading).c_str(), flag1, flag2);
}
// The attributes are taken by value, so each call points at its own copy. The kind decides which
// members of that copy matter.
int RegisterEx(const char* headword, const char* reading, int kind, UserWordAttributes a = kNoAttributes) {
    return PLDicRegWordEx(Sjis(headword).c_str(), Sjis(reading).c_str(), kind, &a);
}
int Count() {
    // Starts at -1 so that a call which fails without writing the count shows as -1 rather than a
    // plausible 0. EXPECT_EQ is used because an ASSERT cannot leave a function that returns a
    // value.
    int count = -1;
    EXPECT_EQ(PLDicGetCount(&count), PL_OK);
    return count;
}

struct Got {
    std::string reading;
    // Flags start at -1 so that outputs the call never writes stand out.
    int flag1 = -1, flag2 = -1;
};
Got Get(const char* headword) {
    // Zero-filled, so the buffer ends in a terminator even when the call fails. The 33 bytes hold
    // the longest accepted reading of 32 bytes plus its terminator.
    char reading[33] = {};
    Got got;
    // The headword is added to the failure message to tell which lookup failed.
    EXPECT_EQ(PLDicGetWord(Sjis(headword).c_str(), reading, &got.flag1, &got.flag2), PL_OK) << headword;
    got.reading = Utf8(reading);
    return got;
}

struct Listed {
    std::string headword, reading;
    int kind = -1;
    UserWordAttributes attributes{};
};
Listed ListEx(int index) {
    // 31 bytes fit the longest valid headword of 30 bytes plus its terminator, and 33 fit the
    // longest reading. Both are zeroed, so a failed call leaves empty strings.
    char headword[31] = {}, reading[33] = {};
    Listed listed;
    EXPECT_EQ(PLDicListWordEx(index, headword, reading, &listed.kind, &listed.attributes), PL_OK);
    listed.headword = Utf8(headword);
    listed.reading = Utf8(reading);
    return listed;
}

// The fields of a source line in UTF-8.
std::vector<std::string> Fields(const std::string& line) {
    // getline splits on tabs, and a trailing empty field after the last tab produces no element.
    // For example, "a\tb\t" gives two fields, not three.
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(Utf8(field));
    return fields;
}

class UserDictionary : public ::testing::Test {
protected:
    // Each test starts with an empty dictionary folder already opened. TearDown closes with mode
    // 0, which discards. When a test has already closed the dictionary, the not-open result that
    // TearDown gets is ignored.
    void SetUp() override {
        folder_.CreateEmpty();
        ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
    }
    void TearDown() override { PLDicClose(0); }

    // Saves, and returns the saved source lines after the number line.
    std::vector<std::vector<std::string>> SaveAndReadLines() {
        // Mode 1 saves and also closes, so TearDown later finds nothing open.
        EXPECT_EQ(PLDicClose(1), PL_OK);
        std::vector<std::vector<std::string>> words;
        const std::vector<std::string> lines = folder_.SourceLines();
        // Starts at 1 to skip the "# u..." number line that heads the source.
        for (std::size_t i = 1; i < lines.size(); ++i) words.push_back(Fields(lines[i]));
        return words;
    }

    testing::DictionaryFolder folder_;
};

TEST(UserDictionaryClosed, EveryFunctionButOpenNeedsAnOpenDictionary) {
    // No fixture is used here, so nothing is open. Every call reports PL_ERR_USERDIC_NOT_OPEN,
    // even with null pointers, an unknown close mode or kind 99. This shows the open check
    // precedes all argument checks.
    char headword[31], reading[33];
    int a = 0, b = 0;
    UserWordAttributes attributes{};
    const std::string word = Sjis("東京"), read = Sjis("トーキョー");
    EXPECT_EQ(PLDicClose(1), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicClose(2), PL_ERR_USERDIC_NOT_OPEN);  // the open check comes first
    EXPECT_EQ(PLDicRegWord(word.c_str(), read.c_str(), 0, 0), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicRegWordEx(nullptr, nullptr, 99, nullptr), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicDelWord(word.c_str()), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicGetWord(word.c_str(), reading, &a, &b), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicListWord(0, headword, reading, &a, &b), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicListWordEx(0, headword, reading, &a, &attributes), PL_ERR_USERDIC_NOT_OPEN);
    EXPECT_EQ(PLDicGetCount(&a), PL_ERR_USERDIC_NOT_OPEN);
}

TEST(UserDictionaryClosed, OpenNeedsAFolderWithASourceFile) {
    // A null path is refused with an argument error.
    EXPECT_EQ(PLDicOpen(nullptr), PL_ERR_ARGUMENT);
    testing::DictionaryFolder folder;
    // A folder without the source file cannot be opened.
    EXPECT_EQ(PLDicOpen(folder.Path().c_str()), PL_ERR_USERDIC_OPEN);
    // A source holding only the number line opens as an empty dictionary.
    folder.WriteScrambled("pldicusr.src", "# u00000042\r\n");
    ASSERT_EQ(PLDicOpen((folder.Path() + "/").c_str()), PL_OK);  // with or without the separator
    int count = -1;
    EXPECT_EQ(PLDicGetCount(&count), PL_OK);
    EXPECT_EQ(count, 0);
    // Once the dictionary is open, a null count gives an argument error rather than not-open.
    EXPECT_EQ(PLDicGetCount(nullptr), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLDicClose(0), PL_OK);
}

TEST_F(UserDictionary, RegisteredReadingComesBackWithItsAccentMark) {
    // The ’ after キョ marks the accent.
    ASSERT_EQ(Register("京都", "キョ’ウト", 1, 0), PL_OK);
    const Got got = Get("京都");
    EXPECT_EQ(got.reading, "キョ’ウト");
    EXPECT_EQ(got.flag1, 1);
    EXPECT_EQ(got.flag2, 0);
    const auto lines = SaveAndReadLines();
    ASSERT_EQ(lines.size(), 1u);
    // The saved reading drops the mark, and field 6 holds the accent as a mora count. キョ counts as
    // one mora, so a mark after it gives 1. A plain registration like this one is saved as 普通名詞.
    EXPECT_EQ(lines[0][2], "キョウト");
    EXPECT_EQ(lines[0][5], "普通名詞");
    EXPECT_EQ(lines[0][6], "1");
}

TEST_F(UserDictionary, RegistrationChecksInOrder) {
    ASSERT_EQ(Register("回る", "マワル"), PL_OK);
    struct Case {
        const char* name;
        std::string headword, reading;
        int flag1, flag2;
        int result;
    };
    // The cases run against a dictionary that holds 回る. Every case but the last fails, so 東京 is
    // still free when the last case registers it. Sixteen kanji make 32 bytes, two past the
    // 30-byte headword limit. When the headword and the reading are both bad, the headword error
    // wins, and a bad reading wins over a flag of 2. 廻る is refused because it normalises to the
    // registered 回る.
    const Case table[] = {
        {"empty headword", "", Sjis("ア"), 0, 0, PL_ERR_USERDIC_HEADWORD},
        {"headword of 16 characters", Sjis("東京東京東京東京東京東京東京東京"), Sjis("ア"), 0, 0,
         PL_ERR_USERDIC_HEADWORD},
        {"single-byte headword", "tokyo", Sjis("ア"), 0, 0, PL_ERR_USERDIC_HEADWORD},
        {"hiragana reading", Sjis("東京"), Sjis("とうきょう"), 0, 0, PL_ERR_USERDIC_READING},
        {"16 katakana", Sjis("東京"), Sjis("アイウエオカキクケコサシスセソタ"), 0, 0, PL_ERR_USERDIC_READING},
        {"only marks", Sjis("東京"), Sjis("’"), 0, 0, PL_ERR_USERDIC_READING},
        {"bad headword before bad reading", "x", "y", 0, 0, PL_ERR_USERDIC_HEADWORD},
        {"bad reading before bad flag", Sjis("東京"), "y", 2, 0, PL_ERR_USERDIC_READING},
        {"flag 2", Sjis("東京"), Sjis("トーキョー"), 0, 2, PL_ERR_ARGUMENT},
        {"registered", Sjis("回る"), Sjis("カイル"), 0, 0, PL_ERR_USERDIC_DUPLICATE},
        {"variant of a registered headword", Sjis("廻る"), Sjis("カイル"), 0, 0, PL_ERR_USERDIC_DUPLICATE},
        {"a phrase mark after the accent's phrase", Sjis("唐揚"), Sjis("カラアゲ／ベ’ントー"), 0, 0,
         PL_ERR_USERDIC_READING},
        {"15 katakana and a mark", Sjis("東京"), Sjis("アイウエオカキクケコサシスセソ’"), 0, 0, PL_OK},
    };
    for (const Case& c : table) {
        EXPECT_EQ(PLDicRegWord(c.headword.c_str(), c.reading.c_str(), c.flag1, c.flag2), c.result) << c.name;
    }
    // A null headword and a null reading get the same codes as invalid ones.
    EXPECT_EQ(PLDicRegWord(nullptr, Sjis("ア").c_str(), 0, 0), PL_ERR_USERDIC_HEADWORD);
    EXPECT_EQ(PLDicRegWord(Sjis("ア").c_str(), nullptr, 0, 0), PL_ERR_USERDIC_READING);
    // The two words are 回る and the 東京 registered by the last case.
    EXPECT_EQ(Count(), 2);
}

TEST_F(UserDictionary, APhraseGetsBothWordFlagsAndKeepsItsMarks) {
    // Both flags are passed as 0; the ／ is what makes this a phrase.
    ASSERT_EQ(Register("唐揚弁当", "カラ’アゲ／ベントー", 0, 0), PL_OK);
    const Got got = Get("唐揚弁当");
    EXPECT_EQ(got.reading, "カラ’アゲ／ベントー");  // no mark inserted
    // A phrase reports both flags set, whatever was passed.
    EXPECT_EQ(got.flag1, 1);
    EXPECT_EQ(got.flag2, 1);
    const Listed listed = ListEx(0);
    EXPECT_EQ(listed.kind, 9);
    EXPECT_EQ(listed.reading, "カラ’アゲ／ベントー");
    const auto lines = SaveAndReadLines();
    EXPECT_EQ(lines[0][5], "フレーズ");
    // Phrases are saved with part of speech フレーズ and accent -127 in place of a mora count.
    EXPECT_EQ(lines[0][6], "-127");
}

TEST_F(UserDictionary, RegistrationByKindChoosesThePartOfSpeechAndListsTheWordAsGiven) {
    struct Case {
        const char* headword;
        const char* reading;
        int kind;
        UserWordAttributes attributes;
        const char* storedHeadword;
        const char* storedReading;
        const char* partOfSpeech;
        int accent;
        const char* listedReading;
    };
    // Kinds 2 and 8 store a stem: the headword and the reading each lose their last character. The
    // listed reading puts that character and the mark back. For example, 嬉しい with ウレシ’イ is stored
    // as ウレシ with 形容詞しい and accent 3, since ウ, レ and シ precede the mark; 赤い gets 形容詞い. An ichidan
    // of 1 picks 一段動詞 for 見る, but 取る stays ら行五段動詞.
    const Case table[] = {
        {"嬉しい", "ウレシ’イ", 2, {}, "嬉し", "ウレシ", "形容詞しい", 3, "ウレシ’イ"},
        {"赤い", "アカ’イ", 2, {}, "赤", "アカ", "形容詞い", 2, "アカ’イ"},
        {"見る", "ミ’ル", 8, {0, 0, 0, 0, 0, 0, 1}, "見", "ミ", "一段動詞", 1, "ミ’ル"},
        {"帰る", "カエル", 8, {0, 0, 0, 0, 0, 0, 0}, "帰", "カエ", "ら行五段動詞", 0, "カエル"},
        {"取る", "トル", 8, {0, 0, 0, 0, 0, 0, 1}, "取", "ト", "ら行五段動詞", 0, "トル"},  // ト is not of the i or e
                                                                                            // row
        {"行く", "イク", 8, {0, 0, 0, 0, 0, 1, 0}, "行", "イ", "か行五段動詞っ型", 0, "イク"},
        {"書く", "カク", 8, {}, "書", "カ", "か行五段動詞", 0, "カク"},
        {"泳ぐ", "オヨグ", 8, {}, "泳", "オヨ", "が行五段動詞", 0, "オヨグ"},
        {"話す", "ハナス", 8, {}, "話", "ハナ", "さ行五段動詞", 0, "ハナス"},
        {"待つ", "マツ", 8, {}, "待", "マ", "た行五段動詞", 0, "マツ"},
        {"死ぬ", "シヌ", 8, {}, "死", "シ", "な行五段動詞", 0, "シヌ"},
        {"飛ぶ", "トブ", 8, {}, "飛", "ト", "ば行五段動詞", 0, "トブ"},
        {"読む", "ヨム", 8, {}, "読", "ヨ", "ま行五段動詞", 0, "ヨム"},
        {"買う", "カウ", 8, {}, "買", "カ", "わ行五段動詞", 0, "カウ"},
        {"勉強", "ベンキョウ", 0, {1, 1, 1, 0, 0, 0, 0}, "勉強", "ベンキョウ", "さ変名詞", 0, "ベンキョウ"},
        {"先生", "セ’ンセイ", 0, {0, 0, 2, 0, 0, 0, 0}, "先生", "センセイ", "呼称名詞", 1, "セ’ンセイ"},
        {"山田", "ヤマダ", 1, {0, 0, 0, 1, 0, 0, 0}, "山田", "ヤマダ", "固有名詞姓地", 0, "ヤマダ"},
        {"花子", "ハ’ナコ", 1, {0, 0, 0, 2, 0, 0, 0}, "花子", "ハナコ", "固有名詞名", 1, "ハ’ナコ"},
        {"堂々", "ドードー", 3, {0, 0, 0, 0, 1, 0, 0}, "堂々", "ドードー", "形容動詞とたる", 0, "ドードー"},
        {"静か", "シ’ズカ", 3, {}, "静か", "シズカ", "形容動詞にな", 1, "シ’ズカ"},
        {"突然", "トツゼン", 4, {}, "突然", "トツゼン", "副詞", 0, "トツゼン"},
        {"大きな", "オーキナ", 5, {}, "大きな", "オーキナ", "連体詞", 0, "オーキナ"},
        {"但し", "タダシ", 6, {}, "但し", "タダシ", "接続詞", 0, "タダシ"},
        {"嗚呼", "アア", 7, {}, "嗚呼", "アア", "感動詞", 0, "アア"},
        {"唐揚弁当",
         "カラ’アゲ／ベントー",
         9,
         {},
         "唐揚弁当",
         "カラ’アゲ／ベントー",
         "フレーズ",
         -127,
         "カラ’アゲ／ベントー"},
    };
    // ASSERT stops at the first refused word, because the later checks assume all 25 words are
    // registered.
    for (const Case& c : table) ASSERT_EQ(RegisterEx(c.headword, c.reading, c.kind, c.attributes), PL_OK) << c.headword;

    // Listing sorts by headword bytes: find each word by its listed headword.
    for (int i = 0; i < Count(); ++i) {
        const Listed listed = ListEx(i);
        const Case* c = nullptr;
        for (const Case& k : table) {
            // The table's headwords are distinct, so at most one case matches.
            if (listed.headword == k.headword) c = &k;
        }
        ASSERT_NE(c, nullptr) << listed.headword;
        EXPECT_EQ(listed.kind, c->kind) << c->headword;
        EXPECT_EQ(listed.reading, c->listedReading) << c->headword;
        const UserWordAttributes& a = listed.attributes;
        // Only the members that the kind uses come back; the others are 0.
        const UserWordAttributes& g = c->attributes;
        // Members that the kind does not use come back as 0 even when they were given.
        EXPECT_EQ(a.flag1, c->kind == 0 ? g.flag1 : 0) << c->headword;
        EXPECT_EQ(a.flag2, c->kind == 0 ? g.flag2 : 0) << c->headword;
        EXPECT_EQ(a.nounKind, c->kind == 0 ? g.nounKind : 0) << c->headword;
        EXPECT_EQ(a.properNounKind, c->kind == 1 ? g.properNounKind : 0) << c->headword;
        EXPECT_EQ(a.adjectivalNounKind, c->kind == 3 ? g.adjectivalNounKind : 0) << c->headword;
        // kuVerbKind is kept only for kind-8 readings that end in ク, which here are 行く and 書く.
        const bool ku = std::string(c->reading).ends_with("ク") && c->kind == 8;
        // ichidan follows the stored part of speech, not the given member. 見る returns 1, while 取る,
        // given 1, returns 0.
        const bool ru = std::string(c->partOfSpeech) == "一段動詞";
        EXPECT_EQ(a.kuVerbKind, ku ? g.kuVerbKind : 0) << c->headword;
        EXPECT_EQ(a.ichidan, ru ? 1 : 0) << c->headword;
    }

    const auto lines = SaveAndReadLines();
    // There is one saved line per registered word, 25 in all.
    ASSERT_EQ(lines.size(), std::size(table));
    for (const auto& fields : lines) {
        const Case* c = nullptr;
        for (const Case& k : table) {
            // Saved lines carry the stem, so lines are matched by storedHeadword.
            if (fields[0] == k.storedHeadword) c = &k;
        }
        ASSERT_NE(c, nullptr) << fields[0];
        EXPECT_EQ(fields[2], c->storedReading) << c->headword;
        EXPECT_EQ(fields[5], c->partOfSpeech) << c->headword;
        EXPECT_EQ(fields[6], std::to_string(c->accent)) << c->headword;
        // Field 9 is t for phrases, whose flags are forced on, and for kind-0 words given flag1 of
        // 1, such as 勉強.
        const bool flagged = c->kind == 9 || (c->kind == 0 && c->attributes.flag1);
        EXPECT_EQ(fields[9], flagged ? "t" : "f") << c->headword;
    }
}

TEST_F(UserDictionary, RegistrationByKindRefusals) {
    // 見る is stored as the stem 見, which the two duplicate cases at the end of the table collide
    // with.
    ASSERT_EQ(RegisterEx("見る", "ミル", 8, {0, 0, 0, 0, 0, 0, 1}), PL_OK);
    // Each member one past its range.
    const UserWordAttributes outOfRange[7] = {{2, 0, 0, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0}, {0, 0, 3, 0, 0, 0, 0},
                                              {0, 0, 0, 3, 0, 0, 0}, {0, 0, 0, 0, 2, 0, 0}, {0, 0, 0, 0, 0, 2, 0},
                                              {0, 0, 0, 0, 0, 0, 2}};
    struct Case {
        const char* name;
        const char* headword;
        const char* reading;
        int kind;
        UserWordAttributes attributes;
        int result;
    };
    // Valid kinds are 0 to 9, and kind errors come before attribute errors. Each member's range is
    // checked even where the kind ignores that member. い as a headword leaves no stem character,
    // which gives a headword error rather than a kind error. A ／ in a kind-0 reading counts as a
    // kind error.
    const Case table[] = {
        {"kind 10", "東京", "トーキョー", 10, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"kind -1", "東京", "トーキョー", -1, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"flag1 2", "東京", "トーキョー", 0, outOfRange[0], PL_ERR_USERDIC_ATTRIBUTES},
        {"flag2 2", "東京", "トーキョー", 0, outOfRange[1], PL_ERR_USERDIC_ATTRIBUTES},
        {"nounKind 3", "東京", "トーキョー", 0, outOfRange[2], PL_ERR_USERDIC_ATTRIBUTES},
        {"properNounKind 3 for another kind", "東京", "トーキョー", 4, outOfRange[3], PL_ERR_USERDIC_ATTRIBUTES},
        {"adjectivalNounKind 2", "東京", "トーキョー", 0, outOfRange[4], PL_ERR_USERDIC_ATTRIBUTES},
        {"kuVerbKind 2", "東京", "トーキョー", 0, outOfRange[5], PL_ERR_USERDIC_ATTRIBUTES},
        {"ichidan 2", "東京", "トーキョー", 0, outOfRange[6], PL_ERR_USERDIC_ATTRIBUTES},
        {"kind checked before attributes", "東京", "トーキョー", 10, outOfRange[0], PL_ERR_USERDIC_KIND},
        {"adjective not in イ", "静か", "シズカ", 2, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"adjective of イ alone", "良い", "イ", 2, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"adjective of one character", "い", "イイ", 2, kNoAttributes, PL_ERR_USERDIC_HEADWORD},
        {"verb in ア", "居た", "イタ", 8, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"verb of its ending alone", "寝る", "ル", 8, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"phrase without a phrase mark", "唐揚", "カラアゲ", 9, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"phrase mark in a noun", "唐揚", "カラ／アゲ", 0, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"phrase with its accent after the last mark", "唐揚", "カラ／ア’ゲ", 9, kNoAttributes, PL_ERR_USERDIC_KIND},
        {"stem already registered", "見", "ミ", 0, kNoAttributes, PL_ERR_USERDIC_DUPLICATE},
        {"verb whose stem is registered", "見る", "ミル", 8, {0, 0, 0, 0, 0, 0, 1}, PL_ERR_USERDIC_DUPLICATE},
    };
    // RegisterEx does the Sjis conversion, so the table holds UTF-8.
    for (const Case& c : table) EXPECT_EQ(RegisterEx(c.headword, c.reading, c.kind, c.attributes), c.result) << c.name;
    // A null attributes pointer counts as bad attributes.
    EXPECT_EQ(PLDicRegWordEx(Sjis("東京").c_str(), Sjis("トーキョー").c_str(), 0, nullptr), PL_ERR_USERDIC_ATTRIBUTES);
    // Only 見る remains.
    EXPECT_EQ(Count(), 1);
}

TEST_F(UserDictionary, ListingSortsByHeadwordAndSavingNumbersTheWords) {
    ASSERT_EQ(Register("さくら", "サクラ"), PL_OK);
    // あお is registered second but lists first, because listing orders by headword.
    ASSERT_EQ(Register("あお", "アオ"), PL_OK);
    char headword[31], reading[33];
    int flag1 = -1, flag2 = -1;
    ASSERT_EQ(PLDicListWord(0, headword, reading, &flag1, &flag2), PL_OK);
    EXPECT_EQ(Utf8(headword), "あお");
    // Index 2 equals the count, so valid indexes run from 0 to 1.
    EXPECT_EQ(PLDicListWord(2, headword, reading, &flag1, &flag2), PL_ERR_USERDIC_NOT_FOUND);
    EXPECT_EQ(PLDicListWord(-1, headword, reading, &flag1, &flag2), PL_ERR_USERDIC_NOT_FOUND);
    // A null reading with a valid index is an argument error.
    EXPECT_EQ(PLDicListWord(1, headword, nullptr, &flag1, &flag2), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLDicListWord(2, headword, nullptr, &flag1, &flag2), PL_ERR_USERDIC_NOT_FOUND);  // index first
    // Null kind and attribute outputs are refused.
    EXPECT_EQ(PLDicListWordEx(0, headword, reading, nullptr, nullptr), PL_ERR_ARGUMENT);

    ASSERT_EQ(PLDicClose(1), PL_OK);
    const std::vector<std::string> lines = folder_.SourceLines();
    ASSERT_EQ(lines.size(), 3u);
    // The number line holds the next word number: two words numbered 1 and 2 make it 3.
    EXPECT_EQ(lines[0], "# u00000003");
    EXPECT_EQ(Fields(lines[1])[0], "あお");
    // Field 4 holds the word number, assigned in listing order at save. So あお gets 1 even though
    // it was registered later.
    EXPECT_EQ(Fields(lines[1])[4], "u00000001");
    EXPECT_EQ(Fields(lines[2])[4], "u00000002");
}

TEST_F(UserDictionary, DeletionAndLookupTakeTheHeadwordAsGiven) {
    ASSERT_EQ(Register("廻る", "マワル"), PL_OK);  // kept as 回る
    char reading[33];
    int flag1 = 0, flag2 = 0;
    // Lookup and deletion do not normalise, so the variant finds nothing.
    EXPECT_EQ(PLDicGetWord(Sjis("廻る").c_str(), reading, &flag1, &flag2), PL_ERR_USERDIC_NOT_FOUND);
    EXPECT_EQ(PLDicDelWord(Sjis("廻る").c_str()), PL_ERR_USERDIC_NOT_FOUND);
    // With a registered headword, a null reading output is an argument error.
    EXPECT_EQ(PLDicGetWord(Sjis("回る").c_str(), nullptr, &flag1, &flag2), PL_ERR_ARGUMENT);
    // "x" is single-byte, so it fails the headword check.
    EXPECT_EQ(PLDicGetWord("x", reading, &flag1, &flag2), PL_ERR_USERDIC_HEADWORD);
    EXPECT_EQ(PLDicDelWord(nullptr), PL_ERR_USERDIC_HEADWORD);
    EXPECT_EQ(PLDicDelWord(Sjis("回る").c_str()), PL_OK);
    EXPECT_EQ(PLDicGetWord(Sjis("回る").c_str(), reading, &flag1, &flag2), PL_ERR_USERDIC_NOT_FOUND);
    EXPECT_EQ(Count(), 0);
    // Deletion frees the headword, so it can be registered again with a different reading.
    EXPECT_EQ(Register("回る", "カイル"), PL_OK);  // free again
}

TEST_F(UserDictionary, CloseSavesOrDiscardsAndAnUnknownModeKeepsItOpen) {
    ASSERT_EQ(Register("東京", "トーキョー"), PL_OK);
    // Close modes other than 0 and 1 are refused.
    EXPECT_EQ(PLDicClose(2), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLDicClose(-1), PL_ERR_ARGUMENT);
    EXPECT_EQ(Count(), 1);  // still open
    ASSERT_EQ(PLDicClose(0), PL_OK);
    // Mode 0 closed without saving, so reopening reads the empty source the fixture created.
    ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
    EXPECT_EQ(Count(), 0);  // discarded

    ASSERT_EQ(Register("東京", "トーキョー"), PL_OK);
    ASSERT_EQ(PLDicClose(1), PL_OK);
    // After saving, the dictionary is closed, and the open check runs before the null-argument
    // check.
    EXPECT_EQ(PLDicGetCount(nullptr), PL_ERR_USERDIC_NOT_OPEN);
    // Saving leaves exactly two files, the source and a .dat file.
    EXPECT_EQ(folder_.Names(), (std::set<std::string>{"pldicusr.src", "pldicusr.dat"}));
    ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Get("東京").reading, "トーキョー");

    // Emptied and saved: two files of 0 bytes.
    ASSERT_EQ(PLDicDelWord(Sjis("東京").c_str()), PL_OK);
    ASSERT_EQ(PLDicClose(1), PL_OK);
    // An empty dictionary saves no number line, so the source is 0 bytes.
    EXPECT_EQ(folder_.ReadPlain("pldicusr.src").size(), 0u);
    EXPECT_EQ(folder_.ReadPlain("pldicusr.dat").size(), 0u);
    // Exists tells an empty .dat file apart from a missing one.
    EXPECT_TRUE(folder_.Exists("pldicusr.dat"));
}

TEST_F(UserDictionary, AFailedOpenLeavesTheOpenDictionaryAsItWas) {
    ASSERT_EQ(Register("東京", "トーキョー"), PL_OK);
    testing::DictionaryFolder other;
    other.WriteScrambled("pldicusr.src", "# u00000002\r\nbroken line\r\n");
    // The broken second line makes the open fail.
    EXPECT_EQ(PLDicOpen(other.Path().c_str()), PL_ERR_USERDIC_OPEN);
    EXPECT_EQ(userdic::LastDictionaryFailure().source, userdic::SourceError::kMissingField);
    EXPECT_EQ(userdic::LastDictionaryFailure().sourceLine, 2);
    // The earlier dictionary is still open with its word.
    EXPECT_EQ(Count(), 1);
    ASSERT_EQ(PLDicClose(1), PL_OK);
    // The save went to the first folder, and the folder that failed to open keeps its bytes.
    EXPECT_EQ(other.ReadScrambled("pldicusr.src"), "# u00000002\r\nbroken line\r\n");
    // The first folder's source holds the number line plus the one word.
    EXPECT_EQ(folder_.SourceLines().size(), 2u);
}

TEST_F(UserDictionary, TheDictionaryHoldsAtMost32767Words) {
    // Headwords of two kanji that normalisation leaves alone.
    std::vector<std::string> kanji;
    // Lead bytes 0x89 to 0x9F with trail bytes 0x40 to 0x7E give two-byte kanji codes. Only codes
    // that StandardForm maps to themselves are kept, so normalisation leaves every built headword
    // unchanged. Collection stops after the lead byte that brings the count to 1000.
    for (int lead = 0x89; lead <= 0x9F && kanji.size() < 1000; ++lead) {
        for (int trail = 0x40; trail <= 0x7E; ++trail) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | trail);
            if (userdic::StandardForm(code) == code)
                kanji.push_back({static_cast<char>(lead), static_cast<char>(trail)});
        }
    }
    // n is split into two indexes below 1000, so each n up to 32767 gives a distinct four-byte
    // headword. For example, 32767 gives kanji[32] followed by kanji[767].
    auto headword = [&](int n) { return kanji[n / 1000] + kanji[n % 1000]; };
    const std::string reading = Sjis("カナ");
    // All words share the reading カナ; only the headwords must differ.
    for (int n = 0; n < 32767; ++n) ASSERT_EQ(PLDicRegWord(headword(n).c_str(), reading.c_str(), 0, 0), PL_OK) << n;
    // The 32768th word is refused by both exports.
    EXPECT_EQ(PLDicRegWord(headword(32767).c_str(), reading.c_str(), 0, 0), PL_ERR_USERDIC_FULL);
    UserWordAttributes none{};
    EXPECT_EQ(PLDicRegWordEx(headword(32767).c_str(), reading.c_str(), 0, &none), PL_ERR_USERDIC_FULL);
    EXPECT_EQ(PLDicRegWord(headword(0).c_str(), reading.c_str(), 0, 0), PL_ERR_USERDIC_FULL);  // full comes first
    ASSERT_EQ(PLDicClose(1), PL_OK);
    // Reopening shows that all 32767 words were saved.
    ASSERT_EQ(PLDicOpen(folder_.Path().c_str()), PL_OK);
    EXPECT_EQ(Count(), 32767);
}

// The exports write their calls into the trace log and, failing, the error log.
TEST(UserDictionaryLog, CallsAreTracedAndFailuresLoggedWithAnEmptyLabel) {
    testing::DictionaryFolder folder;
    // A fixed clock makes the log file names and each line's time prefix predictable.
    logs::SetLogClock([] { return logs::LocalTime{2026, 5, 2, 12, 34, 56, 789}; });
    const std::string dir = folder.Path();
    // All three directory arguments point at the temporary folder, so the logs land there.
    ASSERT_EQ(PLSetLogFile(dir.c_str(), dir.c_str(), dir.c_str(), 1, 1, 0, 0), PL_OK);
    EXPECT_EQ(PLDicClose(7), PL_ERR_USERDIC_NOT_OPEN);
    int count = 0;
    EXPECT_EQ(PLDicGetCount(&count), PL_ERR_USERDIC_NOT_OPEN);
    // The fixed clock and the log settings are undone once the calls under test have run.
    logs::RestoreLoadConfiguration();
    logs::SetLogClock(nullptr);

    // Lines end in CR LF on Windows: compare them without the CR.
    auto withoutCr = [](std::string text) {
        // Removes every CR in the text, not only those before an LF.
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    const std::string trace = withoutCr(folder.ReadPlain("trace_Pelorin_20260502.log"));
    // Each traced call writes an in= line with its argument and an rtn= line with its result. 501
    // is the code PLDicClose returned here.
    EXPECT_NE(trace.find("12:34:56:789,01,PLDicClose,in=7\n"), std::string::npos);
    EXPECT_NE(trace.find("12:34:56:789,01,PLDicClose,rtn=501\n"), std::string::npos);
    const std::string errors = withoutCr(folder.ReadPlain("err_Pelorin_20260502.log"));
    // A failure also goes to the error log as one line that joins the argument and the result,
    // with an empty field after the function name.
    EXPECT_NE(errors.find("12:34:56:789,01,PLDicClose,,in=7 / rtn=501\n"), std::string::npos);
    // The count argument is a pointer and is logged in hexadecimal, so only its 0x prefix is
    // matched.
    EXPECT_NE(errors.find(",01,PLDicGetCount,,in=0x"), std::string::npos);
}

}  // namespace
}  // namespace pelorin
