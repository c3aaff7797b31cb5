// The symbol-string builder over hand-made word lists: phrase marks, accent
// marks, nasal g, long vowels, devoicing, the length limits, the options that
// change the notation and the output scripts. Every string meant for the
// synthesis is also run through its notation parser.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/mora_readings.h"
#include "analysis/output_script.h"
#include "analysis/symbol_builder.h"
#include "analysis/work_area.h"
#include "common/width_tables.h"
#include "support/sjis.h"
#include "synthesis/notation.h"

namespace pelorin::analysis {
namespace {

using pelorin::testing::MoraReading;
using pelorin::testing::Sjis;
using pelorin::testing::Utf8;
using pelorin::testing::WideChars;

// One word of a hand-made list. `accent` is the phrase accent, read on the
// last word of an accent phrase; `mark` the phrase mark towards the next word.
struct W {
    std::string reading;  // katakana
    int accent = 0;
    // The builder drops a mark on the last word, as the "trailing mark dropped" case shows.
    int mark = kPhraseJoined;
    // Copied unchanged into Word::partOfSpeech; the nasal cases set 30 and 76 to show words whose
    // ガ row stays voiced.
    int partOfSpeech = 0;
    std::string surface = {};        // empty: a kanji
    std::vector<uint8_t> tail = {};  // raw bytes after the reading (marks, command blocks)
};

using Options = std::vector<std::pair<int, int>>;

// A table case: the words, the options it sets and the text expected.
struct Case {
    const char* name;
    std::vector<W> words;
    std::string expected;
    // Option and value pairs that RunCases sets after resetting every option, so each case sees
    // only its own settings.
    Options options = {};
    uint8_t sentenceType = kSentenceStatement;
};

struct Result {
    // The byte count of the output without its 0, or a negative error such as kOutputTooSmall;
    // text and sjis stay empty on error.
    int code;
    std::string text;  // UTF-8
    std::string sjis;  // as written
};

// Concatenates s n times; an n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A command block: 247 and eight ASCII digits.
std::vector<uint8_t> Command(const char* digits) {
    // Copies the digits without checking how many there are. Each case passes eight, and malformed
    // blocks are written out as raw tail bytes instead.
    std::vector<uint8_t> bytes = {247};
    for (const char* p = digits; *p != 0; ++p) bytes.push_back(static_cast<uint8_t>(*p));
    return bytes;
}

// All tests share the static area_, so SetUp lays it out afresh, clears its records and resets the
// options, and TearDown resets the options again and forgets the area.
class SymbolBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LayoutWorkArea(area_, sizeof area_, 32, 32), 0);
        ClearRecords(0);
        ResetAnalysisOptions();
    }
    void TearDown() override {
        ResetAnalysisOptions();
        ForgetWorkArea();
    }

    void SetOptions(const Options& options) {
        // A failing ASSERT here returns from SetOptions only, so the case still runs, and the
        // message names the option.
        for (const auto& [option, value] : options) ASSERT_EQ(SetAnalysisOption(option, value), 0) << option;
    }

    // Builds the chunk of `words` and runs the builder into a buffer of `size` bytes.
    Result Build(const std::vector<W>& words, uint8_t sentenceType = kSentenceStatement, int size = 8192) {
        // Word holds raw pointers into readings_, words_ and chars_, so these members own the data
        // until BuildSymbolString returns; reserving first keeps readings_ and words_ from
        // reallocating while they grow.
        readings_.clear();
        words_.clear();
        chars_.clear();
        readings_.reserve(words.size());
        words_.reserve(words.size());
        for (const W& entry : words) {
            // An empty reading gives a word whose bytes are only its tail and the 0, which is how
            // the cases express a silent word.
            std::vector<uint8_t> reading = entry.reading.empty() ? std::vector<uint8_t>{} : MoraReading(entry.reading);
            reading.insert(reading.end(), entry.tail.begin(), entry.tail.end());
            reading.push_back(0);
            readings_.push_back(std::move(reading));
            const std::vector<uint16_t> surface = WideChars(entry.surface.empty() ? "字" : entry.surface);
            Word w;
            // start indexes chars_, where the surfaces are laid end to end in word order.
            w.start = static_cast<uint16_t>(chars_.size());
            w.length = static_cast<uint8_t>(surface.size());
            chars_.insert(chars_.end(), surface.begin(), surface.end());
            w.partOfSpeech = static_cast<uint16_t>(entry.partOfSpeech);
            w.reading = readings_.back().data();
            // Counts every byte before the terminator, tail bytes included.
            w.moraCount = static_cast<uint8_t>(readings_.back().size() - 1);
            w.phraseMark = static_cast<uint8_t>(entry.mark);
            w.phraseAccent = static_cast<uint8_t>(entry.accent);
            words_.push_back(w);
        }
        // prev and next are set only once words_ is complete, so they point at the final elements;
        // the first prev and the last next are null.
        for (size_t i = 0; i < words_.size(); ++i) {
            words_[i].prev = i > 0 ? &words_[i - 1] : nullptr;
            words_[i].next = i + 1 < words_.size() ? &words_[i + 1] : nullptr;
        }
        // The 0 after the surfaces ends chars_ but is left out of chunk.length.
        chars_.push_back(0);
        Chunk chunk;
        chunk.chars = chars_.data();
        chunk.length = static_cast<int>(chars_.size()) - 1;
        // An empty list passes null rather than a pointer to no element.
        chunk.words = words_.empty() ? nullptr : words_.data();
        chunk.sentenceType = sentenceType;

        // Filling with 0x7F lets the check below confirm that the builder writes its 0 exactly at
        // the returned length; without that 0, strlen would run on to the end of the buffer.
        std::string out(static_cast<size_t>(size), '\x7F');
        const int code = BuildSymbolString(chunk, out.data(), size);
        if (code < 0) return {code, "", ""};
        EXPECT_EQ(static_cast<size_t>(code), std::strlen(out.c_str()));
        out.resize(static_cast<size_t>(code));
        // text is the UTF-8 form, for readable comparisons; sjis keeps the bytes as written, for
        // the notation parser.
        return {code, Utf8(out), out};
    }

    // The text of a table case, which the synthesis must read when `parses`.
    void ExpectText(const char* name, const std::vector<W>& words, const std::string& expected,
                    uint8_t sentenceType = kSentenceStatement, bool parses = true) {
        const Result r = Build(words, sentenceType);
        EXPECT_GE(r.code, 0) << name;
        EXPECT_EQ(r.text, expected) << name;
        // Failed builds are not parsed, since sjis is empty in that case.
        if (parses && r.code >= 0) {
            EXPECT_EQ(synthesis::ParseNotation(r.sjis.c_str()), 0) << name << ": " << r.text;
        }
    }

    void RunCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Resetting before each case keeps the previous case's options from leaking in; the
            // reset after the loop leaves the defaults for the rest of the test.
            ResetAnalysisOptions();
            SetOptions(c.options);
            ExpectText(c.name, c.words, c.expected, c.sentenceType);
        }
        ResetAnalysisOptions();
    }

    // One 8-aligned area of kFrameWorkAreaSize bytes serves every test of the fixture; because it
    // is static, each SetUp lays it out again.
    alignas(8) static inline uint8_t area_[kFrameWorkAreaSize];
    std::vector<std::vector<uint8_t>> readings_;
    std::vector<Word> words_;
    std::vector<uint16_t> chars_;
};

