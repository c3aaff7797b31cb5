// The word list right after the lattice: preferred alternatives, homograph
// selection, expansion of folded endings and dictionary phrases with every
// word filled, and the reading of the honorific prefix 御.
#include "analysis/refine.h"

#include "analysis/analysis.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/homographs.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/parts_of_speech.h"
#include "analysis/word_list_edit.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

constexpr int kMaxWordLength = 255;

// ---- preferred alternatives ----------------------------------------------------

bool HasAlternatives(const Word* w) { return w->alternativeCount > 1 && w->alternatives != nullptr; }

uint32_t FirstId(const Word* w) { return HasAlternatives(w) ? w->alternatives[0].id : w->id; }

// Moves alternative k to the front; the word takes its id and part of speech.
void MoveToFront(Word* w, int k) {
    const Alternative chosen = w->alternatives[k];
    for (int i = k; i > 0; --i) w->alternatives[i] = w->alternatives[i - 1];
    w->alternatives[0] = chosen;
    w->id = KeepFoldedEndings(chosen.id, w->id);
    w->partOfSpeech = chosen.partOfSpeech;
}

template <class Predicate>
int FindAlternative(const Word* w, Predicate&& matches) {
    for (int k = 0; k < w->alternativeCount; ++k)
        if (matches(w->alternatives[k])) return k;
    return -1;
}

// A word read as a name suffix (さん) or place suffix (市) by its first
// alternative is more likely the name or place itself; and a place name of
// dictionary 1 before 町 or 村 decides, by its pairing attribute, whether the
// suffix reads マチ/ムラ or チョウ/ソン.
void PreferAlternatives(Chunk& chunk) {
    const uint32_t pairedFirst[2] = {FixedEntryId(kDictionary3, 25), FixedEntryId(kDictionary3, 27)};
    const uint32_t pairedSecond[2] = {FixedEntryId(kDictionary3, 26), FixedEntryId(kDictionary3, 28)};
    for (Word* w = chunk.words; w; w = w->next) {
        if (!HasAlternatives(w)) continue;
        const int firstPos = w->alternatives[0].partOfSpeech;
        int k = -1;
        if (firstPos == kPosNameSuffix)
            k = FindAlternative(
                w, [](const Alternative& a) { return a.partOfSpeech >= kPosProperNoun && IsNounPos(a.partOfSpeech); });
        else if (firstPos == kPosPlaceSuffix)
            k = FindAlternative(w, [](const Alternative& a) { return a.partOfSpeech == kPosFamilyName; });
        if (k > 0) MoveToFront(w, k);

        Word* next = w->next;
        if (next == nullptr) continue;
        const uint32_t nextFirst = WithoutFoldedEndings(FirstId(next));
        for (int p = 0; p < 2; ++p) {
            if (nextFirst == kNoWord || nextFirst != pairedFirst[p]) continue;
            k = FindAlternative(w, [](const Alternative& a) { return DictionaryOf(a.id) == 1; });
            if (k < 0) break;
            MoveToFront(w, k);
            if (IsPairingPlace(w->id) && HasAlternatives(next)) {
                const uint32_t partner = pairedSecond[p];
                const int j = FindAlternative(next, [partner](const Alternative& a) { return a.id == partner; });
                if (j > 0) MoveToFront(next, j);
            }
            break;
        }
    }
}

// ---- expansion -------------------------------------------------------------------

// Hiragana that start a potential ending, by part of speech 93..101
// (書け, 泳げ, 話せ, 待て, 死ね, 遊べ, 読め, 取れ, 買え).
constexpr uint16_t kPotentialKana[] = {0x82AF, 0x82B0, 0x82B9, 0x82C4, 0x82CB, 0x82D7, 0x82DF, 0x82EA, 0x82A6};

// The potential ending written after a verb stem (け of 書ける); 0 when the
// character starts none.
int PotentialPartOfSpeech(uint16_t written) {
    const uint16_t hiragana = IsKatakana(written) ? KatakanaToHiragana(written) : written;
    for (int i = 0; i <= kPosLastPotential - kPosFirstPotential; ++i)
        if (kPotentialKana[i] == hiragana) return kPosFirstPotential + i;
    return 0;
}

