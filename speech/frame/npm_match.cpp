/*
 * Decides whether a byte pattern, in which the open-slot byte may stand for segment bytes, lines
 * up with a segment without mismatch, then picks a template and builds the text of its slots.
 * Align fills the caller's scratch with a mismatch count per pattern byte and a start bit per
 * (pattern byte, segment byte). MatchNpmPattern reads that scratch back to find the runs under
 * open slots. ChooseNpmTemplate runs the matcher over every record of one number and reuses the
 * scratch for each. BuildNpmSymbols turns the chosen parts into symbols through the caller's
 * analyser.
 */
#include "frame/npm_match.h"

#include <cstring>

#include "common/npm_format.h"

namespace pelorin {

namespace {

// The running cost of a pattern byte that has not been reached yet.
constexpr std::uint16_t kUnreached = 9999;

// The open slot matches any byte for free, and any other pattern byte costs one mismatch unless it
// equals the segment byte.
int ByteCost(std::uint8_t segmentByte, std::uint8_t patternByte) {
    return patternByte == npm::kOpenSlot || segmentByte == patternByte ? 0 : 1;
}

// Row k of the scratch holds one bit per segment byte: bit j%8 of byte j/8, so j=11 is bit 3 of
// byte 1.
void SetStart(NpmMatchScratch& s, int k, int j, bool starts) {
    std::uint8_t& bits = s.starts[k][j / 8];
    const auto bit = static_cast<std::uint8_t>(1u << (j % 8));
    bits = starts ? static_cast<std::uint8_t>(bits | bit) : static_cast<std::uint8_t>(bits & ~bit);
}

bool Starts(const NpmMatchScratch& s, int k, int j) { return (s.starts[k][j / 8] >> (j % 8)) & 1; }

// Fills the alignment table: after segment byte j, cost[k] is the fewest
// mismatches of a line-up that ends with pattern byte k covering byte j.
void Align(const std::uint8_t* p, int q, const std::uint8_t* s, int m, NpmMatchScratch& t) {
    // Pattern byte 0 must cover segment byte 0, and no other pattern byte can cover it yet.
    t.cost[0] = static_cast<std::uint16_t>(ByteCost(s[0], p[0]));
    for (int k = 1; k < q; ++k) t.cost[k] = kUnreached;
    for (int j = 1; j < m; ++j) {
        // k runs downward so that cost[k-1] still holds its value for byte j-1 when cost[k] reads
        // it. Trace for "a*c" against "abbc": the costs after each byte end as [3,0,0], so the
        // match holds.
        for (int k = q - 1; k >= 1; --k) {
            const int c = ByteCost(s[j], p[k]);
            // On equal cost the line-up starts pattern byte k here rather than extending it, and
            // that choice is recorded as a start bit for the backtrace.
            const bool continues = t.cost[k] < t.cost[k - 1];
            t.cost[k] = static_cast<std::uint16_t>((continues ? t.cost[k] : t.cost[k - 1]) + c);
            SetStart(t, k, j, !continues);
        }
        // Pattern byte 0 can only extend, so it adds each later byte's mismatch.
        t.cost[0] = static_cast<std::uint16_t>(t.cost[0] + ByteCost(s[j], p[0]));
        SetStart(t, 0, j, false);
    }
}

}  // namespace

bool MatchNpmPattern(const std::uint8_t* pattern, int q, const std::uint8_t* segment, int m, NpmMatchScratch& scratch,
                     NpmMatch* match) {
    // Every pattern byte covers at least one segment byte.
    if (q < 1 || m < 1 || q > kMaxNpmPatternBytes || m > kSegmentLimit || q > m) return false;
    Align(pattern, q, segment, m, scratch);
    // A nonzero final cost means no line-up ends with the last pattern byte on the last segment
    // byte without a mismatch.
    if (scratch.cost[q - 1] != 0) return false;

    // Walk the line-up back from the last bytes; the segment bytes under "*"
    // are collected as runs from the end.
    NpmPart runs[kMaxNpmParts];
    int runCount = 0;
    int cost = 0;
    bool inRun = false;
    // For "a*c" and "abbc", j=3 starts "c", so k drops to 1; j=2 and j=1 fall under "*" and give
    // run {1,2}; cost is 2.
    for (int j = m - 1, k = q - 1; j >= 0; --j) {
        if (pattern[k] == npm::kOpenSlot) {
            if (!inRun) {
                if (runCount == kMaxNpmParts) return false;
                runs[runCount++] = NpmPart{j, 0};
                inRun = true;
            }
            NpmPart& run = runs[runCount - 1];
            run.offset = j;
            ++run.length;
            ++cost;
        } else {
            inRun = false;
        }
        // A start bit means byte j opened pattern byte k's run, so byte j-1 belongs to the byte
        // before it.
        if (j > 0 && k > 0 && Starts(scratch, k, j)) --k;
    }
    match->cost = cost;
    match->partCount = runCount;
    // Runs were found back to front, so they are reversed to segment order.
    for (int i = 0; i < runCount; ++i) match->parts[i] = runs[runCount - 1 - i];
    return true;
}

bool ChooseNpmTemplate(const NpmList& list, int number, const std::uint8_t* segment, int m, NpmMatchScratch& scratch,
                       NpmMatch* match) {
    bool found = false;
    NpmMatch candidate;
    for (int index = 1; index <= list.RecordCount(); ++index) {
        NpmRecord record;
        if (!list.Record(index, &record) || record.number != number) continue;
        if (!MatchNpmPattern(record.pattern, record.patternLength, segment, m, scratch, &candidate)) continue;
        // Only a strictly lower cost replaces a match, so on equal cost the earlier record stays.
        if (found && candidate.cost >= match->cost) continue;
        candidate.id = record.id;
        *match = candidate;
        found = true;
    }
    return found;
}

bool BuildNpmSymbols(const NpmList& list, const NpmMatch& match, const std::uint8_t* segment, NpmAnalyser analyse,
                     char* symbols, int capacity) {
    if (capacity < 1) return false;
    symbols[0] = '\0';
    int used = 0;
    for (int i = 0; i < match.partCount; ++i) {
        const NpmPart& part = match.parts[i];
        NpmSlotStrings strings;
        const bool withContext = list.SlotStrings(match.id, i + 1, &strings) && strings.cut != nullptr;
        const int contextLength = withContext ? static_cast<int>(std::strlen(strings.context)) : 0;
        // The check counts the terminating NUL, so part plus context must be at most
        // kNpmPartTextSize-1 bytes.
        if (part.length + contextLength >= kNpmPartTextSize) return false;
        char text[kNpmPartTextSize];
        std::memcpy(text, segment + part.offset, static_cast<std::size_t>(part.length));
        std::memcpy(text + part.length, withContext ? strings.context : "",
                    static_cast<std::size_t>(contextLength) + 1);

        char result[kNpmPartSymbolsSize];
        if (analyse(text, kNpmPartSymbolsSize, result) != 0) return false;
        result[kNpmPartSymbolsSize - 1] = '\0';
        if (withContext) {
            // What is cut off was read for the context; the slot keeps the
            // part before the marker and ends as a sentence.
            if (char* at = std::strstr(result, strings.cut)) std::memcpy(at, ".", 2);
        }
        if (result[0] == '\0' || result[0] == '.') return false;
        const int length = static_cast<int>(std::strlen(result));
        // The +1 counts the NUL: with capacity 10 and 6 bytes used, a 3-byte result still fits.
        if (used + length + 1 > capacity) return false;
        std::memcpy(symbols + used, result, static_cast<std::size_t>(length) + 1);
        used += length;
    }
    return true;
}

}  // namespace pelorin
