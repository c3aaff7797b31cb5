// Fuzz target of the template matcher and the template list: the input is a
// pattern and a segment, and also a plnpm.lst image.
//
// As a pattern and a segment (first byte: the pattern's length) the match
// must agree with a plain search for a line-up without mismatch, and its
// parts must lie in the segment, in order, and add up to its cost.  As a
// list image, every record, slot string and number is read and every
// number's records are matched against the segment and their slot symbols
// built, without any read outside the image (the image is held in a block
// of exactly its size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "frame/npm_list.h"
#include "frame/npm_match.h"

namespace {

using namespace pelorin;

// Whether pattern p (every byte covering one or more segment bytes, "*" any
// bytes, other bytes only themselves) can cover all of segment s.
bool CanCover(const std::uint8_t* p, int q, const std::uint8_t* s, int m) {
    // reach[k][j]: p[0..k] covers s[0..j] exactly.
    std::vector<std::vector<char>> reach(static_cast<std::size_t>(q),
                                         std::vector<char>(static_cast<std::size_t>(m), 0));
    auto fits = [&](int k, int j) { return p[k] == '*' || p[k] == s[j]; };
    for (int j = 0; j < m; ++j) {
        for (int k = 0; k < q; ++k) {
            if (!fits(k, j)) continue;
            const bool starts = k == 0 ? j == 0 : (j > 0 && reach[k - 1][j - 1]);
            const bool continues = j > 0 && reach[k][j - 1];
            reach[k][j] = starts || continues;
        }
    }
    return reach[q - 1][m - 1];
}

// An analysis that reads a text as itself: enough to walk every cut and join.
int Echo(const char* text, int outSize, char* out) {
    const std::size_t n = std::strlen(text);
    if (n == 0 || static_cast<int>(n) + 2 > outSize) return -1;
    std::memcpy(out, text, n);
    std::memcpy(out + n, ".", 2);
    return 0;
}

void CheckMatch(const std::uint8_t* p, int q, const std::uint8_t* s, int m, NpmMatchScratch& scratch) {
    NpmMatch match;
    const bool matched = MatchNpmPattern(p, q, s, m, scratch, &match);
    if (q < 1 || m < 1 || q > kMaxNpmPatternBytes || m > kSegmentLimit) {
        if (matched) std::abort();
        return;
    }
    if (!matched) {
        // A refusal is a miss of the search, or a match with too many parts.
        if (m <= 64 && q <= m && CanCover(p, q, s, m)) {
            int stars = 0;
            for (int i = 0; i < q; ++i) stars += p[i] == '*' && (i == 0 || p[i - 1] != '*');
            if (stars <= kMaxNpmParts) std::abort();
        }
        return;
    }
    if (m <= 64 && !CanCover(p, q, s, m)) std::abort();
    int total = 0, end = 0;
    for (int i = 0; i < match.partCount; ++i) {
        const NpmPart& part = match.parts[i];
        if (part.length < 1 || part.offset < end || part.offset + part.length > m) std::abort();
        end = part.offset + part.length + 1;  // parts are separated runs
        total += part.length;
    }
    if (total != match.cost) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static NpmMatchScratch scratch;
    if (size < 1) return 0;
    const int q = std::min<int>(data[0], static_cast<int>(size) - 1);
    const std::uint8_t* pattern = data + 1;
    const std::uint8_t* segment = pattern + q;
    const int m = static_cast<int>(size) - 1 - q;
    CheckMatch(pattern, q, segment, m, scratch);

    // The whole input as a list image, matched against the tail of the input.
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[size]);
    std::memcpy(image.get(), data, size);
    NpmList list;
    list.Open(image.get(), size);
    int numbers[kMaxNpmNumbers];
    const int count = list.Numbers(numbers, kMaxNpmNumbers);
    const int tail = std::min(m, kSegmentLimit);
    for (int i = 0; i < count && i < 64; ++i) {
        NpmMatch match;
        if (ChooseNpmTemplate(list, numbers[i], segment, tail, scratch, &match)) {
            char symbols[512];
            BuildNpmSymbols(list, match, segment, Echo, symbols, sizeof symbols);
        }
    }
    for (int index = 1; index <= list.RecordCount() && index <= 64; ++index) {
        NpmRecord record;
        if (!list.Record(index, &record)) continue;
        NpmSlotStrings strings;
        for (int slot = 0; slot <= kMaxNpmParts + 1; ++slot) list.SlotStrings(record.id, slot, &strings);
    }
    return 0;
}
