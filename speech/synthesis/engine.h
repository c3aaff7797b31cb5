// Engine-wide state shared by the stages: the parameter table, the status
// value and the time/pitch units.
#ifndef PELORIN_SYNTHESIS_ENGINE_H
#define PELORIN_SYNTHESIS_ENGINE_H

#include <algorithm>
#include <cstdint>

namespace pelorin::synthesis {

// Times are in 1/16384 s, pitches in Hz x 16384.
inline constexpr int kTimeUnitsPerSecond = 16384;
inline constexpr int kPitchScale = 16384;

// Warning and error values that later stages leave in the engine status.
// Any of them makes the breath group fail with kGroupFailed.
enum StatusCode : int {
    kStatusTooManyMarks = 9002,  // a ninth pitch mark in one block
    kStatusMoraTooLong = 9003,   // a mora of more than 250 blocks
    kStatusUnitNotFound = 9005,  // a unit (key, type) group is missing
    kStatusMoraClipped = 9007,   // consonant + vowel over 500 ms
    kStatusNoGroupStart = 9008,  // a template whose first entry starts no breath group
    kStatusUnitMissing = 9009,   // a mora's own or transition unit is missing
    // What the voice files or a request can still run into:
    kStatusWaveformUnreadable = 9010,  // waveform file read failed or short
    kStatusJoinCostUnreadable = 9011,  // join-cost matrix unreadable or inconsistent
    kStatusZeroPitch = 9012,           // the pitch model gave 0 Hz: no period
    kStatusBufferFull = 9013,          // samples would run past the group buffer
    kStatusTooManyTargets = 9014,      // more than 512 unit positions in a group
};

// The engine parameters (EngineParam in synthesis.h), with their defaults.
struct EngineParams {
    int phraseLevel = 5;
    int pauseShift = 5;
    int unused = 5;
    int speed = 5;
    int pitch = 5;
    int volume = 5;
    int intonation = 5;
    int emotion = 0;
    int echoDelayMs = 1;
    int echoRatio = 0;
    int echoOn = 0;
    int templateDurationRatio = 100;
    int templateDurationOffset = 0;
    int templatePitchRatio = 100;
    int templatePitchOffset = 0;
    int filter = 0;
};

// A value held at the ends of the 16-bit sample range rather than wrapped.
inline std::int16_t Saturate16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

namespace engine {

extern EngineParams params;
extern int status;

inline void SetStatus(int code) { status = code; }

// Reads parameter `id` as an int; -1 for an unknown id.
int ParamValue(int id);
// Sets parameter `id`: kOk, or kBadArgument (and the status) for an unknown
// id or a value outside its range.
int SetParam(int id, int value);

}  // namespace engine
}  // namespace pelorin::synthesis

#endif
