// The frame's table of the 302 signs whose reading the ReadSign flags switch.
// Entry i belongs to flag i; entries are ordered by group, then by code.
#ifndef PELORIN_FRAME_SIGN_TABLE_H
#define PELORIN_FRAME_SIGN_TABLE_H

#include <array>
#include <cstdint>

#include "frame/params.h"

namespace pelorin {

struct SignEntry {
    std::uint16_t code;  // double-byte Shift-JIS code
    std::uint8_t group;  // 0..9
};

extern const std::array<SignEntry, kSignCount> kSigns;

inline constexpr int kSignGroupCount = 10;

// A sign argument is a group number 0..9 or a code 0x8140..0xFCFC.
inline bool IsSignGroup(int sign) { return sign >= 0 && sign < kSignGroupCount; }
inline bool IsSignArgument(int sign) { return IsSignGroup(sign) || (sign >= 0x8140 && sign <= 0xFCFC); }

// The entry index of `code`, or -1 when the code is not a sign.
int FindSign(int code);

}  // namespace pelorin

#endif
