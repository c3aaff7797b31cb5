// Fuzz target of template prosody: any bytes as plnpm.dat, with a template
// id, the template speed and pitch settings and the slot symbol strings
// taken from the head of the input.  The image is halved as for a male
// voice or not, loaded, and the template is built with ParseTemplate; a
// sentence that builds is synthesised, so that its pitch mode and timing
// are rendered.  Nothing may read outside the image (held in a block of
// exactly its size), overflow, or hang.
//
// Input: byte 0 flags (bit 0 halve, bits 1-2 emotion), bytes 1-2 the id,
// bytes 3-6 the settings 11-14 (each a byte mapped onto its range), bytes
// 7-8 the length L of the slot strings, L bytes of them, then the image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/npm_format.h"
#include "synthesis/synthesis.h"
#include "support/test_voice.h"

namespace {

using namespace pelorin;

// The synthetic test voice, loaded once.
synthesis::testing::LoadedVoice& Voice() {
    static synthesis::testing::LoadedVoice voice(synthesis::testing::CompleteVoice());
    return voice;
}

int InRange(std::uint8_t b, int low, int high) { return low + b % (high - low + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9 || Voice().loadResult != 0) return 0;
    const int flags = data[0];
    const int id = data[1] | (data[2] << 8);
    synthesis::SetEngineParam(11, InRange(data[3], 50, 200));
    synthesis::SetEngineParam(12, InRange(data[4], -50, 50));
    synthesis::SetEngineParam(13, InRange(data[5], 50, 200));
    synthesis::SetEngineParam(14, InRange(data[6], -100, 100));
    synthesis::SetEngineParam(7, (flags >> 1) & 3);
    const std::size_t slotLength = std::min<std::size_t>(data[7] | (data[8] << 8), size - 9);
    const std::string slots(reinterpret_cast<const char*>(data + 9), slotLength);

    const std::size_t imageSize = size - 9 - slotLength;
    std::unique_ptr<std::uint8_t[]> image(new std::uint8_t[std::max<std::size_t>(imageSize, 1)]);
    std::memcpy(image.get(), data + 9 + slotLength, imageSize);
    if (flags & 1) npm::HalvePitches(image.get(), imageSize);
    synthesis::LoadTemplates(image.get(), imageSize);

    int groups = 0;
    if (synthesis::ParseTemplate(id, slots.c_str(), &groups) == 0) {
        std::int16_t block[512];
        for (int g = 0; g < groups; ++g) {
            int blocks = 0;
            if (synthesis::SynthesizeGroup(g, &blocks) != 0) continue;
            for (int b = 0; b < blocks; ++b) synthesis::OutputBlock(g, b, blocks, block);
        }
    }
    synthesis::UnloadTemplates();
    return 0;
}
