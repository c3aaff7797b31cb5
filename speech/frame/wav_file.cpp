#include "frame/wav_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/little_endian.h"
#include "common/output_formats.h"

namespace pelorin {

namespace {

bool IsMuLaw(int format) { return kOutputFormats[format].formatTag == kFormatTagMuLaw; }

// The header of an empty file: its size fields already describe a file
// with no samples, so the header alone is a valid WAV file.  They are
// patched after every append.
int BuildHeader(int format, std::uint8_t* h) {
    const OutputFormat& f = kOutputFormats[format];
    const bool muLaw = IsMuLaw(format);
    const int size = muLaw ? kMuLawHeaderSize : kLinearHeaderSize;
    std::memcpy(h, "RIFF", 4);
    SetLe32(h + 4, static_cast<std::uint32_t>(size - 8));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    SetLe32(h + 16, muLaw ? 18 : 16);
    SetLe16(h + 20, f.formatTag);
    SetLe16(h + 22, 1);
    SetLe32(h + 24, f.sampleRate);
    SetLe32(h + 28, f.BytesPerSecond());
    SetLe16(h + 32, f.BlockAlign());
    SetLe16(h + 34, f.bitsPerSample);
    if (!muLaw) {
        std::memcpy(h + 36, "data", 4);
        return size;
    }
    SetLe16(h + 36, 0);
    std::memcpy(h + 38, "fact", 4);
    SetLe32(h + 42, 4);
    std::memcpy(h + 50, "data", 4);
    return size;
}

bool PatchField(std::FILE* f, long offset, std::uint32_t value) {
    std::uint8_t bytes[4];
    SetLe32(bytes, value);
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4;
}

// Writes the size fields for a file of `total` bytes.
bool PatchSizes(const char* path, int format, std::uint32_t total) {
    std::FILE* f = std::fopen(path, "r+b");
    if (!f) return false;
    bool ok = PatchField(f, 4, total - 8);
    if (IsMuLaw(format)) {
        ok = ok && PatchField(f, 46, total - kMuLawHeaderSize) && PatchField(f, 54, total - kMuLawHeaderSize);
    } else {
        ok = ok && PatchField(f, 40, total - kLinearHeaderSize);
    }
    return std::fclose(f) == 0 && ok;
}

// Cuts the file back to the `length` bytes its header describes.
void CutBack(const char* path, std::uint32_t length) {
    std::error_code ignored;
    std::filesystem::resize_file(path, length, ignored);
}

// Starts a new file with the header of an empty one.  A header that cannot
// be written whole leaves no file behind rather than a fragment.
bool StartFile(const char* path, int format, std::uint32_t* written) {
    std::FILE* f = std::fopen(path, "ab");
    if (!f) return false;
    std::uint8_t header[kMuLawHeaderSize] = {};
    const int size = BuildHeader(format, header);
    bool ok = std::fwrite(header, 1, size, f) == static_cast<std::size_t>(size);
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::remove(path);
        return false;
    }
    *written = static_cast<std::uint32_t>(size);
    return true;
}

}  // namespace

int WavHeaderSize(int format) { return IsMuLaw(format) ? kMuLawHeaderSize : kLinearHeaderSize; }

bool AppendToWavFile(const char* path, int format, const void* data, std::size_t bytes, std::uint32_t* written) {
    if (*written == 0 && !StartFile(path, format, written)) return false;
    const std::uint32_t before = *written;
    std::FILE* f = std::fopen(path, "ab");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, bytes, f) == bytes;
    ok = std::fclose(f) == 0 && ok;
    // A segment that is not in the file whole, or whose sizes cannot be
    // written, is cut off again: the header keeps describing the file.
    if (ok) ok = PatchSizes(path, format, before + static_cast<std::uint32_t>(bytes));
    if (!ok) {
        CutBack(path, before);
        PatchSizes(path, format, before);
        return false;
    }
    *written = before + static_cast<std::uint32_t>(bytes);
    return true;
}

}  // namespace pelorin
