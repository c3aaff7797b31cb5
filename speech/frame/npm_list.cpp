/*
 * Reads the template list as a view over a caller-owned byte image. Open checks the header and
 * keeps the image and record count. Record, SlotStrings and Numbers then read two-byte values at
 * offsets taken from header fields. Value and String check bounds against size_, so a bad offset
 * yields 0 or null instead of a read outside the image. A failed Open or Close leaves the list
 * unusable, and every reader then returns false or 0.
 */
#include "frame/npm_list.h"

#include <cstring>

#include "common/npm_format.h"

namespace pelorin {

// Out-of-range offsets read as 0, so a header field pointing outside the image becomes offset 0
// instead of an error.
std::uint16_t NpmList::Value(std::size_t offset) const { return Fits(offset, 2) ? npm::Le16(image_ + offset) : 0; }

const char* NpmList::String(std::size_t offset, int* length) const {
    if (offset >= size_) return nullptr;
    // The NUL must lie before size_; the reported length excludes it.
    const void* end = std::memchr(image_ + offset, 0, size_ - offset);
    if (end == nullptr) return nullptr;
    if (length != nullptr) *length = static_cast<int>(static_cast<const std::uint8_t*>(end) - (image_ + offset));
    return reinterpret_cast<const char*>(image_ + offset);
}

bool NpmList::Open(const std::uint8_t* image, std::size_t size) {
    Close();
    if (image == nullptr || size < npm::kListHeaderSize) return false;
    image_ = image;
    size_ = size;
    const std::size_t records = Value(npm::kListRecordTable);
    const std::size_t count = Value(npm::kListRecordCount);
    const std::size_t contexts = Value(npm::kListContextTable);
    const std::size_t cuts = Value(npm::kListCutTable);
    // Record 0 is a sentinel: the table must hold count + 1 records and record 0's number and id
    // must be 0, so SlotStrings can read the slot end of the record before record 1.
    const bool sound = Fits(records, (count + 1) * npm::kListRecordSize) && Fits(contexts, 2) && Fits(cuts, 2) &&
                       Value(records + npm::kRecordNumber) == 0 && Value(records + npm::kRecordId) == 0 &&
                       Value(contexts) == 0 && Value(cuts) == 0;
    if (!sound) {
        // Clearing here means a rejected image is never kept.
        Close();
        return false;
    }
    count_ = static_cast<int>(count);
    return true;
}

void NpmList::Close() {
    image_ = nullptr;
    size_ = 0;
    count_ = 0;
}

bool NpmList::Record(int index, NpmRecord* out) const {
    if (!Usable() || index < 1 || index > count_) return false;
    const std::size_t at = Value(npm::kListRecordTable) + static_cast<std::size_t>(index) * npm::kListRecordSize;
    NpmRecord r;
    r.number = Value(at + npm::kRecordNumber);
    r.id = Value(at + npm::kRecordId);
    const char* pattern = String(
        static_cast<std::size_t>(Value(npm::kListPatternArea)) + Value(at + npm::kRecordPattern), &r.patternLength);
    if (pattern == nullptr) return false;
    r.pattern = reinterpret_cast<const std::uint8_t*>(pattern);
    *out = r;
    return true;
}

bool NpmList::SlotStrings(int id, int slot, NpmSlotStrings* out) const {
    *out = NpmSlotStrings{};
    if (!Usable() || slot < 1) return false;
    const std::size_t table = Value(npm::kListRecordTable);
    for (int index = 1; index <= count_; ++index) {
        const std::size_t at = table + static_cast<std::size_t>(index) * npm::kListRecordSize;
        if (Value(at + npm::kRecordId) != id) continue;
        // The slots of this record follow the previous record's slotEnd.  A
        // slot number beyond its own range has no strings: the indices there
        // belong to the next record.
        const std::size_t first = Value(at - npm::kListRecordSize + npm::kRecordSlotEnd);
        const std::size_t end = Value(at + npm::kRecordSlotEnd);
        const std::size_t k = first + static_cast<std::size_t>(slot);
        if (end <= first || k > end) return false;
        const std::size_t contextSlot = Value(npm::kListContextTable) + 2 * k;
        const std::size_t cutSlot = Value(npm::kListCutTable) + 2 * k;
        if (!Fits(contextSlot, 2)) return false;
        const char* context = String(static_cast<std::size_t>(Value(npm::kListContextArea)) + Value(contextSlot));
        // A context string is required for the slot to count; the cut marker is optional.
        if (context == nullptr || context[0] == '\0') return false;
        out->context = context;
        if (Fits(cutSlot, 2)) {
            const char* cut = String(static_cast<std::size_t>(Value(npm::kListCutArea)) + Value(cutSlot));
            if (cut != nullptr && cut[0] != '\0') out->cut = cut;
        }
        return true;
    }
    return false;
}

int NpmList::Numbers(int* out, int capacity) const {
    if (!Usable()) return 0;
    const std::size_t table = Value(npm::kListRecordTable);
    int n = 0;
    // Stops at capacity, so only the first records of a longer list are reported.
    for (int index = 1; index <= count_ && n < capacity; ++index) {
        out[n++] = Value(table + static_cast<std::size_t>(index) * npm::kListRecordSize + npm::kRecordNumber);
    }
    return n;
}

}  // namespace pelorin
