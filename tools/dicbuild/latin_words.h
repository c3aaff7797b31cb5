// Words written in Latin letters: UniDic's own (Ｌｉｎｕｘ リナックス, ＬＡＮ
// ラン) and the English spellings its lemmas give many loanwords (ファイル
// "file", ウインドー "window"), stored so that text analysis finds them
// whatever their case.
//
// Analysis searches a run that starts with a capital also with its capitals
// folded to small letters, so a word of letters is stored in small letters
// ("Google" → ｇｏｏｇｌｅ, found for Google, google and GOOGLE) unless it is
// all capitals (ＬＡＮ ラン, a reading that only the capitals have) or starts
// with a small letter and has capitals after it (ｉＰｈｏｎｅ).  A spelling
// with other signs than letters (Ｗｉ－Ｆｉ) keeps its case: the folded search
// covers letters only.
#ifndef DICBUILD_LATIN_WORDS_H
#define DICBUILD_LATIN_WORDS_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "encoding.h"
#include "english_rules.h"
#include "frequency.h"
#include "word.h"

namespace dicbuild {

// Latin text as ASCII (full-width letters made plain, the dashes UniDic
// writes as "-"), or "" when it is not letters with single hyphens between
// them.  "Ｗｉ−Ｆｉ" → "Wi-Fi".
std::string PlainLatin(std::string_view utf8);

// The spelling a word of Latin letters is stored under.  `lemmaEnglish` is
// the English spelling of its lemma, if any: a word spelled as its lemma
// spells it keeps that case ("File" of ファイル-file is "file", "GOOGLE" of
// グーグル-Google is "Google"); other words written with a capital first are
// stored small ("Ctrl" → "ctrl") unless all capitals.
std::string StoredLatin(const std::string& plain, const std::string& lemmaEnglish);

// The English spelling in a UniDic lemma ("コンピューター-computer" →
// "computer"), "" when the lemma gives none.
std::string EnglishOfLemma(std::string_view lemma);

// The word-cost adjustment (units of 5) of a word in Latin letters with a
// small letter in it, by how often the corpus shows the word: 24 (a noun of
// cost 160) when never, three less for every doubling, down to -4.  A word no
// dictionary knows is then read whole by the English pronouncer (40 a letter
// and 55) rather than cut into rare pieces ("cloud" into ｃｌ センチリットル
// and ｏｕｄ ウード), while pieces the corpus knows well still make compounds
// ("toolbar": ｔｏｏｌ ｂａｒ) and a letter before a known word is spelled
// ("Gmail": Ｇ ｍａｉｌ).  A word of capitals (ＬＡＮ ラン) is only ever met as
// capitals and is costed as any other word: cheaper than spelling it out.
bool CostedAsLatin(const Word& word);
int LatinCostAdjustment(int count);

// A spelling of two small letters also written with a capital first ("up",
// "Up"): analysis folds capitals for runs of three letters or more only.
bool NeedsCapitalForm(const Word& word);
Word CapitalForm(const Word& word);

// Collects the loanwords that have an English spelling and makes one word of
// each spelling: the loanword most often met in the corpus (counts compared
// by factors of 8), in its most frequent katakana form, else the one of lower
// cost; read and accented as it, and counted as often as the corpus writes
// the loanword or the spelling.  A
// hyphened spelling gives the spelling without hyphens too ("e-mail",
// "email"), and a frequent noun its plural ("team" チーム, "teams" チームズ).
class LoanwordSpellings {
public:
    // A katakana row of the lexicon as a word, with its English spelling and
    // its context-id group (its cost is made relative at the end).
    void Add(const std::string& english, const Word& word, std::uint32_t group);

    struct Result {
        WordList common, proper;          // the spelled words, by part of speech
        std::vector<SpellingPair> pairs;  // letters-only spellings, for the English rules
    };
    // frequency (optional): how often the text writes each spelling.
    Result Words(SjisEncoder& encoder, const std::map<std::uint32_t, int>& groupMedians,
                 const WordFrequency* frequency = nullptr) const;

private:
    struct Candidate {
        Word word;
        std::uint32_t group;
    };
    std::map<std::string, std::vector<Candidate>> candidates_;
};

// The plural of a noun's spelling and reading: "+s" with ス after a voiceless
// sound and グ, ズ after the others, ト and ド becoming ツ and ズ ("note"
// ノート → "notes" ノーツ).  False for spellings that take "es" or "ies".
bool PluralOf(const std::string& spelling, const Reading& reading, std::string* pluralSpelling, Reading* pluralReading);

}  // namespace dicbuild

#endif
