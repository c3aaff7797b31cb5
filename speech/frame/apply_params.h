// Handing a channel's parameter block to the two engines before a segment.
//
// The mapping from parameters to engine options is one piece of code here;
// text analysis is set through its seam (analysis/analysis.h), synthesis
// through the small interface below so that its calls can be recorded.
#ifndef PELORIN_FRAME_APPLY_PARAMS_H
#define PELORIN_FRAME_APPLY_PARAMS_H

#include "frame/params.h"

namespace pelorin {

class SynthesisSettings {
public:
    virtual ~SynthesisSettings() = default;
    // Returns synthesis::kOk, or another code when the engine refuses the value.
    virtual int SetEngineParam(int id, int value) = 0;
};

// Reading options, sign flags and the annotation brackets, handed to the
// initialised text analysis engine.  The engine's answers are not checked:
// an option it does not take keeps its old value.
void ApplyToAnalysis(const ParamBlock& block);

// Speed, pitch, emotion, echo, intonation and filter.  Returns PL_OK, or
// PL_ERR_SETTING_REJECTED when the engine refused a value (callers ignore it;
// the other steps still run).
int ApplyToSynthesis(const ParamBlock& block, SynthesisSettings& synthesis);

// The same, applied to the linked synthesis engine.
int ApplyToSynthesisEngine(const ParamBlock& block);

}  // namespace pelorin

#endif
