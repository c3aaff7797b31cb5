// The whole build of one speaker kind: record, cut, model, write.
#ifndef PELORIN_VOICEBUILD_BUILDER_H
#define PELORIN_VOICEBUILD_BUILDER_H

#include <string>
#include <vector>

#include "recording.h"
#include "voice_files.h"

namespace pelorin::voicebuild {

struct BuildSettings {
    int kind = 0;
    std::string voicePath;
    std::string dictionaryPath = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    std::string outputFolder;  // ending with a separator
    std::string workFolder;    // ending with a separator
    // The prosody corpus (fit.lab, validation.lab), ending with a separator;
    // empty: the script's own natural sentences serve the prosody models.
    std::string sentencesFolder;
    int jobs = 2;
    int unitsPerGroup = 16;
    // The first this many fitting sentences of the corpus are rendered
    // whole, and units are cut from them too: units of natural speech.
    int unitSentences = 100;
};

// Unit selection settings of every voice we build.
SelectionSettings DefaultSelectionSettings();

// The lowest pitch of a voice: the 1st percentile of the voiced F0 frames of
// all its recordings (the lines rendered lower included); 0 without any.
float LowestPitch(const std::vector<Recording>& recordings);

// Takes the DC offset off every recording, with a high-pass two octaves
// below the voice's lowest pitch (at most 25 Hz), before units are cut from
// them:
// the HTS renderings of some voices sit hundreds of steps above zero, and
// units that carry it would shift the whole output.
void RemoveDcOffset(std::vector<Recording>* recordings);

// The sentences of the prosody corpus as the HTS voice speaks them: the
// fitting set and the validation set, which chooses what the fit leaves
// open, as durations and F0; and the first fitting sentences again with
// their samples, for units.  Without a corpus the recording script's own
// natural sentences serve as both sets.
struct ProsodySentences {
    std::vector<Recording> fit, validation;
    std::vector<Recording> rendered;
};

// Reads the prosody corpus of `folder` and speaks it with the HTS voice,
// the first `rendered` fitting sentences with their samples.
bool RecordProsody(const std::string& folder, const std::string& voicePath, int jobs, int rendered,
                   ProsodySentences* out, std::string* error);

// Cuts, models and lays out a voice: units from the recordings of the
// script and the corpus's rendered sentences, the models from the natural
// sentences.
bool MakeVoice(const std::vector<Recording>& recordings, const ProsodySentences& prosody, int unitsPerGroup,
               VoiceImages* images, std::string* summary, std::string* error);

bool BuildVoice(const BuildSettings& settings, std::string* summary, std::string* error);

}  // namespace pelorin::voicebuild

#endif
