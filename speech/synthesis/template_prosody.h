// Npm template prosody: the sentence of a template built from its recorded
// durations and pitches with the slots' morae spliced in, the template-mode
// speed and pitch adjustments, and the template pitch mode, in which the
// pitch marks follow the template's pitch points instead of the pitch model.
// LoadTemplates, UnloadTemplates and ParseTemplate (synthesis.h) live here.
#ifndef PELORIN_SYNTHESIS_TEMPLATE_PROSODY_H
#define PELORIN_SYNTHESIS_TEMPLATE_PROSODY_H

namespace pelorin::synthesis::templates {

// Set by a successful ParseTemplate, cleared by ParseSymbols.
bool PitchModeSelected();
void LeavePitchMode();

// Pitch in Hz x 16384 at time t of breath group `group` in template pitch
// mode: the straight lines through (startTime, startPitch) and each mora's
// (moraEnd, pitchEnd), with an integer slope.  Before startTime, or where
// the line falls below 1 Hz, 200 Hz; after the last point its pitch holds.
int PitchAt(int group, int t);

}  // namespace pelorin::synthesis::templates

#endif
