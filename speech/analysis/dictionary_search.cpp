// Surface and reading search over the front-coded pools.
//
// A surface search walks the records with the text's first character, a
// reading search the reading-index entries of the bucket of its first mora.
// Past the entries of one unit, a binary search finds the first entry with
// the text's second unit, and the walk goes on from there. An entry that
// shares exactly as many units with the entry before it as the text has
// matched so far is compared with the text; one that shares more cannot match
// (its predecessor already parted from the text); one that shares fewer, or a
// unit above the text's, ends the walk since the pool is sorted. Records that
// reuse the previous record's entry are homographs and follow their hit
// directly.
#include "analysis/dictionary_search.h"

#include <algorithm>

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_internal_names.h"
#include "analysis/dictionary_sections.h"
#include "analysis/kana.h"
#include "analysis/sorted_search.h"
#include "analysis/temporary_words.h"
#include "analysis/word_dictionary.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

uint32_t Finish(SearchCursor* c) {
    c->done = true;
    return kNoWord;
}

// Outcome of comparing one pool entry with the text.
enum class EntryMatch { kHit, kSkip, kStop };

// Compares the entry's units with the text from cursor->matched on, advancing
// matched over equal units.
template <typename UnitAt>
EntryMatch MatchEntry(SearchCursor* c, const PoolEntry& e, int textUnit(const SearchCursor*, int), UnitAt unitAt) {
    if (e.shared < c->matched) return EntryMatch::kStop;
    if (e.shared > c->matched) return EntryMatch::kSkip;
    for (int i = 0; i < e.count; ++i) {
        if (c->matched >= c->length) return EntryMatch::kStop;  // longer than the text
        const int unit = unitAt(i);
        const int want = textUnit(c, c->matched);
        if (unit > want) return EntryMatch::kStop;
        if (unit < want) return EntryMatch::kSkip;
        ++c->matched;
    }
    return EntryMatch::kHit;
}

int SurfaceTextUnit(const SearchCursor* c, int i) { return c->text[i]; }
int ReadingTextUnit(const SearchCursor* c, int i) { return c->reading[i]; }

// The entries of a word dictionary in search order, by surface (records) or
// by reading (reading-index entries): where each one's pool entry lies, the
// entry, its stored units, the record it names, the second units the loader
// kept for every 64th entry, and the last entry of [lo, k] that stores its
// second unit (-1 when none does).
struct SurfaceEntries {
    const WordDictionary& d;
    uint32_t Offset(uint32_t k) const { return d.SurfaceOffset(k); }
    PoolEntry EntryAt(uint32_t offset) const { return d.SurfaceEntryAt(offset); }
    PoolEntry At(uint32_t k) const { return EntryAt(Offset(k)); }
    int Unit(const PoolEntry& e, int i) const { return d.SurfaceUnit(e, i); }
    uint32_t RecordOf(uint32_t k) const { return k; }
    const uint16_t* Blocks() const { return d.secondCharOfBlock; }
    // Records sharing their first two characters are few, but walking back
    // over them reads a record and its entry each: the bits made at load
    // time, where there are any.
    int64_t SecondUnitEntry(uint32_t k, uint32_t lo) const {
        if (d.secondCharRecords != nullptr) return d.SecondCharRecordAtOrBefore(k, lo);
        while (At(k).shared > 1) {
            if (k == lo) return -1;
            --k;
        }
        return k;
    }
};
struct ReadingEntries {
    const WordDictionary& d;
    uint32_t Offset(uint32_t j) const { return d.ReadingEntryOffset(j); }
    PoolEntry EntryAt(uint32_t offset) const { return d.ReadingEntryAt(offset); }
    PoolEntry At(uint32_t j) const { return EntryAt(Offset(j)); }
    int Unit(const PoolEntry& e, int i) const { return e.units[i]; }
    uint32_t RecordOf(uint32_t j) const { return d.IndexRecord(j); }
    // Readings sharing their first two morae are often hundreds (カン..., コウ...):
    // the bits made at load time.
    int64_t SecondUnitEntry(uint32_t j, uint32_t lo) const { return d.SecondMoraEntryAtOrBefore(j, lo); }
    const uint8_t* Blocks() const { return d.secondMoraOfBlock; }
};

