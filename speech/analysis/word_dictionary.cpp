// Word dictionaries read in place.
//
// Record layouts (little-endian; the first seven bits of every fitted record
// are its surface offset correction):
//   dictionaries 0..2, 4 bytes as one u32: bits 0..6 correction, 7..22 reading
//     number (1-based reading-index entry, 0 = none), 23..31 part of speech.
//     Their accent and flags ride on the reading-index entry, byte 1: bits 0..3
//     accent (8..15 = none), bits 4..7 flags (see WordFlag in dictionary.h). A
//     word without a stored reading has no accent and no flags.
//   dictionary 3, 6 bytes: u16 correction / final-change class (bits 11..15);
//     u16 reading number (bits 0..9) / joining kind or accent type (10..12) /
//     accent offset + 1 (13..15); u16 part of speech - 274 (0..4) /
//     initial-change class (5..8) / flag (9) / counter accent class (10..13) /
//     word-cost attribute (14).
//   dictionaries 4 and 5, 4 bytes: u16 surface pool offset; u16 part of speech
//     (0..8), bits 9..12 the accent for parts of speech below 32 (8..15 = none)
//     and the joining kind for all others (whose accent is then none), bits
//     13..15 accent offset + 1, as in dictionary 3.
//   dictionary 11, 4 bytes as one u32: bits 0..6 correction, 7..11 component
//     count, 12..31 index of the first component id.
//   user dictionary, 10 bytes: five u16 (correction, reading number, part of
//     speech in bits 0..8 of the third, -, accent in the low byte of the fifth).
//
// Segment bases are signed 16-bit: the user-dictionary compiler writes its
// intercept (which may be negative) as a u16, and this reads it back.
//
// Reading pools carry an implicit first mora: the bucket of the first-mora
// table that holds the index entry. The shared count of an entry includes that
// mora, so entries store their morae from position `shared` on. An entry with
// a shared count of 0 (the first of its bucket, as the user-dictionary
// compiler writes it) stores its first mora as well; both forms read the same.
#include "analysis/word_dictionary.h"

#include "analysis/dictionary.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

// Full-width Ａ and ｚ in Shift-JIS: the Latin letters lie between them.
constexpr uint16_t kFirstLatinLetter = 0x8260, kLastLatinLetter = 0x829A;

OffsetFit ReadFit(ByteReader& r) {
    OffsetFit fit;
    fit.whole = r.U16();
    fit.fraction = r.U16();
    fit.base = static_cast<int16_t>(r.U16());
    return fit;
}

bool Inside(uint64_t offset, uint64_t length, uint32_t size) { return offset <= size && length <= size - offset; }

// What the searches by second unit read besides the image, for the
// dictionaries with a reading index (0..3 and the user dictionary), each of at
// most 65 535 records and reading-index entries (11 KiB a dictionary), made
// when a dictionary is loaded.
struct SecondUnitIndex {
    uint64_t moraBits[65536 / 64];
    uint8_t moraBlocks[65536 / 64];
    uint16_t charBlocks[65536 / 64];
    uint16_t firstCharsOfLead[257];
    uint64_t charBits[65536 / 64];
};
SecondUnitIndex g_secondUnitIndex[5];

SecondUnitIndex* SecondUnitIndexOf(int number) {
    if (number >= 0 && number <= 3) return &g_secondUnitIndex[number];
    return number == kUserDictionary ? &g_secondUnitIndex[4] : nullptr;
}

}  // namespace

uint32_t WordDictionary::ReadingNumber(uint32_t k) const {
    const uint8_t* rec = Record(k);
    switch (number) {
        case 0:
        case 1:
        case 2: return (Le32(rec) >> 7) & 0xFFFF;
        case 3: return Le16(rec + 2) & 0x3FF;
        case kUserDictionary: return Le16(rec + 2);
        default: return 0;
    }
}

uint32_t WordDictionary::IndexRecord(uint32_t j) const { return Le16(readingIndex + 4 * j + 2); }

int WordDictionary::BucketOf(uint32_t j) const {
    // The last used first mora whose first entry is at or before j. Used
    // moras have rising first entries; unused ones (0xFFFF) lie between them.
    int bucket = -1;
    uint32_t lo = 0, hi = firstMoraCount;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        uint32_t c = mid + 1;
        while (c > lo && Le16(firstMora + 2 * (c - 1)) == 0xFFFF) --c;
        if (c == lo) {  // nothing used in [lo, mid]
            lo = mid + 1;
        } else if (Le16(firstMora + 2 * (c - 1)) <= j) {
            bucket = static_cast<int>(c - 1);
            lo = mid + 1;
        } else {
            hi = c - 1;
        }
    }
    return bucket;
}

