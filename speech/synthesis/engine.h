// Engine-wide state shared by the stages: the parameter table, the status
// value and the time/pitch units.
#ifndef PELORIN_SYNTHESIS_ENGINE_H
#define PELORIN_SYNTHESIS_ENGINE_H

#include <cstdint>

namespace pelorin::synthesis {

// Times are in 1/16384 s, pitches in Hz x 16384.
inline constexpr int kTimeUnitsPerSecond = 16384;
inline constexpr int kPitchScale = 16384;

// Warning and error values that later stages leave in the engine status.
// Any of them makes the breath group fail with 2005.
enum StatusCode : int {
    kStatusTooManyMarks = 9002,     // a ninth pitch mark in one block
    kStatusMoraTooLong = 9003,      // a mora of more than 250 blocks
    kStatusUnitNotFound = 9005,     // a unit (key, type) group is missing
    kStatusMoraClipped = 9007,      // consonant + vowel over 500 ms
    kStatusNoGroupStart = 9008,     // a template whose first entry starts no breath group
    kStatusUnitMissing = 9009,      // a mora's own or transition unit is missing
    // Codes of this implementation for conditions the design leaves open:
    kStatusWaveformUnreadable = 9010,  // waveform file read failed or short
    kStatusJoinCostUnreadable = 9011,  // join-cost matrix unreadable or inconsistent
    kStatusZeroPitch = 9012,           // the pitch model gave 0 Hz: no period
    kStatusBufferFull = 9013,          // samples would run past the group buffer
    kStatusTooManyTargets = 9014,      // more than 512 unit positions in a group
};

// Engine parameters 0-15, stored with the widths of the parameter table.
struct EngineParams {
    std::int16_t phraseLevel = 5;     // 0
    std::int16_t pauseShift = 5;      // 1
    std::int16_t unused2 = 5;         // 2
    std::int16_t speed = 5;           // 3
    std::int16_t pitch = 5;           // 4
    std::int16_t volume = 5;          // 5
    std::int16_t intonation = 5;      // 6
    std::int32_t emotion = 0;         // 7
    std::int32_t echoDelayMs = 1;     // 8
    std::int32_t echoRatio = 0;       // 9
    std::int32_t echoOn = 0;          // 10
    std::int16_t templateDurationRatio = 100;  // 11
    std::int16_t templateDurationOffset = 0;   // 12
    std::int16_t templatePitchRatio = 100;     // 13
    std::int16_t templatePitchOffset = 0;      // 14
    std::int16_t filter = 0;          // 15
};

namespace engine {

extern EngineParams params;
extern int status;

inline void SetStatus(int code) { status = code; }

// Reads parameter `id` (0-15) as an int; -1 for an unknown id.
int ParamValue(int id);

}  // namespace engine
}  // namespace pelorin::synthesis

#endif
