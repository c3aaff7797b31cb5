// pelorin-data: scrambles and descrambles the data files that the library
// reads whole, with the key bytes shared with the library.
//
//   pelorin-data scramble IN OUT
//   pelorin-data unscramble IN OUT
//
// The two operations are the same transform; both names exist so that build
// scripts say what they mean.  OUT is written beside itself under a temporary
// name and renamed into place only when complete, so a failure never leaves a
// truncated OUT, and IN and OUT may be the same file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/scramble.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: pelorin-data scramble IN OUT\n"
                 "       pelorin-data unscramble IN OUT\n");
}

// Streams `inPath` through the scrambling routine into `outPath`.  Returns an
// empty string on success, otherwise what went wrong.
std::string ScrambleFile(const std::string& inPath, const std::string& outPath) {
    std::FILE* in = std::fopen(inPath.c_str(), "rb");
    if (in == nullptr) return "cannot open " + inPath + ": " + std::strerror(errno);

    const std::string partPath = outPath + ".part";
    std::FILE* out = std::fopen(partPath.c_str(), "wb");
    if (out == nullptr) {
        const std::string error = "cannot create " + partPath + ": " + std::strerror(errno);
        std::fclose(in);
        return error;
    }

    std::vector<unsigned char> buffer(1 << 16);
    std::size_t offset = 0;
    std::string error;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
        if (n > 0) {
            pelorin::ScrambleBytes(buffer.data(), n, offset);
            offset += n;
            if (std::fwrite(buffer.data(), 1, n, out) != n) {
                error = "cannot write " + partPath + ": " + std::strerror(errno);
                break;
            }
        }
        if (n < buffer.size()) {
            if (std::ferror(in)) error = "cannot read " + inPath + ": " + std::strerror(errno);
            break;
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0 && error.empty()) {
        error = "cannot write " + partPath + ": " + std::strerror(errno);
    }

    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(partPath, outPath, ec);
        if (ec) error = "cannot rename " + partPath + " to " + outPath + ": " + ec.message();
    }
    if (!error.empty()) std::filesystem::remove(partPath, ec);
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        PrintUsage();
        return kExitUsage;
    }
    const std::string operation = argv[1];
    if (operation != "scramble" && operation != "unscramble") {
        std::fprintf(stderr, "pelorin-data: unknown operation '%s'\n", argv[1]);
        PrintUsage();
        return kExitUsage;
    }
    const std::string error = ScrambleFile(argv[2], argv[3]);
    if (!error.empty()) {
        std::fprintf(stderr, "pelorin-data %s: %s\n", argv[1], error.c_str());
        return kExitFailure;
    }
    return kExitOk;
}
