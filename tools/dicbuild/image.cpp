/*
 * Lays out the byte image of the dictionary sections. Variable-length entries are front-coded
 * against the entry before them and placed in a pool by FitPool. FitPool finds a linear offset fit
 * (a 16.16 step and a 16-bit base), so that each record keeps only a 7-bit correction instead of a
 * pointer, and a pool may split into two segments with separate fits. WordDictionarySection builds
 * a surface pool and a reading pool sorted by reading, then writes the fits, the packed records,
 * the pools and their lookup tables. ShortDictionarySection stores plain 16-bit offsets instead,
 * and AssembleImage frames the finished sections with a type and size each.
 */
#include "image.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace dicbuild {

namespace {

// The correction sits in the low seven bits of each record, below fields that start at bit 7 or
// higher.
constexpr std::uint32_t kMaxCorrection = 127;
// Upper end of the step search in ordinary 16.16: 255 whole bytes per entry, no fraction.
constexpr std::uint32_t kMaxSlope = 255u << 16;

// Greedy placement of entries [from, to) after `end`; false when an entry
// would start more than 127 bytes after its prediction.
bool Place(const std::vector<std::uint32_t>& sizes, std::uint32_t from, std::uint32_t to, const OffsetFit& fit,
           std::uint32_t end, std::vector<std::uint32_t>& offsets, std::uint32_t& newEnd) {
    for (std::uint32_t k = from; k < to; ++k) {
        std::int64_t predicted = PredictOffset(fit, k);
        // An entry never starts before the previous one ends. When the prediction falls behind,
        // the shortfall becomes the correction; when it runs ahead, the bytes in between stay as
        // padding.
        std::int64_t at = std::max<std::int64_t>(predicted, end);
        if (predicted < 0 || at - predicted > kMaxCorrection) return false;
        offsets[k] = static_cast<std::uint32_t>(at);
        end = static_cast<std::uint32_t>(at) + sizes[k];
    }
    newEnd = end;
    return true;
}

// A fit for one segment: the base lines the segment's first prediction up
// with the end of the entries before it.
// `slope` is bytes per entry in 16.16 with the whole part high; the stored step
// has the whole part in its low half.
bool SegmentFit(std::uint32_t slope, std::uint32_t from, std::uint32_t end, OffsetFit& fit) {
    // Example: slope 0x00028000 (2.5 bytes per entry) is stored as step 0x80000002, and
    // PredictOffset then puts entry 3 at 3*2 + (3*0x8000 >> 16) = 7 plus base.
    fit.step = (slope & 0xFFFF) << 16 | slope >> 16;
    fit.base = 0;
    // The prediction is taken with base 0, so the difference is exactly what lifts the prediction
    // for `from` onto `end`; for a first segment both are 0.
    std::int64_t base = static_cast<std::int64_t>(end) - PredictOffset(fit, from);
    if (base > 32767) return false;
    // A base above the int16 range is refused, while one below it is clamped. Clamping raises
    // every prediction, which only adds padding.
    fit.base = static_cast<std::int16_t>(std::max<std::int64_t>(base, -32768));
    return true;
}

// Smallest step that places the segment; returns false if none does.
bool FitSegment(const std::vector<std::uint32_t>& sizes, std::uint32_t from, std::uint32_t to, std::uint32_t end,
                std::vector<std::uint32_t>& offsets, OffsetFit& best, std::uint32_t& bestEnd) {
    auto tryStep = [&](std::uint32_t slope, OffsetFit& fit, std::uint32_t& segEnd) {
        return SegmentFit(slope, from, end, fit) && Place(sizes, from, to, fit, end, offsets, segEnd);
    };
    std::uint32_t lo = 0, hi = kMaxSlope;
    OffsetFit fit;
    std::uint32_t segEnd = 0;
    // If even 255 bytes per entry cannot place the segment, no smaller step is tried.
    if (!tryStep(hi, fit, segEnd)) return false;
    while (lo < hi) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        // The bisection treats a step that works as still working when raised, and narrows to the
        // smallest step that places every entry.
        if (tryStep(mid, fit, segEnd)) hi = mid;
        else lo = mid + 1;
    }
    // The search's last attempt may have been a failing step that left `offsets` partly rewritten,
    // so the chosen step is placed once more, into `best`.
    if (!tryStep(hi, best, bestEnd)) return false;
    return true;
}

