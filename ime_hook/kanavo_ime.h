// The interface of KanavoIME.dll as the host screen reader calls it.
//
// The host loads the library, calls KN_IME_Initialize once to install a
// system-wide hook on window procedure calls, then KN_IME_UpdateParameter and
// KN_IME_UpdateInputType whenever its settings change, and KN_IME_Terminate
// before it unloads the library.  While the hook is installed, every window
// that is told of an IME change (WM_IME_NOTIFY) has its IME set back to the
// wanted open state, in every process of the desktop with the library's
// bitness.
//
// The functions use the Windows calling convention (__stdcall on x86) and are
// exported under these plain names, without the "@4" that the convention
// would add on x86 (kanavo_ime.def).
#ifndef KANAVO_IME_HOOK_KANAVO_IME_H
#define KANAVO_IME_HOOK_KANAVO_IME_H

#ifdef _WIN32
#define KN_IME_CALL __stdcall
#else
#define KN_IME_CALL
#endif

extern "C" {

// Installs the hook for all threads of the desktop and keeps `value` (which
// is not used otherwise).  Returns 1 when the hook is installed, 0 when not.
// A hook installed by an earlier call is removed first, so there is never
// more than one.
int KN_IME_CALL KN_IME_Initialize(int value);

// Removes the hook.  Returns nonzero when a hook was removed, 0 when there
// was none or its removal failed; either way no hook is recorded afterwards.
int KN_IME_CALL KN_IME_Terminate(void);

// Sets the wanted open state (nonzero: IME open, 0: IME closed) for every
// process at once and returns `value`.  Works with or without the hook.
int KN_IME_CALL KN_IME_UpdateParameter(int value);

// Nonzero suspends the hook (every IME is left alone), 0 resumes it.
// Returns `value`.  Works with or without the hook.
int KN_IME_CALL KN_IME_UpdateInputType(int value);

// Function types for callers that resolve the exports with GetProcAddress.
using KN_IME_InitializeFn = int(KN_IME_CALL*)(int);
using KN_IME_TerminateFn = int(KN_IME_CALL*)(void);
using KN_IME_UpdateFn = int(KN_IME_CALL*)(int);

}  // extern "C"

#endif
