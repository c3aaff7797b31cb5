// Test support for KanavoIME.dll: loading it as the host does, reading the
// shared record out of its PE section, and a plain window with an input
// context.  Used by the test suite and by the second process it starts.
#ifndef PELORIN_TESTS_IME_HOOK_HOOK_LIBRARY_H
#define PELORIN_TESTS_IME_HOOK_HOOK_LIBRARY_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ime_hook/kanavo_ime.h"
#include "ime_hook/shared_record.h"

namespace kanavo::ime::test {

inline constexpr char kLibraryName[] = "KanavoIME.dll";

// The library loaded into this process, its exports resolved by their plain
// names, and this process's view of the shared record.
struct HookLibrary {
    HMODULE module = nullptr;
    KN_IME_InitializeFn initialize = nullptr;
    KN_IME_TerminateFn terminate = nullptr;
    KN_IME_UpdateFn updateParameter = nullptr;
    KN_IME_UpdateFn updateInputType = nullptr;
    const volatile SharedRecord* record = nullptr;

    // The record's fields, each read once.
    SharedRecord Snapshot() const;
};

// Loads the library from the folder of the running program.  Returns what
// went wrong, or the empty string.
std::string LoadHookLibrary(HookLibrary& library);

// The section header named `name` in a PE image of `size` bytes that starts
// at `image`: a loaded module or the bytes of a file (the headers are the
// same in both).  Null when the image is malformed or has no such section.
const IMAGE_SECTION_HEADER* FindSection(const std::uint8_t* image, std::size_t size, const char* name);

// Reads a whole file; empty when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

// A hidden top-level window of a class of its own (default window procedure),
// which the system gives the thread's input context.  Null on failure.
HWND CreatePlainWindow();

// The open status of the window's input context; false without a context.
bool ImeIsOpen(HWND window);

// Sets the open status of the window's input context; false when it has none
// or the call fails.
bool SetImeOpen(HWND window, bool open);

// Sends the window an IME notification, as the IME does when its state
// changes.  The notification code does not matter to the hook.
void SendImeNotify(HWND window);

}  // namespace kanavo::ime::test

#endif
