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
}  // namespace engine

namespace {

// Where each parameter is kept and the values it takes, in id order.
struct ParamSlot {
    int EngineParams::*member;
    int low, high;
};
constexpr ParamSlot kParamSlots[kEngineParamCount] = {
    {&EngineParams::phraseLevel, 0, 9},
    {&EngineParams::pauseShift, 0, 9},
    {&EngineParams::unused, 0, 9},
    {&EngineParams::speed, 0, 9},
    {&EngineParams::pitch, 0, 9},
    {&EngineParams::volume, 0, 9},
    {&EngineParams::intonation, 0, 9},
    {&EngineParams::emotion, 0, 3},
    {&EngineParams::echoDelayMs, 1, 190},
    {&EngineParams::echoRatio, 0, 100},
    {&EngineParams::echoOn, 0, 1},
    {&EngineParams::templateDurationRatio, 50, 200},
    {&EngineParams::templateDurationOffset, -50, 50},
    {&EngineParams::templatePitchRatio, 50, 200},
    {&EngineParams::templatePitchOffset, -100, 100},
    {&EngineParams::filter, 0, 4},
};

bool KnownParam(int id) { return id >= 0 && id < kEngineParamCount; }

}  // namespace

int engine::ParamValue(int id) { return KnownParam(id) ? params.*kParamSlots[id].member : -1; }

int SetEngineParam(int id, int value) {
    if (!voice::Loaded()) return kNoVoice;
    if (!KnownParam(id) || value < kParamSlots[id].low || value > kParamSlots[id].high) {
        engine::SetStatus(kBadArgument);
        return kBadArgument;
    }
    engine::params.*kParamSlots[id].member = value;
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
