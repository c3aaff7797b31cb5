// Producing one segment of a request: the segment step and its relatives
// for symbol output and symbol checking.  All of them run under the engine
// lock, after PrepareSegment.
#ifndef PELORIN_FRAME_SEGMENT_PIPELINE_H
#define PELORIN_FRAME_SEGMENT_PIPELINE_H

namespace pelorin {

// Applies the channel's working parameters to both engines, loads its kind
// and switches the built-in delimiters as its flags say.
void PrepareSegment(int ch);

struct StepResult {
    int outLen = 0;                      // bytes of output in the output region
    const char* cursorAfter = nullptr;   // where the next segment starts
};

// Produces the next segment of channel `ch` in its output format.  Returns 0
// or a result code (303, 304); a shorter segment is tried after a failure.
int SegmentStep(int ch, StepResult* result);

// The symbol string of the next segment, into the symbol region (PLMakeSym).
int SymbolStep(int ch, StepResult* result);

// Checks that the next sentence of a symbol string can be synthesised
// (PLCheckSym): 0 or 111.
int CheckStep(int ch, StepResult* result);

// The symbol text the last step produced.
const char* SymbolText();

}  // namespace pelorin

#endif