// The 64th entries inside [lo, hi) rise by their second unit too: halving over
// the second units the loader kept for them leaves at most 64 entries to probe.
template <typename Unit>
void NarrowByBlocks(const Unit* blocks, uint32_t* lo, uint32_t* hi, int unit) {
    if (blocks == nullptr) return;
    uint32_t first = (*lo + 63) / 64, last = (*hi + 63) / 64;  // blocks whose first entry lies in [lo, hi)
    while (first < last) {
        const uint32_t mid = first + (last - first) / 2;
        if (blocks[mid] < unit) {
            *lo = 64 * mid + 1;
            first = mid + 1;
        } else {
            *hi = 64 * mid;
            last = mid;
        }
    }
}

// First entry in [lo, hi) whose second unit (character or mora) is at least
// `unit`, where every entry of [lo, hi) has the text's first unit and they
// rise by their second. Only an entry that shares at most the first unit with
// the one before it stores its second unit; the entries after it repeat it.
// So a probe looks back for that entry, never below lo: when every entry of
// [lo, mid] repeats, they carry the second unit of lo - 1, which is below
// `unit` (lo starts at the first entry of two units or more, and every later
// lo follows an entry found to be below).
//   by reading, bucket カ, unit キ: カ カア カアイ カキ カキク カク → カキ (the fourth)
template <typename Entries>
uint32_t LowerBoundSecondUnit(const Entries& entries, uint32_t lo, uint32_t hi, int unit) {
    NarrowByBlocks(entries.Blocks(), &lo, &hi, unit);
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const int64_t head = entries.SecondUnitEntry(mid, lo);
        int second = -1;  // one unit long, or repeating lo - 1's
        if (head >= 0) {
            const PoolEntry e = entries.At(static_cast<uint32_t>(head));
            if (1 - e.shared < e.count) second = entries.Unit(e, 1 - e.shared);
        }
        if (second < unit) lo = mid + 1;
        else hi = static_cast<uint32_t>(head);
    }
    return lo;
}

// Entries left to walk below which a binary search does not pay.
constexpr uint32_t kShortWalk = 8;

// Walks the entries from c->next, reporting those equal to a prefix of the
// text (see MatchEntry). Entries that reuse the previous entry's pool entry
// are homographs and follow their hit directly. Once past the entries of one
// unit, the walk jumps to the first entry with the text's second unit or above.
template <typename Entries>
uint32_t NextPrefixEntry(SearchCursor* c, const Entries& entries, int textUnit(const SearchCursor*, int), int* length) {
    while (c->next < c->end) {
        const uint32_t k = c->next;
        const uint32_t offset = entries.Offset(k);
        const PoolEntry e = entries.EntryAt(offset);
        if (c->jumpPending && e.shared + e.count > 1) {
            c->jumpPending = false;
            if (c->end - k <= kShortWalk) continue;  // walking them costs less
            c->next = LowerBoundSecondUnit(entries, k, c->end, textUnit(c, 1));
            if (c->next >= c->end) break;
            // The entry there shares at most the first unit, the text's, with the one before it.
            c->matched = std::min(entries.At(c->next).shared, 1);
            c->lastOffset = 0xFFFFFFFF;
            c->lastWasHit = false;
            continue;
        }
        ++c->next;
        if (offset == c->lastOffset) {  // same entry as the one before
            if (!c->lastWasHit) continue;
            *length = c->matched;
            return MakeWordId(c->dictionary, entries.RecordOf(k));
        }
        c->lastOffset = offset;
        const EntryMatch m = MatchEntry(c, e, textUnit, [&](int i) { return entries.Unit(e, i); });
        if (m == EntryMatch::kStop) break;
        c->lastWasHit = m == EntryMatch::kHit;
        if (c->lastWasHit) {
            *length = c->matched;
            return MakeWordId(c->dictionary, entries.RecordOf(k));
        }
    }
    return Finish(c);
}

// ---- word dictionaries by surface ----

uint32_t NextSurfaceRecord(SearchCursor* c, int* length) {
    if (c->words == nullptr) return Finish(c);
    return NextPrefixEntry(c, SurfaceEntries{*c->words}, SurfaceTextUnit, length);
}

