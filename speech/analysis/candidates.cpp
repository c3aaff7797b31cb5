// Gathering the candidates at one position: the order of the steps, the
// groups they fill, the dictionary search by surface and the single
// character that keeps every position readable.
#include "analysis/candidates.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/candidate_collector.h"
#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_search.h"
#include "analysis/kana.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

// Dictionaries searched by surface, in the order their words enter the groups.
constexpr int kSurfaceSearchOrder[] = {
    kUserDictionary, kTemporaryWords, kPhraseDictionary, 0, 1, kGivenNames, 2, 3, 4, 5};

constexpr int kMaxWordLength = 255;

CandidateCollector g_collector;

bool IsSystemWord(uint32_t id) { return DictionaryOf(id) <= kCharacterWords; }
bool IsAddedWord(uint32_t id) {
    const int kind = DictionaryOf(id);
    return kind == kTemporaryWords || kind == kUserDictionary || kind == kPhraseDictionary;
}

// Parts of speech of a one-character word that make the single-character
// fallback unnecessary: nouns, 一段 verb stems, punctuation, transparent signs.
bool CoversSingleCharacter(int partOfSpeech) {
    return partOfSpeech <= 6 || partOfSpeech == 15 || partOfSpeech == 292 || partOfSpeech == 293;
}

// The temporary word with this surface, part of speech and reading, or kNoWord.
uint32_t FindTemporaryWord(const ChunkText& text, int position, int length, int partOfSpeech, const uint8_t* reading) {
    SearchCursor cursor;
    int found = 0;
    for (uint32_t id = SurfaceSearchFirst(&cursor, kTemporaryWords, text.chars + position, length, &found);
         id != kNoWord; id = SurfaceSearchNext(&cursor, &found)) {
        const uint8_t* stored = nullptr;
        int storedPos = 0;
        if (found != length || !TemporaryWordInfo(id, nullptr, nullptr, &stored, &storedPos, nullptr)) continue;
        if (storedPos != partOfSpeech) continue;
        int i = 0;
        while (stored[i] != 0 && stored[i] == reading[i]) ++i;
        if (stored[i] == reading[i]) return id;
    }
    return kNoWord;
}

int TemporaryWordId(const ChunkText& text, int position, int length, int partOfSpeech, const uint8_t* reading,
                    int accent, uint32_t* id) {
    *id = kNoWord;
    if (length < 1 || length > kMaxWordLength || position + length > text.length || reading == nullptr ||
        reading[0] == 0)
        return kOk;
    *id = FindTemporaryWord(text, position, length, partOfSpeech, reading);
    if (*id != kNoWord) return kOk;
    const int64_t added = AddTemporaryWord(text.chars, position, length, partOfSpeech, reading, accent);
    if (added == kStorageExhausted) return kStorageExhausted;
    if (added > 0) *id = static_cast<uint32_t>(added);
    return kOk;
}

}  // namespace

bool ChunkText::SplitPointAt(int i) const { return (classes[i] & kClassSplitPoint) != 0; }

void CandidateCollector::Reset() {
    for (uint8_t& slot : groupSlots_) slot = 0;
    count_ = 0;
    added_ = 0;
    fallback_ = false;
}

int CandidateCollector::Add(uint32_t id, int partOfSpeech, int length) {
    if (partOfSpeech < 0 || length < 1 || length > kMaxWordLength) return kOk;
    CandidateGroup* group = nullptr;
    int slot = SlotOf(partOfSpeech, length);
    if (partOfSpeech != kPartOfSpeechPhrase) {
        for (; groupSlots_[slot] != 0; slot = (slot + 1) & (kGroupSlots - 1)) {
            CandidateGroup& g = groups_[groupSlots_[slot] - 1];
            if (g.partOfSpeech == partOfSpeech && g.length == length) {
                group = &g;
                break;
            }
        }
    }
    if (group != nullptr) {
        for (int k = 0; k < group->idCount; ++k)
            if (group->ids[k] == id) return kOk;
        // A real dictionary holds more homophones of one part of speech than a
        // group has room for (き, こう ...): the first ten found are kept and the
        // rest are left out rather than failing the whole chunk.
        if (group->idCount >= kMaxGroupIds) return kOk;
        group->ids[group->idCount++] = id;
        ++added_;
        return kOk;
    }
    if (count_ >= kMaxCandidateGroups) return kOk;  // likewise: the first hundred groups are kept
    if (partOfSpeech != kPartOfSpeechPhrase) groupSlots_[slot] = static_cast<uint8_t>(count_ + 1);
    group = &groups_[count_++];
    group->ids[0] = id;
    group->idCount = 1;
    group->partOfSpeech = static_cast<uint16_t>(partOfSpeech);
    group->length = static_cast<uint8_t>(length);
    group->afterDictionarySearch = fallback_;
    ++added_;
    return kOk;
}

