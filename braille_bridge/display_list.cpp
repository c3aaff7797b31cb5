// The host's list of braille displays, section "PinDisplay" of ".\Braille.ini":
//
//     [PinDisplay]
//     0=BrailleMemo 32,21,1     -> entry 0: name "BrailleMemo 32", identifier 21
//     1=Old model,3,0           -> not shown: takes no entry
//     2=Braille Note 46,7,1     -> entry 1
//
// Keys run from "0" to the first one missing, for which the profile reader
// returns the default the bridge gives it, "不明" ("unknown" in Shift-JIS).
#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "braille_bridge/KanavoBraille.h"

namespace kanavo::braille {
namespace {

constexpr char kListFileName[] = "Braille.ini";
constexpr char kListSection[] = "PinDisplay";
// "不明" in Shift-JIS with its zero: the value of a missing key.
constexpr char kMissingValue[] = "\x95\x73\x96\xbe";
static_assert(sizeof kMissingValue == 5);

// A decimal number as the C library's atoi reads it (leading white space, a
// sign, digits up to the first other character; none gives 0), held to the
// range of int instead of overflowing.  " -12,7" -> -12, "x" -> 0.
int ReadDecimal(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace
}  // namespace kanavo::braille

using namespace kanavo::braille;

int CWrapperBraille::SetPinDisplayList() {
    char listFile[MAX_PATH];
    std::snprintf(listFile, sizeof listFile, ".\\%s", kListFileName);
    std::memset(displays_, 0, sizeof displays_);

    int slot = 0;
    for (int key = 0; key < INT_MAX; ++key) {
        char keyName[16];
        std::snprintf(keyName, sizeof keyName, "%d", key);
        // Zeroed, so that the comparison below never reads stale bytes after
        // a short value.
        char value[kNameSize] = {};
        GetPrivateProfileStringA(kListSection, keyName, kMissingValue, value, sizeof value, listFile);
        if (std::memcmp(value, kMissingValue, sizeof kMissingValue) == 0) {
            break;
        }
        int taken = GetPinDisplayList(value, slot);
        if (taken < 0) {
            return 0;
        }
        if (taken == 1) {
            ++slot;
        }
    }
    return 1;
}

int CWrapperBraille::GetPinDisplayList(const char* line, int slot) {
    if (line == nullptr) {
        return -1;
    }
    if (slot < 0 || slot >= kDisplayCount) {
        return -3;
    }
    const char* firstComma = std::strchr(line, ',');
    if (firstComma == nullptr) {
        return -1;
    }
    DisplayEntry& entry = displays_[slot];
    // A name longer than the field keeps its first 259 bytes.
    std::size_t nameLength = static_cast<std::size_t>(firstComma - line);
    if (nameLength > sizeof entry.name - 1) {
        nameLength = sizeof entry.name - 1;
    }
    std::memset(entry.name, 0, sizeof entry.name);
    std::memcpy(entry.name, line, nameLength);

    const char* secondComma = std::strchr(firstComma + 1, ',');
    if (secondComma == nullptr) {
        return -2;
    }
    entry.identifier = ReadDecimal(firstComma + 1);
    entry.shown = ReadDecimal(secondComma + 1);
    if (entry.shown != 0) {
        return 1;
    }
    std::memset(entry.name, 0, sizeof entry.name);
    return 0;
}
