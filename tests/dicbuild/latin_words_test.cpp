// Words in Latin letters: the spellings they are stored under, the English
// spellings of UniDic's lemmas, plurals, and the one word made of each spelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "latin_words.h"
#include "mora.h"

namespace dicbuild {
namespace {

TEST(LatinWords, SpellingsAreStoredAsTheAnalysisFindsThem) {
    struct Case {
        const char* written;
        const char* lemmaEnglish;
        const char* stored;  // "" when it is no spelling
    };
    const Case cases[] = {
        {"file", "file", "file"},
        {"File", "file", "file"},  // found for File by folded capitals
        {"ＦＩＬＥ", "file", "file"},
        {"GOOGLE", "Google", "Google"},  // a name keeps its capital
        {"Ctrl", "", "ctrl"},
        {"LAN", "", "LAN"},  // capitals only: ラン is theirs
        {"iPhone", "", "iPhone"},
        {"Ｗｉ−Ｆｉ", "", "Wi-Fi"},  // with a hyphen: case kept
        {"e‐mail", "", "e-mail"},
        {"e--mail", "", ""},
        {"-mail", "", ""},
        {"3D", "", ""},
        {"ファイル", "file", ""},
        {"ad hoc", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(StoredLatin(PlainLatin(c.written), c.lemmaEnglish), c.stored) << c.written;
}

TEST(LatinWords, LemmasGiveTheirEnglishSpelling) {
    struct Case {
        const char* lemma;
        const char* english;
    };
    const Case cases[] = {
        {"コンピューター-computer", "computer"},
        {"グーグル-Google", "Google"},
        {"イーメール-e-mail", "e-mail"},
        {"ア・カペラ-a cappella", ""},  // two words
        {"ＷｉＦｉ", ""},               // no English part
        {"取る", ""},
        {"-x", ""},
        {"スミス-Smith's", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EnglishOfLemma(c.lemma), c.english) << c.lemma;
}

TEST(LatinWords, PluralsEndInSOrZAsTheLastSoundAsks) {
    struct Case {
        const char* spelling;
        const char* kana;
        const char* plural;  // "" when there is none
        const char* pluralKana;
    };
    const Case cases[] = {
        {"team", "チーム", "teams", "チームズ"},
        {"key", "キー", "", ""},  // -ys are left alone
        {"note", "ノート", "notes", "ノーツ"},
        {"card", "カード", "cards", "カーズ"},
        {"book", "ブック", "books", "ブックス"},
        {"setting", "セッティング", "settings", "セッティングス"},
        {"window", "ウィンドウ", "windows", "ウィンドウズ"},
        {"box", "ボックス", "", ""},
        {"class", "クラス", "", ""},
        {"Google", "グーグル", "", ""},  // names take none
    };
    for (const Case& c : cases) {
        Reading reading, expected;
        ASSERT_TRUE(KanaToMora(c.kana, reading));
        std::string plural;
        Reading pluralReading;
        const bool made = PluralOf(c.spelling, reading, &plural, &pluralReading);
        EXPECT_EQ(made, *c.plural != '\0') << c.spelling;
        if (!made) continue;
        EXPECT_EQ(plural, c.plural);
        EXPECT_EQ(ReadingText(pluralReading), c.pluralKana);
    }
}

Word Loanword(const char* kana, int pos, int count, int cost) {
    Word w;
    EXPECT_TRUE(KanaToMora(kana, w.reading));
    w.pos = static_cast<std::uint16_t>(pos);
    w.count = count;
    w.cost = cost;
    return w;
}

TEST(LatinWords, EachSpellingTakesItsMostFrequentLoanword) {
    LoanwordSpellings spellings;
    // profile: the corpus knows プロファイル far better; a count of 1 against 0 does not count.
    spellings.Add("profile", Loanword("プロフィール", 0, 5, -2000), 1);
    spellings.Add("profile", Loanword("プロファイル", 0, 455, -1000), 1);
    spellings.Add("phone", Loanword("フォーン", 0, 1, 1000), 1);
    spellings.Add("phone", Loanword("フォン", 0, 2, -2000), 1);
    // A spelling of a loanword the corpus never shows takes no record unless
    // the everyday-word list knows the loanword; both still teach the rules.
    spellings.Add("tie", Loanword("タイ", 0, 0, 0), 1);
    Word tea = Loanword("ティー", 0, 0, 0);
    tea.common = true;
    spellings.Add("tea", tea, 1);
    spellings.Add("e-mail", Loanword("イーメール", 1, 40, 0), 1);
    spellings.Add("Google", Loanword("グーグル", 4, 40, 0), 2);
    SjisEncoder encoder;
    const std::map<std::uint32_t, int> medians{{1, 0}, {2, 500}};
    const LoanwordSpellings::Result r = spellings.Words(encoder, medians);

    auto find = [&](const WordList& words, const char* spelling) -> const Word* {
        CodeString s;
        EXPECT_TRUE(encoder.Encode(spelling, s));
        for (const Word& w : words)
            if (w.surface == s) return &w;
        return nullptr;
    };
    struct Case {
        const char* spelling;
        const char* kana;  // nullptr: no such word
        bool proper;
    };
    const Case cases[] = {
        {"profile", "プロファイル", false}, {"phone", "フォン", false},
        {"e-mail", "イーメール", false},    {"email", "イーメール", false},
        {"emails", "イーメールズ", false},  // a frequent noun's plural
        {"phones", nullptr, false},         {"Google", "グーグル", true},
        {"Googles", nullptr, true},         {"tie", nullptr, false},
        {"tea", "ティー", false},
    };
    for (const Case& c : cases) {
        const Word* w = find(c.proper ? r.proper : r.common, c.spelling);
        ASSERT_EQ(w != nullptr, c.kana != nullptr) << c.spelling;
        if (w == nullptr) continue;
        EXPECT_EQ(ReadingText(w->reading), c.kana) << c.spelling;
        EXPECT_TRUE(w->latin);
    }
    EXPECT_EQ(find(r.proper, "Google")->cost, -500);  // relative to its group
    // The English rules learn from the spellings of letters only, in small letters.
    std::vector<std::string> letters;
    for (const SpellingPair& p : r.pairs) letters.push_back(p.letters);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, (std::vector<std::string>{"email", "google", "phone", "profile", "tea", "tie"}));
}

TEST(LatinWords, TwoLetterWordsAreAlsoWrittenWithACapital) {
    Word up = Loanword("アップ", 1, 188, 0);
    SjisEncoder encoder;
    ASSERT_TRUE(encoder.Encode("up", up.surface));
    up.latin = true;
    ASSERT_TRUE(NeedsCapitalForm(up));
    CodeString capital;
    ASSERT_TRUE(encoder.Encode("Up", capital));
    EXPECT_EQ(CapitalForm(up).surface, capital);
    Word tool = up;
    ASSERT_TRUE(encoder.Encode("tool", tool.surface));
    EXPECT_FALSE(NeedsCapitalForm(tool));  // the analysis folds runs of three letters and more
    EXPECT_FALSE(NeedsCapitalForm(CapitalForm(up)));
}

}  // namespace
}  // namespace dicbuild
