// The engine parameters and status.
#include "engine.h"

#include "synthesis.h"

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

int engine::SetParam(int id, int value) {
    if (!KnownParam(id) || value < kParamSlots[id].low || value > kParamSlots[id].high) {
        SetStatus(kBadArgument);
        return kBadArgument;
    }
    params.*kParamSlots[id].member = value;
    return kOk;
}

}  // namespace pelorin::synthesis
