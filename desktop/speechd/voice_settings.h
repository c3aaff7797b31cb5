// The voice settings that speech-dispatcher sends before every message
// (rate, pitch, volume, voice type, punctuation and spelling modes), and
// how they become the library's parameter levels.
#ifndef PELORIN_SPEECHD_VOICE_SETTINGS_H
#define PELORIN_SPEECHD_VOICE_SETTINGS_H

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin::speechd {

enum class Punctuation { None, Some, Most, All };

// As speech-dispatcher sends them: rate, pitch, pitch range and volume from
// -100 to 100 with 0 the voice's own; a voice type such as "female2"; the
// name of a voice of LIST VOICES, or empty.
struct VoiceSettings {
    int rate = 0;
    int pitch = 0;
    int pitchRange = 0;
    int volume = 0;
    Punctuation punctuation = Punctuation::None;
    bool spelling = false;
    std::string voiceType = "male1";
    std::string synthesisVoice;
};

// Takes one "name=value" line of a SET block into `settings`.  False when
// the value is not one that the name takes ("rate=fast", "rate=101");
// names the module has no use for ("language", "cap_let_recogn") are taken
// and ignored, so that a newer server's additions do not fail its messages.
bool ApplySetting(std::string_view name, std::string_view value, VoiceSettings* settings);

// A speech-dispatcher value (-100..100) as a library level (0..9) whose
// middle, 5, is the voice's own: -100 => 0, 0 => 5, 100 => 9.
int LevelFromSpeechd(int value);

// Which of the library's ten sign groups are read aloud under a
// punctuation mode.  The groups: 0 shapes, 1 circled numbers, 2 units and
// currency, 3 era signs, 4 abbreviation signs, 5 box drawing, 6 mathematics,
// 7 quotation marks and brackets, 8 other marks (＃＆＊＠※ arrows),
// 9 punctuation.
std::array<bool, 10> SignGroupsRead(Punctuation mode);

// A speaker kind of the data folder under the name LIST VOICES gives it.
struct Voice {
    std::string name;
    int kind = 0;
};

// Which speaker kind reads a voice type ("male1" => 1).
struct VoiceType {
    std::string type;
    int kind = 0;
};

// The speaker kind for `settings`: the chosen synthesis voice when it is
// one of `voices`, else the kind of the voice type when that kind is one of
// `voices`, else the first of `voices` (-1 when there are none).
int KindFor(const VoiceSettings& settings, const std::vector<Voice>& voices, const std::vector<VoiceType>& types);

}  // namespace pelorin::speechd

#endif
