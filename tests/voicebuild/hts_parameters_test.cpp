// The durations and F0 that the hts_engine library generates without its
// vocoder are those the hts_engine command writes when it renders the
// same labels (-od, -of), and with the vocoder so are the samples (-or):
// the prosody models learn from the library's, the units of the designed
// lines are cut from the command's renderings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hts_parameters.h"
#include "recorder.h"
#include "support/temp_folder.h"

namespace pelorin::voicebuild {
namespace {

std::string VoicesFolder() {
    const char* v = std::getenv("PELORIN_VOICES");
    return v != nullptr ? v : PELORIN_VOICES_FOLDER;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HtsParameters : public ::testing::TestWithParam<const char*> {};

TEST_P(HtsParameters, AreWhatTheRendererWrites) {
    pelorin::testing::TempFolder work;
    RecorderSettings settings;
    settings.voicePath = VoicesFolder() + "/" + GetParam();
    settings.dictionaryPath = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    settings.workFolder = work.Path().string() + "/";
    settings.jobs = 1;
    std::vector<Recording> rendered;
    std::string error;
    ASSERT_TRUE(RecordScript({ScriptLine{"明日の会議は十時からですか？", false}}, settings, &rendered, &error))
        << error;

    std::vector<std::string> labels;
    std::istringstream lab(ReadText(settings.workFolder + "line0000.lab"));
    for (std::string line; std::getline(lab, line);)
        if (!line.empty()) labels.push_back(line);
    ASSERT_GT(labels.size(), 20u);

    HtsParameterGenerator generator;
    ASSERT_TRUE(generator.Load(settings.voicePath, &error)) << error;
    HtsProsody prosody;
    ASSERT_TRUE(generator.Generate(labels, &prosody, &error)) << error;
    EXPECT_EQ(prosody.timedLabels, ReadText(settings.workFolder + "line0000.dur"));
    const std::vector<float>& expected = rendered[0].f0;
    ASSERT_EQ(prosody.f0.size(), expected.size());
    int voiced = 0;
    for (std::size_t f = 0; f < expected.size(); ++f) {
        EXPECT_NEAR(prosody.f0[f], expected[f], expected[f] * 1e-5f) << "frame " << f;
        voiced += expected[f] > 0;
    }
    EXPECT_GT(voiced, static_cast<int>(expected.size()) / 3);

    EXPECT_TRUE(prosody.samples.empty());

    // With the vocoder: the same timing and F0, and the command's samples.
    HtsProsody whole;
    ASSERT_TRUE(generator.Generate(labels, &whole, &error, true)) << error;
    EXPECT_EQ(whole.timedLabels, prosody.timedLabels);
    EXPECT_EQ(whole.f0, prosody.f0);
    const std::string raw = ReadText(settings.workFolder + "line0000.raw");
    ASSERT_EQ(whole.samples.size() * 2, raw.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < whole.samples.size(); ++i) {
        const auto expectedSample = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                                              (static_cast<std::uint8_t>(raw[2 * i + 1]) << 8));
        differing += whole.samples[i] != expectedSample;
    }
    EXPECT_EQ(differing, 0u);

    EXPECT_FALSE(generator.Generate({}, &whole, &error));
}

INSTANTIATE_TEST_SUITE_P(Voices, HtsParameters,
                         ::testing::Values("tohoku-f01-neutral.htsvoice", "nitech_jp_atr503_m001.htsvoice",
                                           "mei_normal.htsvoice"));

}  // namespace
}  // namespace pelorin::voicebuild
