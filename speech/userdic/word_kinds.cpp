/*
 * Converts between what a caller registers or lists and the UserWord the dictionary keeps.
 * MakeWord and MakeWordOfKind normalise the headword, split the accent mark out of the reading and
 * choose the part of speech. For adjectives and verbs, InflectingPartOfSpeech reads the ending
 * kana off the reading, and one two-byte character is then dropped from both the headword and the
 * reading. ListedWord reverses this from the part of speech: it restores the kind and attributes,
 * puts the accent mark back and appends the ending kana from kVerbEndings.
 */
#include "userdic/word_kinds.h"

#include <cstring>
#include <string_view>

#include "userdic/headword.h"
#include "userdic/image_compiler.h"
#include "userdic/reading.h"

namespace pelorin::userdic {
namespace {

constexpr std::uint16_t kKatakanaI = 0x8343;    // イ
constexpr std::uint16_t kKatakanaShi = 0x8356;  // シ
constexpr std::uint16_t kHiraganaI = 0x82A2;    // い
constexpr std::uint16_t kKatakanaRu = 0x838B;   // ル
constexpr std::uint16_t kKatakanaKu = 0x834E;   // ク

// A verb's reading ends in one of these kana; the part of speech follows.
// ク and ル have a choice (kuVerbKind, ichidan).
struct VerbEnding {
    std::uint16_t katakana;
    std::uint16_t hiragana;
    int partOfSpeech;
};
// Each verb part of speech appears here only once, so EndingOfPartOfSpeech maps back to a single
// row; the ichidan and っ型 parts, which have no row of their own, borrow the ル and ク rows.
constexpr VerbEnding kVerbEndings[] = {
    {0x834E, 0x82AD, kVerbKa},  // ク く
    {0x834F, 0x82AE, kVerbGa},  // グ ぐ
    {0x8358, 0x82B7, kVerbSa},  // ス す
    {0x8363, 0x82C2, kVerbTa},  // ツ つ
    {0x836B, 0x82CA, kVerbNa},  // ヌ ぬ
    {0x8375, 0x82D4, kVerbBa},  // ブ ぶ
    {0x8380, 0x82DE, kVerbMa},  // ム む
    {0x838B, 0x82E9, kVerbRa},  // ル る
    {0x8345, 0x82A4, kVerbWa},  // ウ う
};

// Kana of the i and e rows (イ キ シ ... ベ): before ル they allow an ichidan verb (見る, 寝る).
constexpr std::uint16_t kIchidanStems[] = {0x8343, 0x834C, 0x8356, 0x8360, 0x836A, 0x8371, 0x837E, 0x838A,
                                           0x8347, 0x8350, 0x835A, 0x8365, 0x836C, 0x8377, 0x8381, 0x838C,
                                           0x834D, 0x8357, 0x8361, 0x8372, 0x8351, 0x835B, 0x8366, 0x8378};

const VerbEnding* FindEnding(std::uint16_t katakana) {
    for (const VerbEnding& e : kVerbEndings) {
        if (e.katakana == katakana) return &e;
    }
    return nullptr;
}
const VerbEnding* EndingOfPartOfSpeech(int partOfSpeech) {
    if (partOfSpeech == kVerbIchidan) return FindEnding(kKatakanaRu);
    if (partOfSpeech == kVerbKaGeminate) return FindEnding(kKatakanaKu);
    for (const VerbEnding& e : kVerbEndings) {
        if (e.partOfSpeech == partOfSpeech) return &e;
    }
    return nullptr;
}

bool IsIchidanStem(std::uint16_t kana) {
    for (const std::uint16_t k : kIchidanStems) {
        if (k == kana) return true;
    }
    return false;
}

// Precondition: out holds at least text.size() + 1 bytes.
void CopyText(std::string_view text, char* out) {
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
}

// Writes the high byte first, over the old NUL, so text needs strlen + 3 bytes of room.
void AppendCharacter(char* text, std::uint16_t code) {
    const std::size_t n = std::strlen(text);
    text[n] = static_cast<char>(code >> 8);
    text[n + 1] = static_cast<char>(code & 0xFF);
    text[n + 2] = '\0';
}

// Precondition: the text is at least two bytes long; MakeWordOfKind checks the length before it
// calls this.
void DropLastCharacter(char* text) { text[std::strlen(text) - 2] = '\0'; }

// The kind-specific part of speech of an adjective or verb, whose ending
// kana then leaves headword and reading; -1 when the reading does not end
// as the kind needs.
int InflectingPartOfSpeech(int kind, const char* reading, const UserWordAttributes& a) {
    const std::string_view text(reading);
    const std::uint16_t last = LastCharacter(text);
    // Example: the reading タカイ ends in イ and the kana before that is not シ, so it is 形容詞い; a
    // reading ending in シイ gives 形容詞しい.
    if (kind == kKindAdjective) {
        if (last != kKatakanaI) return -1;
        return LastCharacter(text.substr(0, text.size() - 2)) == kKatakanaShi ? kAdjectiveShii : kAdjectiveI;
    }
    const VerbEnding* ending = FindEnding(last);
    if (ending == nullptr) return -1;
    // Example: カク gives か行五段動詞, or the っ型 part when kuVerbKind is 1.
    if (ending->katakana == kKatakanaKu) return a.kuVerbKind == 1 ? kVerbKaGeminate : kVerbKa;
    if (ending->katakana == kKatakanaRu) {
        // A final ル alone is not enough for an ichidan verb: the kana before it must be in
        // kIchidanStems and the caller must ask for ichidan; otherwise the word is ら行五段動詞.
        const bool stemFits = IsIchidanStem(LastCharacter(text.substr(0, text.size() - 2)));
        return stemFits && a.ichidan == 1 ? kVerbIchidan : kVerbRa;
    }
    return ending->partOfSpeech;
}

}  // namespace

int MakeWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2, UserWord* out) {
    NormalizeHeadword(headword, out->headword);
    // The phrase branch keeps the whole reading with its marks and sets both word flags, whatever
    // flag arguments the caller passed.
    if (HoldsPhraseMark(reading)) {
        out->partOfSpeech = kPhrase;
        out->accent = kPhraseAccent;
        CopyText(reading, out->reading);
        out->wordFlag1 = out->wordFlag2 = true;
    } else {
        out->partOfSpeech = kCommonNoun;
        out->accent = SplitAccentMark(reading, out->reading);
        out->wordFlag1 = wordFlag1 == 1;
        out->wordFlag2 = wordFlag2 == 1;
    }
    // The compile check comes last, so out is fully written even when the error is returned.
    return CompilableReading(out->reading, out->partOfSpeech, out->accent) ? PL_OK : PL_ERR_USERDIC_READING;
}