// The records with the text's first character: from the first-character
// table's record for it to the next character's.
bool StartSurfaceRecords(SearchCursor* c) {
    const WordDictionary* d = c->words = LoadedWordDictionary(c->dictionary);
    if (d == nullptr) return false;
    uint32_t lo = 0, hi = d->firstCharCount;
    if (d->firstCharsOfLead != nullptr) {
        lo = d->firstCharsOfLead[c->text[0] >> 8];
        hi = d->firstCharsOfLead[(c->text[0] >> 8) + 1];
    }
    if (lo == hi) return false;
    auto codeAt = [d, lo](uint32_t i) -> uint32_t { return Le16(d->firstChars + 4 * (lo + i)); };
    const uint32_t i = lo + LastNotAbove(hi - lo, c->text[0], codeAt);
    if (Le16(d->firstChars + 4 * i) != c->text[0]) return false;
    c->next = Le16(d->firstChars + 4 * i + 2);
    c->end = i + 1 < d->firstCharCount ? Le16(d->firstChars + 4 * (i + 1) + 2) : d->recordCount;
    c->jumpPending = c->length >= 2;
    return true;
}

// ---- word dictionaries by reading ----

uint32_t NextReadingEntry(SearchCursor* c, int* length) {
    if (c->words == nullptr) return Finish(c);
    return NextPrefixEntry(c, ReadingEntries{*c->words}, ReadingTextUnit, length);
}

// Dictionary 5 keeps readings per record without an index: the hits are the
// records whose reading is a prefix of the text, by length (matched) and then
// by record (next). Each call looks over the records once for the first hit
// at or after (matched, next).
uint32_t NextShortReading(SearchCursor* c, int* length) {
    const WordDictionary* d = c->words;
    if (d == nullptr || d->shortReadingOffsets == nullptr || !d->SomeShortReadingBeginsWith(c->reading[0]))
        return Finish(c);
    int bestLength = kMaxEntryUnits + 1;
    uint32_t best = 0;
    for (uint32_t k = 0; k < d->recordCount; ++k) {
        int n = 0;
        const uint8_t* reading = d->ShortReading(k, &n);
        if (n < c->matched || (n == c->matched && k < c->next) || n > c->length || n >= bestLength) continue;
        bool equal = true;
        for (int i = 0; i < n && equal; ++i) equal = reading[i] == c->reading[i];
        if (equal) {
            bestLength = n;
            best = k;
        }
    }
    if (bestLength > kMaxEntryUnits) return Finish(c);
    c->matched = bestLength;
    c->next = best + 1;
    *length = bestLength;
    return MakeWordId(c->dictionary, best);
}

// ---- given names ----

uint32_t NextNameBySurface(SearchCursor* c, int* length) {
    uint8_t key[kMaxNameCharacters * 255];
    for (;;) {
        if (c->hitNext < c->hitEnd) {
            *length = c->matched;
            return MakeWordId(kGivenNames, c->hitNext++);
        }
        // A key one fragment longer than the last lies after the names equal to that one.
        uint32_t from = c->hitEnd;
        if (c->prefixLength > c->nameChars) {
            // Advance the odometer: the last character's choice turns fastest.
            int i = c->nameChars - 1;
            while (i >= 0 && c->choice[i] + 1 >= c->choiceCount[i]) --i;
            if (i < 0) return Finish(c);
            ++c->choice[i];
            for (int k = i + 1; k < c->nameChars; ++k) c->choice[k] = 0;
            c->prefixLength = i + 1;  // shorter prefixes did not change
            from = 0;
        }
        int keyLength = 0, last = 0;
        for (int i = 0; i < c->prefixLength; ++i) {
            const uint8_t* fragment = GivenNameFragment(c->choiceList[i], c->choice[i], &last);
            for (int k = 0; k < last; ++k) key[keyLength++] = fragment[k];
        }
        if (last == 0) from = 0;  // the same key again
        if (GivenNameEqualRange(key, keyLength, &c->hitNext, &c->hitEnd, from)) c->matched = c->prefixLength;
        ++c->prefixLength;
    }
}

bool NameStartsWith(uint32_t index, const uint8_t* key, int keyLength) {
    int n = 0;
    const uint8_t* reading = GivenNameReading(index, &n);
    if (reading == nullptr || n < keyLength) return false;
    for (int i = 0; i < keyLength; ++i)
        if (reading[i] != key[i]) return false;
    return true;
}

// Names sorted by reading hold the ones equal to the text's first L morae in
// one run, and the runs for L = 1, 2, ... in that order; once no name starts
// with the first L morae, no longer one can match.
uint32_t NextNameByReading(SearchCursor* c, int* length) {
    while (c->hitNext >= c->hitEnd) {
        if (c->matched >= c->length) return Finish(c);
        ++c->matched;
        // The names equal to a shorter prefix are all below the longer one.
        if (!GivenNameEqualRange(c->reading, c->matched, &c->hitNext, &c->hitEnd, c->hitEnd) &&
            !NameStartsWith(c->hitNext, c->reading, c->matched))
            return Finish(c);
    }
    *length = c->matched;
    return MakeWordId(kGivenNames, c->hitNext++);
}

