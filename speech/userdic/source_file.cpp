/*
 * Converts between the text form of the user dictionary and a WordList. ParseSourceText reads it
 * line by line, taking a "#" line as the next word number and any other line as a word, and
 * FormatSourceText writes the list back through FormatWordLine. Each word line is held to the
 * limits the image compiler needs, CompilableReading included, and a headword already in the list
 * is dropped.
 */
#include "userdic/source_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "analysis/dictionary.h"
#include "userdic/double_byte.h"
#include "userdic/headword.h"
#include "userdic/image_compiler.h"
#include "userdic/reading.h"
#include "userdic/source_text.h"

namespace pelorin::userdic {
namespace {

// Parts of speech whose words the list functions show with an ending added
// (「嬉し」 as 「嬉しい」): their stored forms leave room for it.
bool TakesEnding(int partOfSpeech) {
    // The verb test relies on the verbs from kVerbIchidan to kVerbWa being numbered in one run.
    return partOfSpeech == kAdjectiveI || partOfSpeech == kAdjectiveShii ||
           (partOfSpeech >= kVerbIchidan && partOfSpeech <= kVerbWa);
}
constexpr std::size_t kEndingBytes = 2;

// Only a lone lowercase t sets a flag; any other text, an empty field included, reads as false.
bool IsFlag(std::string_view field) { return field == "t"; }

int PartOfSpeechNumber(std::string_view name) {
    char text[64];
    // The name is copied into a terminated buffer for PartOfSpeechByName; one of 64 bytes or more
    // is unknown, as is any number at or past kPartOfSpeechCount.
    if (name.size() >= sizeof text) return -1;
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    const int number = analysis::PartOfSpeechByName(text);
    return number < analysis::kPartOfSpeechCount ? number : -1;
}

SourceError ParseWordLine(std::string_view line, UserWord* w) {
    std::string_view f[kWordLineFields];
    const int count = SplitFields(line, f, kWordLineFields);
    if (count < kRequiredFields) return SourceError::kMissingField;
    if (count > kWordLineFields) return SourceError::kTooManyFields;

    const int partOfSpeech = PartOfSpeechNumber(f[5]);
    if (partOfSpeech < 0) return SourceError::kUnknownPartOfSpeech;
    w->partOfSpeech = static_cast<std::uint16_t>(partOfSpeech);
    // A negative result from FindCode for field 17 or 18 rejects the line.
    w->codeA = FindCode(kCodeTableA, f[16]);
    w->codeB = FindCode(kCodeTableB, f[17]);
    if (w->codeA < 0 || w->codeB < 0) return SourceError::kUnknownCode;

    // Files that the word functions write never hold longer headwords or
    // readings, nor ones that they would not register.
    const std::size_t room = kMaxStoredBytes - (TakesEnding(partOfSpeech) ? kEndingBytes : 0);
    if (f[0].size() > room || !AllDoubleByte(f[0])) return SourceError::kBadHeadword;
    NormalizeHeadword(f[0], w->headword);
    // The accent is read before the reading check because CompilableReading needs it for phrases.
    w->accent = DecimalValue(f[6]);
    if (f[2].size() > room || !AllDoubleByte(f[2]) || !CompilableReading(f[2], partOfSpeech, w->accent))
        return SourceError::kBadReading;
    std::memcpy(w->reading, f[2].data(), f[2].size());
    w->reading[f[2].size()] = '\0';

    w->surfaceRank = DecimalValue(f[1]);
    w->readingRank = DecimalValue(f[3]);
    // Field 5 is read from its second character, so u00000042 gives 42.
    w->wordNumber = DecimalValue(f[4].substr(1));
    w->flag8 = IsFlag(f[7]);
    w->value9 = DecimalValue(f[8]);
    w->wordFlag1 = IsFlag(f[9]);
    w->wordFlag2 = IsFlag(f[10]);
    w->flag12 = IsFlag(f[11]);
    w->flag13 = IsFlag(f[12]);
    w->flag14 = IsFlag(f[13]);
    w->value15 = DecimalValue(f[14]);
    w->value16 = DecimalValue(f[15]);
    w->value19 = DecimalValue(f[18]);
    std::string* texts[] = {&w->text20, &w->text21, &w->text22, &w->text23};
    // Fields from kRequiredFields on fill text20 to text23 in order; absent ones are left
    // untouched.
    for (int i = kRequiredFields; i < count; ++i) texts[i - kRequiredFields]->assign(f[i]);
    return SourceError::kNone;
}

const char* Flag(bool value) { return value ? "t" : "f"; }

}  // namespace

SourceResult ParseSourceText(std::string_view text, WordList* list) {
    LineCursor lines(text);
    std::string_view line;
    int lineNumber = 0;
    while (lines.Next(&line)) {
        ++lineNumber;
        if (line.size() > kMaxLineBytes) return {SourceError::kLineTooLong, lineNumber};
        if (line.find('\0') != std::string_view::npos) return {SourceError::kZeroByte, lineNumber};
        if (!line.empty() && line[0] == '#') {
            // "# u00000042": the number starts at the fourth character.
            list->nextWordNumber = line.size() > 3 ? DecimalValue(line.substr(3)) : 0;
            continue;
        }
        auto word = std::make_unique<UserWord>();
        const SourceError error = ParseWordLine(line, word.get());
        if (error != SourceError::kNone) return {error, lineNumber};
        // Written back, the line must still be one that this reader takes:
        // "u1" becomes "u00000001", a rank "1" becomes "01".
        if (FormatWordLine(*word).size() - 2 > kMaxLineBytes) return {SourceError::kLineTooLong, lineNumber};
        // The first line with a headword wins; later ones are skipped without error.
        if (list->Contains(word->headword)) continue;
        if (!list->Append(std::move(word))) return {SourceError::kTooManyWords, lineNumber};
    }
    // Text after the last line end is reported against the line number that would follow.
    if (lines.EndsCut()) return {SourceError::kCutShort, lineNumber + 1};
    return {};
}

std::string FormatWordLine(const UserWord& w) {
    // Fields 20 to 23 come from one line of at most 1007 bytes, so the whole
    // line fits this buffer with room to spare.
    char line[2 * (kMaxLineBytes + 1)];
    // Ranks print at least two digits and the word number eight digits after its u, the form
    // ParseWordLine reads back.
    const int length = std::snprintf(
        line, sizeof line,
        "%s\t%02d\t%s\t%02d\tu%08d\t%s\t%d\t%s\t%d\t%s\t%s\t%s\t%s\t%s\t%d\t%d\t%s\t%s\t%d\t%s\t%s\t%s\t%s\r\n",
        w.headword, w.surfaceRank, w.reading, w.readingRank, w.wordNumber, analysis::PartOfSpeechName(w.partOfSpeech),
        w.accent, Flag(w.flag8), w.value9, Flag(w.wordFlag1), Flag(w.wordFlag2), Flag(w.flag12), Flag(w.flag13),
        Flag(w.flag14), w.value15, w.value16, kCodeTableA[w.codeA], kCodeTableB[w.codeB], w.value19, w.text20.c_str(),
        w.text21.c_str(), w.text22.c_str(), w.text23.c_str());
    // snprintf returns the length it wanted, so the min keeps a cut line inside the buffer.
    return std::string(line, static_cast<std::size_t>(std::min<int>(length, sizeof line - 1)));
}

std::string FormatSourceText(const WordList& list) {
    std::string text;
    if (list.Count() == 0) return text;
    char line[32];
    // The "#" line comes first, its number starting at the fourth character where ParseSourceText
    // looks for it.
    std::snprintf(line, sizeof line, "# u%08d\r\n", list.nextWordNumber);
    text += line;
    for (int i = 0; i < list.Count(); ++i) text += FormatWordLine(list.At(i));
    return text;
}

}  // namespace pelorin::userdic
