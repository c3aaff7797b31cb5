// Writes the seed inputs of voice_loader_fuzz into a folder, in the layout
// of voice_images.h: the synthetic test voice cut down to the units that the
// fuzz sentences use and to a quarter of its samples (small inputs keep the
// fuzzer fast), the same without position variants, and one with join-cost
// matrices in both places.
//
//   voice_loader_seeds FOLDER
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/test_voice.h"
#include "synthesis/notation.h"
#include "synthesis/sentence.h"
#include "synthesis/synthesis.h"
#include "voice_images.h"

namespace {

using namespace pelorin::synthesis;
using namespace pelorin::synthesis::testing;

pelorin::fuzz::Images ImagesOf(const TestVoice& v) {
    return {v.HeaderImage(), v.DurationImage(), v.PitchImage(), v.FeatureImage(), v.WaveformFile(), v.JoinCostFile()};
}

// The mora codes of the fuzz sentences as the engine reads them.
std::set<int> SentenceCodes() {
    std::set<int> codes;
    LoadedVoice loaded(CompleteVoice());
    for (const char* sentence : pelorin::fuzz::kSentences) {
        int groups = 0;
        if (ParseSymbols(sentence, &groups) != 0) continue;
        for (int j = 0; j < sentence::info.moraCount; ++j) codes.insert(sentence::morae[j].code);
    }
    return codes;
}

// Keeps the own units of `codes` and the transitions out of their vowels,
// each with every fourth sample (marks and segment bounds scaled alike).
TestVoice CutDown(TestVoice v, const std::set<int>& codes) {
    std::set<int> vowels;
    for (int code : codes) vowels.insert(code == kMoraNasal ? kPhN : MoraVowel(code));
    std::vector<TestUnit> kept;
    for (TestUnit u : v.units) {
        const bool transition = u.type == 11 || u.type == 51;
        if (transition ? !vowels.count(u.key / 1000) : !codes.count(u.key % 1200)) continue;
        std::vector<std::int16_t> samples;
        for (std::size_t i = 0; i < u.samples.size(); i += 4) samples.push_back(u.samples[i]);
        u.samples = samples;
        for (int& m : u.marks) m /= 4;
        u.segStart /= 4;
        u.segEnd /= 4;
        u.storedLength = static_cast<int>(u.samples.size());
        kept.push_back(u);
    }
    v.units = kept;
    return v;
}

// Two groups with join-cost matrices, one kept in the feature image and one
// in the join-cost file.
TestVoice WithJoins(TestVoice v) {
    v.units.push_back(MakeUnit(1, 10, 3, 40));
    v.units.push_back(MakeUnit(2, 10, 3, 40));
    std::stable_sort(v.units.begin(), v.units.end(), [](const TestUnit& a, const TestUnit& b) {
        return a.key != b.key ? a.key < b.key : a.type < b.type;
    });
    const auto count = [&v](int key, int type) {
        return std::count_if(v.units.begin(), v.units.end(),
                             [&](const TestUnit& u) { return u.key == key && u.type == type; });
    };
    JoinMatrix inFile{2, 10, 1, 10, false, {}}, inFeatures{1, 10, 2, 10, true, {}};
    for (long i = 0; i < count(1, 10) * count(2, 10); ++i) {
        inFile.costs.push_back(static_cast<std::uint8_t>(i * 40));
        inFeatures.costs.push_back(static_cast<std::uint8_t>(200 - i * 30));
    }
    v.joins = {inFile, inFeatures};
    return v;
}

// How many of the fuzz sentences `v` speaks without a warning: a seed that
// speaks them leads the fuzzer into rendering, not only into loading.
int SentencesSpoken(const TestVoice& v) {
    LoadedVoice loaded(v);
    if (loaded.loadResult != 0 || loaded.indexResult != 0) return 0;
    int spoken = 0;
    for (const char* sentence : pelorin::fuzz::kSentences) {
        int groups = 0;
        bool ok = ParseSymbols(sentence, &groups) == 0;
        for (int g = 0; ok && g < groups; ++g) {
            int blocks = 0;
            ok = SynthesizeGroup(g, &blocks) == 0;
        }
        spoken += ok ? 1 : 0;
    }
    return spoken;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voice_loader_seeds FOLDER\n");
        return 2;
    }
    const std::set<int> codes = SentenceCodes();
    const TestVoice small = CutDown(CompleteVoice(), codes);
    const std::vector<std::pair<std::string, TestVoice>> voices = {
        {"small", small},
        {"no-variants", CutDown(CompleteVoice({false, true}), codes)},
        {"joins", WithJoins(small)},
    };
    for (const auto& [name, voice] : voices) {
        const std::vector<std::uint8_t> bytes = pelorin::fuzz::JoinImages(ImagesOf(voice));
        const std::string path = std::string(argv[1]) + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "voice_loader_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes, speaks %d of %zu sentences\n", path.c_str(), bytes.size(), SentencesSpoken(voice),
                    std::size(pelorin::fuzz::kSentences));
    }
    return 0;
}
