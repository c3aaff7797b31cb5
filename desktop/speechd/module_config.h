// The module's configuration file, which speech-dispatcher names on the
// module's command line (modules/pelorin.conf).  Lines of a key and its
// values, in the style of speech-dispatcher's own files:
//
//   # the data folder of the library
//   PelorinDataFolder "/usr/share/pelorin"
//   # LIST VOICES names speaker kind 2 "female-2"
//   PelorinVoice "female-2" 2
//   # the voice type female2 is read by speaker kind 2
//   PelorinVoiceType "female2" 2
//
// Keys are compared without regard to case; values may be quoted.
#ifndef PELORIN_SPEECHD_MODULE_CONFIG_H
#define PELORIN_SPEECHD_MODULE_CONFIG_H

#include <string>
#include <string_view>
#include <vector>

#include "speechd/voice_settings.h"

namespace pelorin::speechd {

struct ModuleConfig {
    std::string dataFolder;
    // Names for speaker kinds; a kind of the data folder without one is
    // listed as "kind-N".
    std::vector<Voice> voiceNames;
    // Later entries for the same type win.
    std::vector<VoiceType> voiceTypes;
};

// The configuration before any file is read: the data folder `dataFolder`,
// the three speaker kinds of the project's data folder
// (female-0, male-1, female-2) and the voice types speech-dispatcher knows,
// the male ones on kind 1.
ModuleConfig DefaultModuleConfig(std::string dataFolder);

// Reads `text` (the contents of a configuration file) over `config`.
// False, with the line number and what is wrong in `error`, at the first
// line that is not understood; the lines before it are taken.
bool ReadModuleConfig(std::string_view text, ModuleConfig* config, std::string* error);

}  // namespace pelorin::speechd

#endif
