/*
 * Builds data-file paths and reads files. DataFilePath joins a folder, by default the engine's
 * dicPath, to a name by plain concatenation, so the folder must end in a separator. FileLength and
 * ReadWholeFile return -1 for a path that is not a regular file, cannot be opened or cannot be
 * measured.
 */
#include "frame/data_files.h"

#include <cstdio>
#include <filesystem>

#include "frame/engine_state.h"
#include "pelorin.h"

namespace pelorin {

// kVoiceFileCount, and any value outside the enum, falls back to the header file's code.
int MissingVoiceFileCode(VoiceFile file) {
    switch (file) {
        case kVoiceHeaderFile: return PL_ERR_NO_VOICE_HEADER;
        case kVoiceDurationFile: return PL_ERR_NO_VOICE_DURATION;
        case kVoicePitchFile: return PL_ERR_NO_VOICE_PITCH;
        case kVoiceFeatureFile: return PL_ERR_NO_VOICE_FEATURES;
        case kVoiceWaveformFile: return PL_ERR_NO_VOICE_WAVEFORMS;
        case kVoiceJoinCostFile: return PL_ERR_NO_VOICE_JOIN_COSTS;
        case kVoiceFileCount: break;
    }
    return PL_ERR_NO_VOICE_HEADER;
}

std::string DataFilePath(const std::string& name) { return DataFilePath(Engine().dicPath, name); }

std::string DataFilePath(const char* folder, const std::string& name) { return folder + name; }

namespace {

bool IsRegularFile(const std::string& path) {
    // The error_code overload reports a failure as false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

long long FileLength(const std::string& path) {
    if (!IsRegularFile(path)) return -1;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    long long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    std::fclose(f);
    return length;
}

long long ReadWholeFile(const std::string& path, void* dest, std::size_t capacity) {
    if (!IsRegularFile(path)) return -1;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    long long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    // A file longer than capacity is refused with -1 and nothing is read; a short read also gives
    // -1, though dest may already hold part of the file. An empty file returns 0.
    if (length < 0 || static_cast<unsigned long long>(length) > capacity || std::fseek(f, 0, SEEK_SET) != 0 ||
        std::fread(dest, 1, static_cast<std::size_t>(length), f) != static_cast<std::size_t>(length)) {
        length = -1;
    }
    std::fclose(f);
    return length;
}

}  // namespace pelorin