std::size_t CommonPrefix(const auto& a, const auto& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

void CheckFrontCodable(std::size_t shared, std::size_t following) {
    if (shared > 15 || following > 15) throw std::runtime_error("entry too long to front-code");
}

}  // namespace

std::int64_t PredictOffset(const OffsetFit& fit, std::uint32_t k) {
    std::uint64_t whole = fit.step & 0xFFFF, fraction = fit.step >> 16;
    // Both products are taken in 64 bits, and the fraction adds floor(k * fraction / 65536). The
    // result is floor(k * step), with the step read as whole.fraction, plus the signed base.
    return static_cast<std::int64_t>(k * whole + ((k * fraction) >> 16)) + fit.base;
}

PoolLayout FitPool(const std::vector<std::uint32_t>& sizes, bool allowSplit) {
    auto n = static_cast<std::uint32_t>(sizes.size());
    PoolLayout best;
    bool found = false;
    // Candidate lengths for the first segment are the whole pool, plus each sixteenth when
    // allowSplit is set and there are at least 16 entries (2, 4, ... 30 for 32 entries).
    std::vector<std::uint32_t> splits{n};
    if (allowSplit && n >= 16)
        for (std::uint32_t i = 1; i < 16; ++i) splits.push_back(n * i / 16);
    for (std::uint32_t split : splits) {
        PoolLayout layout;
        layout.split = split;
        layout.offsets.assign(n, 0);
        std::uint32_t end = 0;
        if (!FitSegment(sizes, 0, split, 0, layout.offsets, layout.a, end)) continue;
        // Without a split, b repeats a, so the header still carries two valid segments.
        layout.b = layout.a;
        // The second segment starts where the first segment's last entry ends.
        if (split < n && !FitSegment(sizes, split, n, end, layout.offsets, layout.b, end)) continue;
        layout.poolSize = end;
        // Only a strictly smaller pool replaces the best, so on equal sizes the unsplit layout,
        // tried first, is kept.
        if (!found || layout.poolSize < best.poolSize) {
            best = std::move(layout);
            found = true;
        }
    }
    if (!found) throw std::runtime_error("no offset fit for a pool");
    return best;
}

Bytes FrontCodeSurface(const CodeString& previous, const CodeString& current) {
    // The shared count is capped to fit its nibble. A surface of up to 15 units always fits; a
    // longer one fits only when it shares enough with the previous surface. Example: 日本 then 日本語
    // gives header 0x21 and the two bytes of 語.
    std::size_t shared = std::min<std::size_t>(CommonPrefix(previous, current), 15);
    std::size_t following = current.size() - shared;
    CheckFrontCodable(shared, following);
    Bytes out{static_cast<std::uint8_t>(shared << 4 | following)};
    for (std::size_t i = shared; i < current.size(); ++i) {
        out.push_back(current[i] & 0xFF);
        out.push_back(current[i] >> 8);
    }
    return out;
}

Bytes FrontCodeReading(const Reading& previous, const Reading& current) {
    // Within a first-mora bucket at least the implicit first mora is shared.
    std::size_t shared = 1;
    // After a change of first mora, and for the first reading of all, everything after the first
    // mora is written out.
    if (!previous.empty() && previous[0] == current[0])
        shared = std::min<std::size_t>(CommonPrefix(previous, current), 15);
    std::size_t following = current.size() - shared;
    CheckFrontCodable(shared, following);
    Bytes out{static_cast<std::uint8_t>(shared << 4 | following)};
    out.insert(out.end(), current.begin() + static_cast<std::ptrdiff_t>(shared), current.end());
    return out;
}

