/*
 * Divides one caller-given area into scratch buffers, a two-ended record heap and an output
 * string, and keeps the layout in file-level state that every accessor reads. LayoutWorkArea must
 * run first; before it, or after ForgetWorkArea, the pointers are null, so record takes fail and
 * AppendOutput returns -8. ClearRecords resets the heap for each analysis and keeps the converted
 * input at the buffer's start.
 */
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

constexpr uint32_t kMinimumRegion = 1024;

struct WorkAreaState {
    uint32_t textSize = 0;
    uint16_t* wordScratch = nullptr;
    int wordScratchUnits = 0;
    uint8_t* readingScratch[2] = {nullptr, nullptr};
    int readingScratchSize = 0;
    char* output = nullptr;
    uint32_t outputCapacity = 0;
    uint32_t outputLength = 0;
};

WorkAreaState g_area;

}  // namespace

RecordHeap g_recordHeap;

int LayoutWorkArea(uint8_t* area, uint32_t size, int longestWord, int longestReading) {
    // The mask drops the top bit before the split; 131072 bytes give 21845 * 4 = 87380 for the
    // first region and 43692 for the second.
    const uint32_t first = (size & 0x7FFFFFFFu) / 6 * 4;
    const uint32_t second = size - first;
    if (area == nullptr || (reinterpret_cast<uintptr_t>(area) & 3) != 0 || first <= kMinimumRegion ||
        second <= kMinimumRegion || (first & 3) != 0)
        return -5;
    if (longestWord <= 0 || longestReading <= 0) return -6;
    const uint32_t wordScratchBytes = 2 * static_cast<uint32_t>(longestWord) + 6;
    const uint32_t readingBytes = static_cast<uint32_t>(longestReading) + 3;
    const uint32_t scratch = wordScratchBytes + 2 * readingBytes + 8;  // +8 keeps the word buffer aligned
    if (scratch + kMinimumRegion > first) return -5;
    WorkAreaState s;
    uint32_t top = first;
    // Rounding down to even keeps the uint16_t scratch aligned; the area is 4-byte aligned and
    // first is a multiple of 4.
    top = (top - wordScratchBytes) & ~1u;
    s.wordScratch = reinterpret_cast<uint16_t*>(area + top);
    s.wordScratchUnits = longestWord + 3;
    top -= readingBytes;
    s.readingScratch[0] = area + top;
    top -= readingBytes;
    s.readingScratch[1] = area + top;
    s.readingScratchSize = static_cast<int>(readingBytes);
    // Records hold 8-byte members: the text buffer they share starts on an
    // 8-byte boundary even when the area itself is only 4-byte aligned.
    const uint32_t skip = static_cast<uint32_t>((8 - (reinterpret_cast<uintptr_t>(area) & 7)) & 7);
    // Example: an area 4 bytes past an 8-byte boundary gives skip 4, and the text buffer runs from
    // there up to the reading scratch, rounded down to a multiple of 64.
    s.textSize = (top - skip) & ~63u;
    if (s.textSize > kLargestTextBuffer) s.textSize = kLargestTextBuffer & ~63u;  // see RecordRef
    s.output = reinterpret_cast<char*>(area + first);
    s.outputCapacity = second;
    g_area = s;
    // With low 0 and high textSize the whole text buffer is free until ClearRecords reserves the
    // input.
    g_recordHeap = RecordHeap{area + skip, 0, s.textSize};
    return 0;
}

void ForgetWorkArea() {
    g_area = WorkAreaState();
    g_recordHeap = RecordHeap();
}

uint8_t* TextBuffer() { return g_recordHeap.text; }
uint32_t TextBufferSize() { return g_area.textSize; }
uint16_t* WordScratch() { return g_area.wordScratch; }
int WordScratchUnits() { return g_area.wordScratchUnits; }
uint8_t* ReadingScratch(int which) { return g_area.readingScratch[which & 1]; }
int ReadingScratchSize() { return g_area.readingScratchSize; }

void ClearRecords(uint32_t inputBytes) {
    RecordHeap& h = g_recordHeap;
    // The input is rounded up to 8 bytes (13 becomes 16) so that records after it stay 8-byte
    // aligned.
    h.low = RecordBytes(inputBytes);
    h.high = g_area.textSize;
    // The clamp keeps high - low from wrapping when the input is longer than the buffer, so every
    // take fails.
    if (h.low > h.high) h.low = h.high;
}

void ClearOutput() { g_area.outputLength = 0; }

int AppendOutput(const char* bytes, int n) {
    if (n < 0 || g_area.output == nullptr) return -8;
    // One byte stays free for the terminator.
    if (static_cast<uint32_t>(n) + 1 > g_area.outputCapacity - g_area.outputLength) return -8;
    for (int i = 0; i < n; ++i) g_area.output[g_area.outputLength + i] = bytes[i];
    g_area.outputLength += static_cast<uint32_t>(n);
    g_area.output[g_area.outputLength] = 0;
    return 0;
}

char* OutputText() { return g_area.output; }
int OutputLength() { return static_cast<int>(g_area.outputLength); }
void TruncateOutput(int length) {
    if (length >= 0 && static_cast<uint32_t>(length) <= g_area.outputLength) {
        g_area.outputLength = static_cast<uint32_t>(length);
        g_area.output[length] = 0;
    }
}

void SetOutputLength(int length) {
    // Unlike TruncateOutput this may lengthen the output, but only up to capacity - 1, so the
    // terminator still fits.
    if (length >= 0 && static_cast<uint32_t>(length) < g_area.outputCapacity) {
        g_area.outputLength = static_cast<uint32_t>(length);
        g_area.output[length] = 0;
    }
}

char* OutputEnd(int* room) {
    *room = g_area.output ? static_cast<int>(g_area.outputCapacity - g_area.outputLength) - 1 : 0;
    return g_area.output + g_area.outputLength;
}

void ExtendOutput(int n) {
    // A request that would leave no byte for the terminator is ignored without an error.
    if (n >= 0 && g_area.outputLength + static_cast<uint32_t>(n) < g_area.outputCapacity) {
        g_area.outputLength += static_cast<uint32_t>(n);
        g_area.output[g_area.outputLength] = 0;
    }
}

}  // namespace pelorin::analysis
