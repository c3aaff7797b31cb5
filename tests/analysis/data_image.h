// Test helper: the system dictionary image of a built data folder, read
// whole and descrambled, in 4-byte-aligned storage as the engine wants it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::testing {

// dataDir/pldicsys.dat descrambled; empty when it cannot be read. *size
// receives its length in bytes.
std::vector<uint32_t> ReadSystemImage(const std::string& dataDir, uint32_t* size);

}  // namespace pelorin::testing
