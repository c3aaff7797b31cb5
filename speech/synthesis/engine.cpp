// Engine parameters, status and the sentence entry point.
#include "engine.h"

#include "notation.h"
#include "prosody.h"
#include "sentence.h"
#include "synthesis.h"
#include "voice_data.h"

namespace pelorin::synthesis {

namespace engine {
EngineParams params;
int status = 0;

int ParamValue(int id) {
    const EngineParams& p = params;
    switch (id) {
        case kParamPhraseLevel: return p.phraseLevel;
        case kParamPauseShift: return p.pauseShift;
        case kParamUnused: return p.unused;
        case kParamSpeed: return p.speed;
        case kParamPitch: return p.pitch;
        case kParamVolume: return p.volume;
        case kParamIntonation: return p.intonation;
        case kParamEmotion: return p.emotion;
        case kParamEchoDelay: return p.echoDelayMs;
        case kParamEchoRatio: return p.echoRatio;
        case kParamEcho: return p.echoOn;
        case kParamDurationRatio: return p.templateDurationRatio;
        case kParamDurationOffset: return p.templateDurationOffset;
        case kParamPitchRatio: return p.templatePitchRatio;
        case kParamPitchOffset: return p.templatePitchOffset;
        case kParamFilter: return p.filter;
        default: return -1;
    }
}
}  // namespace engine

namespace {

struct ParamRange {
    int low, high;
};
constexpr ParamRange kRanges[kEngineParamCount] = {{0, 9}, {0, 9},   {0, 9},   {0, 9},     {0, 9},    {0, 9},    {0, 9},   {0, 3},
                                    {1, 190}, {0, 100}, {0, 1}, {50, 200}, {-50, 50}, {50, 200}, {-100, 100}, {0, 4}};

}  // namespace

int SetEngineParam(int id, int value) {
    if (!voice::Loaded()) return kNoVoice;
    if (id < 0 || id >= kEngineParamCount || value < kRanges[id].low || value > kRanges[id].high) {
        engine::SetStatus(kBadArgument);
        return kBadArgument;
    }
    EngineParams& p = engine::params;
    const auto v16 = static_cast<std::int16_t>(value);
    switch (id) {
        case kParamPhraseLevel: p.phraseLevel = v16; break;
        case kParamPauseShift: p.pauseShift = v16; break;
        case kParamUnused: p.unused = v16; break;
        case kParamSpeed: p.speed = v16; break;
        case kParamPitch: p.pitch = v16; break;
        case kParamVolume: p.volume = v16; break;
        case kParamIntonation: p.intonation = v16; break;
        case kParamEmotion: p.emotion = value; break;
        case kParamEchoDelay: p.echoDelayMs = value; break;
        case kParamEchoRatio: p.echoRatio = value; break;
        case kParamEcho: p.echoOn = value; break;
        case kParamDurationRatio: p.templateDurationRatio = v16; break;
        case kParamDurationOffset: p.templateDurationOffset = v16; break;
        case kParamPitchRatio: p.templatePitchRatio = v16; break;
        case kParamPitchOffset: p.templatePitchOffset = v16; break;
        default: p.filter = v16; break;
    }
    return kOk;
}

int ParseSymbols(const char* symbols, int* groupCountOut) {
    if (!voice::Loaded()) return kNoVoice;
    if (symbols == nullptr) return kBadArgument;
    engine::SetStatus(0);
    prosody::ResetPitchState();
    if (int rc = ParseNotation(symbols)) return rc;
    if (int rc = prosody::ComputeDurations()) return rc;
    prosody::ComputePitch();
    if (engine::params.emotion >= 1 && engine::params.emotion <= 3) prosody::ApplyEmotion();
    ResetOutput();
    if (groupCountOut != nullptr) *groupCountOut = sentence::info.groupCount;
    return kOk;
}

int EngineStatus() { return engine::status; }

}  // namespace pelorin::synthesis
