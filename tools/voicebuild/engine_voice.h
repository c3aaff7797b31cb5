// A built voice loaded into the synthesis engine as the library loads it:
// the header, duration, pitch and feature images read whole and
// descrambled, the waveform and join-cost files kept open.  The voice
// comparison and the checks of built voices speak through it.
#ifndef PELORIN_VOICEBUILD_ENGINE_VOICE_H
#define PELORIN_VOICEBUILD_ENGINE_VOICE_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "voice_files.h"

namespace pelorin::voicebuild {

class EngineVoice {
public:
    EngineVoice() = default;
    ~EngineVoice();
    EngineVoice(const EngineVoice&) = delete;
    EngineVoice& operator=(const EngineVoice&) = delete;

    // Loads speaker kind `kind` from `folder` (ending with a separator).
    // False with a message when a file cannot be read or the engine refuses
    // the voice.
    bool Load(const std::string& folder, int kind, std::string* error);

    // The images as read (the four read whole descrambled).
    const VoiceImages& Images() const { return images_; }

private:
    void Close();

    VoiceImages images_;
    std::FILE* waveforms_ = nullptr;
    std::FILE* joinCosts_ = nullptr;
    std::unique_ptr<std::uint32_t[]> area_;  // the engine's derived unit tables
};

}  // namespace pelorin::voicebuild

#endif
