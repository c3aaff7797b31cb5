// Sizing the caller's work buffer and carving it into regions.
#ifndef PELORIN_FRAME_WORK_BUFFER_H
#define PELORIN_FRAME_WORK_BUFFER_H

namespace pelorin {

// Stores the data folder (with a trailing separator), the channel count and
// the text capacity; 101 when the folder does not fit its field.
int StoreSizing(const char* folder, int channels, int textCapacity);

// Sizes the data regions from the files of the stored data folder and the
// whole buffer.  Returns 0 and the size, or the code of the first missing
// file group.
int ComputeWorkBufferSize(int* size);

// Zero-fills the buffer and points the regions and channel texts into it.
void CarveWorkBuffer(void* buffer);

}  // namespace pelorin

#endif
