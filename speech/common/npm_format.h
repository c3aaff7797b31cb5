// The two files of the Npm templates, shared by the library (which reads
// them) and tools/npmbuild (which writes them).
//
// plnpm.lst lists the templates as the frame matches them: a template
// number, the template id, a byte pattern in which "*" is an open slot, and
// for each slot a context string and a cut marker.  plnpm.dat holds the
// recorded prosody of each template id: its phoneme entries with durations
// in ms and pitches in Hz, grouped into breath groups, and a descriptor for
// each slot with the fixed entries that follow it in three variants.
//
// Both files are stored scrambled (common/scramble.h); all values are
// little-endian.  The readers in this header check every offset against the
// image, so a damaged file is refused instead of being read out of bounds.
#ifndef PELORIN_COMMON_NPM_FORMAT_H
#define PELORIN_COMMON_NPM_FORMAT_H

#include <cstddef>
#include <cstdint>

namespace pelorin::npm {

inline std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::int16_t LeI16(const std::uint8_t* p) { return static_cast<std::int16_t>(Le16(p)); }
inline std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// ---- plnpm.lst -------------------------------------------------------------
//
// Header: nine 16-bit values.  Every "area" and "table" value is a byte
// offset from the start of the file.
enum ListHeader : int {
    kListRecordCount = 0,     // c: records 1..c follow the zero record 0
    kListLongestPattern = 2,  // bytes of the longest pattern
    kListUnused = 4,
    kListRecordTable = 6,
    kListContextTable = 8,  // 16-bit offsets into the context-string area
    kListCutTable = 10,     // 16-bit offsets into the cut-marker area
    kListPatternArea = 12,
    kListContextArea = 14,
    kListCutArea = 16,
    kListHeaderSize = 18,
};

// A record of the record table.  Record 0 is all zero; the slots of record
// r are the slot-table indices after record r-1's slotEnd up to its own.
enum ListRecord : int {
    kRecordNumber = 0,  // what a request's template number names
    kRecordId = 2,      // the template in plnpm.dat
    kRecordSlotEnd = 4,
    kRecordPattern = 6,  // offset of its NUL-terminated pattern in the pattern area
    kListRecordSize = 8,
};

// The pattern byte of an open slot: it stands for one or more bytes of text.
inline constexpr std::uint8_t kOpenSlot = '*';

// ---- plnpm.dat -------------------------------------------------------------
//
//   offset 0    uint32 number of templates
//   offset 4    uint32 not used
//   offset 8    int16[284] not used (halved with the pitches for male voices)
//   offset 576  the templates, one after the other
inline constexpr std::size_t kDataReservedOffset = 8;
inline constexpr int kDataReservedValues = 284;
inline constexpr std::size_t kDataFirstTemplate = 576;

// A template, as int16 values:
//   [0] id   [1] n, the phoneme entries   [2] size in bytes (to the next template)
//   [3] not used   [4] slot descriptors
//   [5 .. 5+n] duration of each entry in ms (n+1 values, the last not used)
//   [6+n .. 6+2n] pitch of each entry in Hz (n+1 values)
//   then n code bytes, a pad byte when n is odd, then the slot descriptors.
enum TemplateField : int {
    kTemplateId = 0,
    kTemplateEntries = 1,
    kTemplateSize = 2,
    kTemplateRecorded = 3,
    kTemplateSlots = 4,
    kTemplateHeaderValues = 5,
};

// Code bytes of the entries.  1..6 is a vowel phoneme (6 the moraic nasal)
// forming a mora alone; any other byte below 254 except 42 is a consonant
// phoneme followed by the vowel byte of its mora.
enum CodeByte : std::uint8_t {
    kCodeLastVowel = 6,
    kCodePause = 42,   // "*": silence of the entry's duration
    kCodeSlot = 254,   // the next slot's morae go here
    kCodeGroup = 255,  // a breath group starts: duration = its leading pause, pitch = its start pitch
};

// A slot descriptor: uint8 not used, int8 m (the fixed entries after the
// slot), m code bytes, a pad byte when m is odd, then three variants (slot
// accent 0, 1, other) of: int16 not used, int16 not used, int16
// duration[m + 1], int16 pitch[m + 1].  Entry i uses duration i and pitch
// i + 1.
inline constexpr int kVariantCount = 3;
inline constexpr std::size_t VariantBytes(int m) { return 4 * static_cast<std::size_t>(m) + 8; }
inline constexpr std::size_t Even(std::size_t n) { return n + (n & 1); }

// Where the parts of one template lie, as byte offsets from its start.
struct TemplateLayout {
    int id = 0;       // 0..65535, as the list names it
    int entries = 0;  // n
    int slots = 0;
    std::size_t size = 0;  // the template's size field
    std::size_t durations = 0;
    std::size_t pitches = 0;
    std::size_t codes = 0;
    std::size_t descriptors = 0;
};

// Reads the layout of the template at `t`, of which `available` bytes lie in
// the image.  False when its size field is smaller than its entries need or
// runs past the image, or a count is negative.
inline bool ReadTemplateLayout(const std::uint8_t* t, std::size_t available, TemplateLayout* out) {
    if (available < 2 * kTemplateHeaderValues) return false;
    TemplateLayout l;
    l.id = Le16(t + 2 * kTemplateId);
    l.entries = LeI16(t + 2 * kTemplateEntries);
    l.size = Le16(t + 2 * kTemplateSize);
    l.slots = LeI16(t + 2 * kTemplateSlots);
    if (l.entries < 0 || l.slots < 0) return false;
    const std::size_t n = static_cast<std::size_t>(l.entries);
    l.durations = 2 * kTemplateHeaderValues;
    l.pitches = l.durations + 2 * (n + 1);
    l.codes = l.pitches + 2 * (n + 1);
    l.descriptors = l.codes + Even(n);
    if (l.size < l.descriptors || l.size > available) return false;
    *out = l;
    return true;
}

// Where the parts of one slot descriptor lie, as byte offsets from the
// template's start.
struct SlotLayout {
    int fixedEntries = 0;  // m
    std::size_t codes = 0;
    std::size_t variants[kVariantCount] = {};
    std::size_t end = 0;  // the next descriptor
};

// Reads the descriptor at byte `at` of a template of `size` bytes.  False
// when it runs past the template or m is negative.
inline bool ReadSlotLayout(const std::uint8_t* t, std::size_t at, std::size_t size, SlotLayout* out) {
    if (at + 2 > size) return false;
    const int m = static_cast<std::int8_t>(t[at + 1]);
    if (m < 0) return false;
    SlotLayout s;
    s.fixedEntries = m;
    s.codes = at + 2;
    std::size_t next = s.codes + Even(static_cast<std::size_t>(m));
    for (std::size_t& v : s.variants) {
        v = next;
        next += VariantBytes(m);
    }
    if (next > size) return false;
    s.end = next;
    *out = s;
    return true;
}

// In a variant at byte `variant`: the offsets of duration[0] and pitch[0].
inline std::size_t VariantDurations(std::size_t variant) { return variant + 4; }
inline std::size_t VariantPitches(std::size_t variant, int m) {
    return variant + 4 + 2 * (static_cast<std::size_t>(m) + 1);
}

// Halves in place (dividing toward zero) every pitch of a plnpm.dat image,
// for the male speaker kinds: the 284 reserved values, the pitches of each
// template's entries, and in every slot variant its two leading values and
// its pitches.  Stops at the first template that does not lie whole in the
// image.
inline void HalvePitches(std::uint8_t* image, std::size_t size) {
    auto halve = [](std::uint8_t* p, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, p += 2) {
            const int half = LeI16(p) / 2;
            p[0] = static_cast<std::uint8_t>(half & 0xFF);
            p[1] = static_cast<std::uint8_t>((half >> 8) & 0xFF);
        }
    };
    if (size < kDataFirstTemplate) return;
    halve(image + kDataReservedOffset, kDataReservedValues);
    const std::uint32_t count = Le32(image);
    std::size_t at = kDataFirstTemplate;
    for (std::uint32_t i = 0; i < count; ++i) {
        TemplateLayout t;
        if (!ReadTemplateLayout(image + at, size - at, &t)) return;
        std::uint8_t* base = image + at;
        halve(base + t.pitches, static_cast<std::size_t>(t.entries) + 1);
        std::size_t descriptor = t.descriptors;
        for (int slot = 0; slot < t.slots; ++slot) {
            SlotLayout d;
            if (!ReadSlotLayout(base, descriptor, t.size, &d)) return;
            for (std::size_t variant : d.variants) {
                halve(base + variant, 2);
                halve(base + VariantPitches(variant, d.fixedEntries), static_cast<std::size_t>(d.fixedEntries) + 1);
            }
            descriptor = d.end;
        }
        at += t.size;
    }
}

}  // namespace pelorin::npm

#endif
