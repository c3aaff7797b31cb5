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
    kExpandFailed = 4001,  // ParseSymbols: a phrase could not be expanded into phonemes
    kNoTemplate = 6001,    // ParseTemplate: no template of that id, or one not starting a breath group
    kBadSlot = 6002,       // ParseTemplate: a slot string without terminator, empty, too long or without kana
    kBadTemplate = 6003,   // ParseTemplate: template entries that form no mora or slots without descriptors
};

// ParseSymbols: what the parser found wrong with a symbol string.
enum ParseError : int {
    kErrPrefixDigit = 1001,     // a group prefix (S, P, V, F) without its digit
    kErrBadKana = 1002,         // a kana that starts no mora, or a bad timing or pitch suffix
    kErrBadByte = 1003,         // a byte the notation does not know
    kErrNoEnd = 1004,           // no "." or "?" before the end or 4096 bytes
    kErrTooManyMorae = 1005,    // more than 2048 morae
    kErrTooManyGroups = 1006,   // 32 breath groups
    kErrTooManyPhrases = 1007,  // 128 accent phrases
    kErrGroupPhrases = 1008,    // more than 10 accent phrases in one group
    kErrGroupMorae = 1009,      // more than 100 morae in one group
    kErrPhraseMorae = 1010,     // more than 30 morae in one accent phrase
    kErrKValue = 1012,          // K without its two digits
};

// ---- Voice data ----------------------------------------------------------

// Takes the voice header, duration model and pitch model images.  Returns
// kOk, kBadArgument for a null image, or kVoiceRefused when the duration image
// is not exactly 16 + M + 8N bytes or any image is malformed.  A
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
// only accepted flag (kBadArgument otherwise).
int SetWaveformsInMemory(int flag);

// Builds the derived unit tables in `area` (at least UnitIndexSize() bytes,
// 4-byte aligned) from the unit feature image and keeps both open files for
// later reads; the frame keeps them open and closes them.  Returns kOk,
// kNoVoice without a voice, kBadArgument for null arguments, kVoiceRefused
// for a malformed feature image or an area that is too small.
int BuildUnitIndex(void* area, std::size_t areaSize, const void* features, std::size_t featuresSize,
                   std::FILE* waveforms, std::FILE* joinCosts);

// Forgets the loaded voice (the frame closes the files itself).
void UnloadVoice();

// Getters: kOk and the value, kNoVoice before a successful LoadVoice,
// kBadArgument for a null pointer.
int GetSampleRate(int* rate);
int GetBlockSize(int* samplesPerBlock);  // samples per 2 ms output block
int GetSpeakerKind(int* kind);

// ---- Parameters and output filter ---------------------------------------

// The engine parameters, by id.  The frame sets them from a channel's
// parameters before every segment; the parser, the prosody stages and the
// output stage read them.  Ranges in brackets; every level defaults to 5.
enum EngineParam : int {
    kParamPhraseLevel = 0,      // default level of accent phrases [0, 9]
    kParamPauseShift = 1,       // added to the level of every "|" pause, 5 adding nothing [0, 9]
    kParamUnused = 2,           // taken and stored, read by no stage [0, 9]
    kParamSpeed = 3,            // default speed level of breath groups [0, 9]
    kParamPitch = 4,            // default pitch level of breath groups [0, 9]
    kParamVolume = 5,           // output volume level, also the groups' default [0, 9]
    kParamIntonation = 6,       // default intonation level of breath groups [0, 9]
    kParamEmotion = 7,          // 0 none, 1-3 the emotions of the prosody stage [0, 3]; default 0
    kParamEchoDelay = 8,        // echo delay in ms [1, 190]; default 1
    kParamEchoRatio = 9,        // echo ratio in percent [0, 100]; default 0
    kParamEcho = 10,            // 1 echo on [0, 1]; default 0
    kParamDurationRatio = 11,   // template prosody: duration ratio in percent [50, 200]; default 100
    kParamDurationOffset = 12,  // duration offset in ms [-50, 50]; default 0
    kParamPitchRatio = 13,      // template prosody: pitch ratio in percent [50, 200]; default 100
    kParamPitchOffset = 14,     // pitch offset in Hz [-100, 100]; default 0
    kParamFilter = 15,          // 4 the shelving output filter, 0-3 none [0, 4]; default 0
    kEngineParamCount = 16,
};

// The value of kParamFilter that turns the shelving output filter on.
inline constexpr int kFilterShelving = 4;

// Sets one engine parameter.  kBadArgument (and the engine status) for an
// unknown id or a value out of its range, kNoVoice before a voice is loaded.
int SetEngineParam(int id, int value);

// Designs the output shelving filter for the voice's rate: kind 0 high
// shelf, 1 low shelf, 2 peaking.  kNoVoice before a voice is loaded,
// kBadArgument for another kind or a frequency outside 1 .. rate / 2.
int DesignShelvingFilter(int frequencyHz, int kind, int gainDb);

// ---- Speaking -----------------------------------------------------------

// Parses one symbol string (one sentence) and computes its durations, pitch
// and emotion.  Returns kOk and the number of breath groups, a ParseError,
// kExpandFailed, kNoVoice, or kBadArgument for a null string.
int ParseSymbols(const char* symbols, int* groupCountOut);

// Renders breath group `groupIndex` (from 0) of the last parsed sentence.
// Returns kOk and its number of output blocks; kGroupFailed when a warning
// is left in the engine status (EngineStatus says which) or unit selection
// runs out of room; kNoVoice; kBadArgument for a group the sentence lacks.
int SynthesizeGroup(int groupIndex, int* blockCountOut);

// Writes block `blockIndex` of the last synthesised group (block size
// samples) with echo, output filter and volume applied.  Blocks are asked
// for in order from 0.  Returns kOk, or kBadArgument for a null buffer or
// a block outside the last synthesised group.
int OutputBlock(int groupIndex, int blockIndex, std::int16_t* out);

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

// The last warning or error of the engine: 0 when none, kBadArgument after
// a refused parameter, or one of engine.h's StatusCode warnings.
int EngineStatus();

}  // namespace pelorin::synthesis

#endif
