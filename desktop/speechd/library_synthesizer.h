// The Pelorin library as the module's speech engine: one channel, speaking
// each piece of an utterance with an asynchronous PLTalk on the desktop's
// sound server and stopping it with PLAbort.
#ifndef PELORIN_SPEECHD_LIBRARY_SYNTHESIZER_H
#define PELORIN_SPEECHD_LIBRARY_SYNTHESIZER_H

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "speechd/module_config.h"
#include "speechd/synthesizer.h"

namespace pelorin::speechd {

class LibrarySynthesizer final : public Synthesizer {
public:
    // The longest piece of text one PLTalk takes (the library's text
    // capacity, in Shift-JIS bytes).
    static constexpr std::size_t kTextCapacity = 16384;

    explicit LibrarySynthesizer(ModuleConfig config);
    ~LibrarySynthesizer() override;
    LibrarySynthesizer(const LibrarySynthesizer&) = delete;
    LibrarySynthesizer& operator=(const LibrarySynthesizer&) = delete;

    bool Start(std::string* status) override;
    std::vector<Voice> Voices() override { return voices_; }
    std::size_t MaxPieceBytes() const override { return kTextCapacity; }
    void Speak(Utterance utterance, const VoiceSettings& settings, SpeechEvents* events) override;
    void Stop() override;
    void Pause() override;
    void Close() override;

private:
    // The worker thread of one utterance.
    void Run(const Utterance& utterance, const VoiceSettings& settings, SpeechEvents* events);
    // Sets channel 0's parameters for a piece read in `reading`.
    void ApplySettings(const VoiceSettings& settings, Reading reading);
    // Speaks one piece and keeps its pause; false when Stop cut it short.
    bool SpeakPiece(const UtterancePiece& piece);
    // Waits up to `ms`; false when Stop was asked for meanwhile.
    bool WaitUnlessStopped(int ms);

    ModuleConfig config_;
    std::vector<unsigned char> workBuffer_;
    bool started_ = false;
    std::vector<Voice> voices_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false;
    bool pauseRequested_ = false;
    std::thread worker_;
};

}  // namespace pelorin::speechd

#endif
