// From recordings of the HTS voice to template prosody: which renderings a
// template needs, the check that Open JTalk said what the table expects,
// and the entries, durations and pitches measured from the recordings.
#ifndef PELORIN_NPMBUILD_MEASURE_H
#define PELORIN_NPMBUILD_MEASURE_H

#include <array>
#include <string>
#include <vector>

#include "npm_files.h"
#include "recording.h"
#include "template_table.h"

namespace pelorin::npmbuild {

// One rendering of a template: the text Open JTalk speaks and the example
// variant each slot takes in it.
struct Rendering {
    std::string text;
    std::vector<int> variants;  // per slot
};

// The main rendering first (every slot with its main example), then one for
// each slot variant with an example of its own and fixed morae after it.
std::vector<Rendering> RenderingsOf(const TemplateSpec& phrase);

// Mora codes of a half-width katakana reading ("ｼﾞｭｳｺﾞ" → 114 3 52), or an
// empty list when it holds something else.
std::vector<int> ReadingCodes(const char* reading);

// Measures template `phrase` from its renderings' recordings (in the order of
// RenderingsOf).  Pitches are multiplied by `pitchFactor` (2 for a male
// voice, which the library halves).  False with a message when a recording
// does not say what the table expects.
bool MeasureTemplate(const TemplateSpec& phrase, const std::vector<voicebuild::Recording>& recordings,
                     double pitchFactor, TemplateProsody* out, std::string* error);

}  // namespace pelorin::npmbuild

#endif
