// Where the entries of a front-coded pool of the image lie, and the straight
// lines through which text analysis finds them without stored pointers.
//
// The image keeps no offset per record: a record's pool offset is predicted
// from its number x by a line, offset = correction + x * whole +
// ((x * fraction) >> 16) + base, and only the correction is stored, in seven
// bits (0..127) that the reader takes from the record.  The base is read as a
// signed 16-bit number.
//
// The pool is laid out in one of two ways.  Packed: entries follow one
// another and a least-squares line is fitted through their offsets; this is
// what a small dictionary gets.  Padded: when the packed offsets stray more
// than 127 bytes from any line (a long run of long headwords in a dictionary
// of thousands of words), the line is chosen first and each entry is placed
// at or just after its point on the line, zero bytes filling the gaps.  The
// reader finds entries only through their offsets, so both read the same.
#ifndef PELORIN_USERDIC_POOL_LAYOUT_H
#define PELORIN_USERDIC_POOL_LAYOUT_H

#include <cstdint>
#include <vector>

namespace pelorin::userdic {

inline constexpr int kMaxCorrection = 127;

struct OffsetLine {
    std::uint16_t whole = 0;
    std::uint16_t fraction = 0;  // in 1/65536
    std::int32_t base = 0;       // written as a u16, read back as signed

    // The predicted offset of point x: ((x * fraction) >> 16) + x * whole + base.
    std::int64_t At(std::uint32_t x) const {
        return ((std::int64_t{x} * fraction) >> 16) + std::int64_t{x} * whole + base;
    }
};

// A pool before layout: its entries (each a header byte and its units) in
// pool order, and the entry that each point 0, 1, 2 ... names.  Points that
// name one entry are neighbours (homographs, equal readings), and the points
// name the entries in their order.
struct PoolPlan {
    std::vector<std::uint8_t> bytes;        // the entries packed one after another
    std::vector<std::uint32_t> entryStart;  // packed offset of each entry
    std::vector<std::uint32_t> entryOf;     // per point, the entry it names

    std::uint32_t EntrySize(std::uint32_t e) const {
        const std::uint32_t end =
            e + 1 < entryStart.size() ? entryStart[e + 1] : static_cast<std::uint32_t>(bytes.size());
        return end - entryStart[e];
    }
};

// Points first .. end - 1 share one line.  A segment without points gets
// the base `emptyBase`.
struct Segment {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
    std::int32_t emptyBase = 0;
};

struct PoolLayout {
    std::vector<std::uint8_t> pool;           // the laid-out pool (not yet padded to even)
    std::vector<OffsetLine> lines;            // per segment
    std::vector<std::uint32_t> offsetOf;      // per point
    std::vector<std::uint16_t> correctionOf;  // per point, 0..127
    bool padded = false;
};

// The least-squares line through points (x, y[x - first]) for x in a segment,
// its corrections (residuals shifted so that the smallest is 0) into
// `corrections`.  With no point the line is flat at emptyBase, with one it
// passes through it.  False when a correction exceeds 127 or the base leaves
// the signed 16-bit range.
bool FitOffsets(const std::uint32_t* y, const Segment& segment, OffsetLine* line, std::uint16_t* corrections);

// Lays out the pool over its segments (in point order): packed when every
// segment's fit holds, else padded.  False when neither can be read back.
bool LayOutPool(const PoolPlan& plan, const std::vector<Segment>& segments, PoolLayout* out);

}  // namespace pelorin::userdic

#endif
