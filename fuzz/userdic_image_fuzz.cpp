// Fuzz target: any bytes as an unscrambled user dictionary image, loaded by
// text analysis beside a small system dictionary.  A refused image is fine;
// a loaded one is walked word by word through every query and search, which
// must neither crash nor read outside the image.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "userdic_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so that a read past the image is caught.
    const std::vector<std::uint8_t> image(data, data + size);
    if (pelorin::fuzz::LoadUserImage(image.data(), image.size()) == 0) pelorin::fuzz::WalkUserWords();
    pelorin::analysis::UnloadDictionaries();
    return 0;
}