TEST_F(SymbolBuilderTest, WritesAccentPhrasesWithTheirMarksAndTheSentenceEnd) {
    // kPhraseBoundary and kPhraseBoundary2 are written as /, and the three pauses as |, |2 and |0.
    // An accent nucleus adds ' after its mora, and a tail byte 254 goes where the named cases
    // place a sentence end.
    const std::vector<Case> cases = {
        {"boundary", {{"アメ", 1, kPhraseBoundary}, {"フル", 1}}, "ｱ'ﾒ/ﾌ'ﾙ."},
        {"kept boundary", {{"アメ", 0, kPhraseBoundary2}, {"フル"}}, "ｱﾒ/ﾌﾙ."},
        {"pauses of three levels",
         {{"アメ", 0, kPhrasePause}, {"フル", 0, kPhrasePause2}, {"ヒ", 0, kPhrasePause0}, {"ソラ"}},
         "ｱﾒ|ﾌﾙ|2ﾋ|0ｿﾗ."},
        {"words joined in one phrase", {{"アメ"}, {"ノ"}, {"ハ", 0, kPhraseBoundary}, {"ソラ"}}, "ｱﾒﾉﾊ/ｿﾗ."},
        {"trailing mark dropped", {{"アメ", 0, kPhrasePause}}, "ｱﾒ."},
        {"question", {{"アメ", 0, kPhraseBoundary}, {"フル"}}, "ｱﾒ/ﾌﾙ?", {}, kSentenceQuestion},
        {"silent word between phrases: the last of the marks stays",
         {{"アメ", 0, kPhraseBoundary}, {"", 0, kPhrasePause}, {"フル"}},
         "ｱﾒ|ﾌﾙ."},
        {"no mark before anything is said", {{"", 0, kPhrasePause2}, {"アメ"}}, "ｱﾒ."},
        {"sentence end inside a phrase becomes a pause", {{"ア", 0, 0, 0, {}, {254}}, {"メ"}}, "ｱ|ﾒ."},
        {"sentence end at a phrase end takes no boundary",
         {{"アメ", 0, kPhraseBoundary, 0, {}, {254}}, {"フル"}},
         "ｱﾒ.ﾌﾙ."},
        {"question end closing the last reading", {{"アメ", 0, 0, 0, {}, {254}}}, "ｱﾒ?", {}, kSentenceQuestion},
        {"nothing to say", {{""}}, "."},
        {"phrase numbers", {{"アメ", 1, kPhraseBoundary}, {"フル", 1}}, "ｱ'ﾒK01/ﾌ'ﾙK02.", {{kOptionNumberPhrases, 1}}},
    };
    RunCases(cases);
}

