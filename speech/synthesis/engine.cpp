// Engine parameters, status and the sentence entry point.
#include "engine.h"

#include "notation.h"
#include "prosody.h"
#include "sentence.h"
#include "synthesis.h"
#include "template_prosody.h"
#include "voice_data.h"

namespace pelorin::synthesis {

namespace engine {
// Process-wide state, shared by every stage without locking.
EngineParams params;
int status = 0;

int ParamValue(int id) {
    const EngineParams& p = params;
    switch (id) {
        case 0: return p.phraseLevel;
        case 1: return p.pauseShift;
        case 2: return p.unused2;
        case 3: return p.speed;
        case 4: return p.pitch;
        case 5: return p.volume;
        case 6: return p.intonation;
        case 7: return p.emotion;
        case 8: return p.echoDelayMs;
        case 9: return p.echoRatio;
        case 10: return p.echoOn;
        case 11: return p.templateDurationRatio;
        case 12: return p.templateDurationOffset;
        case 13: return p.templatePitchRatio;
        case 14: return p.templatePitchOffset;
        case 15: return p.filter;
        default: return -1;
    }
}
}  // namespace engine

namespace {

struct ParamRange {
    int low, high;
};
// Inclusive bounds indexed by parameter id: id 8 accepts 1 to 190, so 0 is rejected, and id 10
// takes only 0 or 1.
constexpr ParamRange kRanges[16] = {{0, 9}, {0, 9},   {0, 9},   {0, 9},     {0, 9},    {0, 9},    {0, 9},   {0, 3},
                                    {1, 190}, {0, 100}, {0, 1}, {50, 200}, {-50, 50}, {50, 200}, {-100, 100}, {0, 4}};

}  // namespace

int SetEngineParam(int id, int value) {
    // Without a voice the call fails with kNoVoice and leaves the status untouched.
    if (!voice::Loaded()) return kNoVoice;
    // The id is bounded before kRanges is indexed, so an out-of-range id never reads past the
    // table.
    if (id < 0 || id > 15 || value < kRanges[id].low || value > kRanges[id].high) {
        engine::SetStatus(kBadArgument);
        return kBadArgument;
    }
    EngineParams& p = engine::params;
    const auto v16 = static_cast<std::int16_t>(value);
    switch (id) {
        case 0: p.phraseLevel = v16; break;
        case 1: p.pauseShift = v16; break;
        case 2: p.unused2 = v16; break;
        case 3: p.speed = v16; break;
        case 4: p.pitch = v16; break;
        case 5: p.volume = v16; break;
        case 6: p.intonation = v16; break;
        case 7: p.emotion = value; break;
        case 8: p.echoDelayMs = value; break;
        case 9: p.echoRatio = value; break;
        case 10: p.echoOn = value; break;
        case 11: p.templateDurationRatio = v16; break;
        case 12: p.templateDurationOffset = v16; break;
        case 13: p.templatePitchRatio = v16; break;
        case 14: p.templatePitchOffset = v16; break;
        // Only id 15 can reach this case after the check above.
        default: p.filter = v16; break;
    }
    return kOk;
}

int ParseSymbols(const char* symbols, int* groupCountOut) {
    if (!voice::Loaded()) return kNoVoice;
    // A null string returns kBadArgument without changing the status.
    if (symbols == nullptr) return kBadArgument;
    // The status is cleared first, so any code left after this call comes from this sentence's
    // stages.
    engine::SetStatus(0);
    templates::LeavePitchMode();
    prosody::ResetPitchState();
    // Each step works on what the previous one left. A failing parse or duration step returns its
    // code at once, which skips pitch, emotion and the output reset.
    if (int rc = ParseNotation(symbols)) return rc;
    if (int rc = prosody::ComputeDurations()) return rc;
    prosody::ComputePitch();
    // Emotion 0 skips ApplyEmotion; the range table allows only 0 to 3.
    if (engine::params.emotion >= 1 && engine::params.emotion <= 3) prosody::ApplyEmotion();
    ResetOutput();
    // The group count is optional; pass null to skip it.
    if (groupCountOut != nullptr) *groupCountOut = sentence::info.groupCount;
    return kOk;
}

// Returns the last value any stage set; it is 0 after a ParseSymbols whose stages left no code.
int EngineStatus() { return engine::status; }

}  // namespace pelorin::synthesis
