// A throw-away data folder with small files, for tests that size and start
// the library without the built data.
#ifndef PELORIN_TESTS_SUPPORT_DATA_FOLDER_H
#define PELORIN_TESTS_SUPPORT_DATA_FOLDER_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/test_voice.h"

namespace pelorin::testing {

class DataFolder {
public:
    // The folder without a trailing separator.
    std::string Path() const { return folder_.Path().string(); }
    std::string PathWithSeparator() const;
    std::string FilePath(const std::string& name) const { return folder_.File(name); }

    // Writes `bytes` as file `name`; `scrambled` stores them as the library
    // expects files that it reads whole.
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes, bool scrambled = true);
    void WriteSized(const std::string& name, std::size_t size);
    void Remove(const std::string& name);

    // The six files of a small synthetic voice as `kind`; its header holds
    // the ten speed-table values `speedBase`, `speedBase + 1`, ...
    void WriteVoice(int kind, int speedBase = 0);
    // A small valid system dictionary image (no characters of its own: every
    // text reads as silence), or `size` bytes that only sizing accepts.
    void WriteSystemDictionary();
    void WriteSystemDictionary(std::size_t size) { WriteSized("pldicsys.dat", size); }

    // The six files of `voice` as `kind`.
    void WriteVoice(int kind, const synthesis::testing::TestVoice& voice);
    // Voices of kinds 0 and 1 and the system dictionary.
    void WriteMinimal();

private:
    TempFolder folder_;
};

// The six file names of a kind, in the order header, duration, pitch,
// features, waveforms, join costs.
std::vector<std::string> VoiceFileNames(int kind);

}  // namespace pelorin::testing

#endif
