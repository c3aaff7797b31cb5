/*
 * Provides the default FileAccess over plain <cstdio> calls, plus the switch that chooses which
 * FileAccess the word functions use. Files() returns the one given to SetFileAccess, or the
 * standard one while none is set.
 */
#include "userdic/file_access.h"

#include <cstdio>

namespace pelorin::userdic {
namespace {

class StandardFiles final : public FileAccess {
public:
    bool Exists(const std::string& path) override {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return false;
        std::fclose(f);
        return true;
    }

    bool ReadWhole(const std::string& path, std::string* bytes) override {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (f == nullptr) return false;
        bytes->clear();
        // Reads in 64 KiB blocks until fread returns 0; ferror then tells a read error apart from
        // the end of the file.
        char block[1 << 16];
        std::size_t n = 0;
        while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes->append(block, n);
        const bool ok = std::ferror(f) == 0;
        std::fclose(f);
        return ok;
    }

    bool WriteWhole(const std::string& path, const void* data, std::size_t size) override {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return false;
        // With zero bytes no fwrite is made, so opening in "wb" alone leaves an empty file.
        bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
        ok = std::fflush(f) == 0 && ok;
        // A full disk may show only when the last buffer is written out.
        ok = std::fclose(f) == 0 && ok;
        return ok;
    }

    bool Rename(const std::string& from, const std::string& to) override {
        return std::rename(from.c_str(), to.c_str()) == 0;
    }

    bool Remove(const std::string& path) override { return std::remove(path.c_str()) == 0; }
};

// Null means the standard one is in use; the pointer is only held, never deleted here.
FileAccess* g_files = nullptr;

}  // namespace

FileAccess& StandardFileAccess() {
    static StandardFiles files;
    return files;
}

FileAccess& Files() { return g_files != nullptr ? *g_files : StandardFileAccess(); }

void SetFileAccess(FileAccess* files) { g_files = files; }

}  // namespace pelorin::userdic
