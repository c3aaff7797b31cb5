// Recording the script with the HTS voice: Open JTalk gives each line its
// full-context labels, hts_engine renders them at 48 kHz with 5 ms frames
// and writes the timed labels and the log F0 track; the samples are then
// converted to the voice rate.
#ifndef PELORIN_VOICEBUILD_RECORDER_H
#define PELORIN_VOICEBUILD_RECORDER_H

#include <string>
#include <vector>

#include "recording.h"
#include "script.h"

namespace pelorin::voicebuild {

// The rate of the unit waveforms and of every recording's sample times.
inline constexpr int kVoiceRate = 22050;

struct RecorderSettings {
    std::string voicePath;       // .htsvoice
    std::string dictionaryPath;  // Open JTalk's MeCab dictionary folder
    std::string workFolder;      // intermediate files, ending with a separator
    int rate = kVoiceRate;
    int jobs = 2;
};

// Records every line; a line whose outputs already exist in the work folder
// is read back, not rendered again.  False with a message on the first failure.
bool RecordScript(const std::vector<ScriptLine>& script, const RecorderSettings& settings, std::vector<Recording>* out,
                  std::string* error);

// Reads one rendered line back: timed labels, 48 kHz raw samples and log F0.
bool LoadRendering(const std::string& stem, const ScriptLine& line, int rate, Recording* out, std::string* error);

}  // namespace pelorin::voicebuild

#endif
