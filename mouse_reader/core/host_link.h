// What travels between the mouse reader and the host screen reader, byte by
// byte: the description packet sent as WM_COPYDATA, the settings record that
// the host writes into the mailslot, the highlight rectangle message, and the
// host window handle on the command line.
#ifndef KANAVO_MOUSE_CORE_HOST_LINK_H
#define KANAVO_MOUSE_CORE_HOST_LINK_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "mouse_reader/core/element.h"

namespace kanavo::mouse {

// Window messages of the link.
inline constexpr uint32_t kMsgReadSettings = 0x1400;   // host -> our dialog: a record waits in the mailslot
inline constexpr uint32_t kMsgHighlightRect = 0x63F6;  // us -> the window titled "KanavoRect"

inline constexpr char kMutexName[] = "Mutex:KanavoMC";
inline constexpr char kMailslotName[] = "\\\\.\\mailslot\\KanavoMailSlotMouse";
inline constexpr char kDialogTitle[] = "KanavoMC";
inline constexpr char kHighlightWindowTitle[] = "KanavoRect";

// The description packet: reserved 0 (4 bytes), kind (4), then a text field
// of 0x40000 bytes holding the zero-terminated Shift-JIS text, zero-filled.
inline constexpr uint32_t kKindEnabled = 0x01020000;
inline constexpr uint32_t kKindDisabled = 0x01020020;
inline constexpr std::size_t kPacketTextOffset = 8;
inline constexpr std::size_t kPacketTextField = 0x40000;
inline constexpr std::size_t kPacketSize = kPacketTextOffset + kPacketTextField;  // 262 152
inline constexpr std::size_t kPacketTextLimit = kPacketTextField - 1;             // room for the zero

// A fresh packet for `text`.  A text longer than the field is cut at the last
// whole character within 262 143 bytes, so that the zero that ends it is
// never taken for the second byte of a cut double-byte character.
std::vector<uint8_t> BuildSpeechPacket(std::string_view text, uint32_t kind);

// The three settings that the host steers.
struct Settings {
    int32_t followPointer = 1;
    int32_t sayTypes = 1;
    int32_t highlight = 0;
};

// The settings record: exactly 16 little-endian bytes, a reserved word, then
// followPointer, sayTypes and highlight.  std::nullopt for a message of any
// other size, which carries no settings.
inline constexpr std::size_t kSettingsRecordSize = 16;
std::optional<Settings> ParseSettingsRecord(const uint8_t* bytes, std::size_t size);

// The parameters of the highlight message: wParam holds left (low 16 bits)
// and top (high 16 bits), lParam right and bottom, each coordinate cut to
// its low 16 bits.  A left edge of -10 on a monitor left of the primary one
// travels as 0xFFF6.
struct HighlightParams {
    uint32_t wParam;
    uint32_t lParam;
};
HighlightParams PackHighlightRect(const Rect& rect);

// The host window handle from the command line: a decimal number after
// optional white space and sign, read up to the first non-digit.  Only a
// value from 1 to 2^31-1 is a handle; anything else (no digits, zero, a
// negative number, a number too large for 32 bits) gives 0, no host.
int32_t ParseHostWindow(std::string_view commandLine);

}  // namespace kanavo::mouse

#endif
