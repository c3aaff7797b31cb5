// The two request loops that run in a thread of their own (or the caller's):
// playing a channel's text on the sound device and writing it to a WAV file.
#ifndef PELORIN_FRAME_PLAYBACK_H
#define PELORIN_FRAME_PLAYBACK_H

namespace pelorin {

// Plays the preset text of `ch` until it is used up or aborted; the end code
// lands in the channel's talk control.
void RunPlayback(int ch);

// Writes the preset text of `ch` into the WAV file at the channel's path.
void RunWaveFile(int ch);

}  // namespace pelorin

#endif
