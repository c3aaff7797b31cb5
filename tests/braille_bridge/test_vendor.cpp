// The test vendor library: see test_vendor.h.  Each call returns a value of
// its own (-1000 minus the number of calls before it), so that a forwarder
// that returns anything but the vendor's result is seen.
//
// Built three times: complete, without its first operation
// (TEST_VENDOR_WITHOUT_FIRST) and without its last (TEST_VENDOR_WITHOUT_LAST).
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "braille_bridge/test_vendor.h"

namespace {

using kanavo::braille::test::kMaxVendorCalls;
using kanavo::braille::test::VendorCall;
using kanavo::braille::test::VendorFault;

VendorCall calls[kMaxVendorCalls];
int callCount = 0;
long serial = 0;
VendorFault nextFault = VendorFault::None;

// The exception code of a C++ exception thrown by code of the platform's compiler.
constexpr DWORD kPlatformCppExceptionCode = 0xE06D7363;

long long Address(const void* pointer) { return static_cast<long long>(reinterpret_cast<std::intptr_t>(pointer)); }

long Record(const char* function, std::initializer_list<long long> arguments) {
    long result = -1000 - serial++;
    if (callCount < kMaxVendorCalls) {
        VendorCall& call = calls[callCount++];
        std::memset(&call, 0, sizeof call);
        std::strncpy(call.function, function, sizeof call.function - 1);
        for (long long argument : arguments) {
            call.arguments[call.argumentCount++] = argument;
        }
        call.result = result;
    }
    VendorFault fault = nextFault;
    nextFault = VendorFault::None;
    if (fault == VendorFault::AccessViolation) {
        volatile int* volatile nowhere = nullptr;
        *nowhere = 1;
    } else if (fault == VendorFault::CppException) {
        RaiseException(kPlatformCppExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    }
    return result;
}

}  // namespace

#define VENDOR_API extern "C" __declspec(dllexport)

VENDOR_API void TestVendorResetCalls() {
    callCount = 0;
    nextFault = VendorFault::None;
}
VENDOR_API int TestVendorCallCount() { return callCount; }
VENDOR_API const VendorCall* TestVendorCalls() { return calls; }
VENDOR_API void TestVendorFailNextCall(int fault) { nextFault = static_cast<VendorFault>(fault); }

// An operation without arguments: PinCtrlGetID() and the like.
#define VENDOR_GETTER(name) \
    VENDOR_API long __stdcall name() { return Record(#name, {}); }
// An operation with one long: PinCtrlSetPinSw(long) and the like.
#define VENDOR_SETTER(name) \
    VENDOR_API long __stdcall name(long value) { return Record(#name, {value}); }
// An operation with one int.
#define VENDOR_INT(name) \
    VENDOR_API long __stdcall name(int value) { return Record(#name, {value}); }

#ifndef TEST_VENDOR_WITHOUT_FIRST
VENDOR_GETTER(PinCtrlGetVersion)
#endif
VENDOR_API long __stdcall PinCtrlInit(HWND window, long identifier, long param1, long param2, long port, long baud) {
    return Record("PinCtrlInit", {Address(window), identifier, param1, param2, port, baud});
}
VENDOR_GETTER(PinCtrlEnd)
// Fills the caller's array with the port numbers 1, 2, ...
VENDOR_API long __stdcall PinCtrlEnumComPort(long* ports, long count) {
    for (long i = 0; ports != nullptr && i < count && i < 16; ++i) {
        ports[i] = i + 1;
    }
    return Record("PinCtrlEnumComPort", {Address(ports), count});
}
VENDOR_GETTER(PinCtrlGetID)
VENDOR_API long __stdcall PinCtrlChgOwner(HWND window) { return Record("PinCtrlChgOwner", {Address(window)}); }
VENDOR_GETTER(PinCtrlWinPinAttach)
VENDOR_INT(PinCtrlWinPinDetach)
VENDOR_INT(PinCtrlWinPinLock)
VENDOR_GETTER(PinCtrlIsWinPin)
VENDOR_GETTER(PinCtrlGetWinPinVersion)
VENDOR_GETTER(PinCtrlGetWinPinInfo)
VENDOR_INT(PinCtrlWinPinPause)
VENDOR_GETTER(PinCtrlFlush)
VENDOR_API long __stdcall PinCtrlWrite(BYTE* cells, long cellCount, BYTE* attributes, long attributeCount, long param5,
                                       long param6, long param7) {
    return Record("PinCtrlWrite",
                  {Address(cells), cellCount, Address(attributes), attributeCount, param5, param6, param7});
}
VENDOR_GETTER(PinCtrlGetPinSw)
VENDOR_SETTER(PinCtrlSetPinSw)
VENDOR_GETTER(PinCtrlGetPinCurSw)
VENDOR_SETTER(PinCtrlSetPinCurSw)
VENDOR_GETTER(PinCtrlGetPinStatus)
VENDOR_SETTER(PinCtrlSetPinStatus)
VENDOR_GETTER(PinCtrlGetPinCharAttr)
VENDOR_SETTER(PinCtrlSetPinCharAttr)
VENDOR_GETTER(PinCtrlGetPinCharDetail)
VENDOR_SETTER(PinCtrlSetPinCharDetail)
VENDOR_GETTER(PinCtrlGetPinTenKanji)
VENDOR_SETTER(PinCtrlSetPinTenKanji)
VENDOR_GETTER(PinCtrlGetPinEiji)
VENDOR_SETTER(PinCtrlSetPinEiji)
VENDOR_GETTER(PinCtrlGetPinTabWidth)
VENDOR_SETTER(PinCtrlSetPinTabWidth)
VENDOR_GETTER(PinCtrlGetPinTenyakuMode)
VENDOR_SETTER(PinCtrlSetPinTenyakuMode)
VENDOR_GETTER(PinCtrlGetPinTenyakuMaxCol)
VENDOR_SETTER(PinCtrlSetPinTenyakuMaxCol)
VENDOR_API long __stdcall PinCtrlPinKeySet(BYTE key, long param2, long param3) {
    return Record("PinCtrlPinKeySet", {key, param2, param3});
}
VENDOR_INT(PinCtrlTenyakuKeySet)
#ifndef TEST_VENDOR_WITHOUT_LAST
VENDOR_API long __stdcall PinCtrlDicModify(DWORD param1, long param2) {
    return Record("PinCtrlDicModify", {param1, param2});
}
#endif