namespace {

// Packs entries at their fitted offsets, zero padding between them.
Bytes PackPool(const std::vector<Bytes>& entries, const PoolLayout& layout) {
    // The gaps that Place left before entries stay zero.
    Bytes pool(layout.poolSize, 0);
    for (std::size_t k = 0; k < entries.size(); ++k)
        std::copy(entries[k].begin(), entries[k].end(), pool.begin() + layout.offsets[k]);
    return pool;
}

std::uint8_t Correction(const PoolLayout& layout, std::uint32_t k) {
    const OffsetFit& fit = k < layout.split ? layout.a : layout.b;
    return static_cast<std::uint8_t>(layout.offsets[k] - PredictOffset(fit, k));  // 0..127 by the fit
}

void WriteSegment(ByteWriter& w, const OffsetFit& fit) {
    w.U32(fit.step);
    w.U16(static_cast<std::uint16_t>(fit.base));
}

void WriteFixedEntries(ByteWriter& w, const WordList& words) {
    // The table is as long as the highest slot named, plus one; a slot named by two words keeps
    // the later record.
    int count = 0;
    for (const Word& word : words)
        for (int slot : word.fixedSlots) count = std::max(count, slot + 1);
    std::vector<std::uint16_t> fixed(static_cast<std::size_t>(count), 0xFFFF);
    for (std::size_t r = 0; r < words.size(); ++r)
        for (int slot : words[r].fixedSlots) fixed[static_cast<std::size_t>(slot)] = static_cast<std::uint16_t>(r);
    // 0xFFFF marks a slot no word filled. Callers cap the list at 0xFFFF words, so no real record
    // number equals it.
    for (std::size_t i = 0; i < fixed.size(); ++i)
        if (fixed[i] == 0xFFFF) throw std::runtime_error("fixed entry " + std::to_string(i) + " has no word");
    w.U16(static_cast<unsigned>(count));
    for (auto f : fixed) w.U16(f);
}

void WriteLengths(ByteWriter& w, const WordList& words) {
    std::size_t longestWord = 0, longestReading = 0;
    for (const Word& word : words) {
        longestWord = std::max(longestWord, word.surface.size());
        // A word without a stored reading counts its surface length as its reading length.
        longestReading = std::max(longestReading, word.reading.empty() ? word.surface.size() : word.reading.size());
    }
    w.U16(static_cast<unsigned>(longestWord));
    w.U16(static_cast<unsigned>(longestReading));
}

// Surface pool entries in record order and the first-character index.
std::vector<Bytes> SurfaceEntries(const WordList& words) {
    std::vector<Bytes> entries;
    CodeString previous;
    for (const Word& word : words) {
        entries.push_back(FrontCodeSurface(previous, word.surface));
        previous = word.surface;
    }
    return entries;
}

void WriteFirstCharacterIndex(ByteWriter& w, const WordList& words) {
    std::vector<std::pair<Code, std::uint16_t>> index;
    for (std::size_t r = 0; r < words.size(); ++r)
        if (index.empty() || index.back().first != words[r].surface[0])
            index.emplace_back(words[r].surface[0], static_cast<std::uint16_t>(r));
    w.U16(static_cast<unsigned>(index.size()));
    for (auto [code, record] : index) {
        w.U16(code);
        w.U16(record);
    }
}

std::vector<std::uint32_t> Sizes(const std::vector<Bytes>& entries) {
    std::vector<std::uint32_t> sizes;
    for (const Bytes& e : entries) sizes.push_back(static_cast<std::uint32_t>(e.size()));
    return sizes;
}

std::uint8_t WordAttributes(const Word& w) {
    // Accent in bits 0..3; bit 4 is one flag shared by pairing, flat noun and standing alone;
    // kana-written, rendaku and kana-preferred take bits 5 to 7.
    return static_cast<std::uint8_t>((w.accent & 0x0F) | (w.pairing || w.flatNoun || w.standsAlone ? 0x10 : 0) |
                                     (w.kanaWritten ? 0x20 : 0) | (w.rendaku ? 0x40 : 0) |
                                     (w.kanaPreferred ? 0x80 : 0));
}

std::uint8_t OffsetField(const Word& w) {
    if (!w.hasOffset) return 0;
    // Three bits: 0 when there is no offset, otherwise the offset clamped to -1..6 plus one, so
    // offset 2 is stored as 3 and offset 9 as 7.
    return static_cast<std::uint8_t>(std::clamp<int>(w.offset, -1, 6) + 1);
}

}  // namespace

