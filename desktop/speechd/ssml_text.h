// The text of a speech-dispatcher message, taken apart.  The server hands
// every SPEAK message over as SSML ("<speak>今日は&amp;明日</speak>"); what
// the module needs from it is the text to read, the index marks to report
// as the reading passes them, and the parts to spell.
#ifndef PELORIN_SPEECHD_SSML_TEXT_H
#define PELORIN_SPEECHD_SSML_TEXT_H

#include <string>
#include <string_view>
#include <vector>

namespace pelorin::speechd {

struct MessagePart {
    enum class Kind {
        Text,     // UTF-8 text, entities decoded
        Spelled,  // UTF-8 text to read character by character (<say-as interpret-as="characters">)
        Mark,     // an index mark: `text` is its name
        Break,    // a pause (<break>): `text` is empty, `pauseMs` its length
    };
    Kind kind = Kind::Text;
    std::string text;
    int pauseMs = 0;
};

// The parts of an SSML document in reading order.  Tags this module has no
// use for are dropped and their content is read (<prosody>, <voice>, <p>,
// <s>, <emphasis>, unknown ones); <sub alias="..."> reads the alias; a
// comment, a processing instruction and a declaration are skipped.  Text
// without tags is one Text part.  Malformed markup never fails: an unclosed
// '<' ends the text, an unknown entity stays as written.
//   "<speak>a<mark name=\"m1\"/>b</speak>" => Text "a", Mark "m1", Text "b"
std::vector<MessagePart> ParseSsml(std::string_view ssml);

// "&lt;b&gt; &#x3042;" => "<b> あ"; unknown or malformed entities stay.
std::string DecodeEntities(std::string_view text);

// The length in milliseconds of a <break> time value ("500ms", "1.5s"), or
// -1 when the value is none of these.
int BreakTimeMs(std::string_view value);

}  // namespace pelorin::speechd

#endif
