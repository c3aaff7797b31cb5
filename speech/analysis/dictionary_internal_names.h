// Given-name lookups shared by the name dictionary and the search.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Names whose reading starts with the mora: [*begin, *end).
bool GivenNameBucket(int mora, uint32_t* begin, uint32_t* end);
// Names whose reading equals the key: [*begin, *end); false when none (then,
// when the key's first mora has a bucket, *begin is the first name above the key).
// Every name before `from` is known to be below the key.
bool GivenNameEqualRange(const uint8_t* key, int keyLength, uint32_t* begin, uint32_t* end, uint32_t from = 0);
// Number of reading choices of a character (and its choice list), -1 when not listed.
int GivenNameChoices(uint16_t code, int* listIndex);
// Fragment `choice` of a choice list.
const uint8_t* GivenNameFragment(int listIndex, int choice, int* length);

}  // namespace pelorin::analysis
