/*
 * Copies a channel's parameter block into the two engines. ApplyToAnalysis sets reading options,
 * sign flags and the furigana brackets through the analysis setters. ApplyToSynthesis turns speed,
 * pitch, emotion, echo, intonation and filter into one SetEngineParam call per value on a
 * SynthesisSettings. ApplyToSynthesisEngine binds that interface to the linked synthesis engine.
 */
#include "frame/apply_params.h"

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "frame/sign_table.h"
#include "pelorin.h"
#include "synthesis/synthesis.h"

namespace pelorin {

namespace {

// The duration and pitch offsets that go with each speed and pitch level.
constexpr int kSpeedOffsets[10] = {-20, -16, -12, -8, -4, 0, 8, 16, 24, 32};
// Both tables are indexed by level 0..9 with level 5 as the zero point; for example, speed level 8
// gives a duration offset of 24 and pitch level 2 gives a pitch offset of -33.
constexpr int kPitchOffsets[10] = {-54, -44, -33, -22, -11, 0, 12, 24, 36, 48};
constexpr int kFuriganaOpen = 0x8179;   // 【
constexpr int kFuriganaClose = 0x817A;  // 】

int OnOff(int field) { return field != 0 ? 1 : 0; }

}  // namespace

void ApplyToAnalysis(const ParamBlock& block) {
    using namespace analysis;
    const auto& v = block.value;
    // A nonzero time, date or telephone field is passed as 7 rather than 1, and zero turns that
    // reading off.
    auto recognise = [](int field) { return field != 0 ? 7 : 0; };
    SetAnalysisOptionChecked(kOptionUnvoice, OnOff(v[kUnvoice]));
    SetAnalysisOptionChecked(kOptionReadTime, recognise(v[kReadTime]));
    SetAnalysisOptionChecked(kOptionReadDate, recognise(v[kReadDate]));
    SetAnalysisOptionChecked(kOptionReadTel, recognise(v[kReadTel]));
    SetAnalysisOptionChecked(kOptionReadMDate, OnOff(v[kReadMDate]));
    SetAnalysisOptionChecked(kOptionReadDay, OnOff(v[kReadDay]));
    // Indexed by the parameter value 0..2: alphabet value 1 gives mode 8, and number value 0 gives
    // mode 7. A value outside 0..2 sends nothing, so the option keeps its old setting.
    static constexpr int kAlphabetModes[3] = {1, 8, 0};
    static constexpr int kNumberModes[3] = {7, 1, 0};
    if (v[kReadAlpha] >= 0 && v[kReadAlpha] <= 2)
        SetAnalysisOptionChecked(kOptionReadAlpha, kAlphabetModes[v[kReadAlpha]]);
    if (v[kReadNum] >= 0 && v[kReadNum] <= 2) SetAnalysisOptionChecked(kOptionReadNum, kNumberModes[v[kReadNum]]);
    // Sign i of kSigns takes its flag from field kReadSignFirst + i, so the block's sign fields
    // must follow the order of kSigns.
    for (int i = 0; i < kSignCount; ++i) SetSignReadChecked(kSigns[i].code, OnOff(v[kReadSignFirst + i]));
    SetAnalysisOptionChecked(kOptionNasal, OnOff(v[kNasal]));
    SetAnalysisOptionChecked(kOptionFurigana, OnOff(v[kFurigana]));
    SetAnalysisOptionChecked(kOptionFurigana2, OnOff(v[kFurigana2]));
    // The brackets are sent on every call, whatever the parameters say.
    SetFuriganaOpen(kFuriganaOpen);
    SetFuriganaClose(kFuriganaClose);
}

int ApplyToSynthesis(const ParamBlock& block, SynthesisSettings& synthesis) {
    const auto& v = block.value;
    int result = PL_OK;
    // Records a refusal in result but carries on, and returns whether this one value was taken so
    // the echo step can react to it.
    auto set = [&](int id, int value) {
        const int rc = synthesis.SetEngineParam(id, value);
        if (rc != synthesis::kOk) result = PL_ERR_SETTING_REJECTED;
        return rc == synthesis::kOk;
    };
    const int speed = v[kSpeed];
    set(synthesis::kParamSpeed, speed);
    // A speed outside 0..9 is still passed on, but no duration offset is sent for it; the same
    // holds for pitch below.
    if (speed >= 0 && speed <= 9) set(synthesis::kParamDurationOffset, kSpeedOffsets[speed]);
    const int pitch = v[kPitch];
    set(synthesis::kParamPitch, pitch);
    if (pitch >= 0 && pitch <= 9) set(synthesis::kParamPitchOffset, kPitchOffsets[pitch]);
    set(synthesis::kParamEmotion, v[kEmotion]);
    const int effect = v[kEffect];
    // Effects 1 and 2 take their delay and ratio from entry effect - 1 of the level tables. If
    // either value is refused, the echo is set back to 0 instead of running with a partial
    // setting.
    if (effect == 1 || effect == 2) {
        set(synthesis::kParamEcho, 1);
        const LevelTables& levels = Levels();
        const bool delayTaken = set(synthesis::kParamEchoDelay, levels.effectDelay[effect - 1]);
        const bool ratioTaken = set(synthesis::kParamEchoRatio, levels.effectRatio[effect - 1]);
        if (!delayTaken || !ratioTaken) set(synthesis::kParamEcho, 0);
    } else {
        set(synthesis::kParamEcho, 0);
    }
    set(synthesis::kParamIntonation, v[kIntonation]);
    set(synthesis::kParamFilter, v[kFilter] ? synthesis::kFilterShelving : 0);
    // The unused slot is set back to 0 all the same.
    set(synthesis::kParamUnused, 0);
    // PL_ERR_SETTING_REJECTED if any call was refused, including the echo reset.
    return result;
}

int ApplyToSynthesisEngine(const ParamBlock& block) {
    // Local adapter that forwards each call straight to the synthesis engine.
    struct Engine : SynthesisSettings {
        int SetEngineParam(int id, int value) override { return synthesis::SetEngineParam(id, value); }
    } engine;
    return ApplyToSynthesis(block, engine);
}

}  // namespace pelorin
