// Loading the voice data set of a speaker kind into the work buffer.
#ifndef PELORIN_FRAME_VOICE_LOADER_H
#define PELORIN_FRAME_VOICE_LOADER_H

namespace pelorin {

// Reads and descrambles the kind's header, duration, pitch and unit-feature
// files into their regions and holds its waveform and join-cost files open.
// Nothing happens when the kind is already loaded.  Returns 0 or the code of
// the first file that cannot be read.
int LoadVoiceSet(int kind);

// Closes the held voice files and marks no kind as loaded.
void UnloadVoiceSet();

// The six files of `kind` can all be opened; otherwise the code of the first
// that cannot, tested in the order header, features, waveforms, join costs,
// pitch, duration.
int CheckVoiceFiles(int kind);

}  // namespace pelorin

#endif