bool WordDictionary::Bucket(int mora, uint32_t* begin, uint32_t* end) const {
    if (mora < 0 || static_cast<uint32_t>(mora) >= firstMoraCount) return false;
    const uint16_t first = Le16(firstMora + 2 * mora);
    if (first == 0xFFFF) return false;
    *begin = first;
    *end = readingIndexCount;
    for (uint32_t c = mora + 1; c < firstMoraCount; ++c) {
        const uint16_t next = Le16(firstMora + 2 * c);
        if (next != 0xFFFF) {
            *end = next;
            break;
        }
    }
    return *begin < *end;
}

int WordDictionary::DecodeSurface(uint32_t k, uint16_t* out) const {
    uint32_t offset = SurfaceOffset(k);
    PoolEntry e = SurfaceEntryAt(offset);
    const int length = e.shared + e.count;
    for (int i = 0; i < e.count; ++i) out[e.shared + i] = SurfaceUnit(e, i);
    out[length] = 0;
    // Walk back over the earlier distinct entries until the shared prefix is known.
    int need = e.shared;
    uint32_t i = k;
    while (need > 0) {
        if (i == 0) return -1;
        --i;
        const uint32_t prior = SurfaceOffset(i);
        if (prior == offset) continue;  // a homograph: the same entry again
        offset = prior;
        const PoolEntry p = SurfaceEntryAt(prior);
        if (p.shared + p.count < need) return -1;
        for (int pos = p.shared; pos < need; ++pos) out[pos] = SurfaceUnit(p, pos - p.shared);
        if (p.shared < need) need = p.shared;
    }
    return length;
}

int WordDictionary::DecodeReading(uint32_t j, uint8_t* out) const {
    const int bucket = BucketOf(j);
    if (bucket < 0) return -1;
    uint32_t begin = 0, end = 0;
    Bucket(bucket, &begin, &end);
    uint32_t offset = ReadingEntryOffset(j);
    PoolEntry e = ReadingEntryAt(offset);
    const int length = e.shared + e.count;
    for (int i = 0; i < e.count; ++i) out[e.shared + i] = e.units[i];
    out[0] = static_cast<uint8_t>(bucket);
    out[length] = 0;
    int need = e.shared;  // position 0 is the bucket's mora
    uint32_t i = j;
    while (need > 1) {
        if (i == begin) return -1;
        --i;
        const uint32_t prior = ReadingEntryOffset(i);
        if (prior == offset) continue;
        offset = prior;
        const PoolEntry p = ReadingEntryAt(prior);
        if (p.shared + p.count < need) return -1;
        for (int pos = p.shared; pos < need; ++pos) out[pos] = p.units[pos - p.shared];
        if (p.shared < need) need = p.shared;
    }
    return length;
}

const uint8_t* WordDictionary::ShortReading(uint32_t k, int* length) const {
    *length = 0;
    if (shortReadingOffsets == nullptr) return nullptr;
    const uint16_t offset = Le16(shortReadingOffsets + 2 * k);
    if (offset == 0xFFFF) return nullptr;
    *length = shortReadingPool[offset];
    return shortReadingPool + offset + 1;
}

int WordDictionary::StoredReading(uint32_t k, uint8_t* out) const {
    if (layout == WordDictionaryLayout::kShort) {
        int length = 0;
        const uint8_t* reading = ShortReading(k, &length);
        for (int i = 0; i < length; ++i) out[i] = reading[i];
        out[length] = 0;
        return length;
    }
    const uint32_t r = ReadingNumber(k);
    if (r == 0) {
        out[0] = 0;
        return 0;
    }
    return DecodeReading(r - 1, out);
}

int WordDictionary::PartOfSpeech(uint32_t k) const {
    const uint8_t* rec = Record(k);
    switch (number) {
        case 0:
        case 1:
        case 2: return static_cast<int>(Le32(rec) >> 23);
        case 3: return (Le16(rec + 4) & 0x1F) + 274;
        case 4:
        case 5: return Le16(rec + 2) & 0x1FF;
        case kUserDictionary: return Le16(rec + 4) & 0x1FF;
        default: return 296;  // phrases
    }
}

