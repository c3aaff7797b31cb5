// Reading annotations: 【明日；あした】 gives the word 明日 the reading アシタ.
// The whole bracket and the written part become temporary words; the surface
// search then finds them at the bracket and at the written part.
#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/candidate_collector.h"
#include "analysis/mora.h"
#include "analysis/word_list.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxAnnotationMorae = 64;
constexpr int kMaxAnnotationChars = 128;
constexpr int kPartOfSpeechNoun = 0;
constexpr int kPartOfSpeechIndependentPhrase = 297;  // 独立句: a reading with its own phrase marks

// Drops the accent marks from a reading in place.
void DropAccentMarks(uint8_t* reading) {
    int k = 0;
    for (int i = 0; reading[i] != 0; ++i)
        if (reading[i] != kMarkAccent) reading[k++] = reading[i];
    reading[k] = 0;
}

// ／ and ｜ (the boundary and pause marks): every mark but the accent.
bool HasPhraseMarks(const uint8_t* reading) {
    for (int i = 0; reading[i] != 0; ++i)
        if (reading[i] >= kFirstMark && reading[i] != kMarkAccent) return true;
    return false;
}

}  // namespace

int AddAnnotationWords(const ChunkText& text, int position) {
    if (AnalysisOption(kOptionFurigana) != 1 || text.chars[position] != FuriganaOpenChar()) return kOk;
    int close = -1, readingStart = -1;
    for (int i = position + 1; i < text.length; ++i) {
        if (text.chars[i] == FuriganaCloseChar()) {
            close = i;
            break;
        }
        if (text.chars[i] == kFuriganaSeparator) readingStart = i + 1;
    }
    if (close < 0 || readingStart < 0 || readingStart == close || close - readingStart > kMaxAnnotationChars)
        return kOk;

    uint16_t kana[kMaxAnnotationChars + 1];
    const int kanaLength = close - readingStart;
    for (int i = 0; i < kanaLength; ++i) kana[i] = text.chars[readingStart + i];
    kana[kanaLength] = 0;
    uint8_t reading[kMaxAnnotationMorae + 1];
    int accentPosition = 0;
    if (KanaToMora(true, kana, sizeof reading, reading, &accentPosition) != kanaLength) return kOk;

    // ’ marks the nucleus: the number of morae before it. A reading with ／ or
    // ｜ carries its own marks and the explicit accent value, which keeps later
    // stages from guessing another one.
    const bool phrase = HasPhraseMarks(reading);
    int accent = 0;
    if (phrase) {
        accent = kExplicitAccent;
    } else {
        DropAccentMarks(reading);
        accent = accentPosition >= 1 && accentPosition < 128 ? accentPosition : 0;
    }
    if (reading[0] == 0) return kOk;
    const int partOfSpeech = phrase ? kPartOfSpeechIndependentPhrase : kPartOfSpeechNoun;

    int rc = AddTemporaryWordOnce(text, position, close + 1 - position, partOfSpeech, reading, accent);
    const int writtenLength = readingStart - 1 - (position + 1);
    if (rc == kOk && writtenLength > 0)
        rc = AddTemporaryWordOnce(text, position + 1, writtenLength, partOfSpeech, reading, accent);
    return rc;
}

}  // namespace pelorin::analysis
