// Fuzz target of the voice loader: six voice images of any shape are handed
// to the synthesis engine as the library frame hands them (LoadVoice,
// UnitIndexSize, BuildUnitIndex, the shelving filter), and a voice that
// loads then speaks a few sentences with echo, filter and volume on, so that
// whatever the loader lets through is rendered.  Nothing may read or write
// out of bounds, overflow, or hang.
//
// Inputs: voice_images.h.  Seeds: voice_loader_seeds writes the synthetic
// test voices in that form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "synthesis/synthesis.h"
#include "voice_images.h"

namespace {

using namespace pelorin::synthesis;
using pelorin::fuzz::Images;

constexpr std::size_t kUnitTableArea = 1 << 20;  // what the frame gives BuildUnitIndex

// A read-only file over an image, as the frame's open voice files are.
std::FILE* OpenImage(std::vector<std::uint8_t>& image) {
    if (image.empty()) return std::fopen("/dev/null", "rb");
    return fmemopen(image.data(), image.size(), "rb");
}

void Speak() {
    std::int16_t block[512];
    for (const char* sentence : pelorin::fuzz::kSentences) {
        int groups = 0;
        if (ParseSymbols(sentence, &groups) != 0) continue;
        for (int g = 0; g < groups; ++g) {
            int blocks = 0;
            if (SynthesizeGroup(g, &blocks) != 0) continue;
            for (int b = 0; b < blocks; ++b) OutputBlock(g, b, block);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Images images = pelorin::fuzz::SplitImages(data, size);
    using pelorin::fuzz::Image;
    auto& header = images[Image::kHeader];
    auto& duration = images[Image::kDuration];
    auto& pitch = images[Image::kPitch];
    auto& features = images[Image::kFeatures];
    // The frame hands in images read into regions of the work buffer: never
    // null, even when a file is empty.
    for (auto& image : images) image.reserve(1);

    if (LoadVoice(header.data(), header.size(), static_cast<int>(duration.size()), duration.data(), pitch.data(),
                  pitch.size(), 1) != 0) {
        return 0;
    }
    if (UnitIndexSize() > kUnitTableArea) {
        UnloadVoice();
        return 0;
    }
    std::FILE* waveforms = OpenImage(images[Image::kWaveforms]);
    std::FILE* joinCosts = OpenImage(images[Image::kJoinCosts]);
    static std::vector<std::uint32_t> area(kUnitTableArea / 4);
    if (waveforms && joinCosts && SetWaveformsInMemory(0) == 0 &&
        BuildUnitIndex(area.data(), kUnitTableArea, features.data(), features.size(), waveforms, joinCosts) == 0) {
        DesignShelvingFilter(1000, 0, 5);
        // Loudest volume, a dense echo, the filter, sorrow's slow tempo, the
        // slowest speed and the highest pitch and intonation.
        const int settings[][2] = {{5, 9}, {8, 20}, {9, 80}, {10, 1}, {15, 4}, {7, 3}, {3, 0}, {4, 9}, {6, 9}};
        for (const auto& s : settings) SetEngineParam(s[0], s[1]);
        Speak();
    }
    UnloadVoice();
    if (waveforms) std::fclose(waveforms);
    if (joinCosts) std::fclose(joinCosts);
    return 0;
}
