// The module's engine over the library and the built data folder, playing
// into the virtual sound device: what is heard, when the events come, and
// how the voice settings change the speech.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pelorin.h"
#include "platform/virtual_audio_device.h"
#include "speech_measures.h"
#include "speechd/library_synthesizer.h"
#include "speechd/module_config.h"

namespace pelorin::speechd {
namespace {

using namespace std::chrono_literals;
using speechd_test::LoudSamples;
using speechd_test::MedianPitchHz;
using speechd_test::Samples16;
using speechd_test::SpeechSpan;

// The samples are 16-bit, so one second of sound is 2 * kRate = 44100 bytes in the device record.
constexpr int kRate = 22050;  // the library's default output format

// Events as they come, each with how many bytes the device had played then.
class EventLog final : public SpeechEvents {
public:
    // Only a reference is kept, so the VirtualAudio must outlive the log.
    explicit EventLog(const VirtualAudio& audio) : audio_(audio) {}

    // Each callback goes through the lock in Add, since WaitFinished and the getters are called
    // from the test thread while events arrive.
    void Begin() override { Add("begin"); }
    void IndexMark(std::string_view name) override { Add("mark " + std::string(name)); }
    void End() override { Add("end"); }
    void Stopped() override { Add("stop"); }
    void Paused() override { Add("pause"); }

    // Waits for the last event of the utterance; false after 60 s.
    bool WaitFinished() {
        std::unique_lock lock(mutex_);
        // End, stop and pause each close an utterance. Only the newest event is checked, and the
        // wait returns false if none arrives within 60 s.
        return changed_.wait_for(lock, 60s, [&] {
            return !names_.empty() && (names_.back() == "end" || names_.back() == "stop" || names_.back() == "pause");
        });
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }
    // Events are counted from zero, so index 1 is the first event after begin. at() throws for an
    // event that has not arrived.
    std::size_t PlayedAt(std::size_t event) const {
        std::lock_guard lock(mutex_);
        return played_.at(event);
    }

private:
    void Add(std::string name) {
        // Taken outside the log's lock; it is the device position at the moment the event arrived.
        const std::size_t played = audio_.Played().size();
        std::lock_guard lock(mutex_);
        names_.push_back(std::move(name));
        played_.push_back(played);
        changed_.notify_all();
    }

    const VirtualAudio& audio_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
    std::vector<std::size_t> played_;
};

class LibrarySynthesizerData : public testing::Test {
protected:
    void SetUp() override {
        std::string status;
        // A missing data folder fails the test here, and the message carries the status text from
        // Start.
        ASSERT_TRUE(synthesizer_.Start(&status)) << status << " (scripts/build-data builds the data folder)";
    }

    // Speaks `data` (a message of `type`) to its end and returns what the
    // device played.
    std::vector<std::int16_t> SpeakWhole(MessageType type, const std::string& data,
                                         const VoiceSettings& settings = {}) {
        // Bytes already played by earlier calls are skipped, so each call in a test gets its own
        // utterance only.
        const std::size_t before = audio_.Played().size();
        EventLog events(audio_);
        // Speak returns while the speech is still playing; the wait below is what holds this call
        // until the end.
        synthesizer_.Speak(BuildUtterance(type, data, settings, synthesizer_.MaxPieceBytes()), settings, &events);
        EXPECT_TRUE(events.WaitFinished());
        // A stop or pause also ends the wait, and this check tells them apart from a finished
        // utterance.
        EXPECT_EQ(events.Names().back(), "end");
        const std::vector<std::uint8_t> played = audio_.Played();
        return Samples16({played.begin() + static_cast<std::ptrdiff_t>(before), played.end()});
    }

    static ModuleConfig Config() { return DefaultModuleConfig(PELORIN_DATA_DIR); }

