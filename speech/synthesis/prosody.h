// Durations, pitch contour and emotion of the parsed sentence.
#ifndef PELORIN_SYNTHESIS_PROSODY_H
#define PELORIN_SYNTHESIS_PROSODY_H

namespace pelorin::synthesis::prosody {

// Lays the morae out on each breath group's time axis.  kOk, or
// kExpandFailed (synthesis.h) when a phrase cannot be expanded into phonemes.
int ComputeDurations();

// Times the accent phrases and fills the group and mora pitch values.
void ComputePitch();

// Pitch in Hz x 16384 at time t (1/16384 s) of breath group `group` (from 0).
// Evaluating a phrase updates the phrase-continuity memory, so calls are
// made in time order within a group.
int PitchAt(int group, int t);

// Rescales mora timing and pitch by the emotion of kParamEmotion (1-3).
void ApplyEmotion();

// Forgets the pitch-rule cache and the phrase-continuity memory.
void ResetPitchState();

}  // namespace pelorin::synthesis::prosody

#endif
