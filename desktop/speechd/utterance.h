// A message of speech-dispatcher as the library will read it: pieces of
// Shift-JIS text, each read as text or character by character, with the
// index mark to report and the pause to keep once it has been heard.
#ifndef PELORIN_SPEECHD_UTTERANCE_H
#define PELORIN_SPEECHD_UTTERANCE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speechd/voice_settings.h"

namespace pelorin::speechd {

// The kinds of message of the module protocol.
enum class MessageType { Text, Character, Key, SoundIcon };

enum class Reading {
    Text,        // read as sentences
    Characters,  // one character or key name a line, each read as such, signs included
};

struct UtterancePiece {
    std::string text;  // code page 932; may be empty when only a mark or a pause is left
    Reading reading = Reading::Text;
    int pauseAfterMs = 0;
    std::optional<std::string> markAfter;
};

struct Utterance {
    std::vector<UtterancePiece> pieces;
};

// The utterance of one message.  Text messages are SSML: their marks end
// pieces and their spelled parts are read as characters, and the spelling
// mode of `settings` spells all of them.  A character message reads its one
// character and a key message its key name, as such.  Sound icons have no
// sound here and give no pieces.  Text longer than `maxPieceBytes` in
// Shift-JIS is cut into pieces of at most that many bytes, after a line or
// a sentence where there is one, never inside a character.
Utterance BuildUtterance(MessageType type, std::string_view data, const VoiceSettings& settings,
                         std::size_t maxPieceBytes);

// The code page 932 text cut into pieces of at most `maxBytes` bytes
// (maxBytes >= 2): each cut follows the last line feed or "。" that keeps
// the piece within the limit, or falls at the last whole character.
std::vector<std::string> CutCp932(std::string_view text, std::size_t maxBytes);

}  // namespace pelorin::speechd

#endif
