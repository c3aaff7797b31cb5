// How one fuzz input carries the six images of a voice: each image is its
// length as a little-endian uint32 followed by that many bytes, in the order
// header, duration model, pitch model, unit features, waveforms, join costs.
// A length past the end of the input takes what is left; missing images are
// empty.  The seed writer and the fuzz target share this layout and the
// sentences that a voice which loads must speak.
#ifndef PELORIN_FUZZ_VOICE_IMAGES_H
#define PELORIN_FUZZ_VOICE_IMAGES_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin::fuzz {

inline constexpr int kImageCount = 6;
enum Image { kHeader, kDuration, kPitch, kFeatures, kWaveforms, kJoinCosts };

using Images = std::array<std::vector<std::uint8_t>, kImageCount>;

// Symbol strings (Shift-JIS) with question, devoicing, geminate, long vowel,
// ﾝ, explicit pauses, accents and phrase levels:
//   ｶｲ/ｱ'ｯﾀ|ｷ>ｶﾞ?   ﾝｱｰ|@250ｲ'ｶﾞ/0ｶｲ.   ｱ@0,450ｲ/|ﾀ;ｶ.
inline constexpr const char* kSentences[] = {
    "\xB6\xB2/\xB1'\xAF\xC0|\xB7>\xB6\xDE?",
    "\xDD\xB1\xB0|@250\xB2'\xB6\xDE/0\xB6\xB2.",
    "\xB1@0,450\xB2/|\xC0;\xB6.",
};

inline Images SplitImages(const std::uint8_t* data, std::size_t size) {
    Images images;
    std::size_t at = 0;
    for (auto& image : images) {
        if (size - at < 4) break;
        std::size_t length =
            data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<std::size_t>(data[at + 3]) << 24;
        at += 4;
        if (length > size - at) length = size - at;
        image.assign(data + at, data + at + length);
        at += length;
    }
    return images;
}

inline std::vector<std::uint8_t> JoinImages(const Images& images) {
    std::vector<std::uint8_t> out;
    for (const auto& image : images) {
        const auto length = static_cast<std::uint32_t>(image.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

}  // namespace pelorin::fuzz

#endif
