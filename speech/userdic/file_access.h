// The user dictionary's only way to the file system.  The word functions
// read, write, rename and remove whole files through the FileAccess in use:
// by default plain <cstdio> calls; tests put one in its place that fails a
// chosen operation (a full disk, a file in the way) to show that a failed
// save leaves the previous dictionary files as they were.
#ifndef PELORIN_USERDIC_FILE_ACCESS_H
#define PELORIN_USERDIC_FILE_ACCESS_H

#include <cstddef>
#include <string>

namespace pelorin::userdic {

#if defined(_WIN32)
inline constexpr char kFolderSeparator = '\\';
#else
inline constexpr char kFolderSeparator = '/';
#endif

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // True when the file can be opened for reading.
    virtual bool Exists(const std::string& path) = 0;
    // The whole file; false when it cannot be opened or read.
    virtual bool ReadWhole(const std::string& path, std::string* bytes) = 0;
    // Creates or empties the file and writes `size` bytes; false when any
    // step fails (the file may then hold part of them).
    virtual bool WriteWhole(const std::string& path, const void* data, std::size_t size) = 0;
    // Renames a file to a name that no file has; false on failure.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Removes a file; false on failure.
    virtual bool Remove(const std::string& path) = 0;
};

// The <cstdio> implementation.
FileAccess& StandardFileAccess();

// The FileAccess in use; SetFileAccess(nullptr) restores the standard one.
FileAccess& Files();
void SetFileAccess(FileAccess* files);

}  // namespace pelorin::userdic

#endif
