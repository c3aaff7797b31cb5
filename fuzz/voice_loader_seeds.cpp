// Writes the seed inputs of voice_loader_fuzz into a folder: the synthetic
// test voices (complete, without position variants, without vowel-to-vowel
// units, with join-cost matrices in both places) in the layout of
// voice_images.h.
//
//   voice_loader_seeds FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "synthesis/notation.h"
#include "synthesis/test_voice.h"
#include "voice_images.h"

namespace {

using namespace pelorin::synthesis::testing;

pelorin::fuzz::Images ImagesOf(const TestVoice& v) {
    return {v.HeaderImage(), v.DurationImage(), v.PitchImage(), v.FeatureImage(), v.WaveformFile(), v.JoinCostFile()};
}

// A few units with join-cost matrices, one in the feature image and one in
// the join-cost file.
TestVoice WithJoins() {
    TestVoice v = CompleteVoice({false, false});
    v.units.push_back(MakeUnit(1, 10, 3, 120));
    JoinMatrix inFile{2, 10, 1, 10, false, {}}, inFeatures{1, 10, 2, 10, true, {}};
    for (int i = 0; i < 4; ++i) {
        inFile.costs.push_back(static_cast<std::uint8_t>(i * 40));
        inFeatures.costs.push_back(static_cast<std::uint8_t>(200 - i * 30));
    }
    v.joins = {inFile, inFeatures};
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voice_loader_seeds FOLDER\n");
        return 2;
    }
    const std::vector<std::pair<std::string, TestVoice>> voices = {
        {"complete", CompleteVoice()},
        {"no-variants", CompleteVoice({false, true})},
        {"no-vowel-pairs", CompleteVoice({true, false})},
        {"joins", WithJoins()},
    };
    for (const auto& [name, voice] : voices) {
        const std::vector<std::uint8_t> bytes = pelorin::fuzz::JoinImages(ImagesOf(voice));
        const std::string path = std::string(argv[1]) + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "voice_loader_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
