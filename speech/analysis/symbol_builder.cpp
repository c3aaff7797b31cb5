// The symbol-string builder: walks the word list accent phrase by accent
// phrase, builds each phrase in mora codes (symbol_string.h has the steps),
// joins them with their boundary and pause marks, ends the sentence, applies
// the length limits and writes the result in the output script.
//
// Example: the words アメ (mark 0), ガ (phrase accent 1, mark 1) and フル
// (phrase accent 1, last word) give
//   marks  ア 249 メ カ゜ 250 フ 249 ル 254
//   text   "ｱ'ﾒｶﾟ/ﾌ'ﾙ."
#include "analysis/symbol_builder.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/kana.h"
#include "analysis/output_script.h"
#include "analysis/symbol_string.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using namespace symbols;

static_assert(IsAccentPhraseBoundary(kPhraseBoundary) && IsAccentPhraseBoundary(kPhraseBoundary2) &&
              !IsAccentPhraseBoundary(kPhrasePause));

constexpr int kPartOfSpeechNumeral = 30;
constexpr int kPartOfSpeechGozaru = 76;  // 補助動詞ござる
// Room in the mark string per word beyond its reading: an accent mark, a
// phrase number (two bytes) and a boundary mark.
constexpr int kMarksPerWord = 4;

// The options the builder reads, taken once per string.
struct BuildOptions {
    bool nasal;
    bool longVowelMarks;
    bool devoice;
    bool devoiceAtPhraseEnds;
    bool numberPhrases;
    bool pauseStyle;
    int script;

    static BuildOptions Current() {
        return BuildOptions{
            AnalysisOption(kOptionNasal) == 1,         AnalysisOption(kOptionLongVowelStyle) != 0,
            AnalysisOption(kOptionUnvoice) == 1,       AnalysisOption(kOptionUnvoiceAtEnd) == 1,
            AnalysisOption(kOptionNumberPhrases) == 1, AnalysisOption(kOptionPauseStyle) == 1,
            AnalysisOption(kOptionOutputScript),
        };
    }
};

int ReadingBytes(const Word& word) {
    int n = 0;
    if (word.reading != nullptr)
        while (word.reading[n] != 0) ++n;
    return n;
}

// The written form of the word decides a katakana word (マンガ, ギター).
bool IsKatakanaWord(const Chunk& chunk, const Word& word) {
    if (chunk.chars == nullptr || word.length == 0 || word.start + word.length > chunk.length) return false;
    for (int i = word.start; i < word.start + word.length; ++i) {
        const uint16_t c = chunk.chars[i];
        if (!IsKatakana(c) && c != kLongVowelSign) return false;
    }
    return true;
}

uint8_t WordFlags(const Chunk& chunk, const Word& word) {
    uint8_t flags = 0;
    if (IsKatakanaWord(chunk, word)) flags |= kKatakanaWord;
    if (word.partOfSpeech == kPartOfSpeechNumeral || word.partOfSpeech == kPartOfSpeechGozaru) flags |= kPlainGWord;
    return flags;
}

// The mark a phrase mark is written as; 0 for none.
uint8_t MarkFor(int phraseMark) {
    switch (phraseMark) {
        case kPhraseJoined: return 0;
        case kPhraseBoundary:
        case kPhraseBoundary2: return kBoundary;
        case kPhrasePause2: return kPause2;
        case kPhrasePause0: return kPause0;
        default: return kPause;  // kPhrasePause, and any stronger mark
    }
}

// The first byte of what follows `word` that is read or marks an end, and
// the first mora after it.
struct Lookahead {
    bool startsWithEnd = false;
    uint8_t firstMora = 0;
};

Lookahead LookAhead(const Word* word) {
    Lookahead ahead;
    bool first = true;
    for (; word != nullptr && ahead.firstMora == 0; word = word->next) {
        const uint8_t* r = word->reading;
        if (r == nullptr || r[0] == 0) continue;
        if (first) {
            ahead.startsWithEnd = IsSentenceEnd(r[0]);
            first = false;
        }
        ahead.firstMora = FirstMoraOf(r);
    }
    return ahead;
}

class SymbolStringBuilder {
public:
    SymbolStringBuilder(uint8_t* marks, int capacity, const BuildOptions& options)
        : marks_(marks), capacity_(capacity), options_(options) {}