// Characters a word with folded endings covers: its own surface, one for a
// potential ending, the surface of the inflection ending's representative.
int LengthWithEndings(uint32_t id) {
    int length = WordLength(WithoutFoldedEndings(id));
    if (length <= 0) return -1;
    if (id & kFoldedPotentialBit) ++length;
    const int endingPos = FoldedEndingPartOfSpeech(id);
    if (endingPos != 0) {
        const int ending = WordLength(RepresentativeWord(endingPos));
        if (ending <= 0) return -1;
        length += ending;
    }
    return length;
}

// 書ける (書 with a folded potential and inflection ending) becomes 書 / け / る:
// the potential ending one character right after the stem, the inflection
// ending as long as its representative's surface and ending where the word
// ends. An ending that does not fit is left folded away (the stem then
// covers it).
int ExpandFoldedEndings(Chunk& chunk, Word* verb) {
    const uint32_t id = verb->id;
    if ((id & kFoldedBitsMask) == 0) return kOk;
    const int end = verb->start + verb->length;
    verb->id = WithoutFoldedEndings(id);
    const int stem = WordLength(verb->id);
    int position = verb->start + (stem > 0 ? stem : 1);
    Word* last = verb;
    if (id & kFoldedPotentialBit) {
        const uint16_t written = position < chunk.length && chunk.chars ? chunk.chars[position] : 0;
        const int pos = PotentialPartOfSpeech(written);
        const uint32_t representative = pos ? RepresentativeWord(pos) : kNoWord;
        if (representative != kNoWord && position < end) {
            Word* ending = InsertWordAfter(chunk, last);
            if (ending == nullptr) return kStorageExhausted;
            ending->id = representative;
            ending->partOfSpeech = static_cast<uint16_t>(pos);
            ending->start = static_cast<uint16_t>(position);
            ending->length = 1;
            last = ending;
            ++position;
        }
    }
    const int endingPos = FoldedEndingPartOfSpeech(id);
    if (endingPos != 0) {
        const uint32_t representative = RepresentativeWord(endingPos);
        const int length = representative != kNoWord ? WordLength(representative) : -1;
        if (length > 0 && end - length >= position) {
            Word* ending = InsertWordAfter(chunk, last);
            if (ending == nullptr) return kStorageExhausted;
            ending->id = representative;
            ending->partOfSpeech = static_cast<uint16_t>(endingPos);
            ending->start = static_cast<uint16_t>(end - length);
            ending->length = static_cast<uint8_t>(length);
        }
    }
    return kOk;
}

// A phrase of dictionary 11 becomes its component words, which stay joined
// to each other; endings folded into the phrase go to its last component.
// kRefused when the components do not spell the phrase.
int ExpandPhrase(Chunk& chunk, Word* phrase) {
    const uint32_t id = WithoutFoldedEndings(phrase->id);
    const uint32_t folded = phrase->id & kFoldedBitsMask;
    const int count = PhraseComponentCount(id);
    if (count <= 0) return kRefused;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t component = PhraseComponent(id, i);
        const int length = LengthWithEndings(component);
        if (length <= 0 || WordPos(WithoutFoldedEndings(component)) < 0) return kRefused;
        if (DictionaryOf(component) == kPhraseDictionary) return kRefused;  // phrases are not nested
        if (i + 1 == count && folded != 0 && (component & kFoldedBitsMask) != 0) return kRefused;
        total += length;
    }
    if (total != WordLength(id) || total > phrase->length) return kRefused;

    const int end = phrase->start + phrase->length;
    int start = phrase->start;
    Word* w = phrase;
    for (int i = 0; i < count; ++i) {
        uint32_t component = PhraseComponent(id, i);
        if (i + 1 == count) component |= folded;
        if (i > 0) {
            w = InsertWordAfter(chunk, w);
            if (w == nullptr) return kStorageExhausted;
        }
        w->id = component;
        w->partOfSpeech = static_cast<uint16_t>(WordPos(WithoutFoldedEndings(component)));
        w->start = static_cast<uint16_t>(start);
        const int length = i + 1 == count ? end - start : LengthWithEndings(component);
        w->length = static_cast<uint8_t>(length);
        if (i + 1 < count) w->flags |= kWordJoinedInPhrase;
        start += length;
    }
    return kOk;
}

int PartOfSpeechAtStart(const Word* w) {
    if (DictionaryOf(w->id) == kPhraseDictionary && PhraseComponentCount(WithoutFoldedEndings(w->id)) > 0)
        return WordPos(WithoutFoldedEndings(PhraseComponent(WithoutFoldedEndings(w->id), 0)));
    return w->partOfSpeech;
}

