// Seams between the dictionary loader and the parts it fills. Internal to the
// analysis engine.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Section 7: the character table. False when the section is inconsistent.
bool ParseCharTable(const uint8_t* data, uint32_t size);
void ClearCharTable();
uint32_t CharTableRecordCount();

// Section 8: the given-name dictionary (dictionary 9).
bool ParseGivenNames(const uint8_t* data, uint32_t size);
void ClearGivenNames();
uint32_t GivenNameCount();
// Reading of name `index` (whole reading, not front-coded); nullptr past the count.
const uint8_t* GivenNameReading(uint32_t index, int* length);
int GivenNameAccent(uint32_t index);

// Temporary words are dropped together with the dictionaries.
void ClearTemporaryWordStore();

}  // namespace pelorin::analysis
