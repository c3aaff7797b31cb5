// The Npm template list (plnpm.lst) as the frame reads it: the acceptance
// test of its header, its records, the template numbers for reading every
// segment through the templates, and the context string and cut marker of
// each slot.  A view over the descrambled image; it copies nothing.
#ifndef PELORIN_FRAME_NPM_LIST_H
#define PELORIN_FRAME_NPM_LIST_H

#include <cstddef>
#include <cstdint>

namespace pelorin {

// The numbers a list can hand to the segment step; a longer list keeps its
// first 1024.
inline constexpr int kMaxNpmNumbers = 1024;

struct NpmRecord {
    int number = 0;
    int id = 0;
    const std::uint8_t* pattern = nullptr;  // NUL-terminated inside the image
    int patternLength = 0;
};

struct NpmSlotStrings {
    const char* context = nullptr;  // text analysed after the slot's part
    const char* cut = nullptr;      // where the analysed symbols are cut
};

class NpmList {
public:
    // Takes the image when its header is sound: the record table and both
    // slot tables lie in the image, and the first two values of the record
    // table and the first value of each slot table are 0.  Otherwise the
    // list is unusable: it has no records and matches nothing.
    bool Open(const std::uint8_t* image, std::size_t size);
    void Close();
    bool Usable() const { return image_ != nullptr; }

    // Records 1..RecordCount().
    int RecordCount() const { return count_; }
    // Record `index`; false when its pattern lies outside the image (such a
    // record never matches).
    bool Record(int index, NpmRecord* out) const;

    // The slot strings of slot `slot` (from 1) of template `id`, taken from
    // the first record with that id.  False when the slot has none: the
    // record has no slot of that number, or its context string is empty.
    // A missing or empty cut marker leaves `cut` null.
    bool SlotStrings(int id, int slot, NpmSlotStrings* out) const;

    // Writes the numbers of records 1..c in order (at most `capacity`);
    // returns how many.
    int Numbers(int* out, int capacity) const;

private:
    std::uint16_t Value(std::size_t offset) const;
    bool Fits(std::size_t offset, std::size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
    // The NUL-terminated string at `offset`, or null when it does not end
    // inside the image.
    const char* String(std::size_t offset, int* length = nullptr) const;

    const std::uint8_t* image_ = nullptr;
    std::size_t size_ = 0;
    int count_ = 0;
};

}  // namespace pelorin

#endif
