// Reading the host's settings records from the mailslot, one record per
// notification (window message 0x1400).
#ifndef KANAVO_MOUSE_READER_SETTINGS_READER_H
#define KANAVO_MOUSE_READER_SETTINGS_READER_H

#include <windows.h>

#include "mouse_reader/program_state.h"

namespace kanavo::mouse {

// Takes at most one 16-byte record from `mailslot` into `state`.  Messages of
// any other size carry no settings; they are read and dropped on the way, so
// that one stray message cannot keep every later record waiting behind it.
// Returns 0 when the slot cannot be queried or holds no message, otherwise 1.
int ReadSettings(HANDLE mailslot, ProgramState& state);

}  // namespace kanavo::mouse

#endif
