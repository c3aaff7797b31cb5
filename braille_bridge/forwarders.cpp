// The forwarders: each member KN_PinCtrlX calls the vendor's PinCtrlX with its
// arguments inside the exception guard and returns the vendor's result.
#include <iterator>

#include "braille_bridge/KanavoBraille.h"
#include "braille_bridge/guarded_call.h"
#include "braille_bridge/vendor_operations.h"

namespace kanavo::braille {
namespace {

// The serial speeds that the speed index of KN_PinCtrlInit chooses, with the end
// mark -1 after them.
constexpr long kBaudRates[] = {9600, 14400, 19200, 38400, 56000, 57600, 115200, 230400, 460800, 921600, -1};
constexpr long kBaudRateCount = static_cast<long>(std::size(kBaudRates)) - 1;

// Calls operation `op` with `args`, its parameter types those of the
// forwarder: kCallFailed while no library is loaded (the pointers may then be
// stale or zero).
template <class... Args>
long Forward(HINSTANCE__* library, const CWrapperBraille::Operation* operations, VendorOp op, Args... args) {
    if (library == nullptr) {
        return kCallFailed;
    }
    auto function = reinterpret_cast<long(__stdcall*)(Args...)>(operations[static_cast<int>(op)]);
    return GuardedVendorCall(function, args...);
}

}  // namespace
}  // namespace kanavo::braille

using namespace kanavo::braille;

// PinCtrlInit(window, identifier, param1, param2, port - 1, baud): the display
// index, the port number counted from 1 and the speed index are the host's
// view; the vendor takes the display's identifier, a port counted from 0 and
// the speed itself.  An index outside the display table or the speed table
// fails without a call.
long CWrapperBraille::KN_PinCtrlInit(HWND__* window, long displayIndex, long param1, long param2, long port,
                                     long baudIndex) {
    if (displayIndex < 0 || displayIndex >= kDisplayCount || baudIndex < 0 || baudIndex >= kBaudRateCount) {
        return kCallFailed;
    }
    long identifier = displays_[displayIndex].identifier;
    long vendorPort = port >= 1 ? port - 1 : 0;
    return Forward(library_, operations_, VendorOp::Init, window, identifier, param1, param2, vendorPort,
                   kBaudRates[baudIndex]);
}

// Ending a session that never started is no failure: 0 without a library.
long CWrapperBraille::KN_PinCtrlEnd() {
    if (library_ == nullptr) {
        return 0;
    }
    return Forward(library_, operations_, VendorOp::End);
}

long CWrapperBraille::KN_PinCtrlGetVersion() { return Forward(library_, operations_, VendorOp::GetVersion); }

long CWrapperBraille::KN_PinCtrlEnumComPort(long* ports, long count) {
    return Forward(library_, operations_, VendorOp::EnumComPort, ports, count);
}

long CWrapperBraille::KN_PinCtrlGetID() { return Forward(library_, operations_, VendorOp::GetID); }

long CWrapperBraille::KN_PinCtrlChgOwner(HWND__* window) {
    return Forward(library_, operations_, VendorOp::ChgOwner, window);
}

long CWrapperBraille::KN_PinCtrlWinPinAttach() { return Forward(library_, operations_, VendorOp::WinPinAttach); }

long CWrapperBraille::KN_PinCtrlWinPinDetach(int flag) {
    return Forward(library_, operations_, VendorOp::WinPinDetach, flag);
}

long CWrapperBraille::KN_PinCtrlWinPinLock(int lock) {
    return Forward(library_, operations_, VendorOp::WinPinLock, lock);
}

long CWrapperBraille::KN_PinCtrlIsWinPin() { return Forward(library_, operations_, VendorOp::IsWinPin); }

long CWrapperBraille::KN_PinCtrlGetWinPinVersion() {
    return Forward(library_, operations_, VendorOp::GetWinPinVersion);
}

long CWrapperBraille::KN_PinCtrlGetWinPinInfo() { return Forward(library_, operations_, VendorOp::GetWinPinInfo); }

long CWrapperBraille::KN_PinCtrlWinPinPause(int pause) {
    return Forward(library_, operations_, VendorOp::WinPinPause, pause);
}

