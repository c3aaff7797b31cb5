// The stand-in for the vendor's PinCtrl.dll that the bridge's tests install
// in the vendor folder: it exports the 38 operations (__stdcall, undecorated
// names, as the vendor's library does), records every call with its
// arguments and result, and fails a call with an exception on request.  The
// tests reach its record through the control functions below, resolved in
// the module that the bridge loaded.
#ifndef KANAVO_TESTS_BRAILLE_TEST_VENDOR_H
#define KANAVO_TESTS_BRAILLE_TEST_VENDOR_H

namespace kanavo::braille::test {

// One call of a vendor operation.
struct VendorCall {
    char function[32];  // "PinCtrlWrite"
    int argumentCount;
    long long arguments[7];  // handles and pointers as their addresses
    long result;             // what the operation returned
};

inline constexpr int kMaxVendorCalls = 64;

// How the next call of any operation fails: after recording the call the
// operation raises an exception instead of returning.
enum class VendorFault : int {
    None = 0,
    AccessViolation = 1,  // writes through a null pointer
    CppException = 2,     // raises the exception code of a C++ throw of the platform's compiler
};

// The control functions (cdecl, undecorated names).
using ResetCallsFunction = void (*)();
using CallCountFunction = int (*)();
using CallsFunction = const VendorCall* (*)();
using FailNextCallFunction = void (*)(int fault);
inline constexpr char kResetCalls[] = "TestVendorResetCalls";
inline constexpr char kCallCount[] = "TestVendorCallCount";
inline constexpr char kCalls[] = "TestVendorCalls";
inline constexpr char kFailNextCall[] = "TestVendorFailNextCall";

}  // namespace kanavo::braille::test

#endif
