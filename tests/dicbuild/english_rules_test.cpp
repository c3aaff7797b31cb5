// The English rules: loanwords aligned letter by letter, and the section the
// learner writes read back by the analysis's pronouncer exactly as the
// learner predicts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/english_pronouncer.h"
#include "common/english_phonemes.h"
#include "english_rules.h"
#include "mora.h"

namespace dicbuild {
namespace {

namespace pa = pelorin::analysis;
namespace ep = pelorin::english_phonemes;

// Training loanwords, each an English spelling paired with its katakana reading; Pairs() converts
// the kana into mora readings for the learner.
const std::vector<std::pair<const char*, const char*>> kLoanwords = {
    {"computer", "コンピューター"},
    {"file", "ファイル"},
    {"box", "ボックス"},
    {"table", "テーブル"},
    {"cable", "ケーブル"},
    {"game", "ゲーム"},
    {"name", "ネーム"},
    {"time", "タイム"},
    {"line", "ライン"},
    {"fine", "ファイン"},
    {"cat", "キャット"},
    {"map", "マップ"},
    {"cap", "キャップ"},
    {"top", "トップ"},
    {"stop", "ストップ"},
    {"shop", "ショップ"},
    {"ship", "シップ"},
    {"chip", "チップ"},
    {"check", "チェック"},
    {"rock", "ロック"},
    {"back", "バック"},
    {"pack", "パック"},
    {"king", "キング"},
    {"ring", "リング"},
    {"string", "ストリング"},
    {"spring", "スプリング"},
    {"program", "プログラム"},
    {"print", "プリント"},
    {"street", "ストリート"},
    {"tree", "ツリー"},
    {"free", "フリー"},
    {"green", "グリーン"},
    {"screen", "スクリーン"},
    {"queen", "クイーン"},
    {"window", "ウィンドウ"},
    {"show", "ショー"},
    {"snow", "スノー"},
    {"night", "ナイト"},
    {"light", "ライト"},
    {"mouse", "マウス"},
    {"house", "ハウス"},
    {"phone", "フォン"},
    {"photo", "フォト"},
    {"knife", "ナイフ"},
};

// A kana string that KanaToMora rejects is recorded as a test failure, but its pair is still
// pushed, so the indices stay in step with kLoanwords.
std::vector<SpellingPair> Pairs() {
    std::vector<SpellingPair> pairs;
    for (const auto& [letters, kana] : kLoanwords) {
        SpellingPair p;
        p.letters = letters;
        EXPECT_TRUE(KanaToMora(kana, p.reading)) << kana;
        pairs.push_back(std::move(p));
    }
    return pairs;
}

// Aligns every pair, then reads each letter's phonemes back through ReadPhonemes and compares the
// result with the pair's own reading as text.
TEST(EnglishRules, EveryAlignmentSpellsItsReadingExactly) {
    const std::vector<SpellingPair> pairs = Pairs();
    EnglishRuleLearner learner(pairs);
    learner.Align();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const LetterPhonemes& a = learner.Alignment(i);
        // An empty alignment marks a pair that was left out; each of these pairs must instead give
        // one phoneme entry per letter.
        ASSERT_EQ(a.size(), pairs[i].letters.size()) << pairs[i].letters;  // every one of these aligns
        EXPECT_EQ(ReadingText(ReadPhonemes(pairs[i].letters, a)), ReadingText(pairs[i].reading)) << pairs[i].letters;
    }
}

// Two pairs the learner cannot align are appended: a reading of ヂ that no phoneme produces, and a
// spelling with a hyphen. Because they are the last two, Alignment(size - 2) and Alignment(size -
// 1) refer to them. Build still counts them in pairs, but not in aligned.
TEST(EnglishRules, PairsThePhonemesCannotSpellAreLeftOut) {
    std::vector<SpellingPair> pairs = Pairs();
    SpellingPair odd;
    odd.letters = "x";
    ASSERT_TRUE(KanaToMora("ヂヂヂヂ", odd.reading));  // no phoneme says ヂ
    pairs.push_back(odd);
    SpellingPair notLetters;
    notLetters.letters = "wi-fi";
    ASSERT_TRUE(KanaToMora("ワイファイ", notLetters.reading));
    pairs.push_back(notLetters);
    EnglishRuleLearner learner(pairs);
    learner.Align();
    EXPECT_TRUE(learner.Alignment(pairs.size() - 2).empty());
    EXPECT_TRUE(learner.Alignment(pairs.size() - 1).empty());
    const EnglishRules rules = learner.Build();
    EXPECT_EQ(rules.pairs, pairs.size());
    EXPECT_EQ(rules.aligned, pairs.size() - 2);
}

// Section 13's parts, as the dictionary loader finds them.
pa::LatinTables Tables(const Bytes& section) {
    // Section layout: a 16-bit little-endian count A with three bytes per entry, then count B with
    // four bytes per entry, then a 32-bit little-endian data size and the data. With countA 2 and
    // countB 1, the size field sits at offset 14 and the data starts at 18.
    pa::LatinTables t;
    std::size_t at = 0;
    auto u16 = [&] {
        // Low byte first, so the bytes 0x34, 0x12 give 0x1234.
        const unsigned v = section[at] | section[at + 1] << 8;
        at += 2;
        return v;
    };
    t.countA = u16();
    t.tableA = section.data() + at;
    at += 3 * t.countA;
    t.countB = u16();
    t.tableB = section.data() + at;
    at += 4 * t.countB;
    t.dataSize =
        section[at] | section[at + 1] << 8 | section[at + 2] << 16 | static_cast<std::uint32_t>(section[at + 3]) << 24;
    at += 4;
    t.data = section.data() + at;
    // The data must end exactly where the section ends.
    EXPECT_EQ(at + t.dataSize, section.size());
    return t;
}

// Maps 'a' to 0 through 'z' to 25; every word passed here is in lowercase.
std::vector<std::uint8_t> LetterCodes(const std::string& word) {
    std::vector<std::uint8_t> out;
    for (char c : word) out.push_back(static_cast<std::uint8_t>(c - 'a'));
    return out;
}

TEST(EnglishRules, ThePronouncerReadsTheSectionAsTheLearnerPredicts) {
    const std::vector<SpellingPair> pairs = Pairs();
    EnglishRuleOptions options;
    options.minGain = 0.5;  // a tree that asks much of the context, to walk deep
    EnglishRuleLearner learner(pairs, options);
    learner.Align();
    const EnglishRules rules = learner.Build();
    // The tree has more nodes than the 26 letters, so it must have split on context somewhere.
    EXPECT_GT(rules.nodes, 26u);
    const pa::LatinTables tables = Tables(rules.section);

    std::vector<std::string> words;
    for (const SpellingPair& p : pairs) words.push_back(p.letters);
    // These words were never trained on; they include a single letter and runs of one letter, so
    // both readers meet unfamiliar context.
    for (const char* unseen : {"cheque", "spine", "xylophone", "a", "zzz", "queue", "thumb"}) words.push_back(unseen);
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& word = words[w];
        const std::vector<std::uint8_t> letters = LetterCodes(word);
        const LetterPhonemes predicted = learner.Predict(word);
        for (std::size_t i = 0; i < word.size(); ++i)
            EXPECT_EQ(pa::EnglishPhoneme(tables, letters.data(), static_cast<int>(letters.size()), static_cast<int>(i)),
                      predicted[i])
                << word << " letter " << i;
        // Only the training words, the first pairs.size() entries, go on to the full pronouncer.
        if (w >= pairs.size()) continue;
        // A training word passes the cluster tables and reads as predicted.
        std::vector<std::uint16_t> wide;
        // Each letter becomes a 16-bit code counting up from 0x8281 in alphabet order, so 'c'
        // becomes 0x8283.
        for (char c : word) wide.push_back(static_cast<std::uint16_t>(0x8281 + (c - 'a')));
        std::uint8_t out[64];
        const int n = pa::PronounceEnglish(tables, wide.data(), static_cast<int>(wide.size()), sizeof out, out);
        ASSERT_GT(n, 0) << word;
        EXPECT_EQ(ReadingText(Reading(out, out + n)), ReadingText(ReadPhonemes(word, predicted))) << word;
    }
    // At least nine in ten pairs must read back; with the 44 pairs, 44 * 9 / 10 is 39 in integer
    // division.
    EXPECT_GE(rules.readBack, pairs.size() * 9 / 10);
}

}  // namespace
}  // namespace dicbuild
