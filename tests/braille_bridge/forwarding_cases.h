// Every forwarding member called once with arguments of the test's choosing,
// and the call the vendor library must see.  Shared by the test that calls
// the members as C++ members and the test host that calls them through the
// platform compiler's decorated names; each supplies a route:
//
//   struct Route {
//       // Calls member `name`, whose pointer type is MemberPointer.  `direct`
//       // calls it on a CWrapperBraille& as C++ code does; a route may use
//       // it or resolve the member by name instead.
//       template <class MemberPointer, class Direct, class... Args>
//       long Call(const char* name, Direct direct, Args... args);
//   };
#ifndef KANAVO_TESTS_BRAILLE_FORWARDING_CASES_H
#define KANAVO_TESTS_BRAILLE_FORWARDING_CASES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/test_vendor.h"
#include "braille_bridge/vendor_fixture.h"

namespace kanavo::braille::test {

// The arguments the cases pass: buffers and a window handle the vendor sees
// by address.
struct ForwardingInputs {
    static inline unsigned char cells[8] = {1, 2, 3};
    static inline unsigned char attributes[8] = {4, 5};
    static inline long ports[16] = {};
    static HWND__* Window() { return reinterpret_cast<HWND__*>(std::uintptr_t{0x1234}); }
    static long long Address(const void* p) { return static_cast<long long>(reinterpret_cast<std::intptr_t>(p)); }
};

// The list file the cases run with: KN_PinCtrlInit's display 1 has the
// identifier 22.
inline constexpr char kForwardingListFile[] = "[PinDisplay]\r\n0=First,11,1\r\n1=Second,22,1\r\n";

template <class Route>
struct ForwardingCase {
    const char* vendorFunction;
    long (*call)(Route& route);
    std::vector<long long> arguments;  // as the vendor records them
};

// route.Call for member `member` of CWrapperBraille with the given arguments.
#define KANAVO_FORWARD(route, member, ...)                                                                      \
    route.template Call<decltype(&CWrapperBraille::member)>(#member,                                            \
                                                            [](CWrapperBraille& bridge, auto... args) -> long { \
                                                                return bridge.member(args...);                  \
                                                            } __VA_OPT__(, ) __VA_ARGS__)

template <class Route>
std::vector<ForwardingCase<Route>> ForwardingCases() {
    using In = ForwardingInputs;
    const long long window = In::Address(In::Window());
    return {
        {"PinCtrlGetVersion", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetVersion); }, {}},
        // Display 1, port 3 (the vendor counts from 0), speed index 6 (115200 baud).
        {"PinCtrlInit",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlInit, In::Window(), 1L, 5L, -6L, 3L, 6L); },
         {window, 22, 5, -6, 2, 115200}},
        {"PinCtrlEnd", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlEnd); }, {}},
        {"PinCtrlEnumComPort",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlEnumComPort, In::ports, 16L); },
         {In::Address(In::ports), 16}},
        {"PinCtrlGetID", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetID); }, {}},
        {"PinCtrlChgOwner", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlChgOwner, In::Window()); }, {window}},
        {"PinCtrlWinPinAttach", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlWinPinAttach); }, {}},
        {"PinCtrlWinPinDetach", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlWinPinDetach, 1); }, {1}},
        {"PinCtrlWinPinLock", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlWinPinLock, -2); }, {-2}},
        {"PinCtrlIsWinPin", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlIsWinPin); }, {}},
        {"PinCtrlGetWinPinVersion", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetWinPinVersion); }, {}},
        {"PinCtrlGetWinPinInfo", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetWinPinInfo); }, {}},
        {"PinCtrlWinPinPause", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlWinPinPause, 3); }, {3}},
        {"PinCtrlFlush", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlFlush); }, {}},
        {"PinCtrlWrite",
         [](Route& r) {
             return KANAVO_FORWARD(r, KN_PinCtrlWrite, In::cells, 3L, In::attributes, 2L, 7L, -8L, 2147483647L);
         },
         {In::Address(In::cells), 3, In::Address(In::attributes), 2, 7, -8, 2147483647}},
        {"PinCtrlGetPinSw", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinSw); }, {}},
        {"PinCtrlSetPinSw", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinSw, 101L); }, {101}},
        {"PinCtrlGetPinCurSw", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinCurSw); }, {}},
        {"PinCtrlSetPinCurSw", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinCurSw, 102L); }, {102}},
        {"PinCtrlGetPinStatus", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinStatus); }, {}},
        {"PinCtrlSetPinStatus", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinStatus, 103L); }, {103}},
        {"PinCtrlGetPinCharAttr", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinCharAttr); }, {}},
        {"PinCtrlSetPinCharAttr", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinCharAttr, 104L); }, {104}},
        {"PinCtrlGetPinCharDetail", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinCharDetail); }, {}},
        {"PinCtrlSetPinCharDetail",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinCharDetail, 105L); },
         {105}},
        {"PinCtrlGetPinTenKanji", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinTenKanji); }, {}},
        {"PinCtrlSetPinTenKanji", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinTenKanji, 106L); }, {106}},
        {"PinCtrlGetPinEiji", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinEiji); }, {}},
        {"PinCtrlSetPinEiji", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinEiji, -107L); }, {-107}},
        {"PinCtrlGetPinTabWidth", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinTabWidth); }, {}},
        {"PinCtrlSetPinTabWidth", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinTabWidth, 108L); }, {108}},
        {"PinCtrlGetPinTenyakuMode", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinTenyakuMode); }, {}},
        {"PinCtrlSetPinTenyakuMode",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinTenyakuMode, 109L); },
         {109}},
        {"PinCtrlGetPinTenyakuMaxCol", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlGetPinTenyakuMaxCol); }, {}},
        {"PinCtrlSetPinTenyakuMaxCol",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlSetPinTenyakuMaxCol, 110L); },
         {110}},
        // The key byte arrives whole, above 127 too.
        {"PinCtrlPinKeySet",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlPinKeySet, static_cast<unsigned char>(0xE5), 11L, -12L); },
         {0xE5, 11, -12}},
        {"PinCtrlTenyakuKeySet", [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlTenyakuKeySet, 13); }, {13}},
        // The unsigned parameter arrives whole, above 2^31 too.
        {"PinCtrlDicModify",
         [](Route& r) { return KANAVO_FORWARD(r, KN_PinCtrlDicModify, 0xFFFFFFF0UL, 14L); },
         {0xFFFFFFF0LL, 14}},
    };
}

