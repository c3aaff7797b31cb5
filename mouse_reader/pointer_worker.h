// The pointer worker thread: every 50 ms it reads the pointer, and when the
// pointer has reached another element it has it described and sent to the
// host (and its rectangle highlighted).  It runs until the stop flag is set.
#ifndef KANAVO_MOUSE_READER_POINTER_WORKER_H
#define KANAVO_MOUSE_READER_POINTER_WORKER_H

#include <windows.h>

namespace kanavo::mouse {

inline constexpr DWORD kPollIntervalMs = 50;

// Thread procedure; `parameter` is the ProgramState.  Ends at once with 0
// when the UI Automation object cannot be created; then no description is
// ever made, while the dialog goes on running.
DWORD WINAPI PointerWorker(void* parameter);

}  // namespace kanavo::mouse

#endif
