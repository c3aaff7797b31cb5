// Names and reading of the data folder's files.
#ifndef PELORIN_FRAME_DATA_FILES_H
#define PELORIN_FRAME_DATA_FILES_H

#include <cstddef>
#include <string>

#include "common/voice_files.h"

namespace pelorin {

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

inline constexpr int kMaxKind = 99;

// The result code for a kind whose voice file `file` is missing.
int MissingVoiceFileCode(VoiceFile file);

// The engine's data folder joined with `name`.
std::string DataFilePath(const std::string& name);
// `folder` (ending in the separator) joined with `name`.
std::string DataFilePath(const char* folder, const std::string& name);

// Length of a regular file that can be opened for reading, or -1.  A
// directory or a device of that name counts as missing: on Linux a folder
// opens for reading and reports a nonsense length.
long long FileLength(const std::string& path);

// Reads a whole regular file into `dest` when it can be opened and is no
// longer than `capacity`; returns its length, or -1.
long long ReadWholeFile(const std::string& path, void* dest, std::size_t capacity);

}  // namespace pelorin

#endif
