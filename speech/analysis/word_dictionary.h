// One word dictionary read in place: its parts, the position of every record's
// surface and reading in the front-coded pools, and the decoding of pool
// entries. Internal to the analysis engine; dictionary.h is the public face.
#pragma once

#include <bit>
#include <cstdint>

#include "common/little_endian.h"

namespace pelorin::analysis {

// Longest surface or reading a front-coded entry can hold: 15 shared + 15 more.
inline constexpr int kMaxEntryUnits = 30;

enum class WordDictionaryLayout {
    kIndexed,  // types 1..4 and the user dictionary: fitted offsets, reading index
    kPhrases,  // type 16: fitted offsets, component ids instead of readings
    kShort,    // types 5 and 6: stored offsets, no reading index
};

// Offset fit of one segment: offset(x) = correction + x * whole + ((x * fraction) >> 16) + base.
// The base is a signed 16-bit intercept: a line through offsets that start
// flat (equal entries shared) can cross zero below its first point.
struct OffsetFit {
    uint32_t whole = 0;
    uint32_t fraction = 0;
    int32_t base = 0;
    // The offset, or -1 when it falls before the pool.
    int64_t At(uint32_t x, uint32_t correction) const {
        const int64_t offset = static_cast<int64_t>(correction) + static_cast<int64_t>(x) * whole +
                               ((static_cast<int64_t>(x) * fraction) >> 16) + base;
        return offset < 0 ? -1 : offset;
    }
};

// A decoded front-coded entry header: `shared` leading units come from the
// entries before it, `count` units follow at `units`.
struct PoolEntry {
    int shared = 0;
    int count = 0;
    const uint8_t* units = nullptr;
};

struct WordDictionary {
    bool present = false;
    int number = 0;  // 0..5, 10, 11
    WordDictionaryLayout layout = WordDictionaryLayout::kIndexed;
    int recordWidth = 0;
    uint16_t longestWord = 0;
    uint16_t longestReading = 0;
    const uint8_t* fixed = nullptr;
    uint32_t fixedCount = 0;
    uint32_t split = 0;
    OffsetFit segmentA, segmentB, readingFit;
    const uint8_t* records = nullptr;
    uint32_t recordCount = 0;
    const uint8_t* surfacePool = nullptr;
    uint32_t surfacePoolSize = 0;
    const uint8_t* firstChars = nullptr;  // 4-byte entries: code, first record
    uint32_t firstCharCount = 0;
    // Made at load time for dictionaries 0..3 and the user dictionary: the
    // first characters with each lead byte b are the entries
    // [firstCharsOfLead[b], firstCharsOfLead[b + 1]), so that finding a
    // character halves some hundred entries instead of thousands.
    const uint16_t* firstCharsOfLead = nullptr;
    const uint8_t* readingPool = nullptr;
    uint32_t readingPoolSize = 0;
    const uint8_t* readingIndex = nullptr;  // 4-byte entries
    uint32_t readingIndexCount = 0;
    const uint8_t* firstMora = nullptr;  // u16 per first mora code
    uint32_t firstMoraCount = 0;
    // Made at load time: bit j is set when reading-index entry j stores its
    // second mora (it shares only the first mora with the entry before it, or
    // is one mora long); the entries between two set bits repeat the second
    // mora of the first. nullptr without a reading index.
    const uint64_t* secondMoraEntries = nullptr;
    // Made with them: the second mora of every 64th entry (0 for a reading of
    // one mora), so that a search narrows a bucket to 64 entries reading one
    // byte for each 64.
    const uint8_t* secondMoraOfBlock = nullptr;
    // The same by surface: the second character of every 64th record (0 for
    // one character). nullptr for the small dictionaries 4, 5 and 11.
    const uint16_t* secondCharOfBlock = nullptr;
    // And bit k set when record k stores its second character (or is one
    // character long), as secondMoraEntries. nullptr with secondCharOfBlock.
    const uint64_t* secondCharRecords = nullptr;
    // Made with them: the records whose surface begins with a full-width
    // Latin letter (Ｌｉｎｕｘ, ｆｉｌｅ), one run since records are sorted by
    // surface: [latinBegin, latinEnd), empty when there are none.
    uint32_t latinBegin = 0, latinEnd = 0;
    const uint8_t* components = nullptr;  // type 16: u32 word ids
    uint32_t componentCount = 0;
    const uint8_t* shortReadingOffsets = nullptr;  // type 6: u16 per record
    const uint8_t* shortReadingPool = nullptr;
    uint32_t shortReadingPoolSize = 0;
    // Made at load time with them: bit m is set when some record's own reading
    // begins with mora m. A search by reading scans every record for each hit,
    // so the kana that no reading begins with (most) end it at once.
    uint64_t shortReadingFirstMorae[4] = {};
    bool SomeShortReadingBeginsWith(uint8_t mora) const {
        return (shortReadingFirstMorae[mora >> 6] >> (mora & 63)) & 1;
    }

