#include "speechd/library_synthesizer.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "pelorin.h"

namespace pelorin::speechd {

namespace {

constexpr int kChannel = 0;
// How often a playing piece is asked whether it has ended; the library's
// own control calls poll at the same pace.
constexpr std::chrono::milliseconds kPollInterval{10};

// Library parameters the module sets for a piece read as characters: each
// line is a segment of its own (delimiter 6 is the line feed), with the
// shortest pause of the end-pause table (level 0) after it.
constexpr int kLineFeedDelimiter = 6;
constexpr int kCharacterEndPause = 0;
constexpr int kTextEndPause = 4;

std::string ResultText(const char* what, int result) {
    return std::string(what) + " (result " + std::to_string(result) + ")";
}

}  // namespace

LibrarySynthesizer::LibrarySynthesizer(ModuleConfig config) : config_(std::move(config)) {}

LibrarySynthesizer::~LibrarySynthesizer() { Close(); }

bool LibrarySynthesizer::Start(std::string* status) {
    const std::string& folder = config_.dataFolder;
    int size = 0;
    int rc = PLWorkBufSize(folder.c_str(), 1, static_cast<int>(kTextCapacity), &size);
    if (rc != PL_OK) {
        *status = ResultText(("the data folder " + folder + " is not complete").c_str(), rc);
        return false;
    }
    workBuffer_.assign(static_cast<std::size_t>(size), 0);
    rc = PLInitLib(workBuffer_.data());
    if (rc != PL_OK) {
        *status = ResultText(("Pelorin could not start on " + folder).c_str(), rc);
        return false;
    }
    started_ = true;

    // Desktop text is read as written: a "<VS9>" in a web page is text,
    // not a command to the library.
    PLSetCommandEx(0, kChannel);

    // The speaker kinds whose six voice files the data folder holds.
    int initialKind = 0;
    PLGetKindEx(&initialKind, kChannel);
    for (int kind = 0; kind <= 99; ++kind) {
        if (PLSetKindEx(kind, kChannel) != PL_OK) continue;
        std::string name = "kind-" + std::to_string(kind);
        for (const Voice& voice : config_.voiceNames) {
            if (voice.kind == kind) name = voice.name;
        }
        voices_.push_back({name, kind});
    }
    PLSetKindEx(initialKind, kChannel);

    char version[16] = {};
    PLVersion(version);
    *status = std::string("Pelorin ") + version + " on " + folder + ", " + std::to_string(voices_.size()) + " voices";
    return true;
}

void LibrarySynthesizer::ApplySettings(const VoiceSettings& settings, Reading reading) {
    const int kind = KindFor(settings, voices_, config_.voiceTypes);
    if (kind >= 0) PLSetKindEx(kind, kChannel);
    PLSetSpeedEx(LevelFromSpeechd(settings.rate), kChannel);
    PLSetPitchEx(LevelFromSpeechd(settings.pitch), kChannel);
    PLSetIntonationEx(LevelFromSpeechd(settings.pitchRange), kChannel);
    PLSetVolumeEx(LevelFromSpeechd(settings.volume), kChannel);

    // A character or key name is read with its sign, whatever the
    // punctuation mode: "。" alone says マル.
    const bool characters = reading == Reading::Characters;
    const std::array<bool, 10> groups = SignGroupsRead(characters ? Punctuation::All : settings.punctuation);
    for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
        PLSetReadSignEx(group, groups[group] ? 1 : 0, kChannel);
    }
    PLSetDelimiterEx(kLineFeedDelimiter, characters ? 1 : 0, kChannel);
    PLSetEndPauseEx(characters ? kCharacterEndPause : kTextEndPause, kChannel);
}

bool LibrarySynthesizer::WaitUnlessStopped(int ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopRequested_; });
}

bool LibrarySynthesizer::SpeakPiece(const UtterancePiece& piece) {
    if (!piece.text.empty()) {
        int rc = PL_OK;
        {
            // Under the lock, so that Stop's PLAbort comes either before
            // this request (and stopRequested_ keeps it from starting) or
            // after it (and aborts it).
            std::lock_guard lock(mutex_);
            if (stopRequested_) return false;
            rc = PLTalk(kChannel, piece.text.c_str(), 1);
        }
        if (rc != PL_OK) {
            // Text with nothing to read (only controls, say) is refused:
            // there is nothing to hear, and the utterance goes on.
            std::fprintf(stderr, "sd_pelorin: PLTalk refused a piece of %zu bytes (result %d)\n", piece.text.size(),
                         rc);
        } else {
            for (;;) {
                if (!WaitUnlessStopped(static_cast<int>(kPollInterval.count()))) return false;
                int ended = 0;
                int endCode = 0;
                if (PLStatus(kChannel, &ended, &endCode) != PL_OK || ended) {
                    if (endCode != PL_OK) std::fprintf(stderr, "sd_pelorin: speaking ended with result %d\n", endCode);
                    break;
                }
            }
        }
    }
    return piece.pauseAfterMs <= 0 || WaitUnlessStopped(piece.pauseAfterMs);
}

void LibrarySynthesizer::Run(const Utterance& utterance, const VoiceSettings& settings, SpeechEvents* events) {
    events->Begin();
    for (const UtterancePiece& piece : utterance.pieces) {
        ApplySettings(settings, piece.reading);
        if (!SpeakPiece(piece)) {
            events->Stopped();
            return;
        }
        if (!piece.markAfter) continue;
        events->IndexMark(*piece.markAfter);
        std::lock_guard lock(mutex_);
        if (pauseRequested_) {
            events->Paused();
            return;
        }
    }
    events->End();
}

void LibrarySynthesizer::Speak(Utterance utterance, const VoiceSettings& settings, SpeechEvents* events) {
    Stop();
    std::lock_guard lock(mutex_);
    stopRequested_ = false;
    pauseRequested_ = false;
    worker_ =
        std::thread([this, utterance = std::move(utterance), settings, events] { Run(utterance, settings, events); });
}

void LibrarySynthesizer::Stop() {
    std::unique_lock lock(mutex_);
    if (!worker_.joinable()) return;
    stopRequested_ = true;
    if (started_) PLAbort(kChannel);
    wake_.notify_all();
    lock.unlock();
    worker_.join();
}

void LibrarySynthesizer::Pause() {
    std::lock_guard lock(mutex_);
    pauseRequested_ = true;
}

void LibrarySynthesizer::Close() {
    Stop();
    if (!started_) return;
    PLTermLib();
    started_ = false;
}

}  // namespace pelorin::speechd
