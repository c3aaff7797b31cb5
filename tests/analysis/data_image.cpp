/*
 * Opens pldicsys.dat under the given folder, reads it whole into zeroed 32-bit words with room for
 * a partial last word, and descrambles the bytes in place. A missing file, a zero length or a
 * short read returns an empty vector and leaves *size at 0.
 */
#include "analysis/data_image.h"

#include <cstdio>

#include "common/scramble.h"

namespace pelorin::testing {

std::vector<uint32_t> ReadSystemImage(const std::string& dataDir, uint32_t* size) {
    std::vector<uint32_t> image;
    *size = 0;
    std::FILE* f = std::fopen((dataDir + "/pldicsys.dat").c_str(), "rb");
    if (!f) return image;
    std::fseek(f, 0, SEEK_END);
    const long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    if (length > 0) {
        image.assign(static_cast<size_t>(length) / 4 + 1, 0);
        if (std::fread(image.data(), 1, static_cast<size_t>(length), f) == static_cast<size_t>(length)) {
            *size = static_cast<uint32_t>(length);
            ScrambleBytes(image.data(), *size);
        } else {
            image.clear();
        }
    }
    std::fclose(f);
    return image;
}

}  // namespace pelorin::testing