// ---- temporary words ----

uint32_t NextTemporary(SearchCursor* c, int* length) {
    while (c->next < static_cast<uint32_t>(TemporaryWordCount())) {
        const uint32_t id = TemporaryWordAt(static_cast<int>(c->next++));
        const uint16_t* surface = nullptr;
        int n = 0;
        TemporaryWordInfo(id, &surface, &n, nullptr, nullptr, nullptr);
        if (surface[0] != c->text[0]) break;
        if (n > c->length) continue;
        bool prefix = true;
        for (int i = 0; i < n && prefix; ++i) prefix = surface[i] == c->text[i];
        if (prefix) {
            *length = n;
            return id;
        }
    }
    return Finish(c);
}

}  // namespace

uint32_t SurfaceSearchFirst(SearchCursor* c, int dictionary, const uint16_t* text, int textLength, int* length) {
    static_cast<SearchWalk&>(*c) = SearchWalk{};
    c->dictionary = dictionary;
    c->text = text;
    c->length = textLength;
    if (text == nullptr || textLength < 1 || !DictionaryLoaded()) return kNoWord;
    c->done = false;
    switch (dictionary) {
        case kTemporaryWords: c->next = static_cast<uint32_t>(TemporaryLowerBound(text, 1)); break;
        case kGivenNames:
            c->nameChars = 0;
            while (c->nameChars < kMaxNameCharacters && c->nameChars < textLength) {
                const uint16_t code = text[c->nameChars];
                const int cls = CharClass(code);
                int list = 0;
                if (cls != kClassKanji && cls != kClassLatin) break;
                const int choices = GivenNameChoices(code, &list);
                if (choices <= 0) break;
                c->choiceCount[c->nameChars] = choices;
                c->choiceList[c->nameChars] = list;
                c->choice[c->nameChars] = 0;
                ++c->nameChars;
            }
            if (c->nameChars == 0) return Finish(c);
            c->prefixLength = 1;
            break;
        default:
            if (!StartSurfaceRecords(c)) return Finish(c);
            break;
    }
    return SurfaceSearchNext(c, length);
}

uint32_t SurfaceSearchNext(SearchCursor* c, int* length) {
    if (c->done || c->byReading) return kNoWord;
    switch (c->dictionary) {
        case kTemporaryWords: return NextTemporary(c, length);
        case kGivenNames: return NextNameBySurface(c, length);
        default: return NextSurfaceRecord(c, length);
    }
}

uint32_t ReadingSearchFirst(SearchCursor* c, int dictionary, const uint8_t* reading, int readingLength, int* length) {
    static_cast<SearchWalk&>(*c) = SearchWalk{};
    c->dictionary = dictionary;
    c->byReading = true;
    c->reading = reading;
    c->length = readingLength;
    if (reading == nullptr || readingLength < 1 || !DictionaryLoaded()) return kNoWord;
    c->done = false;
    if (dictionary == kGivenNames) {
        if (!GivenNameBucket(reading[0], &c->next, &c->end)) return Finish(c);
        c->matched = 0;
    } else if (dictionary == 5) {
        c->words = LoadedWordDictionary(dictionary);
        c->matched = 1;
    } else if (dictionary == 4 || dictionary == kPhraseDictionary || dictionary == kTemporaryWords) {
        return Finish(c);  // no readings to search
    } else {
        const WordDictionary* d = c->words = LoadedWordDictionary(dictionary);
        if (d == nullptr || !d->Bucket(reading[0], &c->next, &c->end)) return Finish(c);
        c->matched = 1;  // the bucket is the first mora
        c->jumpPending = readingLength >= 2;
    }
    return ReadingSearchNext(c, length);
}

uint32_t ReadingSearchNext(SearchCursor* c, int* length) {
    if (c->done || !c->byReading) return kNoWord;
    if (c->dictionary == kGivenNames) return NextNameByReading(c, length);
    if (c->dictionary == 5) return NextShortReading(c, length);
    return NextReadingEntry(c, length);
}

int FoundPartOfSpeech(const SearchCursor* c, uint32_t id) {
    if (c->words != nullptr && DictionaryOf(id) == c->dictionary) return c->words->PartOfSpeech(id & 0x0FFFFFFF);
    return WordPos(id);
}

}  // namespace pelorin::analysis
