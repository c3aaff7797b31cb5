/*
 * Loads a built voice into the synthesis engine. The images from ReadVoiceImages feed LoadVoice.
 * BuildUnitIndex then writes its derived tables into a 1 MiB area this object owns, reading from
 * the waveform and join-cost files kept open here. Close unloads the engine voice before closing
 * the files; it runs before each load and on destruction, so an EngineVoice holds one voice at a
 * time.
 */
#include "engine_voice.h"

#include "synthesis/synthesis.h"
#include "voice_reader.h"

namespace pelorin::voicebuild {
namespace {

constexpr std::size_t kAreaBytes = 1 << 20;  // the frame's synthesis work region

}  // namespace

EngineVoice::~EngineVoice() { Close(); }

void EngineVoice::Close() {
    synthesis::UnloadVoice();
    if (waveforms_ != nullptr) std::fclose(waveforms_);
    if (joinCosts_ != nullptr) std::fclose(joinCosts_);
    waveforms_ = joinCosts_ = nullptr;
}

bool EngineVoice::Load(const std::string& folder, int kind, std::string* error) {
    // Releases any earlier voice and its files first. If a later step fails, the files opened so
    // far stay open until the next Load or the destructor.
    Close();
    if (!ReadVoiceImages(folder, kind, &images_, error)) return false;
    waveforms_ = std::fopen((folder + VoiceFileName(kind, kVoiceWaveformFile)).c_str(), "rb");
    joinCosts_ = std::fopen((folder + VoiceFileName(kind, kVoiceJoinCostFile)).c_str(), "rb");
    if (waveforms_ == nullptr || joinCosts_ == nullptr) {
        *error = "cannot open the waveforms and join costs of speaker kind " + std::to_string(kind);
        return false;
    }
    const auto& f = images_.files;
    // 2^20 / 4 = 262 144 words. The area is replaced only after the engine has unloaded the
    // previous voice.
    area_.reset(new std::uint32_t[kAreaBytes / 4]);
    if (synthesis::LoadVoice(f[kVoiceHeaderFile].data(), f[kVoiceHeaderFile].size(),
                             static_cast<int>(f[kVoiceDurationFile].size()), f[kVoiceDurationFile].data(),
                             f[kVoicePitchFile].data(), f[kVoicePitchFile].size(), kind) != synthesis::kOk ||
        synthesis::BuildUnitIndex(area_.get(), kAreaBytes, f[kVoiceFeatureFile].data(), f[kVoiceFeatureFile].size(),
                                  waveforms_, joinCosts_) != synthesis::kOk) {
        *error = "the engine refuses speaker kind " + std::to_string(kind);
        return false;
    }
    return true;
}

}  // namespace pelorin::voicebuild
