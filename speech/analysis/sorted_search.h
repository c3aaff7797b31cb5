// Lookups in the sorted tables of the dictionary image that the lattice
// makes at every position (the first characters of each word dictionary).
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// The first of `count` strictly rising keys (keyAt(i)) that is not below
// `key`. The tables spread their keys about evenly, so the first probes guess
// the place in proportion to where the key lies between the ends (two or
// three cache lines instead of a dozen); halving finishes the search.
//   keys 10 20 30 40, key 30 → 2; key 35 → 3; key 50 → 4
template <typename KeyAt>
uint32_t ProportionalLowerBound(uint32_t count, uint32_t key, KeyAt keyAt) {
    uint32_t lo = 0, hi = count;  // keys before lo are below key, from hi on not below
    for (int guess = 0; guess < 3 && hi - lo > 16; ++guess) {
        const uint32_t first = keyAt(lo), last = keyAt(hi - 1);
        if (key <= first) return lo;
        if (key > last) return hi;
        const uint32_t at =
            lo + static_cast<uint32_t>(static_cast<uint64_t>(key - first) * (hi - 1 - lo) / (last - first));
        if (keyAt(at) < key) lo = at + 1;
        else hi = at;
    }
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (keyAt(mid) < key) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

}  // namespace pelorin::analysis