Bytes WordDictionarySection(const WordList& words, int dictionary) {
    if (words.size() > 0xFFFF) throw std::runtime_error("too many records in one dictionary");
    const bool affixes = dictionary == 3;

    // Reading index: one entry per record with a stored reading, sorted by reading.
    std::vector<std::uint32_t> order;
    for (std::uint32_t r = 0; r < words.size(); ++r)
        if (!words[r].reading.empty()) order.push_back(r);
    // The sort is stable, so records with equal readings keep their surface order in the index.
    std::stable_sort(order.begin(), order.end(), [&](auto x, auto y) { return words[x].reading < words[y].reading; });
    // Affix records keep the reading number in ten bits, below a 3-bit field at bit 10; other
    // records give it sixteen bits from bit 7.
    const std::size_t readingLimit = affixes ? 1023 : 0xFFFF;
    if (order.size() > readingLimit) throw std::runtime_error("too many readings in one dictionary");
    std::vector<std::uint32_t> readingNumber(words.size(), 0);
    // Reading numbers are the 1-based index positions, leaving 0 for a record with no stored
    // reading.
    for (std::size_t i = 0; i < order.size(); ++i) readingNumber[order[i]] = static_cast<std::uint32_t>(i + 1);

    std::vector<Bytes> readingEntries;
    Reading previous;
    for (auto r : order) {
        readingEntries.push_back(FrontCodeReading(previous, words[r].reading));
        previous = words[r].reading;
    }
    // Only the surface pool may split, so the header below carries the reading fit's segment a
    // alone.
    PoolLayout readingLayout = FitPool(Sizes(readingEntries), false);
    std::vector<Bytes> surfaceEntries = SurfaceEntries(words);
    PoolLayout surfaceLayout = FitPool(Sizes(surfaceEntries), true);

    ByteWriter w;
    WriteLengths(w, words);
    WriteFixedEntries(w, words);
    w.U16(surfaceLayout.split);
    WriteSegment(w, surfaceLayout.a);
    WriteSegment(w, surfaceLayout.b);
    WriteSegment(w, readingLayout.a);
    w.U16(static_cast<unsigned>(words.size()));
    for (std::uint32_t r = 0; r < words.size(); ++r) {
        const Word& word = words[r];
        std::uint8_t corr = Correction(surfaceLayout, r);
        if (!affixes) {
            // 32 bits: correction in bits 0..6, reading number in 7..22, part of speech from bit
            // 23.
            w.U32(corr | readingNumber[r] << 7 | static_cast<std::uint32_t>(word.pos) << 23);
        } else {
            // Prefixes store their accent, capped at 7 and 0 for none, where other affixes store
            // their joining kind.
            bool prefix = word.pos >= 274 && word.pos <= 276;
            unsigned field =
                prefix ? (word.accent == kNoAccent ? 0u : std::min<unsigned>(word.accent, 7)) : word.joining;
            // Three 16-bit words. The first holds the correction and the final class. The second
            // holds the reading number, the 3-bit field and the offset field. The third holds the
            // part of speech counted from 274, then the initial class, offset flag, accent class
            // and kana flag.
            w.U16(corr | (word.finalClass & 0x1F) << 11);
            w.U16(readingNumber[r] | (field & 7) << 10 | OffsetField(word) << 13);
            w.U16((word.pos - 274) | (word.initialClass & 0x0F) << 5 | (word.offsetFlag ? 1 : 0) << 9 |
                  (word.accentClass & 0x0F) << 10 | (word.kanaWritten ? 1 : 0) << 14);
        }
    }
    w.U32(surfaceLayout.poolSize);
    w.Append(PackPool(surfaceEntries, surfaceLayout));
    WriteFirstCharacterIndex(w, words);

    w.U32(readingLayout.poolSize);
    w.Append(PackPool(readingEntries, readingLayout));
    w.U16(static_cast<unsigned>(order.size()));
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        const Word& word = words[order[i]];
        // Index entry i takes its correction from the reading fit at position i and names the
        // record whose reading it holds.
        w.U8(Correction(readingLayout, i));
        w.U8(affixes ? 0 : WordAttributes(word));
        w.U16(order[i]);
    }
    // First-mora table: the first index entry of every first mora.
    std::vector<std::uint16_t> firstMora(256, 0xFFFF);
    // Walking the index backwards leaves each first mora with its lowest entry. For entries 5, 6
    // and 7 sharing a first mora, 7 and 6 are written and then overwritten by 5.
    for (std::size_t i = order.size(); i-- > 0;) firstMora[words[order[i]].reading[0]] = static_cast<std::uint16_t>(i);
    w.U16(256);
    for (auto v : firstMora) w.U16(v);
    return std::move(w.Data());
}