    // At eight times real speed, one second of speech takes about 125 ms of test time.
    VirtualAudio audio_{8.0};  // eight times as fast as real time
    // Declared after audio_, so the synthesizer is built after the virtual device it plays into
    // and destroyed before it.
    LibrarySynthesizer synthesizer_{Config()};
};

const std::string kSentence = "<speak>今日は十二月十五日です。</speak>";

TEST_F(LibrarySynthesizerData, ListsTheSpeakerKindsOfTheDataFolder) {
    std::vector<std::string> names;
    for (const Voice& voice : synthesizer_.Voices()) names.push_back(voice.name + "=" + std::to_string(voice.kind));
    // Each voice is shown as name=kind, in the order the synthesizer lists them.
    EXPECT_EQ(names, (std::vector<std::string>{"female-0=0", "male-1=1", "female-2=2"}));
}

TEST_F(LibrarySynthesizerData, MarksAreReportedOnceTheTextBeforeThemWasHeard) {
    EventLog events(audio_);
    VoiceSettings settings;
    synthesizer_.Speak(
        BuildUtterance(MessageType::Text,
                       "<speak>今日は十二月十五日です。<mark name=\"a\"/>明日は晴れです。<mark name=\"b\"/></speak>",
                       settings, synthesizer_.MaxPieceBytes()),
        settings, &events);
    ASSERT_TRUE(events.WaitFinished());
    ASSERT_EQ(events.Names(), (std::vector<std::string>{"begin", "mark a", "mark b", "end"}));
    const std::size_t second = 22050;  // bytes: half a second of 16-bit samples
    // Mark a must come after more than half a second of sound, and mark b after half a second more
    // than that.
    EXPECT_GT(events.PlayedAt(1), second) << "mark a came before its sentence was played";
    EXPECT_GT(events.PlayedAt(2), events.PlayedAt(1) + second) << "mark b came before its sentence was played";
    // More than kRate/2 loud samples means over half a second of audible speech.
    EXPECT_GT(LoudSamples(Samples16(audio_.Played())), static_cast<std::size_t>(kRate / 2));
}

TEST_F(LibrarySynthesizerData, StopCutsTheSpeechShortAtOnce) {
    std::string text = "<speak>";
    // Twenty repeats make the speech far longer than the wait below, so the stop lands in the
    // middle of the speech.
    for (int i = 0; i < 20; ++i) text += "今日は十二月十五日です。明日は晴れるでしょう。";
    text += "</speak>";
    EventLog events(audio_);
    VoiceSettings settings;
    synthesizer_.Speak(BuildUtterance(MessageType::Text, text, settings, synthesizer_.MaxPieceBytes()), settings,
                       &events);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // 4 * kRate is 88200 bytes, two seconds of sound, or about a quarter second of real time at
    // eight times speed. The 30 s deadline bounds a speech that never starts.
    while (audio_.Played().size() < 4 * kRate && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_GE(audio_.Played().size(), 4u * kRate) << "the speech did not start";
    synthesizer_.Stop();
    // Checked right after Stop returns: by then the stop event has come and no end follows it.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"begin", "stop"}));
    const std::size_t stopped = audio_.Played().size();
    std::this_thread::sleep_for(200ms);  // 1.6 s of device time
    EXPECT_EQ(audio_.Played().size(), stopped) << "sound went on after the stop";
    // A stop with nothing being spoken reports nothing.
    synthesizer_.Stop();
    // The second Stop adds no event, so the log still has two.
    EXPECT_EQ(events.Names().size(), 2u);
}

TEST_F(LibrarySynthesizerData, PauseEndsTheSpeechAtTheNextMark) {
    EventLog events(audio_);
    VoiceSettings settings;
    synthesizer_.Speak(
        BuildUtterance(MessageType::Text, "<speak>今日は十二月十五日です。<mark name=\"a\"/>明日は晴れです。</speak>",
                       settings, synthesizer_.MaxPieceBytes()),
        settings, &events);
    // The pause is asked for straight after Speak. The speech still reaches mark a and reports it,
    // then ends with pause and does not read the second sentence.
    synthesizer_.Pause();
    ASSERT_TRUE(events.WaitFinished());
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"begin", "mark a", "pause"}));
}

