#include "frame/wav_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "frame/output_formats.h"

namespace pelorin {

namespace {

void Put16(std::uint8_t* p, unsigned v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

bool IsMuLaw(int format) {
    return kOutputFormats[format].formatTag == 7;
}

// The header with its size fields for an empty file; they are patched after
// every append.
int BuildHeader(int format, std::uint8_t* h) {
    const OutputFormat& f = kOutputFormats[format];
    const bool muLaw = IsMuLaw(format);
    std::memcpy(h, "RIFF", 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, muLaw ? 18 : 16);
    Put16(h + 20, f.formatTag);
    Put16(h + 22, 1);
    Put32(h + 24, f.sampleRate);
    Put32(h + 28, f.bytesPerSecond);
    Put16(h + 32, f.blockAlign);
    Put16(h + 34, f.bitsPerSample);
    if (!muLaw) {
        std::memcpy(h + 36, "data", 4);
        return kLinearHeaderSize;
    }
    Put16(h + 36, 0);
    std::memcpy(h + 38, "fact", 4);
    Put32(h + 42, 4);
    std::memcpy(h + 50, "data", 4);
    return kMuLawHeaderSize;
}

bool PatchField(std::FILE* f, long offset, std::uint32_t value) {
    std::uint8_t bytes[4];
    Put32(bytes, value);
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, f) == 4;
}

}  // namespace

int WavHeaderSize(int format) {
    return IsMuLaw(format) ? kMuLawHeaderSize : kLinearHeaderSize;
}

bool AppendToWavFile(const char* path, int format, const void* data, std::size_t bytes, std::uint32_t* written) {
    std::FILE* f = std::fopen(path, "ab");
    if (!f) return false;
    bool ok = true;
    if (*written == 0) {
        std::uint8_t header[kMuLawHeaderSize] = {};
        const int size = BuildHeader(format, header);
        ok = std::fwrite(header, 1, size, f) == static_cast<std::size_t>(size);
        if (ok) *written += size;
    }
    const std::uint32_t before = *written;
    if (ok) {
        ok = std::fwrite(data, 1, bytes, f) == bytes;
        if (ok) *written += static_cast<std::uint32_t>(bytes);
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        // Drop a partly written segment so the sizes in the header still
        // describe the file.
        std::error_code ignored;
        if (before > 0) std::filesystem::resize_file(path, before, ignored);
        return false;
    }

    f = std::fopen(path, "r+b");
    if (!f) return false;
    const std::uint32_t total = *written;
    ok = PatchField(f, 4, total - 8);
    if (IsMuLaw(format)) {
        ok = ok && PatchField(f, 46, total - kMuLawHeaderSize) && PatchField(f, 54, total - kMuLawHeaderSize);
    } else {
        ok = ok && PatchField(f, 40, total - kLinearHeaderSize);
    }
    return std::fclose(f) == 0 && ok;
}

}  // namespace pelorin
