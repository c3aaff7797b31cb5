// Reader of the settings file: "[Section]" lines and "key=value" lines.
#ifndef PELORIN_FRAME_SETTINGS_FILE_H
#define PELORIN_FRAME_SETTINGS_FILE_H

#include <cstddef>

namespace pelorin {

inline constexpr const char* kSettingsSection = "Pelorin";

// Looks `key` up in `section` of the file at `path`.  `dest` (of `destSize`
// bytes) first receives `defaultValue` if it fits, else an empty string; the
// first line of the section that begins with the key (compared over the key's
// length only) ends the lookup, and its value (the rest after the key and one
// separator character) replaces `dest` if it fits.
void LookupSetting(const char* path, const char* section, const char* key, const char* defaultValue, char* dest,
                   std::size_t destSize);

// The leading decimal number of `text` (optional sign), 0 when there is none.
int LeadingNumber(const char* text);

}  // namespace pelorin

#endif
