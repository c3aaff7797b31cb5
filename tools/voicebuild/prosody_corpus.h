// The natural sentences of the prosody models: the label corpus that
// tools/voicebuild/prosody_corpus.sh writes (sentences with Open JTalk's
// full-context labels), spoken by the HTS voice as durations and F0 only.
#ifndef PELORIN_VOICEBUILD_PROSODY_CORPUS_H
#define PELORIN_VOICEBUILD_PROSODY_CORPUS_H

#include <string>
#include <vector>

#include "recording.h"

namespace pelorin::voicebuild {

struct LabelledSentence {
    std::string text;                 // UTF-8
    std::vector<std::string> labels;  // untimed full-context labels, one per phone
};

// Parses a label corpus: for each sentence a line "# sentence", its label
// lines, an empty line.  False, naming the line, for a label line before
// any sentence or a sentence without labels.
bool ParseLabelCorpus(const std::string& text, std::vector<LabelledSentence>* out, std::string* error);
bool ReadLabelCorpus(const std::string& path, std::vector<LabelledSentence>* out, std::string* error);

// Generates the durations and F0 of every sentence with the HTS voice
// (`jobs` threads) and reads them as recordings at `rate`: morae, phrases,
// groups and the F0 track; with `withSamples` also the samples (rendered at
// 48 kHz and converted to `rate`), for units cut from natural speech.
bool RenderProsody(const std::vector<LabelledSentence>& sentences, const std::string& voicePath, int rate, int jobs,
                   std::vector<Recording>* out, std::string* error, bool withSamples = false);

}  // namespace pelorin::voicebuild

#endif