int ExpandWords(Chunk& chunk) {
    for (Word* w = chunk.words; w; w = w->next) {
        if (w->prev)
            w->prev->partOfSpeech =
                static_cast<uint16_t>(AdjustedPartOfSpeech(w->prev->partOfSpeech, PartOfSpeechAtStart(w)));
        if (DictionaryOf(w->id) == kPhraseDictionary) {
            const int rc = ExpandPhrase(chunk, w);
            if (rc != kOk) return rc;
        }
        const int rc = ExpandFoldedEndings(chunk, w);
        if (rc != kOk) return rc;
    }
    for (Word* w = chunk.words; w; w = w->next) {
        int length = w->length;
        if (w->next && w->next->start > w->start) length = w->next->start - w->start;
        if (length > kMaxWordLength) length = kMaxWordLength;
        const int rc = FillWordRecord(chunk, w->id, w->start, length, w->partOfSpeech, w);
        if (rc != kOk) return rc;
    }
    return kOk;
}

// ---- honorific prefix ---------------------------------------------------------

constexpr uint8_t kMoraGo = 29;   // ゴ
constexpr uint8_t kMoraO = 9;     // オ
constexpr uint8_t kMoraTsu = 52;  // ツ
constexpr uint8_t kMoraChi = 51;  // チ
constexpr uint8_t kMoraMu = 97;   // ム
constexpr uint8_t kMoraBu = 82;   // ブ

// The last mora of a character's own reading as it may sound inside a word:
// ツ and チ before a geminate (出席 シュッセキ, 一体 イッタイ), チ also as ツ,
// ム as ブ.
bool SameFinalMora(uint8_t table, uint8_t word) {
    if (table == word) return true;
    if (table == kMoraTsu) return word == kMoraSokuon;
    if (table == kMoraChi) return word == kMoraSokuon || word == kMoraTsu;
    if (table == kMoraMu) return word == kMoraBu;
    return false;
}

// The word starts with a kanji read with that character's own (Sino-Japanese)
// reading from the character table: 御飯 ゴハン, but 御花 オハナ.
bool ReadWithCharacterReading(const Chunk& chunk, const Word* w) {
    const WordSpan span = SpanOf(chunk, *w);
    if (span.length == 0 || !IsKanji(span.chars[0]) || w->reading == nullptr) return false;
    uint8_t table[16];
    const int n = CharReading(span.chars[0], sizeof table, table, true);
    if (n <= 0) return false;
    for (int i = 0; i < n; ++i) {
        const uint8_t mora = w->reading[i];
        if (mora == 0) return false;
        if (i + 1 < n ? mora != table[i] : !SameFinalMora(table[i], mora)) return false;
    }
    return true;
}

// 御 written in kanji before anything but a given name reads ゴ before a word
// in its Sino-Japanese reading and オ otherwise; one flat mora either way.
int ReadHonorificPrefixes(Chunk& chunk) {
    const uint32_t go = FixedEntryId(kDictionary3, 6);
    const uint32_t o = FixedEntryId(kDictionary3, 7);
    const uint32_t on = FixedEntryId(kDictionary3, 8);
    for (Word* w = chunk.words; w; w = w->next) {
        const uint32_t id = WithoutFoldedEndings(w->id);
        if (w->partOfSpeech != kPosPolitePrefix || id == kNoWord || (id != go && id != o && id != on)) continue;
        const WordSpan span = SpanOf(chunk, *w);
        const Word* next = w->next;
        if (span.length == 0 || !IsKanji(span.chars[0]) || next == nullptr || next->partOfSpeech == kPosGivenName)
            continue;
        const bool sinoJapanese = ReadWithCharacterReading(chunk, next);
        const uint32_t chosen = sinoJapanese ? go : o;
        const int rc = FillWordRecord(chunk, chosen != kNoWord ? chosen : id, w->start, w->length, kPosPolitePrefix, w);
        if (rc != kOk) return rc;
        uint8_t* reading = NewArray<uint8_t>(2);
        if (reading == nullptr) return kStorageExhausted;
        reading[0] = sinoJapanese ? kMoraGo : kMoraO;
        w->reading = reading;
        w->moraCount = 1;
        w->accent = 0;
    }
    return kOk;
}

}  // namespace

int RefineWordList(Chunk& chunk) {
    PreferAlternatives(chunk);
    SelectHomographs(chunk);
    const int rc = ExpandWords(chunk);
    if (rc != kOk) return rc;
    return ReadHonorificPrefixes(chunk);
}

}  // namespace pelorin::analysis
