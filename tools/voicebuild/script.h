// The recording script: designed lines that give every unit of the
// inventory in its contexts, and natural sentences for the prosody models.
#ifndef PELORIN_VOICEBUILD_SCRIPT_H
#define PELORIN_VOICEBUILD_SCRIPT_H

#include <string>
#include <vector>

namespace pelorin::voicebuild {

struct ScriptLine {
    std::string text;          // UTF-8 Japanese, one sentence
    bool mergeGlides = false;  // the line holds ｸｧ-type morae that Open JTalk says as two
    int halfTones = 0;         // pitch shift of the rendering, for units at other pitches
    bool prosody = false;      // a natural sentence at the voice's own pitch, for the prosody models
};

std::vector<ScriptLine> RecordingScript();

}  // namespace pelorin::voicebuild

#endif
