// Sizing the caller's work buffer and carving it into regions.
#ifndef PELORIN_FRAME_WORK_BUFFER_H
#define PELORIN_FRAME_WORK_BUFFER_H

#include "frame/engine_state.h"

namespace pelorin {

// What a sizing call works out: the data folder (with its trailing
// separator), the channel count, the text capacity, every region's size and
// the whole buffer's.  It becomes the engine's sizing only when the call
// succeeds, so a failed call leaves the last good sizing in force.
struct WorkBufferPlan {
    char dicPath[kPathCapacity] = {};
    int channelCount = 0;
    int textCapacity = 0;
    int regionSize[kRegionCount] = {};
    unsigned workBufSize = 0;
};

// Sizes the regions from the files in `folder`.  Returns PL_OK,
// PL_ERR_ARGUMENT when the folder does not fit its field, PL_ERR_MEMORY when
// the buffer would pass 2 GiB, or the code of the first missing file group.
int PlanWorkBuffer(const char* folder, int channels, int textCapacity, WorkBufferPlan* plan);

// Makes `plan` the engine's sizing (PLInitLib carves by it).
void AdoptWorkBufferPlan(const WorkBufferPlan& plan);

// Zero-fills the buffer and points the regions and channel texts into it.
void CarveWorkBuffer(void* buffer);

}  // namespace pelorin

#endif
