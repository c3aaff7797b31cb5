// KanavoIME: holds the IME of every window on the desktop open or closed.
//
// KN_IME_Initialize installs CallWndProc as a WH_CALLWNDPROC hook for all
// threads; the system then loads this library into every process whose
// windows receive sent messages and calls the hook before each window
// procedure.  When the message is WM_IME_NOTIFY, the hook sets the target
// window's IME to the open state in the shared record.  Nothing happens when
// the library is loaded or unloaded: there is no DllMain of our own.
#include <windows.h>
#include <imm.h>

#include <atomic>
#include <cstdint>

#include "ime_hook/kanavo_ime.h"
#include "ime_hook/shared_record.h"

namespace kanavo::ime {
namespace {

// The one copy shared by all processes.  The `shared` attribute makes GCC
// emit the section with the "s" flag, which the linker turns into
// IMAGE_SCN_MEM_SHARED; the initialiser puts the record into the file (an
// uninitialised one would land in .bss and not be shared).  constinit: the
// record is in the file, never written by code that runs at load.
constinit SharedRecord gShared __attribute__((section(".HOOKDAT"), shared)) = kInitialRecord;

// The record is written by the host's thread and read by the hook on other
// threads and in other processes; each access is one whole 32-bit value.
std::int32_t Load(std::int32_t& field) { return std::atomic_ref<std::int32_t>(field).load(std::memory_order_relaxed); }

void Store(std::int32_t& field, std::int32_t value) {
    std::atomic_ref<std::int32_t>(field).store(value, std::memory_order_relaxed);
}

// Hook handles are window-manager handles, whose value fits in 32 bits in
// 64-bit processes too (the same value that 32-bit processes see), so the
// record keeps them in a 32-bit field in both libraries.
HHOOK StoredHook() { return static_cast<HHOOK>(LongToHandle(Load(gShared.hookHandle))); }

void StoreHook(HHOOK hook) { Store(gShared.hookHandle, HandleToLong(hook)); }

// Brings the IME of `window` to the wanted open state.  The default IME
// window is the IME's own and is left alone, as is a window without an input
// context.
void HoldOpenStatus(HWND window) {
    if (ImmGetDefaultIMEWnd(window) == window) return;
    HIMC context = ImmGetContext(window);
    if (context == nullptr) return;
    const bool wantOpen = Load(gShared.parameter) != 0;
    const bool isOpen = ImmGetOpenStatus(context) != FALSE;
    if (isOpen != wantOpen) ImmSetOpenStatus(context, wantOpen ? TRUE : FALSE);
    ImmReleaseContext(window, context);
}

// Runs before every window procedure call of every hooked thread, so the
// common case is one comparison and the call passed on.  The system hands
// this hook type a CWPSTRUCT whatever the code, so the message can be read
// before the code is looked at; only HC_ACTION asks for processing (negative
// codes and code 3 are passed on untouched).  The message itself is never
// changed or swallowed.
LRESULT CALLBACK CallWndProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_IME_NOTIFY && code == HC_ACTION && Load(gShared.inputType) == 0) {
        HoldOpenStatus(sent->hwnd);
    }
    return CallNextHookEx(StoredHook(), code, wParam, lParam);
}

// This library's module handle: the allocation base of the memory that holds
// the hook procedure.  Null when the query fails, and then the hook cannot be
// installed for other processes.
HMODULE OwnModule() {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<LPCVOID>(&CallWndProc), &region, sizeof region) == 0) {
        return nullptr;
    }
    return static_cast<HMODULE>(region.AllocationBase);
}

}  // namespace
}  // namespace kanavo::ime

using kanavo::ime::gShared;

// A second call without KN_IME_Terminate replaces the first hook: were the
// new handle simply stored, the old hook would stay installed with nothing
// left to remove it by.  Replacing, rather than refusing, also lets a host
// start afresh when the record still holds the handle of a hook whose
// installer ended without KN_IME_Terminate (the system removed that hook, so
// removing it again just fails).
int KN_IME_CALL KN_IME_Initialize(int value) {
    using namespace kanavo::ime;
    Store(gShared.initValue, value);
    if (HHOOK previous = StoredHook()) {
        UnhookWindowsHookEx(previous);
        StoreHook(nullptr);
    }
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &CallWndProc, OwnModule(), 0);
    StoreHook(hook);
    return hook != nullptr ? 1 : 0;
}

int KN_IME_CALL KN_IME_Terminate(void) {
    using namespace kanavo::ime;
    const BOOL removed = UnhookWindowsHookEx(StoredHook());
    StoreHook(nullptr);
    return removed;
}

int KN_IME_CALL KN_IME_UpdateParameter(int value) {
    kanavo::ime::Store(gShared.parameter, value);
    return value;
}

int KN_IME_CALL KN_IME_UpdateInputType(int value) {
    kanavo::ime::Store(gShared.inputType, value);
    return value;
}
