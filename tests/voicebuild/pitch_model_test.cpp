// The pitch model: the builder's contour against the engine's, and fitting
// that recovers a model from the contours it made.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pitch_model.h"
#include "support/test_voice.h"
#include "symbols.h"
#include "synthesis/sentence.h"
#include "synthesis/synthesis.h"
#include "synthetic_recording.h"

namespace pelorin::voicebuild {
namespace {

namespace engine = pelorin::synthesis;
using testing::MakeRecording;
using testing::Phone;

PitchModel::Pattern Pattern(const std::string& name, const std::vector<PitchModel::Point>& points) {
    return PitchModel::Pattern{name, points};
}

PitchModel::Rule Rule(int accentValue, int accentTest, int lengthValue, int lengthTest, int before, int after,
                      int pattern, int fromEnd = 0) {
    PitchModel::Rule r;
    r.accentValue = accentValue;
    r.accentTest = accentTest;
    r.fromEnd = fromEnd;
    r.lengthValue = lengthValue;
    r.lengthTest = lengthTest;
    r.before = before;
    r.after = after;
    r.pattern = pattern;
    return r;
}

// A model that uses every kind of point reference, offsets, points out of
// time order, boundary and from-the-end rules, and every constant.
PitchModel HandMadeModel() {
    PitchModel m;
    m.constants[kDeclination] = 0.1f;
    m.constants[kPhraseStep] = -0.05f;
    m.constants[kQuestionRise] = 0.3f;
    m.constants[kLastPhraseOffset] = -0.08f;
    m.constants[kLowLevelFactor] = 0.7f;
    m.constants[kHighLevelFactor] = 1.3f;
    m.constants[kPhraseAmplitudeEnd] = 0.8f;
    m.patterns = {
        Pattern("fine", {{0, 0, 0.0f},
                         {2100, 0, 0.1f},
                         {4100, 0, 0.3f},
                         {2101, 0, 0.25f},
                         {4101, 0, 0.2f},
                         {2102, 0, -0.1f},
                         {4102, 0, -0.2f},
                         {2103, 0, -0.25f},
                         {4103, 0, -0.3f}}),
        Pattern("head",
                {{0, 0, 0.1f}, {3, 0.01f, 0.35f}, {6, 0, 0.0f}, {8, -0.02f, 0.2f}, {7, 0, -0.1f}, {1, 0, -0.2f}}),
        Pattern("flat-start", {{0, 0, -0.1f}, {2, 0, 0.15f}, {2200, 0, 0.1f}, {1, 0, 0.05f}}),
        Pattern("flat", {{0, 0, 0.0f}, {4100, 0, 0.12f}, {2200, 0, 0.1f}, {1, 0, 0.02f}}),
        Pattern("middle", {{0, 0, -0.05f}, {5, 0, 0.25f}, {6, 0, -0.05f}, {1, 0, -0.15f}}),
        Pattern("penultimate", {{0, 0, 0.05f}, {4201, 0, 0.3f}, {1, 0, -0.1f}}),
    };
    m.rules = {
        Rule(2, 0, 4, 0, -1, -1, 0),    // accent 2 of 4 morae
        Rule(1, 0, 1, 3, -1, -1, 1),    // accent on the first mora
        Rule(0, 0, 1, 3, 3, -1, 2),     // unaccented, first in its group
        Rule(0, 0, 1, 3, -1, -1, 3),    // unaccented
        Rule(2, 0, 3, 3, -1, 1, 5, 1),  // accent on the last mora but one, before a head-accented phrase
        Rule(2, 3, 1, 3, -1, -1, 4),    // any later accent
    };
    return m;
}

// ｶﾅ / ﾀｹｼ'ﾏ / ﾓ'ﾉ | ｱｶｲ / ﾈｺ'ﾓﾉ / ｿﾗ / ﾏﾀ'ﾈ? with durations fixed per mora
// (ms), so that every rule of HandMadeModel picks a phrase.
struct Mora {
    const char* kana;
    const char* consonant;  // label phone, "" for none
    const char* vowel;
    int consonantMs, vowelMs;
    int phrase;  // in its group, from 1
    int accent;  // of its phrase
};
constexpr int kPhrases = 7;
const Mora kSentence[kPhrases][4] = {
    {{"ｶ", "k", "a", 60, 120, 1, 0}, {"ﾅ", "n", "a", 40, 100, 1, 0}},
    {{"ﾀ", "t", "a", 50, 90, 2, 3},
     {"ｹ", "k", "e", 60, 110, 2, 3},
     {"ｼ", "sh", "i", 80, 70, 2, 3},
     {"ﾏ", "m", "a", 50, 130, 2, 3}},
    {{"ﾓ", "m", "o", 40, 120, 3, 1}, {"ﾉ", "n", "o", 40, 160, 3, 1}},
    {{"ｱ", "", "a", 0, 110, 1, 0}, {"ｶ", "k", "a", 60, 90, 1, 0}, {"ｲ", "", "i", 0, 100, 1, 0}},
    {{"ﾈ", "n", "e", 40, 100, 2, 2},
     {"ｺ", "k", "o", 60, 80, 2, 2},
     {"ﾓ", "m", "o", 40, 110, 2, 2},
     {"ﾉ", "n", "o", 40, 150, 2, 2}},
    {{"ｿ", "s", "o", 70, 100, 3, 0}, {"ﾗ", "r", "a", 30, 120, 3, 0}},
    {{"ﾏ", "m", "a", 50, 100, 4, 2}, {"ﾀ", "t", "a", 50, 90, 4, 2}, {"ﾈ", "n", "e", 40, 180, 4, 2}},
};
const int kSentenceMorae[kPhrases] = {2, 4, 2, 3, 4, 2, 3};
const int kPhraseGroup[kPhrases] = {0, 0, 0, 1, 1, 1, 1};
// Levels: narrowed and widened phrases, and a new run in the second group.
const int kPhraseLevel[kPhrases] = {5, 3, 8, 5, 0, 7, 2};

std::vector<Phone> SentencePhones() {
    std::vector<Phone> phones = {{"sil", 100}};
    for (int p = 0; p < kPhrases; ++p) {
        if (p > 0 && kPhraseGroup[p] != kPhraseGroup[p - 1]) phones.push_back({"pau", 200});
        for (int j = 0; j < kSentenceMorae[p]; ++j) {
            const Mora& m = kSentence[p][j];
            if (*m.consonant) phones.push_back({m.consonant, m.consonantMs, m.phrase, m.accent});
            phones.push_back({m.vowel, m.vowelMs, m.phrase, m.accent});
        }
    }
    phones.push_back({"sil", 100});
    return phones;
}

std::string SentenceSymbols() {
    std::string s;
    for (int p = 0; p < kPhrases; ++p) {
        if (p > 0) s += kPhraseGroup[p] != kPhraseGroup[p - 1] ? "|" : "/" + std::to_string(kPhraseLevel[p]);
        for (int j = 0; j < kSentenceMorae[p]; ++j) {
            const Mora& m = kSentence[p][j];
            s += std::string(m.kana) + "@" + std::to_string(m.consonantMs) + "," + std::to_string(m.vowelMs);
            if (j + 1 == m.accent) s += "'";
        }
    }
    return s + "?";
}

// The engine, given the sentence with the recording's own durations, puts
// the pitch at every mora's vowel onset and end where ModelContour puts it.
TEST(PitchModel, ContourIsTheEnginesPitch) {
    const PitchModel model = HandMadeModel();
    Recording rec = MakeRecording(SentencePhones());
    ASSERT_EQ(rec.groups.size(), 2u);
    rec.groups.back().question = true;

    const synthesis::testing::TestVoice voice = synthesis::testing::CompleteVoice();
    const std::vector<std::uint8_t> header = voice.HeaderImage(), duration = voice.DurationImage(),
                                    pitch = PitchModelImage(model);
    ASSERT_EQ(engine::LoadVoice(header.data(), header.size(), static_cast<int>(duration.size()), duration.data(),
                                pitch.data(), pitch.size(), 0),
              engine::kOk);
    int groups = 0;
    ASSERT_EQ(engine::ParseSymbols(HalfWidthToShiftJis(SentenceSymbols()).c_str(), &groups), engine::kOk);
    ASSERT_EQ(groups, 2);
    ASSERT_EQ(engine::sentence::info.moraCount, static_cast<int>(rec.morae.size()));

    const double base = voice.basePitch[5];
    int checked = 0;
    for (int g = 0; g < 2; ++g) {
        const RecordedGroup& group = rec.groups[static_cast<std::size_t>(g)];
        std::vector<int> levels;
        for (int p = 0; p < kPhrases; ++p)
            if (kPhraseGroup[p] == g) levels.push_back(kPhraseLevel[p]);
        std::vector<int> times;
        for (int j = group.firstMora; j < group.firstMora + group.moraCount; ++j) {
            times.push_back(rec.morae[static_cast<std::size_t>(j)].vowelStart);
            times.push_back(rec.morae[static_cast<std::size_t>(j)].end);
        }
        const std::vector<double> contour = ModelContour(model, rec, g, times, &levels);
        for (int j = group.firstMora, i = 0; j < group.firstMora + group.moraCount; ++j, i += 2) {
            const engine::MoraRecord& m = engine::sentence::morae[j];
            const double expected[2] = {base * std::exp(contour[static_cast<std::size_t>(i)]),
                                        base * std::exp(contour[static_cast<std::size_t>(i) + 1])};
            const double engineHz[2] = {m.pitchOnset / 16384.0, m.pitchEnd / 16384.0};
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(engineHz[k], expected[k], expected[k] * 0.002) << "mora " << j << (k ? " end" : " onset");
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 40);
    engine::UnloadVoice();
}

// Small deterministic random numbers.
struct Random {
    std::uint32_t state;
    int Next(int n) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    }
};

// Sentences of random accent phrases (1-6 morae, any accent), one or two
// breath groups, every fourth a question.
std::vector<Recording> RandomSentences(int count, Random* random) {
    const char* const kConsonants[] = {"k", "t", "s", "n", "m", "r", "g", "b"};
    const char* const kVowels[] = {"a", "i", "u", "e", "o"};
    std::vector<Recording> out;
    for (int s = 0; s < count; ++s) {
        std::vector<Phone> phones = {{"sil", 100}};
        const int groups = 1 + random->Next(2);
        for (int g = 0; g < groups; ++g) {
            if (g > 0) phones.push_back({"pau", 150});
            const int phrases = 1 + random->Next(4);
            for (int p = 1; p <= phrases; ++p) {
                const int morae = 1 + random->Next(6);
                const int accent = random->Next(morae + 1);
                for (int j = 0; j < morae; ++j) {
                    phones.push_back({kConsonants[random->Next(8)], 40 + 10 * random->Next(5), p, accent});
                    phones.push_back({kVowels[random->Next(5)], 60 + 10 * random->Next(8), p, accent});
                }
            }
        }
        phones.push_back({"sil", 100});
        Recording rec = MakeRecording(phones);
        rec.groups.back().question = s % 4 == 3;
        out.push_back(std::move(rec));
    }
    return out;
}

// Gives every voiced frame of every group the pitch of `model`, each
// group's phrases at the levels `levelOf` picks.
template <typename LevelOf>
void Speak(const PitchModel& model, float base, LevelOf levelOf, std::vector<Recording>* recordings) {
    for (Recording& rec : *recordings) {
        for (std::size_t g = 0; g < rec.groups.size(); ++g) {
            const RecordedGroup& group = rec.groups[g];
            std::vector<int> levels;
            for (int p = 0; p < group.phraseCount; ++p) levels.push_back(levelOf(p));
            std::vector<int> times, frames;
            const int start = rec.morae[static_cast<std::size_t>(group.firstMora)].consonantStart;
            const int end = rec.morae[static_cast<std::size_t>(group.firstMora + group.moraCount - 1)].end;
            for (std::size_t f = 0; f < rec.f0.size(); ++f) {
                const int t = static_cast<int>(std::lround(static_cast<double>(f) * rec.framePeriod));
                if (t < start || t > end || rec.f0[f] <= 0) continue;
                times.push_back(t);
                frames.push_back(static_cast<int>(f));
            }
            const std::vector<double> contour = ModelContour(model, rec, static_cast<int>(g), times, &levels);
            for (std::size_t i = 0; i < frames.size(); ++i)
                rec.f0[static_cast<std::size_t>(frames[i])] = static_cast<float>(base * std::exp(contour[i]));
        }
    }
}

// The layout fitting finds for these sentences, with made-up values.
PitchModel TrueModel(const std::vector<Recording>& recordings, float base, Random* random) {
    PitchModel model = FitPitchModel(recordings, recordings, base);
    for (PitchModel::Pattern& p : model.patterns)
        for (PitchModel::Point& point : p.points) point.value = static_cast<float>(random->Next(61) - 30) / 100;
    model.constants[kDeclination] = 0.08f;
    model.constants[kPhraseStep] = -0.06f;
    model.constants[kQuestionRise] = 0.25f;
    model.constants[kLastPhraseOffset] = -0.1f;
    model.constants[kPhraseAmplitudeEnd] = 0.75f;
    model.constants[kLowLevelFactor] = 0.7f;
    model.constants[kHighLevelFactor] = 1.4f;
    return model;
}

// Contours made by a model are fitted back to it: the linear coefficients
// on the fitting sentences and c12 on the validation sentences.  Closely,
// not exactly: where each pattern peaks is a choice that the fit finds by
// iteration, and a few patterns settle on a neighbouring point (the made-up
// contours span about +-0.3, natural log).
TEST(PitchModel, FittingRecoversTheModelThatMadeTheContours) {
    Random random{7};
    const float base = 200;
    std::vector<Recording> fit = RandomSentences(60, &random), validation = RandomSentences(20, &random);
    const PitchModel truth = TrueModel(fit, base, &random);
    ASSERT_GE(truth.patterns.size(), 4u);  // some patterns of exact lengths besides the three classes
    Speak(
        truth, base, [](int) { return 5; }, &fit);
    Speak(
        truth, base, [](int) { return 5; }, &validation);

    PitchFitReport report;
    const PitchModel fitted = FitPitchModel(fit, validation, base, &report);
    EXPECT_LT(report.validationRmse, 0.025);
    EXPECT_NEAR(fitted.constants[kPhraseAmplitudeEnd], 0.75, 0.03);
    EXPECT_NEAR(fitted.constants[kPhraseStep], -0.06, 0.03);
    EXPECT_NEAR(fitted.constants[kDeclination], 0.08, 0.03);
    EXPECT_NEAR(fitted.constants[kQuestionRise], 0.25, 0.05);
}

// Validation phrases spoken at levels 1-9 give back the factors of levels
// 3 and 7 that made them.
TEST(PitchModel, LevelFactorsAreTheStepsOfTheRecordedLevels) {
    Random random{11};
    const float base = 200;
    std::vector<Recording> validation = RandomSentences(30, &random);
    const PitchModel truth = TrueModel(validation, base, &random);
    Speak(
        truth, base, [&random](int) { return 1 + random.Next(9); }, &validation);

    PitchModel model = truth;
    model.constants[kLowLevelFactor] = 1;
    model.constants[kHighLevelFactor] = 1;
    FitLevelFactors(validation, base, &model);
    EXPECT_NEAR(model.constants[kLowLevelFactor], 0.7, 0.03);
    EXPECT_NEAR(model.constants[kHighLevelFactor], 1.4, 0.03);
}

}  // namespace
}  // namespace pelorin::voicebuild