bool CandidateCollector::HasLength(int length) const {
    for (int i = 0; i < count_; ++i)
        if (groups_[i].length == length) return true;
    return false;
}

bool CandidateCollector::HasTemporaryWord(int length, int partOfSpeech) const {
    for (int i = 0; i < count_; ++i) {
        const CandidateGroup& g = groups_[i];
        if (g.length != length || g.partOfSpeech != partOfSpeech) continue;
        for (int k = 0; k < g.idCount; ++k)
            if (DictionaryOf(g.ids[k]) == kTemporaryWords) return true;
    }
    return false;
}

bool CandidateCollector::HasSingleCharacterWord() const {
    for (int i = 0; i < count_; ++i)
        if (groups_[i].length == 1 && CoversSingleCharacter(groups_[i].partOfSpeech)) return true;
    return false;
}

// A temporary or phrase word at the front of a group gives way to a system
// word of the same span and part of speech. A user word does not: the user
// registered it to change how the system reads that very span (唐揚 read
// トーヨー instead of カラアゲ), and as the group's first id it also gives the
// group its cost of 5.
void CandidateCollector::PreferSystemWordsFirst() {
    for (int i = 0; i < count_; ++i) {
        CandidateGroup& g = groups_[i];
        if (!IsAddedWord(g.ids[0]) || DictionaryOf(g.ids[0]) == kUserDictionary) continue;
        for (int k = 1; k < g.idCount; ++k) {
            if (!IsSystemWord(g.ids[k])) continue;
            const uint32_t first = g.ids[0];
            g.ids[0] = g.ids[k];
            g.ids[k] = first;
            break;
        }
    }
}

int AddTemporaryWordOnce(const ChunkText& text, int position, int length, int partOfSpeech, const uint8_t* reading,
                         int accent) {
    uint32_t id = kNoWord;
    return TemporaryWordId(text, position, length, partOfSpeech, reading, accent, &id);
}

int AddTemporaryCandidate(CandidateCollector& collector, const ChunkText& text, int position, int length,
                          int partOfSpeech, const uint8_t* reading, int accent) {
    if (collector.HasTemporaryWord(length, partOfSpeech)) return kOk;
    uint32_t id = kNoWord;
    const int rc = TemporaryWordId(text, position, length, partOfSpeech, reading, accent, &id);
    if (rc != kOk || id == kNoWord) return rc;
    return collector.Add(id, partOfSpeech, length);
}

int SearchSurfaces(CandidateCollector& collector, const uint16_t* text, int length) {
    for (int dictionary : kSurfaceSearchOrder) {
        SearchCursor cursor;
        int found = 0;
        for (uint32_t id = SurfaceSearchFirst(&cursor, dictionary, text, length, &found); id != kNoWord;
             id = SurfaceSearchNext(&cursor, &found)) {
            const int rc = collector.Add(id, FoundPartOfSpeech(&cursor, id), found);
            if (rc != kOk) return rc;
        }
    }
    return kOk;
}

int CollectCandidates(const Chunk& chunk, int position, CandidateSet* set) {
    *set = CandidateSet{};
    if (position < 0 || position >= chunk.length) return kOk;
    const ChunkText text{chunk.chars, chunk.classes, chunk.length};
    CandidateCollector& c = g_collector;
    c.Reset();
    // With ReadAlpha 0 a Latin letter is always read by itself.
    const bool lettersOnly = text.Class(position) == kClassLatin && AnalysisOption(kOptionReadAlpha) == 0;
    int rc = AddAnnotationWords(text, position);
    if (rc == kOk && !lettersOnly) rc = AddCapitalWords(text, position);
    if (rc == kOk && !lettersOnly) rc = SearchSurfaces(c, chunk.chars + position, chunk.length - position);
    c.EnterFallbackSteps();
    if (rc == kOk && !lettersOnly) rc = AddLatinWords(c, text, position);
    if (rc == kOk) rc = AddKanaRunWords(c, text, position);
    if (rc == kOk && !c.HasSingleCharacterWord() && text.Class(position) != kClassDigit) {
        const uint32_t id = CharId(chunk.chars[position]);
        if (id != kNoWord) rc = c.Add(id, kPartOfSpeechSingleCharacter, 1);
    }
    if (rc != kOk) return rc;
    c.PreferSystemWordsFirst();
    if (c.count() == 0) return kOk;
    auto* groups = static_cast<CandidateGroup*>(TakeRecord(sizeof(CandidateGroup) * c.count()));
    if (groups == nullptr) return kStorageExhausted;
    for (int i = 0; i < c.count(); ++i) groups[i] = c.group(i);
    set->groups = groups;
    set->count = c.count();
    return kOk;
}

}  // namespace pelorin::analysis
