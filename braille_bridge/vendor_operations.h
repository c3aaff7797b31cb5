// The operations of the vendor's PinCtrl.dll, named once: the bridge looks
// them up in this order ("PinCtrlGetVersion" first) and keeps their pointers
// in CWrapperBraille::operations_ in the same order.
#ifndef KANAVO_BRAILLE_VENDOR_OPERATIONS_H
#define KANAVO_BRAILLE_VENDOR_OPERATIONS_H

#include <cstddef>
#include <iterator>

#include "braille_bridge/KanavoBraille.h"

// X(name): the vendor function "PinCtrl" name, the forwarder "KN_PinCtrl" name.
#define KANAVO_PINCTRL_OPERATIONS(X)                                                                                  \
    X(GetVersion)                                                                                                     \
    X(Init) X(End) X(EnumComPort) X(GetID) X(ChgOwner) X(WinPinAttach) X(WinPinDetach) X(WinPinLock) X(IsWinPin)      \
        X(GetWinPinVersion) X(GetWinPinInfo) X(WinPinPause) X(Flush) X(Write) X(GetPinSw) X(SetPinSw) X(GetPinCurSw)  \
            X(SetPinCurSw) X(GetPinStatus) X(SetPinStatus) X(GetPinCharAttr) X(SetPinCharAttr) X(GetPinCharDetail)    \
                X(SetPinCharDetail) X(GetPinTenKanji) X(SetPinTenKanji) X(GetPinEiji) X(SetPinEiji) X(GetPinTabWidth) \
                    X(SetPinTabWidth) X(GetPinTenyakuMode) X(SetPinTenyakuMode) X(GetPinTenyakuMaxCol)                \
                        X(SetPinTenyakuMaxCol) X(PinKeySet) X(TenyakuKeySet) X(DicModify)

namespace kanavo::braille {

// Index of an operation in CWrapperBraille::operations_.
enum class VendorOp : int {
#define KANAVO_OP_ENUM(name) name,
    KANAVO_PINCTRL_OPERATIONS(KANAVO_OP_ENUM)
#undef KANAVO_OP_ENUM
};

// The exported names GetProcAddress looks for, indexed by VendorOp.
inline constexpr const char* kVendorOpNames[] = {
#define KANAVO_OP_NAME(name) "PinCtrl" #name,
    KANAVO_PINCTRL_OPERATIONS(KANAVO_OP_NAME)
#undef KANAVO_OP_NAME
};
static_assert(std::size(kVendorOpNames) == CWrapperBraille::kOperationCount);

}  // namespace kanavo::braille

#endif