bool ValidAttributes(const UserWordAttributes& a) {
    // These upper bounds match the sizes of the part tables that MakeWordOfKind indexes with these
    // members, so ValidAttributes must pass before that call.
    auto in = [](int value, int high) { return value >= 0 && value <= high; };
    return in(a.flag1, 1) && in(a.flag2, 1) && in(a.nounKind, 2) && in(a.properNounKind, 2) &&
           in(a.adjectivalNounKind, 1) && in(a.kuVerbKind, 1) && in(a.ichidan, 1);
}

int MakeWordOfKind(const char* headword, const char* reading, int kind, const UserWordAttributes& a, UserWord* out) {
    static constexpr int kNounParts[] = {kCommonNoun, kSahenNoun, kAddressNoun};
    static constexpr int kProperNounParts[] = {kProperNoun, kFamilyOrPlaceName, kGivenName};
    static constexpr int kAdjectivalNounParts[] = {kAdjectivalNounNa, kAdjectivalNounTaru};

    NormalizeHeadword(headword, out->headword);
    // Cleared first because only the noun and phrase branches set the flags; every other kind
    // leaves both false, whatever out held before.
    out->wordFlag1 = out->wordFlag2 = false;
    if (kind == kKindPhrase) {
        if (!HoldsPhraseMark(reading)) return PL_ERR_USERDIC_KIND;
        CopyText(reading, out->reading);  // accent marks stay in a phrase
        out->partOfSpeech = kPhrase;
        out->accent = kPhraseAccent;
        out->wordFlag1 = out->wordFlag2 = true;
        return CompilableReading(out->reading, kPhrase, kPhraseAccent) ? PL_OK : PL_ERR_USERDIC_KIND;
    }
    // Only a phrase takes the phrase marks.
    if (HoldsPhraseMark(reading)) return PL_ERR_USERDIC_KIND;
    // The accent is split off before the switch, so InflectingPartOfSpeech and the length checks
    // see the reading without its mark.
    out->accent = SplitAccentMark(reading, out->reading);
    switch (kind) {
        case kKindNoun:
            out->partOfSpeech = static_cast<std::uint16_t>(kNounParts[a.nounKind]);
            out->wordFlag1 = a.flag1 == 1;
            out->wordFlag2 = a.flag2 == 1;
            break;
        case kKindProperNoun: out->partOfSpeech = static_cast<std::uint16_t>(kProperNounParts[a.properNounKind]); break;
        case kKindAdjectivalNoun:
            out->partOfSpeech = static_cast<std::uint16_t>(kAdjectivalNounParts[a.adjectivalNounKind]);
            break;
        case kKindAdverb:
        case kKindAdnominal:
        case kKindConjunction:
        // Kinds 4 to 7 and parts of speech 11 to 14 run in the same order: kKindConjunction 6
        // gives 11 + 2 = 13, 接続詞.
        case kKindInterjection: out->partOfSpeech = static_cast<std::uint16_t>(kAdverb + (kind - kKindAdverb)); break;
        case kKindAdjective:
        case kKindVerb: {
            const int partOfSpeech = InflectingPartOfSpeech(kind, out->reading, a);
            // Without its ending the reading must keep a kana, the headword a character.
            if (partOfSpeech < 0 || std::strlen(out->reading) < 4) return PL_ERR_USERDIC_KIND;
            // The reading is tested first, so a word that fails both tests reports
            // PL_ERR_USERDIC_KIND.
            if (std::strlen(out->headword) < 4) return PL_ERR_USERDIC_HEADWORD;
            out->partOfSpeech = static_cast<std::uint16_t>(partOfSpeech);
            DropLastCharacter(out->reading);
            DropLastCharacter(out->headword);
            break;
        }
        default: return PL_ERR_USERDIC_KIND;
    }
    return CompilableReading(out->reading, out->partOfSpeech, out->accent) ? PL_OK : PL_ERR_USERDIC_READING;
}