int WordDictionary::Accent(uint32_t k) const {
    const uint8_t* rec = Record(k);
    switch (number) {
        case 0:
        case 1:
        case 2: {
            const uint32_t r = ReadingNumber(k);
            if (r == 0) return kNoAccent;
            const int accent = readingIndex[4 * (r - 1) + 1] & 0x0F;
            return accent >= 8 ? kNoAccent : accent;
        }
        case 3: {
            const uint16_t word = Le16(rec + 2);
            const int pos = PartOfSpeech(k);
            if (pos >= 274 && pos <= 276) return (word >> 10) & 7;
            const int offsetPlusOne = word >> 13;
            return offsetPlusOne == 0 ? kNoAccent : offsetPlusOne - 1;
        }
        case 4:
        case 5: {
            if (PartOfSpeech(k) >= 32) return kNoAccent;  // those bits are the joining kind
            const int accent = (Le16(rec + 2) >> 9) & 0x0F;
            return accent >= 8 ? kNoAccent : accent;
        }
        case kUserDictionary: return rec[8];
        default: return kNoAccent;
    }
}

int WordDictionary::Flags(uint32_t k) const {
    const uint8_t* rec = Record(k);
    switch (number) {
        case 0:
        case 1:
        case 2: {
            const uint32_t r = ReadingNumber(k);
            return r == 0 ? 0 : readingIndex[4 * (r - 1) + 1] >> 4;
        }
        case 3: {
            const uint16_t word = Le16(rec + 4);
            return ((word >> 9) & 1) | (((word >> 14) & 1) << 1);
        }
        default: return 0;
    }
}

