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
    int jobs = 2;
    int unitsPerGroup = 12;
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

// Cuts, models and lays out a voice from its recordings.
bool MakeVoice(const std::vector<Recording>& recordings, int unitsPerGroup, VoiceImages* images, std::string* summary,
               std::string* error);

bool BuildVoice(const BuildSettings& settings, std::string* summary, std::string* error);

}  // namespace pelorin::voicebuild

#endif
