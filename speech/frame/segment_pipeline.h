// Producing one segment of a request.  Every request (the buffer, the
// sound device, the WAV file, symbol output and symbol checking) produces its
// text segment by segment through SegmentRun, with one of the three steps
// below as the work to do on the segment:
//
//   SegmentRun run(ch, SegmentStep);        // the engine lock is held from here
//   if (run.Code() != PL_OK) return run.Code();
//   ... use run.OutputLength() bytes of the output region ...
//   run.Advance();                          // the cursor moves past the segment
//                                           // and the lock goes with `run`
#ifndef PELORIN_FRAME_SEGMENT_PIPELINE_H
#define PELORIN_FRAME_SEGMENT_PIPELINE_H

#include "frame/engine_lock.h"

namespace pelorin {

struct StepResult {
    int outLen = 0;                     // bytes of output in the output region
    const char* cursorAfter = nullptr;  // where the next segment starts
};

// The work done on the next segment of channel `ch`: PL_OK or a result code.
using SegmentStepFunction = int (*)(int ch, StepResult* result);

// Produces the next segment of channel `ch` in its output format.  Returns
// PL_OK, or PL_ERR_ANALYSIS or PL_ERR_SYNTHESIS when even the shortest cut
// failed (a shorter segment is tried after each failure).
int SegmentStep(int ch, StepResult* result);

// The symbol string of the next segment, into the symbol region (PLMakeSym).
int SymbolStep(int ch, StepResult* result);

// Checks that the next sentence of a symbol string can be synthesised
// (PLCheckSym): PL_OK or PL_ERR_BAD_SYMBOLS.
int CheckStep(int ch, StepResult* result);

// The symbol text the last step produced.
const char* SymbolText();

// One segment of channel `ch`, produced under the engine lock: the lock is
// taken (waiting at most kEngineLockWait), the channel's working parameters
// are applied to both engines and its voice kind loaded, `step` runs, and the
// in-text command that ended the segment is written into the working
// parameters.  The request uses the output while the object lives, which
// holds the lock, and calls Advance when the segment is done with.
class SegmentRun {
public:
    SegmentRun(int ch, SegmentStepFunction step);
    SegmentRun(const SegmentRun&) = delete;
    SegmentRun& operator=(const SegmentRun&) = delete;

    // PL_OK, the step's result code, or PL_ERR_OS_RESOURCE when the engine
    // lock was not had.
    int Code() const { return code_; }
    // Bytes of the segment in the output region.
    int OutputLength() const { return result_.outLen; }
    // Moves the channel's cursor past the segment (the step's segment, also
    // when the step failed on it).
    void Advance();

private:
    EngineLock lock_;
    int ch_;
    StepResult result_;
    int code_;
};

}  // namespace pelorin

#endif