    // The accessors the searches call for every entry they pass, inline.
    const uint8_t* Record(uint32_t k) const { return records + static_cast<uint64_t>(k) * recordWidth; }
    uint32_t SurfaceOffset(uint32_t k) const {
        const uint8_t* rec = Record(k);
        if (layout == WordDictionaryLayout::kShort) return Le16(rec);
        return Clamped((k < split ? segmentA : segmentB).At(k, rec[0] & 0x7F));
    }
    uint32_t ReadingEntryOffset(uint32_t j) const { return Clamped(readingFit.At(j, readingIndex[4 * j] & 0x7F)); }
    PoolEntry SurfaceEntryAt(uint32_t offset) const {
        const uint8_t head = surfacePool[offset];
        return PoolEntry{head >> 4, head & 0x0F, surfacePool + offset + 1};
    }
    // Reading entry with the implicit first mora accounted for: shared >= 1.
    PoolEntry ReadingEntryAt(uint32_t offset) const {
        const uint8_t head = readingPool[offset];
        PoolEntry e{head >> 4, head & 0x0F, readingPool + offset + 1};
        if (e.shared == 0 && e.count > 0) {  // first mora stored: it is the bucket's anyway
            e.shared = 1;
            e.count -= 1;
            e.units += 1;
        }
        return e;
    }
    uint16_t SurfaceUnit(const PoolEntry& e, int i) const {
        return static_cast<uint16_t>(e.units[2 * i] | (e.units[2 * i + 1] << 8));
    }
    // 1-based reading-index number of a record, 0 when it has none.
    uint32_t ReadingNumber(uint32_t k) const;
    // Record number named by a reading-index entry.
    uint32_t IndexRecord(uint32_t j) const;
    // First mora (the bucket) of a reading-index entry, 0 when none.
    int BucketOf(uint32_t j) const;
    // Bucket range of a first mora: [*begin, *end); false when empty.
    bool Bucket(int mora, uint32_t* begin, uint32_t* end) const;
    // The last entry of [lo, j] that stores its second mora (see
    // secondMoraEntries), -1 when there is none.
    int64_t SecondMoraEntryAtOrBefore(uint32_t j, uint32_t lo) const {
        return LastSetAtOrBefore(secondMoraEntries, j, lo);
    }
    // The same by surface (see secondCharRecords).
    int64_t SecondCharRecordAtOrBefore(uint32_t k, uint32_t lo) const {
        return LastSetAtOrBefore(secondCharRecords, k, lo);
    }

    bool WrittenInLatin(uint32_t k) const { return k >= latinBegin && k < latinEnd; }

    // Whole surface of record k into out (kMaxEntryUnits + 1); its length or -1.
    int DecodeSurface(uint32_t k, uint16_t* out) const;
    // Whole reading of index entry j into out (kMaxEntryUnits + 1); its length or -1.
    int DecodeReading(uint32_t j, uint8_t* out) const;
    // Stored reading of record k (dictionary 5's own table or the reading index);
    // its length, 0 when the record stores none, -1 when malformed.
    int StoredReading(uint32_t k, uint8_t* out) const;
    // Dictionary 5's own reading of record k, read in place; nullptr (and
    // *length 0) when the record has none.
    const uint8_t* ShortReading(uint32_t k, int* length) const;
    int PartOfSpeech(uint32_t k) const;
    int Accent(uint32_t k) const;
    int Flags(uint32_t k) const;

private:
    // The last set bit of [lo, j], -1 when none is.
    static int64_t LastSetAtOrBefore(const uint64_t* set, uint32_t j, uint32_t lo) {
        uint32_t word = j >> 6;
        uint64_t bits = set[word] & (~0ull >> (63 - (j & 63)));
        while (bits == 0) {
            if (word <= (lo >> 6)) return -1;
            bits = set[--word];
        }
        const int64_t found = (static_cast<int64_t>(word) << 6) + 63 - std::countl_zero(bits);
        return found >= lo ? found : -1;
    }

    // An offset outside 32 bits (before the pool, or far past it) as one that
    // no pool holds.
    static uint32_t Clamped(int64_t offset) {
        return offset < 0 || offset > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(offset);
    }
};

// Parses a word-dictionary section; false when its parts are inconsistent.
bool ParseWordDictionary(const uint8_t* data, uint32_t size, int number, WordDictionaryLayout layout, int recordWidth,
                         WordDictionary* out);

// The loaded dictionaries by number (0..5, 10, 11); nullptr when absent.
// The loader keeps the table at every load, reload and unload; every search
// starts by reading it.
inline constexpr int kWordDictionarySlots = 12;
extern const WordDictionary* g_loadedWordDictionaries[kWordDictionarySlots];
inline const WordDictionary* LoadedWordDictionary(int number) {
    return number >= 0 && number < kWordDictionarySlots ? g_loadedWordDictionaries[number] : nullptr;
}

}  // namespace pelorin::analysis