long CWrapperBraille::KN_PinCtrlFlush() { return Forward(library_, operations_, VendorOp::Flush); }

long CWrapperBraille::KN_PinCtrlWrite(unsigned char* cells, long cellCount, unsigned char* attributes,
                                      long attributeCount, long param5, long param6, long param7) {
    return Forward(library_, operations_, VendorOp::Write, cells, cellCount, attributes, attributeCount, param5, param6,
                   param7);
}

long CWrapperBraille::KN_PinCtrlGetPinSw() { return Forward(library_, operations_, VendorOp::GetPinSw); }

long CWrapperBraille::KN_PinCtrlSetPinSw(long value) {
    return Forward(library_, operations_, VendorOp::SetPinSw, value);
}

long CWrapperBraille::KN_PinCtrlGetPinCurSw() { return Forward(library_, operations_, VendorOp::GetPinCurSw); }

long CWrapperBraille::KN_PinCtrlSetPinCurSw(long value) {
    return Forward(library_, operations_, VendorOp::SetPinCurSw, value);
}

long CWrapperBraille::KN_PinCtrlGetPinStatus() { return Forward(library_, operations_, VendorOp::GetPinStatus); }

long CWrapperBraille::KN_PinCtrlSetPinStatus(long value) {
    return Forward(library_, operations_, VendorOp::SetPinStatus, value);
}

long CWrapperBraille::KN_PinCtrlGetPinCharAttr() { return Forward(library_, operations_, VendorOp::GetPinCharAttr); }

long CWrapperBraille::KN_PinCtrlSetPinCharAttr(long value) {
    return Forward(library_, operations_, VendorOp::SetPinCharAttr, value);
}

long CWrapperBraille::KN_PinCtrlGetPinCharDetail() {
    return Forward(library_, operations_, VendorOp::GetPinCharDetail);
}

long CWrapperBraille::KN_PinCtrlSetPinCharDetail(long value) {
    return Forward(library_, operations_, VendorOp::SetPinCharDetail, value);
}

long CWrapperBraille::KN_PinCtrlGetPinTenKanji() { return Forward(library_, operations_, VendorOp::GetPinTenKanji); }

long CWrapperBraille::KN_PinCtrlSetPinTenKanji(long value) {
    return Forward(library_, operations_, VendorOp::SetPinTenKanji, value);
}

long CWrapperBraille::KN_PinCtrlGetPinEiji() { return Forward(library_, operations_, VendorOp::GetPinEiji); }

long CWrapperBraille::KN_PinCtrlSetPinEiji(long value) {
    return Forward(library_, operations_, VendorOp::SetPinEiji, value);
}

long CWrapperBraille::KN_PinCtrlGetPinTabWidth() { return Forward(library_, operations_, VendorOp::GetPinTabWidth); }

long CWrapperBraille::KN_PinCtrlSetPinTabWidth(long value) {
    return Forward(library_, operations_, VendorOp::SetPinTabWidth, value);
}

long CWrapperBraille::KN_PinCtrlGetPinTenyakuMode() {
    return Forward(library_, operations_, VendorOp::GetPinTenyakuMode);
}

long CWrapperBraille::KN_PinCtrlSetPinTenyakuMode(long value) {
    return Forward(library_, operations_, VendorOp::SetPinTenyakuMode, value);
}

long CWrapperBraille::KN_PinCtrlGetPinTenyakuMaxCol() {
    return Forward(library_, operations_, VendorOp::GetPinTenyakuMaxCol);
}

long CWrapperBraille::KN_PinCtrlSetPinTenyakuMaxCol(long value) {
    return Forward(library_, operations_, VendorOp::SetPinTenyakuMaxCol, value);
}

long CWrapperBraille::KN_PinCtrlPinKeySet(unsigned char key, long param2, long param3) {
    return Forward(library_, operations_, VendorOp::PinKeySet, key, param2, param3);
}

long CWrapperBraille::KN_PinCtrlTenyakuKeySet(int key) {
    return Forward(library_, operations_, VendorOp::TenyakuKeySet, key);
}

long CWrapperBraille::KN_PinCtrlDicModify(unsigned long param1, long param2) {
    return Forward(library_, operations_, VendorOp::DicModify, param1, param2);
}
