// Desktop text as the library reads it: UTF-8 in, Shift-JIS (code page 932)
// out, with the readings of single characters and key names that a screen
// reader asks for.
#ifndef PELORIN_SPEECHD_SPEECH_TEXT_H
#define PELORIN_SPEECHD_SPEECH_TEXT_H

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::speechd {

// UTF-8 text in code page 932.  A character that code page 932 lacks is read
// as its nearest plain letter where there is one ("é" => "e", "ß" => "ss")
// and is otherwise left out, with a space in its place so that the words on
// either side stay apart ("猫😀犬" => "猫 犬"); a run of such characters
// leaves one space.  Bytes that are not UTF-8 are left out.
std::string Utf8ToCp932(std::string_view utf8);

// The characters of UTF-8 text, one string each; bytes that are not UTF-8
// are left out.
std::vector<std::string> Utf8Characters(std::string_view utf8);

// What to say for one character typed or moved over: the character itself,
// or a word for one that has no sound of its own when it stands alone
// (" " => "スペース", "\n" => "改行", "。" => "マル", "a" => "a").
std::string CharacterText(std::string_view character);

// What to say for a key name of speech-dispatcher: its parts joined by '_'
// ("shift_a", "control_alt_delete", "kp-enter") with each part read as a
// word ("shift_a" => "シフト a").  A part that is no known key name is read
// as written, a single character as CharacterText reads it.
std::string KeyText(std::string_view keyName);

// Text read one character at a time: the characters' readings one a line
// ("ab c" => "a\nb\nスペース\nc").
std::string SpelledText(std::string_view utf8);

}  // namespace pelorin::speechd

#endif