Bytes ShortDictionarySection(const WordList& words, bool withReadings) {
    if (words.size() > 0xFFFF) throw std::runtime_error("too many records in one dictionary");
    ByteWriter w;
    WriteLengths(w, words);
    WriteFixedEntries(w, words);
    std::vector<Bytes> entries = SurfaceEntries(words);
    std::vector<std::uint32_t> offsets;
    std::uint32_t poolSize = 0;
    for (const Bytes& e : entries) {
        offsets.push_back(poolSize);
        poolSize += static_cast<std::uint32_t>(e.size());
    }
    // These records store the surface offset directly in 16 bits instead of a fitted correction,
    // so the whole pool must fit in that range.
    if (poolSize > 0xFFFF) throw std::runtime_error("surface pool too large for a short dictionary");
    w.U16(static_cast<unsigned>(words.size()));
    for (std::size_t r = 0; r < words.size(); ++r) {
        const Word& word = words[r];
        // Part-of-speech numbers below 32 put their accent in the 4-bit field; the rest put their
        // joining kind there.
        unsigned field = word.pos < 32 ? word.accent : word.joining;
        w.U16(offsets[r]);
        w.U16(word.pos | (field & 0x0F) << 9 | OffsetField(word) << 13);
    }
    w.U32(poolSize);
    for (const Bytes& e : entries) w.Append(e);
    WriteFirstCharacterIndex(w, words);
    if (withReadings) {
        Bytes pool;
        std::vector<std::uint16_t> readingOffsets;
        for (const Word& word : words) {
            if (word.reading.empty()) {
                // Each stored reading is a length byte followed by its mora bytes; 0xFFFF marks a
                // record without one.
                readingOffsets.push_back(0xFFFF);
                continue;
            }
            readingOffsets.push_back(static_cast<std::uint16_t>(pool.size()));
            pool.push_back(static_cast<std::uint8_t>(word.reading.size()));
            pool.insert(pool.end(), word.reading.begin(), word.reading.end());
        }
        // The pool is padded to an even length because its size is written in 16-bit units.
        if (pool.size() % 2) pool.push_back(0);
        w.U16(static_cast<unsigned>(readingOffsets.size()));
        for (auto o : readingOffsets) w.U16(o);
        w.U16(static_cast<unsigned>(pool.size() / 2));
        w.Append(pool);
    }
    return std::move(w.Data());
}

Bytes AssembleImage(const std::vector<std::pair<std::uint32_t, Bytes>>& sections) {
    ByteWriter w;
    w.U32(4);
    // The section count goes in the top byte of the second header word.
    w.U32(static_cast<std::uint32_t>(sections.size()) << 24);
    for (const auto& [type, data] : sections) {
        w.U32(type);
        // The recorded size excludes the padding that follows.
        w.U32(static_cast<std::uint32_t>(data.size()));
        w.Append(data);
        // The frame header and each section header are 8 bytes, so padding each section's data
        // keeps every section header on a 4-byte boundary.
        w.PadTo(4);
    }
    return std::move(w.Data());
}

}  // namespace dicbuild
