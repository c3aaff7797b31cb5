// Running a call into the vendor library so that an exception raised inside
// it (an access violation, a C++ exception of the vendor's compiler, any
// RaiseException) comes back as a failed call instead of ending the host.
//
// The guard is a structured exception handler of the platform, written in
// assembly for each architecture because the GNU compiler has no
// __try/__except: guarded_call_x86.S registers a frame handler on the
// thread's handler chain, guarded_call_x64.S describes its frame in the
// unwind tables with the C runtime's scope handler.  Either way an exception
// that leaves `body` unhandled unwinds the frames it passed through (running
// their own termination handlers) and returns 0 from the guard; exceptions
// that the vendor handles itself never reach it.
#ifndef KANAVO_BRAILLE_GUARDED_CALL_H
#define KANAVO_BRAILLE_GUARDED_CALL_H

#include <tuple>
#include <type_traits>

extern "C" {
// Calls body(context); 1 when it returned, 0 when an exception left it.
int KanavoBrailleGuardedCall(void (*body)(void* context), void* context);
}

namespace kanavo::braille {

// The result of a vendor call that did not happen or did not return.
inline constexpr long kCallFailed = -1;

// Calls `function` (a __stdcall vendor function returning a 32-bit signed
// value) with `args` inside the guard: its result, or kCallFailed when it
// raised an exception.
template <class... Args>
long GuardedVendorCall(long(__stdcall* function)(Args...), std::type_identity_t<Args>... args) {
    struct Call {
        long(__stdcall* function)(Args...);
        std::tuple<Args...> args;
        long result;
    } call{function, {args...}, kCallFailed};
    auto body = [](void* context) {
        Call& c = *static_cast<Call*>(context);
        c.result = std::apply(c.function, c.args);
    };
    return KanavoBrailleGuardedCall(body, &call) ? call.result : kCallFailed;
}

}  // namespace kanavo::braille

#endif
