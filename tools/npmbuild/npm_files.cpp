/*
 * Turns template prosody and the template list into little-endian byte images. Writer appends to a
 * caller's vector and notes, rather than rejects, any signed value outside 16 bits, so each
 * template is written whole and checked once at its end. WriteTemplate lays out the entries, slot
 * descriptors and variants, then fills in its own size field. ListImage first builds its string
 * areas, so the header and tables can carry their offsets before the areas themselves are
 * appended.
 */
#include "npm_files.h"

#include <algorithm>

#include "common/npm_format.h"

namespace pelorin::npmbuild {
namespace {

// Every multi-byte value goes low byte first, and U32 is written as two U16 halves: U16(0x1234)
// appends 0x34 then 0x12.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>* out) : out_(out) {}
    void U8(unsigned v) { out_->push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // A signed 16-bit value; out-of-range values are noted, not wrapped.
    void I16(int v) {
        // An out-of-range value is still written, clamped (40000 becomes 32767), and fits_ stays
        // false from then on, so the caller needs only one Fits() check after many writes.
        if (v < -32768 || v > 32767) fits_ = false;
        U16(static_cast<unsigned>(static_cast<std::uint16_t>(std::clamp(v, -32768, 32767))));
    }
    // Every other field is two bytes wide and the image starts at offset 0, so one pad byte after
    // an odd run keeps later fields on even offsets.
    void PadEven() {
        if (out_->size() % 2) U8(0);
    }
    // Overwrites two bytes that were already appended; at + 1 must be below Size().
    void SetU16(std::size_t at, unsigned v) {
        (*out_)[at] = static_cast<std::uint8_t>(v & 0xFF);
        (*out_)[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    std::size_t Size() const { return out_->size(); }
    bool Fits() const { return fits_; }

private:
    std::vector<std::uint8_t>* out_;
    bool fits_ = true;
};

// The lengths are checked before anything is written, so a rejected variant adds no bytes. A
// variant is two zero words, then m + 1 durations, then m + 1 pitches.
bool WriteVariant(Writer& w, const SlotVariant& v, std::size_t m) {
    if (v.durations.size() != m + 1 || v.pitches.size() != m + 1) return false;
    w.I16(0);
    w.I16(0);
    for (int d : v.durations) w.I16(d);
    for (int p : v.pitches) w.I16(p);
    return true;
}

// On any failure after the first write, the bytes written so far stay in the output, so the image
// is partial and must not be used.
bool WriteTemplate(Writer& w, const TemplateProsody& t, std::string* error) {
    const std::string name = "template " + std::to_string(t.id);
    const std::size_t start = w.Size();
    const std::size_t n = t.entries.size();
    const auto slotEntries =
        std::count_if(t.entries.begin(), t.entries.end(), [](const Entry& e) { return e.code == npm::kCodeSlot; });
    // Each kCodeSlot entry is paired, in order, with one descriptor, so the two counts must match.
    if (static_cast<std::size_t>(slotEntries) != t.slots.size()) {
        *error = name + ": " + std::to_string(slotEntries) + " slot entries but " + std::to_string(t.slots.size()) +
                 " slot descriptors";
        return false;
    }
    // The entry count is capped at 0x7FFF because it is stored through I16.
    if (t.id < 0 || t.id > 0xFFFF || n > 0x7FFF) {
        *error = name + ": id or entry count out of range";
        return false;
    }
    w.U16(static_cast<unsigned>(t.id));
    w.I16(static_cast<int>(n));
    // The position of a placeholder that is filled in at the end, once the template's length is
    // known.
    const std::size_t sizeField = w.Size();
    w.U16(0);
    w.I16(0);
    w.I16(static_cast<int>(t.slots.size()));
    for (const Entry& e : t.entries) w.I16(e.durationMs);
    w.I16(0);
    for (const Entry& e : t.entries) w.I16(e.pitchHz);
    w.I16(0);
    // One code byte per entry, then a pad when the count is odd: 5 entries give 5 bytes plus 1 pad
    // byte.
    for (const Entry& e : t.entries) w.U8(e.code);
    w.PadEven();
    for (const SlotDescriptor& d : t.slots) {
        const std::size_t m = d.codes.size();
        // The fixed-entry count is stored in a single byte, which is why it is limited to 127.
        if (m > 127) {
            *error = name + ": a slot with more than 127 fixed entries";
            return false;
        }
        w.U8(0);
        w.U8(static_cast<unsigned>(m));
        for (std::uint8_t c : d.codes) w.U8(c);
        w.PadEven();
        for (const SlotVariant& v : d.variants) {
            if (!WriteVariant(w, v, m)) {
                *error = name + ": a slot variant without m + 1 durations and pitches";
                return false;
            }
        }
    }
    // The size runs from the template's id field to the end of its last variant.
    const std::size_t size = w.Size() - start;
    if (size > 0xFFFF || !w.Fits()) {
        *error = name + ": larger than 65 535 bytes, or a duration or pitch outside 16 bits";
        return false;
    }
    w.SetU16(sizeField, static_cast<unsigned>(size));
    return true;
}

}  // namespace

// The output is cleared first. The header holds the template count, a zero word and the reserved
// zero words, and the templates follow in vector order. The first template that fails stops the
// image and sets error.
bool DataImage(const std::vector<TemplateProsody>& templates, std::vector<std::uint8_t>* out, std::string* error) {
    out->clear();
    Writer w(out);
    w.U32(static_cast<std::uint32_t>(templates.size()));
    w.U32(0);
    for (int i = 0; i < npm::kDataReservedValues; ++i) w.I16(0);
    for (const TemplateProsody& t : templates) {
        if (!WriteTemplate(w, t, error)) return false;
    }
    return true;
}

bool ListImage(const std::vector<ListRecord>& records, std::vector<std::uint8_t>* out, std::string* error) {
    // The areas are laid out first so that the tables can hold their offsets.
    std::vector<std::uint8_t> patterns, contexts(1, 0), cuts(1, 0);  // offset 0: the empty string
    // contextAt and cutAt begin with one zero entry for record 0, so the slots of every real
    // record start at index 1.
    std::vector<unsigned> patternAt, slotEnd, contextAt(1, 0), cutAt(1, 0);
    std::size_t longest = 0;
    // Appends the string and its NUL terminator and returns the string's start within its area.
    // Empty contexts and cuts are not added; they share offset 0, the leading NUL.
    auto add = [](std::vector<std::uint8_t>& area, const std::string& s) {
        const std::size_t at = area.size();
        area.insert(area.end(), s.begin(), s.end());
        area.push_back(0);
        return static_cast<unsigned>(at);
    };
    for (const ListRecord& r : records) {
        patternAt.push_back(add(patterns, r.pattern));
        longest = std::max(longest, r.pattern.size());
        for (const ListSlot& s : r.slots) {
            contextAt.push_back(s.context.empty() ? 0 : add(contexts, s.context));
            cutAt.push_back(s.cut.empty() ? 0 : add(cuts, s.cut));
        }
        // Holds the index of the record's last slot. For a record with 2 slots followed by one
        // with none, both values are 2. A record's slots therefore run from the previous value + 1
        // up to its own.
        slotEnd.push_back(static_cast<unsigned>(contextAt.size() - 1));
    }
    const std::size_t recordTable = npm::kListHeaderSize;
    // The + 1 makes room for the zero record written first. Each slot table entry is two bytes
    // wide.
    const std::size_t contextTable = recordTable + (records.size() + 1) * npm::kListRecordSize;
    const std::size_t cutTable = contextTable + 2 * contextAt.size();
    const std::size_t patternArea = cutTable + 2 * cutAt.size();
    const std::size_t contextArea = patternArea + patterns.size();
    const std::size_t cutArea = contextArea + contexts.size();
    // The whole image may be at most 0x10000 bytes, so every offset fits in a U16.
    if (cutArea + cuts.size() > 0x10000 || records.size() > 0xFFFF) {
        *error = "the template list does not fit 16-bit offsets";
        return false;
    }

    out->clear();
    Writer w(out);
    // The header holds nine U16 values in this order; the third is always written as 0.
    for (std::size_t value : {records.size(), longest, std::size_t{0}, recordTable, contextTable, cutTable, patternArea,
                              contextArea, cutArea}) {
        w.U16(static_cast<unsigned>(value));
    }
    for (int i = 0; i < 4; ++i) w.U16(0);  // record 0
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ListRecord& r = records[i];
        // This check runs while the tables are being written, so a failure leaves a partial image
        // in out.
        if (r.number < 0 || r.number > 0xFFFF || r.id < 0 || r.id > 0xFFFF) {
            *error = "template number or id out of range";
            return false;
        }
        w.U16(static_cast<unsigned>(r.number));
        w.U16(static_cast<unsigned>(r.id));
        w.U16(slotEnd[i]);
        w.U16(patternAt[i]);
    }
    for (unsigned at : contextAt) w.U16(at);
    for (unsigned at : cutAt) w.U16(at);
    out->insert(out->end(), patterns.begin(), patterns.end());
    out->insert(out->end(), contexts.begin(), contexts.end());
    out->insert(out->end(), cuts.begin(), cuts.end());
    return true;
}

}  // namespace pelorin::npmbuild
