// The engine's face: every function of synthesis.h, each checking what the
// seam promises (a loaded voice, its arguments) and calling the stage that
// does the work, in the order the header describes.
#include "synthesis.h"

#include "engine.h"
#include "notation.h"
#include "output_filters.h"
#include "prosody.h"
#include "sentence.h"
#include "template_prosody.h"
#include "voice_data.h"
#include "waveform.h"

namespace pelorin::synthesis {

// ---- Voice data ------------------------------------------------------------

int LoadVoice(const void* header, std::size_t headerSize, int durationSize, const void* duration,
              const void* pitchModel, std::size_t pitchModelSize, int speakerKind) {
    if (header == nullptr || duration == nullptr || pitchModel == nullptr) return kBadArgument;
    return voice::Load(header, headerSize, durationSize, duration, pitchModel, pitchModelSize, speakerKind);
}

std::size_t UnitIndexSize() { return voice::IndexSize(); }

int SetWaveformsInMemory(int flag) { return flag == 0 ? kOk : kBadArgument; }

int BuildUnitIndex(void* area, std::size_t areaSize, const void* features, std::size_t featuresSize,
                   std::FILE* waveforms, std::FILE* joinCosts) {
    if (!voice::Loaded()) return kNoVoice;
    if (area == nullptr || features == nullptr || waveforms == nullptr || joinCosts == nullptr) return kBadArgument;
    return voice::BuildIndex(area, areaSize, features, featuresSize, waveforms, joinCosts);
}

void UnloadVoice() { voice::Unload(); }

int GetSampleRate(int* rate) {
    if (!voice::Loaded()) return kNoVoice;
    if (rate == nullptr) return kBadArgument;
    *rate = voice::Rate();
    return kOk;
}

int GetBlockSize(int* samplesPerBlock) {
    if (!voice::Loaded()) return kNoVoice;
    if (samplesPerBlock == nullptr) return kBadArgument;
    *samplesPerBlock = voice::BlockSize();
    return kOk;
}

int GetSpeakerKind(int* kind) {
    if (!voice::Loaded()) return kNoVoice;
    if (kind == nullptr) return kBadArgument;
    *kind = voice::Kind();
    return kOk;
}

// ---- Parameters and output filter -------------------------------------------

int SetEngineParam(int id, int value) {
    if (!voice::Loaded()) return kNoVoice;
    return engine::SetParam(id, value);
}

int DesignShelvingFilter(int frequencyHz, int kind, int gainDb) {
    if (!voice::Loaded()) return kNoVoice;
    return filters::DesignShelving(voice::Rate(), frequencyHz, kind, gainDb);
}

// ---- Speaking ------------------------------------------------------------------

int ParseSymbols(const char* symbols, int* groupCountOut) {
    if (!voice::Loaded()) return kNoVoice;
    if (symbols == nullptr) return kBadArgument;
    // Clearing the status first means EngineStatus afterwards reports only what happened while
    // parsing this sentence.
    engine::SetStatus(0);
    // This clears the template pitch mode that ParseTemplate turns on, so a symbol-string sentence
    // is not treated as a template sentence.
    templates::LeavePitchMode();
    // The pitch-rule cache and the phrase-continuity memory are forgotten here, so nothing from
    // the previous sentence carries into this one's pitch.
    prosody::ResetPitchState();
    if (int rc = ParseNotation(symbols)) return rc;
    // Durations must come before pitch because ComputePitch times the accent phrases on the
    // laid-out morae; a failure here returns kExpandFailed.
    if (int rc = prosody::ComputeDurations()) return rc;
    prosody::ComputePitch();
    // Emotion runs last because it rescales timing and pitch that both earlier stages have filled;
    // level 0 leaves them as computed.
    if (engine::params.emotion >= 1 && engine::params.emotion <= 3) prosody::ApplyEmotion();
    ResetOutput();
    // The group count is written only on success, so on every error the caller's value stays
    // untouched.
    if (groupCountOut != nullptr) *groupCountOut = sentence::info.groupCount;
    return kOk;
}

int SynthesizeGroup(int groupIndex, int* blockCountOut) {
    // The count is zeroed before any check, so every failure leaves 0 blocks.
    if (blockCountOut != nullptr) *blockCountOut = 0;
    if (!voice::Loaded()) return kNoVoice;
    // The bound comes from the last parsed sentence; before any parse it is whatever the sentence
    // record last held.
    if (groupIndex < 0 || groupIndex >= sentence::info.groupCount) return kBadArgument;
    const int blocks = waveform::SynthesizeGroup(groupIndex);
    if (blocks < 0) return kGroupFailed;
    if (blockCountOut != nullptr) *blockCountOut = blocks;
    return kOk;
}

int OutputBlock(int groupIndex, int blockIndex, std::int16_t* out) {
    // Both a null buffer and a block that CopyBlock refuses are reported as kBadArgument; no voice
    // check is made here.
    if (out == nullptr || !waveform::CopyBlock(groupIndex, blockIndex, out)) return kBadArgument;
    // The echo, filter and volume are applied in place on the copied block.
    filters::ProcessBlock(out);
    return kOk;
}

void ResetOutput() { filters::ClearEcho(); }

int EngineStatus() { return engine::status; }

}  // namespace pelorin::synthesis
