#include "frame/apply_params.h"

#include "frame/sign_table.h"
#include "pelorin.h"
#include "synthesis/synthesis.h"

namespace pelorin {

namespace {

// Analysis option numbers.
enum AnalysisOption {
    kOptionNasal = 1,
    kOptionUnvoice = 2,
    kOptionNumbers = 8,
    kOptionAlphabet = 10,
    kOptionTime = 11,
    kOptionDate = 12,
    kOptionMonthDay = 13,
    kOptionDayOfWeek = 14,
    kOptionTelephone = 15,
    kOptionFurigana = 16,
    kOptionFurigana2 = 17,
};

// Synthesis engine parameter ids.
enum EngineParam {
    kEngineReset = 2,
    kEngineSpeed = 3,
    kEnginePitch = 4,
    kEngineIntonation = 6,
    kEngineEmotion = 7,
    kEngineEchoDelay = 8,
    kEngineEchoRatio = 9,
    kEngineEcho = 10,
    kEngineSpeedOffset = 12,
    kEnginePitchOffset = 14,
    kEngineFilter = 15,
};

constexpr int kSpeedOffsets[10] = {-20, -16, -12, -8, -4, 0, 8, 16, 24, 32};
constexpr int kPitchOffsets[10] = {-54, -44, -33, -22, -11, 0, 12, 24, 36, 48};
constexpr int kFuriganaOpen = 0x8179;   // 【
constexpr int kFuriganaClose = 0x817A;  // 】

int OnOff(int field) { return field != 0 ? 1 : 0; }

}  // namespace

void ApplyToAnalysis(const ParamBlock& block, AnalysisSettings& analysis) {
    const auto& v = block.value;
    analysis.SetAnalysisOption(kOptionUnvoice, OnOff(v[kUnvoice]));
    analysis.SetAnalysisOption(kOptionTime, v[kReadTime] ? 7 : 0);
    analysis.SetAnalysisOption(kOptionDate, v[kReadDate] ? 7 : 0);
    analysis.SetAnalysisOption(kOptionTelephone, v[kReadTel] ? 7 : 0);
    analysis.SetAnalysisOption(kOptionMonthDay, OnOff(v[kReadMDate]));
    analysis.SetAnalysisOption(kOptionDayOfWeek, OnOff(v[kReadDay]));
    static constexpr int kAlphabetModes[3] = {1, 8, 0};
    static constexpr int kNumberModes[3] = {7, 1, 0};
    if (v[kReadAlpha] >= 0 && v[kReadAlpha] <= 2) analysis.SetAnalysisOption(kOptionAlphabet, kAlphabetModes[v[kReadAlpha]]);
    if (v[kReadNum] >= 0 && v[kReadNum] <= 2) analysis.SetAnalysisOption(kOptionNumbers, kNumberModes[v[kReadNum]]);
    for (int i = 0; i < kSignCount; ++i) analysis.SetSignRead(kSigns[i].code, OnOff(v[kReadSignFirst + i]));
    analysis.SetAnalysisOption(kOptionNasal, OnOff(v[kNasal]));
    analysis.SetAnalysisOption(kOptionFurigana, OnOff(v[kFurigana]));
    analysis.SetAnalysisOption(kOptionFurigana2, OnOff(v[kFurigana2]));
    analysis.SetFuriganaOpen(kFuriganaOpen);
    analysis.SetFuriganaClose(kFuriganaClose);
}

int ApplyToSynthesis(const ParamBlock& block, SynthesisSettings& synthesis) {
    const auto& v = block.value;
    int result = PL_OK;
    auto set = [&](int id, int value) {
        const int rc = synthesis.SetEngineParam(id, value);
        if (rc != 0) result = PL_ERR_SETTING_REJECTED;
        return rc == 0;
    };
    const int speed = v[kSpeed];
    set(kEngineSpeed, speed);
    if (speed >= 0 && speed <= 9) set(kEngineSpeedOffset, kSpeedOffsets[speed]);
    const int pitch = v[kPitch];
    set(kEnginePitch, pitch);
    if (pitch >= 0 && pitch <= 9) set(kEnginePitchOffset, kPitchOffsets[pitch]);
    set(kEngineEmotion, v[kEmotion]);
    const int effect = v[kEffect];
    if (effect == 1 || effect == 2) {
        set(kEngineEcho, 1);
        const LevelTables& levels = Levels();
        const bool delayTaken = set(kEngineEchoDelay, levels.effectDelay[effect - 1]);
        const bool ratioTaken = set(kEngineEchoRatio, levels.effectRatio[effect - 1]);
        if (!delayTaken || !ratioTaken) set(kEngineEcho, 0);
    } else {
        set(kEngineEcho, 0);
    }
    set(kEngineIntonation, v[kIntonation]);
    set(kEngineFilter, v[kFilter] ? 4 : 0);
    set(kEngineReset, 0);
    return result;
}

int ApplyToSynthesisEngine(const ParamBlock& block) {
    struct Engine : SynthesisSettings {
        int SetEngineParam(int id, int value) override { return synthesis::SetEngineParam(id, value); }
    } engine;
    return ApplyToSynthesis(block, engine);
}

}  // namespace pelorin
