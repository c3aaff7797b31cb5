// The working storage of one analysis, drawn only from the work area that
// the frame hands to InitTextAnalysis; nothing comes from the process heap.
//
// With S the work-area size, the first region takes floor(S / 6) * 4 bytes
// (87 380 of 128 KiB) and the second the rest (43 692). At the top of the
// first region lie a word scratch buffer of 2 * longest word + 6 bytes and two
// reading scratch buffers of longest reading + 3 bytes; below them, rounded
// down to 64 bytes (and at most kLargestTextBuffer), is the text buffer. The
// text buffer holds the converted input at its start and is a two-ended
// record heap after it:
//   [converted input | records taken upward ->   ...   <- records taken downward]
// The lattice takes its records upward and gives them back at the end of each
// stretch (RecordMark / RewindRecords); word records, chunk arrays and the
// records of later stages are taken from either end and kept until the next
// analysis. The second region holds the growing output string.
//
// Every record is rounded up to 8 bytes. A request that would make the two
// ends cross fails (nullptr); the stages turn that into kStorageExhausted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace pelorin::analysis {

// Lays out the two regions. 0, -5 when the area is misaligned or a region is
// not over 1024 bytes, -6 when the word-length maxima are zero.
int LayoutWorkArea(uint8_t* area, uint32_t size, int longestWord, int longestReading);
void ForgetWorkArea();

uint8_t* TextBuffer();
uint32_t TextBufferSize();
// Scratch buffers for single-word work (surface units / mora codes).
uint16_t* WordScratch();
int WordScratchUnits();
uint8_t* ReadingScratch(int which);  // which: 0 or 1
int ReadingScratchSize();

// Forgets every record; the first `inputBytes` of the text buffer (the
// converted input) stay untouched.
void ClearRecords(uint32_t inputBytes);

// The two ends of the record heap in the text buffer. LayoutWorkArea and
// ClearRecords set them; the lattice takes records for every link and search
// state, so the functions that move them are inline.
struct RecordHeap {
    uint8_t* text = nullptr;
    uint32_t low = 0;   // next free byte of the upward end
    uint32_t high = 0;  // first used byte of the downward end
};
extern RecordHeap g_recordHeap;

inline uint32_t RecordBytes(std::size_t bytes) { return static_cast<uint32_t>((bytes + 7) & ~std::size_t{7}); }
// Upward.
inline void* TakeRecord(std::size_t bytes) {
    RecordHeap& h = g_recordHeap;
    const uint32_t size = RecordBytes(bytes);
    if (h.text == nullptr || size > h.high - h.low) return nullptr;
    void* p = h.text + h.low;
    h.low += size;
    return p;
}
// Downward.
inline void* TakeHighRecord(std::size_t bytes) {
    RecordHeap& h = g_recordHeap;
    const uint32_t size = RecordBytes(bytes);
    if (h.text == nullptr || size > h.high - h.low) return nullptr;
    h.high -= size;
    return h.text + h.high;
}
// The upward end, to give back the records of a finished stretch.
inline uint32_t RecordMark() { return g_recordHeap.low; }
inline void RewindRecords(uint32_t mark) {
    if (mark <= g_recordHeap.low) g_recordHeap.low = mark;
}
// Bytes still free between the two ends.
inline uint32_t FreeRecordBytes() { return g_recordHeap.high - g_recordHeap.low; }

// A record named by a 16-bit number instead of a pointer, for the lattice
// whose links and nodes are counted in thousands per stretch: 1 + the
// record's offset in the text buffer in units of 8 bytes, 0 for none. The
// text buffer is laid out no larger than 8 * 65534 bytes so that every record
// has a number.
using RecordRef = uint16_t;
inline constexpr RecordRef kNoRecord = 0;
inline constexpr uint32_t kLargestTextBuffer = 8u * 65534;
inline RecordRef RefOf(const void* record) {
    if (record == nullptr) return kNoRecord;
    return static_cast<RecordRef>((static_cast<const uint8_t*>(record) - g_recordHeap.text) / 8 + 1);
}
template <class T>
T* RecordAt(RecordRef ref) {
    return ref == kNoRecord ? nullptr : reinterpret_cast<T*>(g_recordHeap.text + 8u * (ref - 1u));
}
// The same for a number that always names a record.
template <class T>
T* ExistingRecordAt(RecordRef ref) {
    return reinterpret_cast<T*>(g_recordHeap.text + 8u * (ref - 1u));
}

// Value-initialised records and arrays; nullptr when the storage is exhausted.
template <class T>
T* NewRecord() {
    void* p = TakeRecord(sizeof(T));
    return p ? new (p) T() : nullptr;
}
template <class T>
T* NewHighRecord() {
    void* p = TakeHighRecord(sizeof(T));
    return p ? new (p) T() : nullptr;
}
template <class T>
T* NewArray(std::size_t count) {
    void* p = TakeRecord(sizeof(T) * (count ? count : 1));
    if (!p) return nullptr;
    T* a = static_cast<T*>(p);
    for (std::size_t i = 0; i < count; ++i) new (a + i) T();
    return a;
}

// The output string in the second region.
void ClearOutput();
// Appends n bytes; -8 when the region is full.
int AppendOutput(const char* bytes, int n);
char* OutputText();
int OutputLength();
// Cuts the output back to `length` bytes (at most the current length).
void TruncateOutput(int length);
// Sets the length after a writer changed the bytes in place (it may have
// grown them by the one byte the room keeps free); writes the terminator.
void SetOutputLength(int length);
// Room for a writer that fills the output in place: the first free byte and
// how many bytes may be written there (one more stays for the terminator);
// ExtendOutput then takes n of them.
char* OutputEnd(int* room);
void ExtendOutput(int n);

}  // namespace pelorin::analysis