// The arguments the vendor recorded for `call`.
inline std::vector<long long> ArgumentsOf(const VendorCall& call) {
    return std::vector<long long>(call.arguments, call.arguments + call.argumentCount);
}

// Every case on `route`, with the test vendor loaded: each forwarder makes
// exactly its vendor call, with the arguments the case expects, and returns
// the vendor's result.
template <class Route>
void ExpectEveryCallForwarded(Route& route) {
    for (const auto& c : ForwardingCases<Route>()) {
        SCOPED_TRACE(c.vendorFunction);
        LoadedVendor::ResetCalls();
        long result = c.call(route);
        std::vector<VendorCall> calls = LoadedVendor::Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_STREQ(calls[0].function, c.vendorFunction);
        EXPECT_EQ(ArgumentsOf(calls[0]), c.arguments);
        EXPECT_EQ(result, calls[0].result);
    }
}

// Every case with the vendor raising `fault` inside the call: -1, and the
// same call made again returns normally.
template <class Route>
void ExpectEveryFaultCaught(Route& route, VendorFault fault) {
    for (const auto& c : ForwardingCases<Route>()) {
        SCOPED_TRACE(c.vendorFunction);
        LoadedVendor::ResetCalls();
        LoadedVendor::FailNextCall(fault);
        EXPECT_EQ(c.call(route), -1);
        long again = c.call(route);
        std::vector<VendorCall> calls = LoadedVendor::Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_STREQ(calls[0].function, c.vendorFunction);
        EXPECT_EQ(again, calls[1].result);
    }
}

// Every case without a library loaded: -1, but 0 from KN_PinCtrlEnd.
template <class Route>
void ExpectEveryCallRefusedUnloaded(Route& route) {
    for (const auto& c : ForwardingCases<Route>()) {
        SCOPED_TRACE(c.vendorFunction);
        EXPECT_EQ(c.call(route), std::string(c.vendorFunction) == "PinCtrlEnd" ? 0 : -1);
    }
}

}  // namespace kanavo::braille::test

#endif
