/*
 * Fills a temporary folder with the small data files that tests start the library on: voice files
 * built from a synthetic test voice, and a system dictionary image holding one word. Every file
 * goes through Write, which scrambles by default, so only the waveform and join-cost files of a
 * voice are stored plain. VoiceFileNames gives the names that WriteVoice fills by index 0 to 5, in
 * a fixed order.
 */
#include "support/data_folder.h"

#include <cstdio>
#include <cstring>

#include "analysis/dic_image_builder.h"
#include "common/scramble.h"
#include "common/voice_files.h"
#include "support/test_voice.h"

namespace pelorin::testing {

namespace fs = std::filesystem;

std::string DataFolder::PathWithSeparator() const { return Path() + static_cast<char>(fs::path::preferred_separator); }

// The scrambling works on a copy, so the caller's bytes stay as they were. If the file cannot be
// opened, nothing is written and the call simply returns; an empty vector leaves an empty file.
void DataFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes, bool scrambled) {
    std::vector<std::uint8_t> stored = bytes;
    if (scrambled) ScrambleBytes(stored.data(), stored.size());
    std::FILE* f = std::fopen(FilePath(name).c_str(), "wb");
    if (!f) return;
    if (!stored.empty()) std::fwrite(stored.data(), 1, stored.size(), f);
    std::fclose(f);
}

// The content is one repeated byte value, scrambled by the default of Write, so only the size
// carries meaning.
void DataFolder::WriteSized(const std::string& name, std::size_t size) {
    Write(name, std::vector<std::uint8_t>(size, 0x11));
}

void DataFolder::WriteSystemDictionary() {
    // One word with a reading, so that text analysis has its length maxima.
    WordSpec word;
    word.surface = Codes("ア");
    word.reading = {5};
    Write("pldicsys.dat", DictionaryImage::Minimal().Set(1, BuildIndexedDictionary(0, {word}).body).Build());
}

void DataFolder::Remove(const std::string& name) { fs::remove(folder_.Path() / name); }

std::vector<std::string> VoiceFileNames(int kind) {
    std::vector<std::string> names;
    for (int file = 0; file < kVoiceFileCount; ++file)
        names.push_back(VoiceFileName(kind, static_cast<VoiceFile>(file)));
    return names;
}

void DataFolder::WriteVoice(int kind, int speedBase) {
    synthesis::testing::TestVoice voice = synthesis::testing::CompleteVoice();
    // The ten levels count up from speedBase: with speedBase 100 they become 100 to 109.
    for (int level = 0; level < 10; ++level) voice.vowelOffsetMs[level] = speedBase + level;
    WriteVoice(kind, voice);
}

void DataFolder::WriteVoice(int kind, const synthesis::testing::TestVoice& voice) {
    const std::vector<std::string> names = VoiceFileNames(kind);
    Write(names[0], voice.HeaderImage());
    Write(names[1], voice.DurationImage());
    Write(names[2], voice.PitchImage());
    Write(names[3], voice.FeatureImage());
    // The two files read on demand are not scrambled.
    Write(names[4], voice.WaveformFile(), false);
    Write(names[5], voice.JoinCostFile(), false);
}

void DataFolder::WriteMinimal() {
    WriteVoice(0);
    // Kind 1 gets 100 to 109 and kind 0 gets 0 to 9, so the two headers differ.
    WriteVoice(1, 100);
    WriteSystemDictionary();
}

}  // namespace pelorin::testing
