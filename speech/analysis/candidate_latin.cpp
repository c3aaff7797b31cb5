// Words written in Latin letters: runs of capitals spelled letter by letter
// (ＮＨＫ エヌエイチケー), words found through their letters folded to small
// ones (Ｍｏｎ → ｍｏｎ) or read as romaji (ｓａｋｕｒａ → 桜 サクラ), and the
// other words read by the English pronouncer (Ｕｂｕｎｔｕ ウブントゥ).
#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/candidate_collector.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/english_pronouncer.h"
#include "analysis/kana.h"
#include "analysis/letter_spelling.h"
#include "analysis/loanword_accent.h"
#include "analysis/romaji.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxCapitals = 30;
constexpr int kMaxLatinRun = 50;  // letters given to the readers
constexpr int kMaxSpelledMorae = 4 * kMaxCapitals + 1;
constexpr int kMaxRomajiMorae = kMaxLatinRun + 1;
constexpr int kMaxEnglishMorae = 3 * kMaxLatinRun + 1;  // a letter says at most three sounds
constexpr int kPartOfSpeechNoun = 0;
constexpr int kPartOfSpeechProperNoun = 4;  // 固有名詞
constexpr int kSpelledCapitalsLimit = 4;    // ReadAlpha 1 spells capitals up to this many
constexpr int kRomajiDictionaries[] = {0, 1};

constexpr uint16_t kCapitalToSmall = 0x8281 - 0x8260;

bool IsCapital(uint16_t c) { return c >= 0x8260 && c <= 0x8279; }
bool IsSmall(uint16_t c) { return c >= 0x8281 && c <= 0x829A; }

int LatinRun(const ChunkText& text, int position, int limit) {
    int n = 0;
    while (position + n < text.length && n < limit && text.Class(position + n) == kClassLatin) ++n;
    return n;
}

// A temporary word of the letters, spelled out.
int AddSpelledWord(const ChunkText& text, int position, int length, CandidateCollector* collector) {
    uint8_t reading[kMaxSpelledMorae];
    int accent = 0;
    const int morae = SpellLetters(text.chars + position, length, sizeof reading, reading, &accent);
    if (morae <= 0) return kOk;
    if (collector != nullptr)
        return AddTemporaryCandidate(*collector, text, position, length, kPartOfSpeechProperNoun, reading, accent);
    return AddTemporaryWordOnce(text, position, length, kPartOfSpeechProperNoun, reading, accent);
}

// Dictionary words whose reading is the whole romaji reading of the run, for
// every choice of an "n" read ン. True when one was added.
int AddRomajiDictionaryWords(CandidateCollector& collector, const uint16_t* letters, int run, bool* added) {
    *added = false;
    const int style = AnalysisOption(kOptionRomajiStyle);
    const int choices = RomajiChoiceCount(letters, run);
    for (int choice = 0; choice <= choices; ++choice) {
        uint8_t reading[kMaxRomajiMorae + 1];
        const int morae = ReadRomaji(letters, run, style, choice, sizeof reading, reading);
        if (morae <= 0) continue;
        for (int dictionary : kRomajiDictionaries) {
            SearchCursor cursor;
            int found = 0;
            for (uint32_t id = ReadingSearchFirst(&cursor, dictionary, reading, morae, &found); id != kNoWord;
                 id = ReadingSearchNext(&cursor, &found)) {
                if (found != morae) continue;
                const int before = collector.added();
                const int rc = collector.Add(id, WordPos(id), run);
                if (rc != kOk) return rc;
                *added = *added || collector.added() != before;
            }
        }
    }
    return kOk;
}

}  // namespace

int AddCapitalWords(const ChunkText& text, int position) {
    if (text.Class(position) != kClassLatin || (position > 0 && text.Class(position - 1) == kClassLatin)) return kOk;
    int capitals = 0;
    while (position + capitals < text.length && capitals < kMaxCapitals && IsCapital(text.chars[position + capitals]))
        ++capitals;
    if (capitals < 2) return kOk;
    // ＡＢＣｄｅｆ: the last capital may begin a word of its own (Ｃｄｅｆ).
    if (capitals >= 3 && position + capitals < text.length && IsSmall(text.chars[position + capitals])) {
        const int rc = AddSpelledWord(text, position, capitals - 1, nullptr);
        if (rc != kOk) return rc;
    }
    return AddSpelledWord(text, position, capitals, nullptr);
}

int AddLatinWords(CandidateCollector& collector, const ChunkText& text, int position) {
    const int readAlpha = AnalysisOption(kOptionReadAlpha);
    if (readAlpha == 0 || text.Class(position) != kClassLatin) return kOk;
    const int run = LatinRun(text, position, kMaxLatinRun);
    if (run < kShortestLatinWord) return kOk;
    // Inside a run of one case the word began further left.
    if (position > 0 && text.Class(position - 1) == kClassLatin) {
        const uint16_t a = text.chars[position - 1], b = text.chars[position], c = text.chars[position + 1];
        if ((IsCapital(a) && IsCapital(b) && IsCapital(c)) || (IsSmall(a) && IsSmall(b) && IsSmall(c))) return kOk;
    }

    uint16_t letters[kMaxLatinRun];
    for (int i = 0; i < run; ++i) {
        const uint16_t ch = text.chars[position + i];
        letters[i] = IsCapital(ch) ? static_cast<uint16_t>(ch + kCapitalToSmall) : ch;
    }
    if (IsCapital(text.chars[position])) {
        const int rc = SearchSurfaces(collector, letters, run);
        if (rc != kOk) return rc;
    }
    if (readAlpha == 8) return kOk;

    bool added = false;
    int rc = AddRomajiDictionaryWords(collector, letters, run, &added);
    if (rc != kOk || added || collector.HasLength(run)) return rc;

    if (readAlpha == 9) {
        uint8_t reading[kMaxRomajiMorae + 1];
        const int morae = ReadRomaji(letters, run, AnalysisOption(kOptionRomajiStyle), 0, sizeof reading, reading);
        if (morae <= 0) return kOk;
        return AddTemporaryCandidate(collector, text, position, run, kPartOfSpeechNoun, reading,
                                     LoanwordAccent(reading, morae));
    }
    // ReadAlpha 1: short capital words are spelled, the others go to the
    // English pronouncer; a word it refuses is left to its letters.
    bool allCapitals = true;
    for (int i = 0; i < run; ++i) allCapitals = allCapitals && IsCapital(text.chars[position + i]);
    if (allCapitals && run <= kSpelledCapitalsLimit) return AddSpelledWord(text, position, run, &collector);
    uint8_t reading[kMaxEnglishMorae + 1];
    const int morae = PronounceEnglish(LatinPronunciationTables(), letters, run, sizeof reading, reading);
    if (morae <= 0) return kOk;
    return AddTemporaryCandidate(collector, text, position, run, kPartOfSpeechNoun, reading,
                                 LoanwordAccent(reading, morae));
}

}  // namespace pelorin::analysis
