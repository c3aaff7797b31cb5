/*
 * Tests the voice settings code. It checks that speech-dispatcher values from -100 to 100 map onto
 * levels 0 to 9, and that setting lines are applied while bad values are refused. It also checks
 * that each punctuation mode reads a superset of the sign groups of the mode below. It tests how a
 * speaker kind is chosen from the voice name, the voice type and the available voices, and that
 * module configuration text is read, with errors naming the line.
 */
#include <gtest/gtest.h>

#include "speechd/module_config.h"
#include "speechd/voice_settings.h"

namespace pelorin::speechd {
namespace {

TEST(LevelFromSpeechd, MiddleIsTheVoicesOwnAndEndsReachTheLimits) {
    // Pairs of value and expected level: -9 through 12 all give 5, and out-of-range values clamp,
    // with -500 giving 0 and 500 giving 9.
    const std::pair<int, int> cases[] = {{-100, 0}, {-80, 1}, {-50, 2}, {-10, 4}, {-9, 5},   {0, 5},  {12, 5},
                                         {13, 6},   {50, 7},  {99, 9},  {100, 9}, {-500, 0}, {500, 9}};
    for (const auto& [value, level] : cases) EXPECT_EQ(LevelFromSpeechd(value), level) << value;
    // The level never drops from one value to the next anywhere in the range.
    for (int v = -100; v < 100; ++v) EXPECT_LE(LevelFromSpeechd(v), LevelFromSpeechd(v + 1)) << v;
}

TEST(ApplySetting, TakesWhatTheServerSends) {
    VoiceSettings s;
    const std::pair<const char*, const char*> lines[] = {
        {"pitch", "-30"},
        {"pitch_range", "20"},
        {"rate", "50"},
        {"volume", "100"},
        {"punctuation_mode", "most"},
        {"spelling_mode", "on"},
        {"cap_let_recogn", "none"},
        {"voice", "female2"},
        {"language", "ja"},
        {"synthesis_voice", "male-1"},
    };
    // Every line must be accepted; the fields are checked one by one below.
    for (const auto& [name, value] : lines) EXPECT_TRUE(ApplySetting(name, value, &s)) << name;
    EXPECT_EQ(s.pitch, -30);
    EXPECT_EQ(s.pitchRange, 20);
    EXPECT_EQ(s.rate, 50);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.punctuation, Punctuation::Most);
    EXPECT_TRUE(s.spelling);
    EXPECT_EQ(s.voiceType, "female2");
    EXPECT_EQ(s.synthesisVoice, "male-1");
    // The value "NULL" clears the synthesis voice to empty.
    EXPECT_TRUE(ApplySetting("synthesis_voice", "NULL", &s));
    EXPECT_EQ(s.synthesisVoice, "");
}

TEST(ApplySetting, RefusesValuesOutOfTheirRangeAndKeepsTheOldOnes) {
    VoiceSettings s;
    // A non-default rate, so that a refused value visibly leaves it in place.
    s.rate = 20;
    const std::pair<const char*, const char*> bad[] = {
        {"rate", "101"},          {"rate", "-101"},
        {"rate", "fast"},         {"rate", ""},
        {"rate", "5x"},           {"punctuation_mode", "many"},
        {"spelling_mode", "yes"},
    };
    for (const auto& [name, value] : bad) EXPECT_FALSE(ApplySetting(name, value, &s)) << name << "=" << value;
    // After all the refused lines, the rate stays 20, punctuation keeps its default None and
    // spelling stays off.
    EXPECT_EQ(s.rate, 20);
    EXPECT_EQ(s.punctuation, Punctuation::None);
    EXPECT_FALSE(s.spelling);
}

TEST(SignGroupsRead, EachModeReadsAllTheSignsOfTheModeBelow) {
    const Punctuation modes[] = {Punctuation::None, Punctuation::Some, Punctuation::Most, Punctuation::All};
    // Compares each of the first three modes with the next one up.
    for (int m = 0; m + 1 < 4; ++m) {
        const auto lower = SignGroupsRead(modes[m]);
        const auto higher = SignGroupsRead(modes[m + 1]);
        // Any group read in the lower mode must also be read in the higher one.
        for (int g = 0; g < 10; ++g) EXPECT_TRUE(!lower[g] || higher[g]) << "mode " << m << " group " << g;
        // Each higher mode must read at least one more group.
        EXPECT_NE(lower, higher) << "mode " << m;
    }
    EXPECT_EQ(SignGroupsRead(Punctuation::None), (std::array<bool, 10>{}));
    EXPECT_FALSE(SignGroupsRead(Punctuation::Most)[9]);  // plain punctuation only in "all"
    EXPECT_TRUE(SignGroupsRead(Punctuation::All)[9]);
}

TEST(KindFor, VoiceBeforeVoiceTypeBeforeFirstVoice) {
    const ModuleConfig config = DefaultModuleConfig("data");
    // Three voices, with speaker kinds 0, 1 and 2.
    const std::vector<Voice> voices = {{"female-0", 0}, {"male-1", 1}, {"female-2", 2}};
    VoiceSettings s;
    EXPECT_EQ(KindFor(s, voices, config.voiceTypes), 1);  // the server's default type is male1
    s.voiceType = "female1";
    EXPECT_EQ(KindFor(s, voices, config.voiceTypes), 0);
    s.voiceType = "female2";
    EXPECT_EQ(KindFor(s, voices, config.voiceTypes), 2);
    // A synthesis voice name takes precedence over the voice type.
    s.synthesisVoice = "female-0";
    EXPECT_EQ(KindFor(s, voices, config.voiceTypes), 0);
    s.synthesisVoice = "no-such-voice";
    // An unknown synthesis voice falls back to the voice type, female2, which gives kind 2.
    EXPECT_EQ(KindFor(s, voices, config.voiceTypes), 2);
    // A data folder with kind 0 alone reads every type with it.
    s.synthesisVoice.clear();
    EXPECT_EQ(KindFor(s, {{"female-0", 0}}, config.voiceTypes), 0);
    // With no voices at all there is no kind, so the result is -1.
    EXPECT_EQ(KindFor(s, {}, config.voiceTypes), -1);
}

TEST(ReadModuleConfig, KeysOverTheDefaults) {
    // Starts from the defaults so the test can see which values the text overrides and which it
    // keeps.
    ModuleConfig config = DefaultModuleConfig("/default");
    std::string error;
    ASSERT_TRUE(
        ReadModuleConfig("# comment\n\n"
                         "pelorindatafolder \"/usr/share/pelorin data\"\n"
                         "PelorinVoice \"reader\" 2\n"
                         "PelorinVoice kind7 7\r\n"
                         "PelorinVoiceType male1 7\n",
                         &config, &error))
        << error;
    // The key is accepted in lower case, and a quoted value keeps its space.
    EXPECT_EQ(config.dataFolder, "/usr/share/pelorin data");
    std::vector<std::pair<std::string, int>> names;
    for (const Voice& v : config.voiceNames) names.emplace_back(v.name, v.kind);
    // The default voices are kept, and new ones follow in file order; the line ending in CRLF is
    // read as well.
    EXPECT_EQ(names,
              (std::vector<std::pair<std::string, int>>{{"female-0", 0}, {"male-1", 1}, {"reader", 2}, {"kind7", 7}}));
    VoiceSettings s;
    // "PelorinVoiceType male1 7" remaps the default type male1 to kind 7, which is available here.
    EXPECT_EQ(KindFor(s, {{"a", 0}, {"b", 7}}, config.voiceTypes), 7);
}

TEST(ReadModuleConfig, NamesTheLineThatIsNotUnderstood) {
    const std::pair<const char*, const char*> cases[] = {
        {"PelorinDataFolder\n", "line 1: PelorinDataFolder takes one folder"},
        {"\nPelorinDataFolder \"/a\n", "line 2: a quotation mark is not closed"},
        {"PelorinVoice x 100\n", "line 1: PelorinVoice takes a name and a speaker kind 0..99"},
        {"PelorinVoiceType male1 -1\n", "line 1: PelorinVoiceType takes a voice type and a speaker kind 0..99"},
        {"# ok\nDebug 1\n", "line 2: unknown key Debug"},
    };
    // Each case gets a fresh configuration, so one failed read cannot affect the next.
    for (const auto& [text, message] : cases) {
        ModuleConfig config = DefaultModuleConfig("/default");
        std::string error;
        EXPECT_FALSE(ReadModuleConfig(text, &config, &error)) << text;
        // Line numbers start at 1, and blank and comment lines count.
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace pelorin::speechd
