// Packing of the image: byte writer, front-coded pools with their offset
// fits, the word-dictionary sections and the image frame around the sections.
#ifndef DICBUILD_IMAGE_H
#define DICBUILD_IMAGE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "word.h"

namespace dicbuild {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    void U8(unsigned v) { data_.push_back(static_cast<std::uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8(v >> 8 & 0xFF);
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Append(const Bytes& b) { data_.insert(data_.end(), b.begin(), b.end()); }
    void PadTo(std::size_t multiple) {
        while (data_.size() % multiple) U8(0);
    }
    std::size_t Size() const { return data_.size(); }
    Bytes& Data() { return data_; }

private:
    Bytes data_;
};

// Pool entries are found without stored pointers: entry k starts at
// correction + k * step + base, the correction (0..127) kept in the record.
struct OffsetFit {
    std::uint32_t step = 0;  // 16.16 fixed point: low half whole bytes, high half fraction
    std::int16_t base = 0;   // signed intercept, stored as its two's complement
};
std::int64_t PredictOffset(const OffsetFit& fit, std::uint32_t k);

struct PoolLayout {
    std::uint32_t split = 0;  // entries below use segment a, the rest segment b
    OffsetFit a, b;
    std::vector<std::uint32_t> offsets;
    std::uint32_t poolSize = 0;
};
// Lays out entries of the given sizes in order, padding where needed so that
// every entry starts 0..127 bytes after its predicted offset.  With
// allowSplit, a second segment with its own step may take over part way.
// Throws when no fit exists.
PoolLayout FitPool(const std::vector<std::uint32_t>& sizes, bool allowSplit);

// One front-coded entry: header byte (high nibble units shared with the
// previous entry, low nibble units that follow) and the following units.
// Surfaces store 16-bit units little-endian; readings store mora bytes, with
// the first mora implicit (the shared count includes it).
Bytes FrontCodeSurface(const CodeString& previous, const CodeString& current);
Bytes FrontCodeReading(const Reading& previous, const Reading& current);

// Limits every word must meet to be front-coded.
inline constexpr std::size_t kMaxSurface = 15;
inline constexpr std::size_t kMaxReading = 16;

// Section data of a word dictionary in the common layout (dictionaries 0..3).
// `words` must be sorted by surface; the record number is the position.
Bytes WordDictionarySection(const WordList& words, int dictionary);
// Section data of dictionaries 4 (no readings) and 5 (with reading tables).
Bytes ShortDictionarySection(const WordList& words, bool withReadings);

// Frames sections (type, data) into an image: header, each section padded to 4.
Bytes AssembleImage(const std::vector<std::pair<std::uint32_t, Bytes>>& sections);

}  // namespace dicbuild

#endif