void ShownReading(const UserWord& word, char* out) {
    // A phrase's reading is stored with its marks, and its accent field holds kPhraseAccent rather
    // than a mora position, so the reading is copied as it is.
    if (word.partOfSpeech == kPhrase) {
        CopyText(word.reading, out);
    } else {
        InsertAccentMark(word.reading, word.accent, out, kReadingOutputSize);
    }
}

void ListedWord(const UserWord& word, char* headword, char* reading, int* kind, UserWordAttributes* a) {
    *a = UserWordAttributes{};
    // Every attribute starts at zero, so only the members of the word's own kind are set.
    CopyText(word.headword, headword);
    const int pos = word.partOfSpeech;
    std::uint16_t headwordEnding = 0, readingEnding = 0;
    switch (pos) {
        case kCommonNoun:
        case kSahenNoun:
        case kAddressNoun:
            *kind = kKindNoun;
            a->flag1 = word.wordFlag1;
            a->flag2 = word.wordFlag2;
            // This is the inverse of kNounParts in MakeWordOfKind: 普通名詞 0, さ変名詞 1, 呼称名詞 2.
            a->nounKind = pos == kCommonNoun ? 0 : pos == kSahenNoun ? 1 : 2;
            break;
        case kProperNoun:
        case kFamilyOrPlaceName:
        case kGivenName:
            *kind = kKindProperNoun;
            a->properNounKind = pos - kProperNoun;
            break;
        case kAdjectiveI:
        case kAdjectiveShii:
            *kind = kKindAdjective;
            headwordEnding = kHiraganaI;
            readingEnding = kKatakanaI;
            break;
        case kAdjectivalNounNa:
        case kAdjectivalNounTaru:
            *kind = kKindAdjectivalNoun;
            a->adjectivalNounKind = pos - kAdjectivalNounNa;
            break;
        case kAdverb:
        case kAdnominal:
        case kConjunction:
        // The same order as in MakeWordOfKind: 連体詞 12 gives 4 + 1 = 5, kKindAdnominal.
        case kInterjection: *kind = kKindAdverb + (pos - kAdverb); break;
        default:
            if (const VerbEnding* ending = EndingOfPartOfSpeech(pos); ending != nullptr) {
                *kind = kKindVerb;
                headwordEnding = ending->hiragana;
                readingEnding = ending->katakana;
                a->ichidan = pos == kVerbIchidan ? 1 : 0;
                a->kuVerbKind = pos == kVerbKaGeminate ? 1 : 0;
            } else {
                *kind = kKindPhrase;  // and every other part of speech: as stored
                // The reading goes out with no accent mark inserted and no ending appended.
                CopyText(word.reading, reading);
                return;
            }
    }
    // The ending kana is appended after the mark is inserted, so the mark's position counts only
    // the stored morae.
    InsertAccentMark(word.reading, word.accent, reading, kReadingOutputSize);
    if (headwordEnding != 0) {
        AppendCharacter(headword, headwordEnding);
        AppendCharacter(reading, readingEnding);
    }
}

}  // namespace pelorin::userdic