// kSentenceNoEnd leaves off the closing mark, so the text is not a whole sentence and is not
// parsed.
TEST_F(SymbolBuilderTest, LeavesTheEndToTheCallerWhenTheSentenceHasNone) {
    // The caller appends what follows; the trailing pause still goes.
    ExpectText("no end", {{"アメ", 0, kPhraseBoundary}, {"フル", 0, kPhrasePause}}, "ｱﾒ/ﾌﾙ", kSentenceNoEnd,
               /*parses=*/false);
}

TEST_F(SymbolBuilderTest, PlacesTheAccentMarkAfterTheNucleus) {
    // Accent n puts ' after the n-th mora of the phrase, so サクラ with 2 gives ｻｸ'ﾗ. A nucleus on ン,
    // ッ, ー or on an イ after an a-row mora moves one mora earlier, unless that mora starts its
    // word. A nucleus on the phrase's last mora or beyond it writes nothing, except on a particle
    // after a noun.
    const std::vector<Case> cases = {
        {"on a plain mora", {{"サクラ", 2}}, "ｻｸ'ﾗ."},
        {"flat", {{"サクラ", 0}}, "ｻｸﾗ."},
        {"on the last mora: not written", {{"ハナ", 2}}, "ﾊﾅ."},
        {"on the last mora of the noun before a particle", {{"ハナ"}, {"ガ", 2}}, "ﾊﾅ'ｶﾟ."},
        {"on ン: one mora earlier", {{"ホンヤ", 2}}, "ﾎ'ﾝﾔ."},
        {"on ッ: one mora earlier", {{"ガッコー", 2}}, "ｶﾞ'ｯｺｰ."},
        {"on ー: one mora earlier", {{"セーター", 2}}, "ｾ'ｰﾀｰ."},
        {"on イ after an a-row mora", {{"カイロ", 2}}, "ｶ'ｲﾛ."},
        {"on イ that starts a word: stays", {{"カ"}, {"イロ", 2}}, "ｶｲ'ﾛ."},
        {"on ン as the first mora: stays", {{"ンマ", 1, kPhraseBoundary}, {"ア"}}, "ﾝ'ﾏ/ｱ."},
        {"second half of a spelled-out long vowel", {{"セーター", 2}}, "ｾ'ｴﾀｱ.", {{kOptionLongVowelStyle, 3}}},
        {"spelled-out vowel that starts a word: stays", {{"ト"}, {"オリ", 2}}, "ﾄｵ'ﾘ.", {{kOptionLongVowelStyle, 3}}},
        {"plain vowel while long vowels are marked: stays", {{"トオリ", 2}}, "ﾄｵ'ﾘ."},
        {"beyond the phrase", {{"アメ", 7}}, "ｱﾒ."},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, MakesTheGaRowNasalInsideAPhrase) {
    // ガ-row morae become nasal (ｶﾟ) inside a phrase. They stay ｶﾞ on a phrase's first mora, after
    // a boundary or ッ, in a katakana surface unless they follow ン, and in the two word classes
    // given by partOfSpeech; kOptionNasal 0 turns nasal g off.
    const std::vector<Case> cases = {
        {"inside a word", {{"カガミ"}}, "ｶｶﾟﾐ."},
        {"ギャ row", {{"ノギャ"}}, "ﾉｷﾟｬ."},
        {"first mora of the phrase", {{"ガッコー"}}, "ｶﾞｯｺｰ."},
        {"particle after a noun", {{"ヤマ"}, {"ガ"}}, "ﾔﾏｶﾟ."},
        {"first mora after a boundary", {{"ヤマ", 0, kPhraseBoundary}, {"ガ"}}, "ﾔﾏ/ｶﾞ."},
        {"after ッ", {{"ガッガ"}}, "ｶﾞｯｶﾞ."},
        {"katakana word", {{"エレキ"}, {"ギター", 0, 0, 0, "ギター"}}, "ｴﾚｷｷﾞﾀｰ."},
        {"katakana word after ン", {{"マンガ", 0, 0, 0, "マンガ"}}, "ﾏﾝｶﾟ."},
        {"numeral", {{"ジューゴ", 0, 0, 30}}, "ｼﾞｭｰｺﾞ."},
        {"ござる", {{"オ"}, {"ゴザル", 0, 0, 76}}, "ｵｺﾞｻﾞﾙ."},
        {"option off", {{"カガミ"}}, "ｶｶﾞﾐ.", {{kOptionNasal, 0}}},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, SpellsOutLongVowelsWhenTheirMarkIsOff) {
    // With kOptionLongVowelStyle 3, each ー becomes the vowel of the mora before it, even when that
    // mora ends the previous word: コーヒー gives ｺｵﾋｲ.
    const std::vector<Case> cases = {
        {"marked", {{"ラーメン"}}, "ﾗｰﾒﾝ."},
        {"spelled out", {{"ラーメン"}}, "ﾗｱﾒﾝ.", {{kOptionLongVowelStyle, 3}}},
        {"two of them", {{"コーヒー"}}, "ｺｵﾋｲ.", {{kOptionLongVowelStyle, 3}}},
        {"after a small kana", {{"キャー"}}, "ｷｬｱ.", {{kOptionLongVowelStyle, 3}}},
        {"across words", {{"カ"}, {"ー"}}, "ｶｱ.", {{kOptionLongVowelStyle, 3}}},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, DevoicesHighVowelsBetweenVoicelessConsonants) {
    // > follows each devoiced mora. Of two devoicable morae in a row only one is devoiced, unless
    // the second is ス: フク keeps ク, キシ devoices シ instead of キ, and クス devoices both. A flat
    // phrase-final ス stays voiced at the sentence end but is devoiced before a voiceless phrase.
    const std::vector<Case> cases = {
        {"accented phrase ending in ス", {{"ゴザイマス", 4}}, "ｺﾞｻﾞｲﾏ'ｽ>."},
        {"phrase ends not devoiced", {{"ゴザイマス", 4}}, "ｺﾞｻﾞｲﾏ'ｽ.", {{kOptionUnvoiceAtEnd, 0}}},
        {"flat phrase ending in ス", {{"ゴザイマス", 0}}, "ｺﾞｻﾞｲﾏｽ."},
        {"final ス that carries the nucleus", {{"ア"}, {"ス", 2}}, "ｱｽ."},
        {"final シ stays", {{"アシ", 1}}, "ｱ'ｼ."},
        {"devoicing off", {{"ヒト"}}, "ﾋﾄ.", {{kOptionUnvoice, 0}}},
        {"before a voiceless consonant", {{"ヒト"}}, "ﾋ>ﾄ."},
        {"accented first mora", {{"キタ", 1}}, "ｷ>'ﾀ."},
        {"accented first mora before ス and a voiceless mora", {{"ヒスト", 1}}, "ﾋ>'ｽﾄ."},
        {"before a voiced consonant", {{"キモノ"}}, "ｷﾓﾉ."},
        {"before a long vowel", {{"シータ"}}, "ｼｰﾀ."},
        {"フ then ク: the second stays", {{"フクシ"}}, "ﾌ>ｸｼ."},
        {"ク then ス: both", {{"クスシ"}}, "ｸ>ｽ>ｼ."},
        {"キ then シ: the second instead", {{"キシタ"}}, "ｷｼ>ﾀ."},
        {"before ス and another voiceless mora", {{"ヒスト"}}, "ﾋｽ>ﾄ."},
        {"チ before ス and another voiceless mora", {{"チスト"}}, "ﾁｽ>ﾄ."},
        {"ク before ス and another voiceless mora", {{"クスト"}}, "ｸ>ｽ>ﾄ."},
        {"before スィ", {{"シスィ"}}, "ｼ>ｽｨ."},
        {"devoiced shu", {{"シュト"}}, "ｼｭ>ﾄ."},
        {"end before a voiceless phrase", {{"アス", 0, kPhraseBoundary}, {"タ"}}, "ｱｽ>/ﾀ."},
        {"end before a voiced phrase", {{"デス", 1, kPhraseBoundary}, {"ガクセイ"}}, "ﾃﾞ'ｽ/ｶﾞｸ>ｾｲ."},
        {"end before a pause keeps its devoicing", {{"デス", 1, kPhrasePause}, {"ガクセイ"}}, "ﾃﾞ'ｽ>|ｶﾞｸ>ｾｲ."},
        {"end before a voiceless phrase, phrase ends off",
         {{"アス", 0, kPhraseBoundary}, {"タ"}},
         "ｱｽ/ﾀ.",
         {{kOptionUnvoiceAtEnd, 0}}},
        {"a command block stays against its kana", {{"マス", 1, 0, 0, {}, Command("01200080")}}, "ﾏ'ｽ@0120,0080>."},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, CopiesCommandBlocksAndDropsWhatTheNotationCannotHold) {
    // A block in a tail is written as @ followed by its two four-digit halves, after the kana
    // before it. A block before any kana is dropped, and so is the block in the case named after
    // the accent mark. Bytes that form no block vanish.
    const std::vector<Case> cases = {
        {"after a kana", {{"ア", 0, 0, 0, {}, Command("00500000")}, {"イ"}}, "ｱ@0050,0000ｲ."},
        {"before any kana", {{"", 0, 0, 0, {}, Command("00500000")}, {"イ"}}, "ｲ."},
        {"after the accent mark",
         {{"アイ", 0, kPhraseBoundary, 0, {}, {249, 247, '1', '2', '3', '4', '5', '6', '7', '8'}}, {"ウ"}},
         "ｱｲ'/ｳ."},
        {"unused codes, stray numbers and a broken block",
         {{"ア", 0, 0, 0, {}, {4, 245, 248, 247, 243}}, {"イ"}},
         "ｱｲ."},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, KeepsPhrasesGroupsAndSentencesWithinTheirLimits) {
    // 21 morae per phrase, so four phrases make 84 morae and a fifth would make 105.
    const std::string twentyOne = Repeat("アイウエオ", 4) + "ア";
    const std::string twentyOneOut = Repeat("ｱｲｳｴｵ", 4) + "ｱ";
    // Every word but the last ends with a boundary, so each forms its own phrase; the last is
    // joined, so the sentence ends with no trailing mark.
    std::vector<W> fivePhrases(5, W{twentyOne, 0, kPhraseBoundary});
    fivePhrases.back().mark = kPhraseJoined;
    std::vector<W> elevenPhrases(11, W{"アメ", 0, kPhraseBoundary});
    elevenPhrases.back().mark = kPhraseJoined;

    // A phrase over 30 morae is split after its 30th mora. A pause group takes at most 10 phrases,
    // and a boundary becomes a pause when the next phrase would take the group past 100 morae. ヂャ
    // is written as ｼﾞｬ.
    const std::vector<Case> cases = {
        {"a 40-mora word", {{Repeat("カ", 40)}}, Repeat("ｶ", 30) + "/" + Repeat("ｶ", 10) + "."},
        {"11 phrases in a pause group", elevenPhrases, Repeat("ｱﾒ/", 9) + "ｱﾒ|ｱﾒ."},
        {"101 morae in a pause group", fivePhrases,
         Repeat(twentyOneOut + "/", 3) + twentyOneOut + "|" + twentyOneOut + "."},
        {"ヂャ", {{"ヂャ"}}, "ｼﾞｬ."},
    };
    RunCases(cases);
}

TEST_F(SymbolBuilderTest, EndsTheSentenceAtItsLastPauseBefore2049Morae) {
    // 103 phrases of 20 morae, a pause after every fourth: the 2049th mora lies
    // in the last phrase, so the pause after the 100th phrase ends the sentence.
    std::vector<W> words;
    std::string expected;
    const std::string phrase = Repeat("ｶ", 20);
    for (int i = 1; i <= 103; ++i) {
        const bool pause = i % 4 == 0;
        // Every fourth phrase ends with a pause and the others with a boundary; the 103rd is
        // joined, so it adds no mark.
        words.push_back(W{Repeat("カ", 20), 0, i == 103 ? kPhraseJoined : pause ? kPhrasePause : kPhraseBoundary});
        expected += phrase;
        // Phrase 100 closes the first sentence with . in place of its pause, and the . added after
        // the loop closes the second sentence.
        if (i < 103) expected += i == 100 ? "." : pause ? "|" : "/";
    }
    ExpectText("2060 morae", words, expected + ".");
}

TEST_F(SymbolBuilderTest, EndsTheSentenceAtIts32ndPause) {
    // 33 pause groups: the 32nd pause becomes a sentence end. The first
    // sentence keeps 32 groups, one more than the synthesis takes (it refuses
    // it and the caller speaks a shorter segment).
    std::vector<W> words(33, W{"ア", 0, kPhrasePause});
    words.back().mark = kPhraseJoined;
    // Expects 31 | marks, then a . where the 32nd pause was, then the last ア and its own end.
    ExpectText("33 groups", words, Repeat("ｱ|", 31) + "ｱ.ｱ.", kSentenceStatement, false);
}

TEST_F(SymbolBuilderTest, WritesThePauseStyleOfOption18) {
    // kOptionPauseStyle 1 writes pause marks in another form, shown in the first case, and writes
    // % where the default style writes > after a devoiced mora.
    const std::vector<Case> cases = {
        {"pauses and a question",
         {{"アメ", 0, kPhrasePause}, {"フル", 0, kPhrasePause2}, {"ヒ", 0, kPhrasePause0}, {"ソラ"}},
         "ｱﾒ|_ﾌﾙ|_0ﾋ|ｿﾗ?",
         {{kOptionPauseStyle, 1}},
         kSentenceQuestion},
        {"devoiced end", {{"ゴザイマス", 4}}, "ｺﾞｻﾞｲﾏ'ｽ%.", {{kOptionPauseStyle, 1}}},
        {"devoiced mora inside", {{"ヒト"}}, "ﾋ%ﾄ.", {{kOptionPauseStyle, 1}}},
    };
    // Options are reset after each case here, with SetUp covering the first case; parsing is off
    // for this style.
    for (const Case& c : cases) {
        SetOptions(c.options);
        ExpectText(c.name, c.words, c.expected, c.sentenceType, /*parses=*/false);
        ResetAnalysisOptions();
    }
}

TEST_F(SymbolBuilderTest, WritesTheOutputScriptOfOption5) {
    // Three phrases covering ッ, ー, ヴ, small kana and the old kana ヰ and ヱ.
    const std::vector<W> words = {
        {"ガッコー", 0, kPhraseBoundary}, {"ヴァイオリン", 0, kPhraseBoundary}, {"パキャヰヱ"}};
    // Half width is the default script, and in it ヰ and ヱ come out as ｲ and ｴ.
    ExpectText("half width", words, "ｶﾞｯｺｰ/ｳﾞｧｲｵﾘﾝ/ﾊﾟｷｬｲｴ.");

    const Result hiragana = [&] {
        SetOptions({{kOptionOutputScript, kScriptHiragana}});
        return Build(words);
    }();
    // In hiragana, ヴ stays katakana and the marks / and . come out as full-width ／ and ．.
    EXPECT_EQ(hiragana.text, "がっこー／ヴぁいおりん／ぱきゃゐゑ．");
    // The return value counts SJIS bytes, two for each full-width character, not characters.
    EXPECT_EQ(hiragana.code, static_cast<int>(hiragana.sjis.size()));

    SetOptions({{kOptionOutputScript, kScriptFullWidth}});
    EXPECT_EQ(Build(words).text, "ガッコー／ヴァイオリン／パキャヰヱ．");
}

TEST_F(SymbolBuilderTest, WritesHiraganaVowelsAndNasalFormsInHalfWidth) {
    // The three tail bytes come out as half-width ｲｳｵ, and the ゜ forms in the reading as ｶﾟ and
    // ｷﾟ.
    const Result r = Build({{"カ", 0, 0, 0, {}, {241, 242, 244}}, {"カ゜キ゜ャ"}});
    EXPECT_EQ(r.text, "ｶｲｳｵｶﾟｷﾟｬ.");
    EXPECT_EQ(synthesis::ParseNotation(r.sjis.c_str()), 0);
}

TEST_F(SymbolBuilderTest, RefusesWhatDoesNotFit) {
    const std::vector<W> words = {{"アメ", 0, kPhraseBoundary}, {"フル"}};
    EXPECT_EQ(Build(words, kSentenceStatement, 7).code, 6);  // "ｱﾒ/ﾌﾙ." and its 0
    // One byte short, or a zero-sized buffer, gives kOutputTooSmall rather than a cut-off string.
    EXPECT_EQ(Build(words, kSentenceStatement, 6).code, kOutputTooSmall);
    EXPECT_EQ(Build(words, kSentenceStatement, 0).code, kOutputTooSmall);
    SetOptions({{kOptionOutputScript, kScriptFullWidth}});
    // In full width each of the six characters takes two bytes, so 13 bytes is the smallest size
    // that fits.
    EXPECT_EQ(Build(words, kSentenceStatement, 13).code, 12);
    EXPECT_EQ(Build(words, kSentenceStatement, 12).code, kOutputTooSmall);

    // One accent phrase holds at most 256 bytes of readings and marks.
    EXPECT_EQ(Build({{Repeat("カ", 256), 3}}).code, kOutputTooSmall);  // no room for the accent mark
    // 256 flat morae fill the phrase's 256 bytes exactly, and the build succeeds.
    EXPECT_GE(Build({{Repeat("カ", 256)}}).code, 0);
    // Two joined words form one phrase of 257 morae, one more than a phrase holds.
    EXPECT_EQ(Build({{Repeat("カ", 200)}, {Repeat("カ", 57)}}).code, kOutputTooSmall);
}

TEST_F(SymbolBuilderTest, TakesItsWorkingStringFromTheWorkAreaAndGivesItBack) {
    // A build takes its working string from the work area's records and must give it back, so the
    // free byte count is unchanged afterwards.
    const uint32_t before = FreeRecordBytes();
    EXPECT_GE(Build({{"アメ"}}).code, 0);
    EXPECT_EQ(FreeRecordBytes(), before);

    // Takes records in large pieces and then small ones until none is left, so the builder cannot
    // get its working string.
    while (TakeRecord(1024) != nullptr) {}
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(Build({{"アメ"}}).code, kStorageExhausted);
}

// The half-width script reads the input correspondence backwards: every ASCII
// character and half-width kana comes back from its full-width form.
TEST(ScriptWriter, ReadsTheInputCorrespondenceBackwards) {
    // Maps a half-width code to its full-width form: kWideAscii from 0x20, kWideKana from 0xA1 to
    // 0xDD, and 0xDE and 0xDF to the voiced and semi-voiced marks.
    auto wideOf = [](int c) -> uint16_t {
        if (c <= 0x7E) return kWideAscii[c - 0x20];
        if (c <= 0xDD) return kWideKana[c - 0xA1];
        return c == 0xDE ? kVoicedMark : kSemiVoicedMark;
    };
    for (int c = 0x20; c <= 0xDF; ++c) {
        // Codes 0x7F to 0xA0 have no entry in either table and are skipped.
        if (c > 0x7E && c < 0xA1) continue;
        const uint16_t wide = wideOf(c);
        char out[4] = {};
        // A fresh writer for each code, so each Finish must report exactly one byte.
        ScriptWriter w(kScriptHalfWidth, out, sizeof out);
        w.Put(wide);
        ASSERT_EQ(w.Finish(), 1) << c;
        EXPECT_EQ(static_cast<uint8_t>(out[0]), c) << std::hex << wide;
    }
}

TEST(ScriptWriter, WritesEachCharacterInItsScript) {
    struct ScriptCase {
        const char* wide;
        int script;
        const char* expected;
    };
    // In half width, voiced and semi-voiced kana split into a base and a mark. Hiragana ゐ and ゑ
    // become ｳｨ and ｳｪ, katakana ヰ and ヱ become ｲ and ｴ, and kanji and 〒 pass through. The
    // hiragana script leaves ヴ, ヵ and ヶ in katakana.
    const ScriptCase cases[] = {
        {"ガギグゲゴパピプペポヴ", kScriptHalfWidth, "ｶﾞｷﾞｸﾞｹﾞｺﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
        {"ァィゥェォャュョッヮヵヶヰヱヲ", kScriptHalfWidth, "ｧｨｩｪｫｬｭｮｯﾜｶｹｲｴｦ"},
        {"がぱゐゑゎを", kScriptHalfWidth, "ｶﾞﾊﾟｳｨｳｪﾜｦ"},
        {"ＡＺａｚ０９．？／｜’＞＿％＠，", kScriptHalfWidth, "AZaz09.?/|'>_%@,"},
        {"。「」、・ー゛゜", kScriptHalfWidth, "｡｢｣､･ｰﾞﾟ"},
        {"漢字〒", kScriptHalfWidth, "漢字〒"},
        {"アガパンヴヵヶ．", kScriptHiragana, "あがぱんヴヵヶ．"},
        {"アガパンヴ．", kScriptFullWidth, "アガパンヴ．"},
    };
    for (const ScriptCase& c : cases) {
        char out[128] = {};
        ScriptWriter w(c.script, out, sizeof out);
        for (uint16_t ch : WideChars(c.wide)) w.Put(ch);
        const int length = w.Finish();
        // A negative length means the writer failed, and out then holds nothing to compare.
        ASSERT_GE(length, 0) << c.wide;
        EXPECT_EQ(Utf8(std::string(out, static_cast<size_t>(length))), c.expected) << c.wide;
    }
}

TEST(ScriptWriter, FailsWhenTheBufferIsFullAndStaysFailed) {
    char out[4] = {};
    ScriptWriter w(kScriptHalfWidth, out, sizeof out);
    // Putting ア next needs the fourth byte, which must stay free for the 0, so the writer fails.
    // The 。 put after it does not clear the failure, and Finish reports kOutputTooSmall.
    for (uint16_t ch : WideChars("ガア")) w.Put(ch);  // "ｶﾞｱ" fills three bytes
    w.Put(WideChars("ア")[0]);
    w.Put(WideChars("。")[0]);
    EXPECT_EQ(w.Finish(), kOutputTooSmall);

    // Three bytes take one two-byte full-width character and the 0, so Finish returns 2.
    ScriptWriter pair(kScriptFullWidth, out, 3);  // one character and the 0
    pair.Put(WideChars("ア")[0]);
    EXPECT_EQ(pair.Finish(), 2);
    // A null buffer of size 0 has no room even for the 0, so a single Put leaves the writer
    // failed.
    ScriptWriter none(kScriptHalfWidth, nullptr, 0);
    none.Put(WideChars("ア")[0]);
    EXPECT_EQ(none.Finish(), kOutputTooSmall);
}

}  // namespace
}  // namespace pelorin::analysis
