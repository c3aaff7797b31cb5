// The output-module protocol, driven by scripted standard input as
// speech-dispatcher 0.11 writes it, against a synthesizer that records what
// it is asked and reports its events at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "speechd/module_session.h"

namespace pelorin::speechd {
namespace {

// Answers every Synthesizer call at once and logs it, so both the session's replies and what it
// passed on can be checked after Run returns.
class RecordingSynthesizer final : public Synthesizer {
public:
    // Decides whether Start succeeds. The status text it sets is what the session puts in its
    // first reply line.
    bool startOk = true;
    std::vector<std::string> calls;
    std::vector<Utterance> utterances;
    std::vector<VoiceSettings> settings;

    bool Start(std::string* status) override {
        calls.push_back("Start");
        *status = startOk ? "ready" : "no data folder";
        return startOk;
    }
    // The session lists these two voices as 200- lines with language ja and variant none.
    std::vector<Voice> Voices() override { return {{"female-0", 0}, {"male-1", 1}}; }
    std::size_t MaxPieceBytes() const override { return 1000; }
    // Speaks at once: Begin, the marks, End.
    void Speak(Utterance utterance, const VoiceSettings& s, SpeechEvents* events) override {
        calls.push_back("Speak");
        events->Begin();
        for (const UtterancePiece& piece : utterance.pieces) {
            if (piece.markAfter) events->IndexMark(*piece.markAfter);
        }
        events->End();
        utterances.push_back(std::move(utterance));
        settings.push_back(s);
    }
    void Stop() override { calls.push_back("Stop"); }
    void Pause() override { calls.push_back("Pause"); }
    void Close() override { calls.push_back("Close"); }
};

struct Transcript {
    SessionEnd end;
    std::string output;
};

Transcript Converse(const std::string& input, RecordingSynthesizer* synthesizer) {
    // fmemopen reads straight from the string's storage, so input must stay alive until `in` is
    // closed. The cast only satisfies the C signature; the mode is read-only.
    std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
    char* buffer = nullptr;
    std::size_t size = 0;
    // open_memstream grows buffer as the session writes, and buffer and size are valid only once
    // the fclose below has flushed the stream.
    std::FILE* out = open_memstream(&buffer, &size);
    // The session runs to its end here, before either stream is closed.
    Transcript transcript{ModuleSession(in, out, synthesizer).Run(), ""};
    std::fclose(in);
    std::fclose(out);
    transcript.output.assign(buffer, size);
    // open_memstream allocated the buffer with malloc, so it is released with free.
    std::free(buffer);
    return transcript;
}

// How speech-dispatcher 0.11 starts a module: it offers to play the audio
// itself, and when that is declined sends the audio settings of its
// configuration.
constexpr const char* kStartUp =
    "INIT\n"
    "AUDIO\naudio_output_method=server\n.\n"
    "AUDIO\naudio_output_method=pulse\naudio_oss_device=/dev/dsp\naudio_alsa_device=default\n"
    "audio_nas_server=tcp/localhost:5450\naudio_pulse_device=default\naudio_pulse_min_length=10\n.\n"
    "LOGLEVEL\nlog_level=5\n.\n"
    "LIST VOICES\n";
// INIT is answered with the status line, then OK. The offer to play audio on the server is
// declined with 303, the real audio settings are accepted, then the log level, then the two
// voices.
constexpr const char* kStartUpReplies =
    "299-ready\n299 OK LOADED SUCCESSFULLY\n"
    "207 OK RECEIVING AUDIO SETTINGS\n303 ERROR INVALID PARAMETER OR VALUE\n"
    "207 OK RECEIVING AUDIO SETTINGS\n203 OK AUDIO INITIALIZED\n"
    "207 OK RECEIVING LOGLEVEL SETTINGS\n203 OK LOGLEVEL SET\n"
    "200-female-0\tja\tnone\n200-male-1\tja\tnone\n200 OK VOICE LIST SENT\n";

// A SET block as the server sends it; the test checks only rate, pitch, punctuation_mode and
// voice.
constexpr const char* kSettings =
    "SET\npitch=-30\npitch_range=0\nrate=50\nvolume=0\npunctuation_mode=all\nspelling_mode=off\n"
    "cap_let_recogn=none\nvoice=female2\nlanguage=ja\nsynthesis_voice=NULL\n.\n";

TEST(ModuleSession, ConversationOfTheServer) {
    RecordingSynthesizer synthesizer;
    const Transcript t = Converse(std::string(kStartUp) + kSettings +
                                      "SPEAK\n<speak>今日は<mark name=\"m1\"/>です</speak>\n.\n"
                                      "STOP\nPAUSE\nQUIT\n",
                                  &synthesizer);
    EXPECT_EQ(t.end, SessionEnd::Quit);
    // STOP and PAUSE write nothing here because the speech has already ended, yet both still reach
    // the synthesizer. QUIT answers 210 and closes it.
    EXPECT_EQ(t.output, std::string(kStartUpReplies) +
                            "203 OK RECEIVING SETTINGS\n203 OK SETTINGS RECEIVED\n"
                            "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n"
                            "701 BEGIN\n700-m1\n700 INDEX MARK\n702 END\n"
                            "210 OK QUIT\n");
    EXPECT_EQ(synthesizer.calls, (std::vector<std::string>{"Start", "Speak", "Stop", "Pause", "Close"}));
    ASSERT_EQ(synthesizer.settings.size(), 1u);
    EXPECT_EQ(synthesizer.settings[0].rate, 50);
    EXPECT_EQ(synthesizer.settings[0].pitch, -30);
    EXPECT_EQ(synthesizer.settings[0].punctuation, Punctuation::All);
    EXPECT_EQ(synthesizer.settings[0].voiceType, "female2");
    // The mark splits the text into two pieces, and the first piece carries the mark after it.
    ASSERT_EQ(synthesizer.utterances[0].pieces.size(), 2u);
    EXPECT_EQ(synthesizer.utterances[0].pieces[0].markAfter, "m1");
}

TEST(ModuleSession, TextBlocksAreUnescapedAndJoined) {
    RecordingSynthesizer synthesizer;
    Converse(
        "INIT\nSPEAK\n..a\n.\n"
        "SPEAK\n<speak>first\n..second\n</speak>\n.\n",
        &synthesizer);
    ASSERT_EQ(synthesizer.utterances.size(), 2u);
    EXPECT_EQ(synthesizer.utterances[0].pieces[0].text, ".a");
    EXPECT_EQ(synthesizer.utterances[1].pieces[0].text, "first\n.second\n");
}

TEST(ModuleSession, MessagesThatCannotBeSpoken) {
    RecordingSynthesizer synthesizer;
    // An empty SPEAK and an empty KEY cannot be spoken (301), and CHAR must be a single line
    // (305). None of them reach the synthesizer.
    const Transcript t = Converse("INIT\nSPEAK\n.\nCHAR\na\nb\n.\nKEY\n.\n", &synthesizer);
    EXPECT_EQ(t.output,
              "299-ready\n299 OK LOADED SUCCESSFULLY\n"
              "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n"
              "202 OK RECEIVING MESSAGE\n305 DATA MORE THAN ONE LINE\n"
              "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n");
    // Input ran out without a QUIT, but the synthesizer is still closed.
    EXPECT_EQ(t.end, SessionEnd::InputEnded);
    EXPECT_TRUE(synthesizer.utterances.empty());
    EXPECT_EQ(synthesizer.calls.back(), "Close");
}

TEST(ModuleSession, SettingsWithFaultsAreAnsweredWithTheFirstFault) {
    RecordingSynthesizer synthesizer;
    // The first block has an out-of-range rate and then a line without '=', and is answered with
    // the first fault, 303. A block whose only line lacks '=' is answered 302.
    const Transcript t = Converse(
        "INIT\n"
        "SET\nrate=500\nnot a setting\npitch=10\n.\n"
        "SET\nno value\n.\n"
        "SPEAK\nx\n.\n",
        &synthesizer);
    EXPECT_EQ(t.output,
              "299-ready\n299 OK LOADED SUCCESSFULLY\n"
              "203 OK RECEIVING SETTINGS\n303 ERROR INVALID PARAMETER OR VALUE\n"
              "203 OK RECEIVING SETTINGS\n302 ERROR BAD SYNTAX\n"
              "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n702 END\n");
    // The good line of the first block was taken; the bad value was not.
    ASSERT_EQ(synthesizer.settings.size(), 1u);
    EXPECT_EQ(synthesizer.settings[0].pitch, 10);
    // The rejected value leaves rate at its default of 0.
    EXPECT_EQ(synthesizer.settings[0].rate, 0);
}

TEST(ModuleSession, OtherCommands) {
    RecordingSynthesizer synthesizer;
    const Transcript t =
        Converse("INIT\nDEBUG ON /tmp/x.log\nDEBUG OFF\nDEBUG\nHELLO\nSOUND_ICON\nmessage\n.\n", &synthesizer);
    EXPECT_EQ(t.output,
              "299-ready\n299 OK LOADED SUCCESSFULLY\n"
              "200 OK DEBUGGING ON\n200 OK DEBUGGING OFF\n302 ERROR BAD SYNTAX\n"
              "300 ERR UNKNOWN COMMAND\n"
              "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n702 END\n");
}

TEST(ModuleSession, StartingEndsTheSessionUnlessItWorks) {
    RecordingSynthesizer failing;
    failing.startOk = false;
    // A failed Start ends the session right after INIT: the status becomes the 399- line, and the
    // SPEAK after it is never read.
    Transcript t = Converse("INIT\nSPEAK\nx\n.\n", &failing);
    EXPECT_EQ(t.end, SessionEnd::InitFailed);
    EXPECT_EQ(t.output, "399-no data folder\n399 ERR CANT INIT MODULE\n");

    RecordingSynthesizer synthesizer;
    // A command before INIT ends the session with no reply and no call to the synthesizer.
    t = Converse("SPEAK\n", &synthesizer);
    EXPECT_EQ(t.end, SessionEnd::NoInit);
    EXPECT_EQ(t.output, "");
    EXPECT_TRUE(synthesizer.calls.empty());

    // Empty input ends with InputEnded rather than NoInit.
    EXPECT_EQ(Converse("", &synthesizer).end, SessionEnd::InputEnded);
}

}  // namespace
}  // namespace pelorin::speechd