    // Adds the accent phrase from `first` through `last`.
    int AddPhrase(const Chunk& chunk, const Word* first, const Word* last);
    // Drops the trailing boundaries and ends the sentence.
    void End(uint8_t sentenceType);
    int length() const { return length_; }

private:
    void Append(uint8_t b) {
        if (length_ < capacity_) marks_[length_++] = b;
    }

    uint8_t* marks_;
    int capacity_;
    int length_ = 0;
    int phraseCount_ = 0;
    bool anyMora_ = false;
    BuildOptions options_;
};

int SymbolStringBuilder::AddPhrase(const Chunk& chunk, const Word* first, const Word* last) {
    PhraseText phrase;
    for (const Word* w = first;; w = w->next) {
        if (AppendReading(phrase, w->reading, WordFlags(chunk, *w)) != 0) return kOutputTooSmall;
        if (w == last) break;
    }
    const Lookahead ahead = LookAhead(last->next);
    const PhraseContext context{last->phraseAccent, last->phraseMark, ahead.firstMora};

    if (options_.nasal) MakeNasalG(phrase);
    if (!options_.longVowelMarks) SpellOutLongVowels(phrase);
    if (options_.devoice) DevoicePhrase(phrase, context, options_.devoiceAtPhraseEnds);
    if (PlaceAccentMark(phrase, context.accent, options_.longVowelMarks) != 0) return kOutputTooSmall;
    MarkInnerSentenceEnds(phrase);

    bool hasMora = false;
    for (int i = 0; i < phrase.length; ++i) {
        Append(phrase.bytes[i]);
        hasMora = hasMora || IsMoraByte(phrase.bytes[i]);
    }
    if (hasMora && options_.numberPhrases) {
        Append(kPhraseNumber);
        Append(static_cast<uint8_t>(phraseCount_ < 255 ? phraseCount_ + 1 : 255));
        ++phraseCount_;
    }
    anyMora_ = anyMora_ || hasMora;
    // No mark before anything is said, and none against a sentence end.
    const uint8_t mark = MarkFor(last->phraseMark);
    const bool endsWithEnd = phrase.length > 0 && IsSentenceEnd(phrase.bytes[phrase.length - 1]);
    if (mark != 0 && anyMora_ && !endsWithEnd && !ahead.startsWithEnd) Append(mark);
    return kOk;
}

void SymbolStringBuilder::End(uint8_t sentenceType) {
    while (length_ > 0 && IsBoundaryOrPause(marks_[length_ - 1])) --length_;
    if (sentenceType == kSentenceNoEnd) return;
    const uint8_t end = sentenceType == kSentenceQuestion ? kQuestionEnd : kSentenceEnd;
    // A reading that ended the sentence itself takes the sentence's end.
    if (length_ > 0 && IsSentenceEnd(marks_[length_ - 1])) {
        marks_[length_ - 1] = end;
    } else {
        Append(end);
    }
}

// The phrases in order, the sentence end, the limits, the text.
int BuildInto(const Chunk& chunk, uint8_t* marks, int capacity, char* out, int size) {
    const BuildOptions options = BuildOptions::Current();
    SymbolStringBuilder builder(marks, capacity, options);
    for (const Word* first = chunk.words; first != nullptr;) {
        const Word* last = first;
        while (last->phraseMark == kPhraseJoined && last->next != nullptr) last = last->next;
        if (int rc = builder.AddPhrase(chunk, first, last); rc != kOk) return rc;
        first = last->next;
    }
    builder.End(chunk.sentenceType);

    const int length = ApplyLimits(marks, builder.length(), capacity);
    if (length < 0) return length;
    return WriteSymbolText(marks, length, options.pauseStyle, options.script, out, size);
}

}  // namespace

int BuildSymbolString(const Chunk& chunk, char* out, int size) {
    if (out == nullptr || size <= 0) return kOutputTooSmall;
    int capacity = 2;
    for (const Word* w = chunk.words; w != nullptr; w = w->next) capacity += ReadingBytes(*w) + kMarksPerWord;
    capacity += capacity / kMaxPhraseMorae + 8;  // boundaries the limits insert
    // The mark string is only needed until it is written out.
    const uint32_t recordMark = RecordMark();
    auto* marks = static_cast<uint8_t*>(TakeRecord(static_cast<std::size_t>(capacity)));
    if (marks == nullptr) return kStorageExhausted;
    const int rc = BuildInto(chunk, marks, capacity, out, size);
    RewindRecords(recordMark);
    return rc;
}

}  // namespace pelorin::analysis
