// The duration model fitted to the recordings and the tables of the voice
// header (pauses, vowel offsets per speed level, base pitch per level, long
// vowels); the pitch model is in pitch_model.h.
#ifndef PELORIN_VOICEBUILD_MODELS_H
#define PELORIN_VOICEBUILD_MODELS_H

#include <cstdint>
#include <vector>

#include "recording.h"
#include "voice_files.h"

namespace pelorin::voicebuild {

// One phoneme of an accent phrase as the engine's duration stage lists it,
// with the duration measured in the recording.
struct TimedPhoneme {
    int phoneme = 0;
    int flags = 0;
    int durationMs = 0;
};

// The engine's phoneme list of one accent phrase: entry 0 the left context,
// then the phrase's own phonemes, then the pause or look-ahead entry.
// `left` carries the left context from phrase to phrase through a sentence.
std::vector<TimedPhoneme> PhrasePhonemes(const Recording& rec, int phrase, int* left);

// The duration key bytes (k0, k1, k2) of entry i of a phrase list.
void DurationKey(const std::vector<TimedPhoneme>& list, std::size_t i, int key[3]);

// Records the mean duration (and a slope over the phrase length) of every
// key the engine looks up.  The keys `recordings` hold are fitted on them
// alone; `extra` adds the keys only it holds (the designed lines lend the
// rare morae that natural sentences lack, such as ｸｧ).
std::vector<std::uint8_t> FitDurationModel(const std::vector<Recording>& recordings,
                                           const std::vector<Recording>& extra = {});

VoiceHeader FitHeader(const std::vector<Recording>& recordings, float basePitch);

}  // namespace pelorin::voicebuild

#endif