TEST_F(LibrarySynthesizerData, RateAndPitchChangeTheSpeech) {
    VoiceSettings slow;
    slow.rate = -100;
    VoiceSettings fast;
    fast.rate = 100;
    const std::size_t slowSpan = SpeechSpan(SpeakWhole(MessageType::Text, kSentence, slow));
    const std::size_t fastSpan = SpeechSpan(SpeakWhole(MessageType::Text, kSentence, fast));
    // The slow span must be more than 15% longer than the fast one; a fast span of 20000 samples
    // needs a slow span over 23000.
    EXPECT_GT(slowSpan, fastSpan * 115 / 100) << "slow " << slowSpan << " samples, fast " << fastSpan;

    VoiceSettings low;
    low.pitch = -100;
    VoiceSettings high;
    high.pitch = 100;
    const std::optional<double> lowHz = MedianPitchHz(SpeakWhole(MessageType::Text, kSentence, low), kRate);
    const std::optional<double> highHz = MedianPitchHz(SpeakWhole(MessageType::Text, kSentence, high), kRate);
    ASSERT_TRUE(lowHz && highHz);
    // The high pitch must be more than 1.2 times the low one; a low pitch of 120 Hz needs a high
    // pitch above 144 Hz.
    EXPECT_GT(*highHz, *lowHz * 1.2) << "low " << *lowHz << " Hz, high " << *highHz << " Hz";
}

TEST_F(LibrarySynthesizerData, VoiceTypesChooseTheSpeakerKind) {
    // Each voice type is paired with the speaker kind the library should report using.
    const std::pair<const char*, int> cases[] = {{"female2", 2}, {"male1", 1}, {"female1", 0}};
    for (const auto& [type, kind] : cases) {
        VoiceSettings settings;
        settings.voiceType = type;
        EXPECT_GT(LoudSamples(SpeakWhole(MessageType::Text, kSentence, settings)), 0u) << type;
        int spoken = -1;
        // After the speech, reads from the library the speaker kind it used; if nothing is
        // written, spoken stays at -1.
        PLGetKindEx(&spoken, 0);
        EXPECT_EQ(spoken, kind) << type;
    }
}

TEST_F(LibrarySynthesizerData, ACharacterIsReadWithItsSign) {
    // Alone as text, a full stop has no sound; as a character it is named.
    EXPECT_EQ(LoudSamples(SpeakWhole(MessageType::Text, "<speak>。</speak>")), 0u);
    const char* characters[] = {"。", "、", "?", "#", "・", "space", "a", "日"};
    for (const char* c : characters) {
        // kRate/40 is 551 samples, about 25 ms of sound, which shows that each character was named
        // aloud.
        EXPECT_GT(LoudSamples(SpeakWhole(MessageType::Character, c)), static_cast<std::size_t>(kRate / 40)) << c;
    }
    // kRate/5 is 4410 samples, 200 ms, for a key name made of three parts.
    EXPECT_GT(LoudSamples(SpeakWhole(MessageType::Key, "control_alt_delete")), static_cast<std::size_t>(kRate / 5));
}

TEST_F(LibrarySynthesizerData, TextOutsideTheCodePageIsReadAroundWhatItLacks) {
    const std::vector<std::int16_t> mixed = SpeakWhole(MessageType::Text, "<speak>猫😀café\xff\xfe한글です。</speak>");
    // The mixed text must still give over kRate/4, 5512 loud samples, while text made only of
    // unreadable characters gives silence.
    EXPECT_GT(LoudSamples(mixed), static_cast<std::size_t>(kRate / 4));
    EXPECT_EQ(LoudSamples(SpeakWhole(MessageType::Text, "<speak>😀🎉</speak>")), 0u);
}

}  // namespace
}  // namespace pelorin::speechd
