// Lookups in the sorted tables of the dictionary image that the lattice
// makes at every position and for every candidate (first characters, word
// cost adjustments).
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// The last of `count` (at least one) rising keys, keyAt(i), that is not above
// `key`; 0 when every key is. Halving without branches: no mispredicted jumps,
// and the first halvings read the same few keys at every lookup, which stay
// cached.
//   keys 10 20 30 40: key 30 → 2; key 35 → 2; key 5 → 0; key 50 → 3
template <typename KeyAt>
uint32_t LastNotAbove(uint32_t count, uint32_t key, KeyAt keyAt) {
    uint32_t i = 0;
    for (uint32_t n = count; n > 1;) {
        const uint32_t half = n / 2;
        i = keyAt(i + half) <= key ? i + half : i;
        n -= half;
    }
    return i;
}

}  // namespace pelorin::analysis