bool ParseWordDictionary(const uint8_t* data, uint32_t size, int number, WordDictionaryLayout layout, int recordWidth,
                         WordDictionary* out) {
    WordDictionary d;
    d.number = number;
    d.layout = layout;
    d.recordWidth = recordWidth;
    ByteReader r(data, size);
    d.longestWord = r.U16();
    d.longestReading = r.U16();
    d.fixedCount = r.U16();
    d.fixed = r.Bytes(2ull * d.fixedCount);
    if (layout != WordDictionaryLayout::kShort) {
        d.split = r.U16();
        d.segmentA = ReadFit(r);
        d.segmentB = ReadFit(r);
        d.readingFit = ReadFit(r);
    }
    d.recordCount = r.U16();
    d.records = r.Bytes(static_cast<uint64_t>(d.recordCount) * recordWidth);
    d.surfacePoolSize = r.U32();
    d.surfacePool = r.Bytes(d.surfacePoolSize);
    d.firstCharCount = r.U16();
    d.firstChars = r.Bytes(4ull * d.firstCharCount);
    if (layout == WordDictionaryLayout::kIndexed) {
        d.readingPoolSize = r.U32();
        d.readingPool = r.Bytes(d.readingPoolSize);
        d.readingIndexCount = r.U16();
        d.readingIndex = r.Bytes(4ull * d.readingIndexCount);
        d.firstMoraCount = r.U16();
        d.firstMora = r.Bytes(2ull * d.firstMoraCount);
    } else if (layout == WordDictionaryLayout::kPhrases) {
        r.AlignTo4();
        d.componentCount = r.U32();
        d.components = r.Bytes(4ull * d.componentCount);
    } else if (number == 5) {
        if (r.U16() != d.recordCount) return false;
        d.shortReadingOffsets = r.Bytes(2ull * d.recordCount);
        d.shortReadingPoolSize = 2u * r.U16();
        d.shortReadingPool = r.Bytes(d.shortReadingPoolSize);
    }
    if (!r.AtEnd()) return false;
    if (d.split > d.recordCount) return false;

    for (uint32_t n = 0; n < d.fixedCount; ++n)
        if (Le16(d.fixed + 2 * n) >= d.recordCount) return false;

    for (uint32_t c = 0; c < d.firstCharCount; ++c) {
        const uint8_t* entry = d.firstChars + 4 * c;
        if (Le16(entry + 2) >= d.recordCount) return false;
        if (c > 0 && Le16(entry) <= Le16(entry - 4)) return false;
    }
    // The first characters of every lead byte: [firstCharsOfLead[b], firstCharsOfLead[b + 1]).
    if (SecondUnitIndex* index = SecondUnitIndexOf(number); index != nullptr) {
        uint32_t c = 0;
        for (uint32_t lead = 0; lead <= 256; ++lead) {
            while (c < d.firstCharCount && (Le16(d.firstChars + 4 * c) >> 8) < lead) ++c;
            index->firstCharsOfLead[lead] = static_cast<uint16_t>(c);
        }
        d.firstCharsOfLead = index->firstCharsOfLead;
    }

    // Reading index, first-mora table: every entry inside the pool, buckets
    // rising. The entries that store their second mora get their bit.
    SecondUnitIndex* index = SecondUnitIndexOf(number);
    if (d.readingIndexCount > 0 && index == nullptr) return false;
    int second = 0;
    for (uint32_t j = 0; j < d.readingIndexCount; ++j) {
        const uint32_t offset = d.ReadingEntryOffset(j);
        if (offset >= d.readingPoolSize) return false;
        const int count = d.readingPool[offset] & 0x0F;
        if ((d.readingPool[offset] >> 4) == 0 && count == 0) return false;  // an empty reading
        if (!Inside(offset + 1ull, static_cast<uint64_t>(count), d.readingPoolSize)) return false;
        if (d.IndexRecord(j) >= d.recordCount) return false;
        if (j % 64 == 0) index->moraBits[j / 64] = 0;
        const PoolEntry e = d.ReadingEntryAt(offset);
        if (e.shared <= 1) {
            index->moraBits[j / 64] |= 1ull << (j % 64);
            second = e.count > 0 ? e.units[0] : 0;
        }
        if (j % 64 == 0) index->moraBlocks[j / 64] = static_cast<uint8_t>(second);
    }
    if (d.readingIndexCount > 0) {
        d.secondMoraEntries = index->moraBits;
        d.secondMoraOfBlock = index->moraBlocks;
    }
    int previousFirst = -1;
    for (uint32_t c = 0; c < d.firstMoraCount; ++c) {
        const uint16_t first = Le16(d.firstMora + 2 * c);
        if (first == 0xFFFF) continue;
        if (static_cast<int>(first) <= previousFirst || first >= d.readingIndexCount) return false;
        if (previousFirst < 0 && first != 0) return false;  // entries before the first bucket
        previousFirst = first;
    }
    if (d.readingIndexCount > 0 && previousFirst < 0) return false;

    if (d.shortReadingPool != nullptr) {
        for (uint32_t k = 0; k < d.recordCount; ++k) {
            const uint16_t offset = Le16(d.shortReadingOffsets + 2 * k);
            if (offset == 0xFFFF) continue;
            if (offset >= d.shortReadingPoolSize) return false;
            const int length = d.shortReadingPool[offset];
            if (length > kMaxEntryUnits ||
                !Inside(offset + 1ull, static_cast<uint64_t>(length), d.shortReadingPoolSize))
                return false;
            if (length > 0) {
                const uint8_t first = d.shortReadingPool[offset + 1];
                d.shortReadingFirstMorae[first >> 6] |= 1ull << (first & 63);
            }
        }
    }

    // Records: surface entries inside the pool, reading numbers and parts of
    // speech in range; the second character of every 64th record (0 for one
    // character) where the dictionary has room for it.
    second = 0;
    for (uint32_t k = 0; k < d.recordCount; ++k) {
        const uint32_t offset = d.SurfaceOffset(k);
        if (offset >= d.surfacePoolSize) return false;
        const int count = d.surfacePool[offset] & 0x0F;
        if (!Inside(offset + 1ull, 2ull * count, d.surfacePoolSize)) return false;
        const PoolEntry e = d.SurfaceEntryAt(offset);
        if (e.shared <= 1) second = 1 - e.shared < e.count ? d.SurfaceUnit(e, 1 - e.shared) : 0;
        if (index != nullptr) {
            if (k % 64 == 0) {
                index->charBlocks[k / 64] = static_cast<uint16_t>(second);
                index->charBits[k / 64] = 0;
            }
            if (e.shared <= 1) index->charBits[k / 64] |= 1ull << (k % 64);
        }
        if (d.ReadingNumber(k) > d.readingIndexCount) return false;
        if (layout == WordDictionaryLayout::kPhrases) {
            const uint32_t word = Le32(d.Record(k));
            const uint32_t parts = (word >> 7) & 0x1F;
            const uint32_t first = word >> 12;
            if (parts == 0 || first + parts > d.componentCount) return false;
        } else if (d.PartOfSpeech(k) >= kPartOfSpeechCount) {
            return false;
        }
    }
    if (index != nullptr) {
        d.secondCharOfBlock = index->charBlocks;
        d.secondCharRecords = index->charBits;
    }
    d.latinBegin = d.latinEnd = d.recordCount;
    for (uint32_t c = 0; c < d.firstCharCount; ++c) {
        const uint16_t code = Le16(d.firstChars + 4 * c), first = Le16(d.firstChars + 4 * c + 2);
        if (code >= kFirstLatinLetter && d.latinBegin == d.recordCount) d.latinBegin = first;
        if (code > kLastLatinLetter) {
            d.latinEnd = first;
            break;
        }
    }
    if (d.latinBegin > d.latinEnd) d.latinBegin = d.latinEnd;
    d.present = true;
    *out = d;
    return true;
}

}  // namespace pelorin::analysis
