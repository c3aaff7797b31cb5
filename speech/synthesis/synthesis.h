// The synthesis engine as the library frame sees it.
//
// The frame loads a voice (LoadVoice, UnitIndexSize, SetWaveformsInMemory,
// BuildUnitIndex, DesignShelvingFilter) and the Npm templates
// (LoadTemplates), sets the engine parameters (SetEngineParam), then for
// every sentence calls ParseSymbols (or ParseTemplate) and, for each breath
// group i from 0, SynthesizeGroup(i) followed by OutputBlock for each of the
// group's blocks.  The engine keeps all of its state in static
// storage; it has no locks, the frame serialises every call.
//
// Images handed to the engine are the descrambled file contents.  They are
// referenced, not copied, and must stay valid until the next LoadVoice or
// UnloadVoice.  Every image comes with its size so that a damaged voice file
// is refused instead of being read out of bounds.
#ifndef PELORIN_SYNTHESIS_SYNTHESIS_H
#define PELORIN_SYNTHESIS_SYNTHESIS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pelorin::synthesis {

// Result codes of the engine (the frame maps them to its own).
enum EngineCode : int {
    kOk = 0,
    kNoVoice = 3001,       // no voice loaded
    kBadArgument = 3002,   // null pointer, unknown id, value out of range
    kGroupFailed = 2005,   // a breath group could not be synthesised
    kVoiceRefused = -1,    // LoadVoice / BuildUnitIndex: the voice data is malformed
    kNoTemplate = 6001,    // ParseTemplate: no template of that id, or one not starting a breath group
    kBadSlot = 6002,       // ParseTemplate: a slot string without terminator, empty, too long or without kana
    kBadTemplate = 6003,   // ParseTemplate: template entries that form no mora or slots without descriptors
};

// ---- Voice data ----------------------------------------------------------

// Takes the voice header, duration model and pitch model images.  Returns 0,
// 3002 for a null image, or -1 when the duration image is not exactly
// 16 + M + 8N bytes or any image is malformed (the frame reports 302).  A
// header is malformed also when a unit's pitch marks are not strictly
// ascending or lie outside its waveform, when its segment or stored length
// runs past the waveform, when a (key, type) group holds more than 32 767
// units, or when the output stage cannot convert the voice's rate.
int LoadVoice(const void* header, std::size_t headerSize, int durationSize, const void* duration,
              const void* pitchModel, std::size_t pitchModelSize, int speakerKind);

// Bytes the derived unit tables need: 8 per unit record plus 12 per
// (key, type) group.  0 when no voice is loaded.
std::size_t UnitIndexSize();

// Waveforms are always read on demand from the open waveform file: 0 is the
// only accepted flag (3002 otherwise).
int SetWaveformsInMemory(int flag);

// Builds the derived unit tables in `area` (at least UnitIndexSize() bytes,
// 4-byte aligned) from the unit feature image and keeps both open files for
// later reads; the frame keeps them open and closes them.  Returns 0, 3001
// without a voice, 3002 for null arguments, -1 for a malformed feature image
// or an area that is too small.
int BuildUnitIndex(void* area, std::size_t areaSize, const void* features, std::size_t featuresSize,
                   std::FILE* waveforms, std::FILE* joinCosts);

// Forgets the loaded voice (the frame closes the files itself).
void UnloadVoice();

// Getters: 0 and the value, or 3001 before a successful LoadVoice.
int GetSampleRate(int* rate);
int GetBlockSize(int* samplesPerBlock);  // samples per 2 ms output block
int GetSpeakerKind(int* kind);

// ---- Parameters and output filter ---------------------------------------

// Ids 0-15 (speed, pitch, volume, emotion, echo, filter, template settings).
// 3001 before a voice is loaded, 3002 (and engine status) for an unknown id
// or a value out of range.
int SetEngineParam(int id, int value);

// Designs the output shelving filter for the voice's rate: kind 0 high
// shelf, 1 low shelf, 2 peaking.  3001 before a voice is loaded, 3002 for
// another kind or a frequency outside 1 .. rate / 2.
int DesignShelvingFilter(int frequencyHz, int kind, int gainDb);

// ---- Speaking -----------------------------------------------------------

// Parses one symbol string (one sentence) and computes its durations, pitch
// and emotion.  Returns 0 and the number of breath groups, or an error code
// (1001-1012, 4001, 3001, 3002).
int ParseSymbols(const char* symbols, int* groupCountOut);

// Renders breath group `groupIndex` (from 0) of the last parsed sentence.
// Returns 0 and its number of output blocks, or 2005.
int SynthesizeGroup(int groupIndex, int* blockCountOut);

// Writes block `blockIndex` of the last synthesised group (block size
// samples) with echo, output filter and volume applied.  Blocks are asked
// for in order from 0.  Returns 0, or 3002 for an index outside the group.
int OutputBlock(int groupIndex, int blockIndex, int blockCount, std::int16_t* out);

// Clears the echo accumulator (ParseSymbols does so for every sentence).
void ResetOutput();

// ---- Npm templates ------------------------------------------------------

// Takes the descrambled plnpm.dat image (common/npm_format.h), referenced
// until the next LoadTemplates or UnloadTemplates.  3001 without a voice,
// 3002 for a null image, 0 otherwise.
int LoadTemplates(const void* image, std::size_t size);
void UnloadTemplates();

// Builds the sentence of template `templateId` with its recorded durations
// and pitches, splicing in the morae of `slotSymbols` (one symbol string
// per slot, each ending with "." or "?", timed and pitched by the model);
// its pitch marks then follow the template's pitch points.  Returns 0 and
// the number of breath groups, 3001 without a voice or templates, 3002 for
// a null string, 6001-6003, or an error of a slot's symbol string
// (1001-1012, 4001).
int ParseTemplate(int templateId, const char* slotSymbols, int* groupCountOut);

// The last warning or error of the engine (0 when none).
int EngineStatus();

}  // namespace pelorin::synthesis

#endif
