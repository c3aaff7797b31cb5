// KanavoMC.exe: the mouse reader that the host screen reader starts with its
// window handle on the command line ("KanavoMC.exe 65554").  One instance at
// a time; it runs a small dialog on this thread, which takes the host's
// settings notifications and WM_CLOSE, and the pointer worker on another.
#include <windows.h>

#include "mouse_reader/core/host_link.h"
#include "mouse_reader/pointer_worker.h"
#include "mouse_reader/program_state.h"
#include "mouse_reader/resource.h"
#include "mouse_reader/settings_reader.h"

namespace kanavo::mouse {
namespace {

ProgramState state;
HANDLE mailslot = INVALID_HANDLE_VALUE;

bool IsWindows8OrLater() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    return version.dwMajorVersion > 6 || (version.dwMajorVersion == 6 && version.dwMinorVersion >= 2);
}

// Lets a process of lower integrity (the host may run so) send the settings
// notification.  Looked up by name: systems before Vista lack the function.
void AllowSettingsMessage() {
    using ChangeWindowMessageFilterFunction = BOOL(WINAPI*)(UINT, DWORD);
    HMODULE user32 = GetModuleHandleA("USER32.DLL");
    if (user32 == nullptr) return;
    auto change = reinterpret_cast<ChangeWindowMessageFilterFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilter")));
    if (change != nullptr) change(kMsgReadSettings, MSGFLT_ADD);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_CLOSE:
            state.stop.store(true, std::memory_order_relaxed);
            EndDialog(dialog, 0);
            break;
        case kMsgReadSettings: ReadSettings(mailslot, state); break;
        default: break;
    }
    return FALSE;
}

int Run(HINSTANCE instance, const char* commandLine) {
    SetLastError(0);
    HANDLE mutex = CreateMutexA(nullptr, TRUE, kMutexName);
    if (GetLastError() != 0) {
        // Another instance holds the mutex (or the name could not be had).
        if (mutex != nullptr) CloseHandle(mutex);
        return 0;
    }
    state.windows8OrLater = IsWindows8OrLater();
    const int32_t host = ParseHostWindow(commandLine != nullptr ? commandLine : "");
    if (host > 0) state.host = reinterpret_cast<HWND>(static_cast<INT_PTR>(host));
    AllowSettingsMessage();
    mailslot = CreateMailslotA(kMailslotName, 0, 0, nullptr);

    HANDLE worker = CreateThread(nullptr, 0, PointerWorker, &state, 0, nullptr);
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_KANAVOMC), nullptr, DialogProc, 0);

    // The worker is not waited for: it ends at its next look at the stop
    // flag, or with the process.
    if (worker != nullptr) CloseHandle(worker);
    if (mailslot != INVALID_HANDLE_VALUE) CloseHandle(mailslot);
    if (mutex != nullptr) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}

}  // namespace
}  // namespace kanavo::mouse

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return kanavo::mouse::Run(instance, commandLine);
}
