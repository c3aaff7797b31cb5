// The second process of the KanavoIME tests.  ime_hook_test starts it with
// one of these commands and reads its one line of output:
//
//   read          loads the library and prints the shared record as it sees
//                 it: "initValue hookHandle parameter inputType"
//   write P T     loads the library, calls KN_IME_UpdateParameter(P) and
//                 KN_IME_UpdateInputType(T), prints their results "P T"
//   window        does not load the library: opens the IME of a window of
//                 its own, sends the window an IME notification and prints
//                 "open=<0|1> loaded=<0|1>", the window's open status after
//                 it and whether the library is now mapped into this process
//                 (which only the system's hook mechanism can have done)
//
// Exit code 0 when the command ran, 1 when it could not (with a message on
// stderr), 2 for a command line it does not know.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ime_hook/hook_library.h"

namespace {

using namespace kanavo::ime::test;

int Fail(const std::string& what) {
    std::fprintf(stderr, "ime_hook_peer: %s\n", what.c_str());
    return 1;
}

int Read() {
    HookLibrary library;
    if (std::string error = LoadHookLibrary(library); !error.empty()) return Fail(error);
    const kanavo::ime::SharedRecord seen = library.Snapshot();
    std::printf("%d %d %d %d\n", seen.initValue, seen.hookHandle, seen.parameter, seen.inputType);
    return 0;
}

int Write(int parameter, int inputType) {
    HookLibrary library;
    if (std::string error = LoadHookLibrary(library); !error.empty()) return Fail(error);
    std::printf("%d %d\n", library.updateParameter(parameter), library.updateInputType(inputType));
    return 0;
}

int Window() {
    HWND window = CreatePlainWindow();
    if (window == nullptr) return Fail("cannot create a window");
    if (!SetImeOpen(window, true)) return Fail("the window has no input context");
    SendImeNotify(window);
    std::printf("open=%d loaded=%d\n", ImeIsOpen(window) ? 1 : 0, GetModuleHandleA(kLibraryName) != nullptr ? 1 : 0);
    DestroyWindow(window);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "read" && argc == 2) return Read();
    if (command == "write" && argc == 4) return Write(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "window" && argc == 2) return Window();
    std::fprintf(stderr, "usage: ime_hook_peer read | write PARAMETER INPUTTYPE | window\n");
    return 2;
}
