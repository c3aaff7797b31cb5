// Reader of the settings file.
//
// The format is deliberately loose and the reader keeps its quirks, because
// existing settings files depend on them: a key matches any line that begins
// with it (so "Furigana2=1" answers "Furigana" when it comes first), the
// separator after the key may be any single character, and the first matching
// line ends the lookup even when its value does not fit.
#include "frame/settings_file.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace pelorin {

namespace {

// Lines are read in pieces of at most this many bytes (plus the NUL); a longer
// line continues as the next piece.
constexpr int kLineBufferSize = 1024;

// Copies `text` into `dest` when it fits (with its NUL); reports whether it did.
bool CopyIfFits(const char* text, char* dest, std::size_t destSize) {
    const std::size_t length = std::strlen(text);
    if (length >= destSize) return false;
    std::memcpy(dest, text, length + 1);
    return true;
}

}  // namespace

void LookupSetting(const char* path, const char* section, const char* key, const char* defaultValue, char* dest,
                   std::size_t destSize) {
    if (dest == nullptr || destSize == 0) return;
    if (!CopyIfFits(defaultValue != nullptr ? defaultValue : "", dest, destSize)) dest[0] = '\0';
    if (path == nullptr || section == nullptr || key == nullptr) return;

    // Opened afresh for every lookup: the caller may edit the file between calls.
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return;

    const std::size_t keyLength = std::strlen(key);
    char line[kLineBufferSize];
    char currentSection[kLineBufferSize] = "";  // lines before any "[" belong to the empty section
    while (std::fgets(line, sizeof line, file) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '[') {
            const char* name = line + 1;
            const std::size_t nameLength = std::strcspn(name, "]");
            std::memcpy(currentSection, name, nameLength);
            currentSection[nameLength] = '\0';
            continue;
        }
        if (std::strcmp(currentSection, section) != 0) continue;
        if (std::strncmp(line, key, keyLength) != 0) continue;

        // The value starts after the key and one separator character; a line
        // that holds only the key has an empty value.
        const std::size_t lineLength = std::strlen(line);
        const char* value = lineLength > keyLength ? line + keyLength + 1 : "";
        CopyIfFits(value, dest, destSize);
        break;
    }
    std::fclose(file);
}

int LeadingNumber(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Accumulate as a negative number so that INT_MIN is representable; clamp on
    // overflow so that huge values fail every range check instead of wrapping.
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 - (*p - '0');
        if (value < INT_MIN) {
            value = INT_MIN;
            if (!negative) return INT_MAX;
            break;
        }
    }
    if (negative) return static_cast<int>(value);
    return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

}  // namespace pelorin
