// Speaking requests over a small synthetic voice: the caller's buffer, the
// virtual sound device, WAV files, status and control calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "frame/engine_state.h"
#include "pelorin.h"
#include "platform/virtual_audio_device.h"
#include "support/data_folder.h"
#include "support/sjis.h"
#include "support/wav_image.h"

namespace pelorin {
namespace {

using testing::DataFolder;
using testing::Sjis;

// Three sentences; each becomes one segment.
const std::string kThree = Sjis("ｺﾝﾆﾁﾜ.ｷｮｰﾜ/ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?ｻｸﾗｶﾞ/ｻｲﾀ.");

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class Requests : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.WriteMinimal();
        int size = 0;
        ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, 1000, &size), PL_OK);
        buffer_.resize(size);
        ASSERT_EQ(PLInitLib(buffer_.data()), PL_OK);
    }
    void TearDown() override {
        for (int ch = 0; ch < 2; ++ch) PLAbort(ch);
        PLTermLib();
    }
    static bool Ended(int ch) {
        int endFlag = 0, endCode = 0;
        return PLStatus(ch, &endFlag, &endCode) == PL_OK && endFlag == 1;
    }
    // Starts again with beep 01 in the data folder: a loud square wave of
    // 4000 samples (8000 bytes in the default format).
    void RestartWithLoudBeep() {
        std::vector<std::int16_t> loud(4000);
        for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = i % 20 < 10 ? 30000 : -30000;
        folder_.Write("plbeep01.wav", testing::WavImage(1, 22050, 16, testing::SampleBytes(loud)), false);
        PLTermLib();
        int size = 0;
        ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, 1000, &size), PL_OK);
        buffer_.assign(size, 0);
        ASSERT_EQ(PLInitLib(buffer_.data()), PL_OK);
    }
    // Moves the manual clock on, giving the talk's thread time to follow,
    // until the channel's request has ended.
    static void PlayUntilEnded(VirtualAudio& audio, int ch) {
        for (int i = 0; i < 20000 && !Ended(ch); ++i) {
            audio.Advance(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    static bool WaitEnded(int ch) {
        for (int i = 0; i < 1000; ++i) {
            int endFlag = 0, endCode = 0;
            PLStatus(ch, &endFlag, &endCode);
            if (endFlag) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    DataFolder folder_;
    std::vector<unsigned char> buffer_;
};

TEST_F(Requests, WaveOutFillsWholeSegmentsOnly) {
    int wavSize = -1, endFlag = -1;
    std::vector<std::uint8_t> out(4000000);
    EXPECT_EQ(PLWaveOut(0, out.data(), 100, &wavSize, &endFlag), PL_ERR_NO_TEXT);

    // Each sentence alone gives the segment it forms within the three.
    std::vector<int> sizes;
    for (const char* sentence : {"ｺﾝﾆﾁﾜ.", "ｷｮｰﾜ/ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?", "ｻｸﾗｶﾞ/ｻｲﾀ."}) {
        ASSERT_EQ(PLSymPreset(0, Sjis(sentence).c_str()), PL_OK);
        // A 1-byte buffer cannot take the segment: 108, and the cursor stays.
        ASSERT_EQ(PLWaveOut(0, out.data(), 1, &wavSize, &endFlag), PL_ERR_BUFFER_TOO_SMALL);
        ASSERT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
        EXPECT_EQ(endFlag, 1);
        ASSERT_GT(wavSize, 0);
        sizes.push_back(wavSize);
    }

    // Room for two of the three: two segments, end flag 0; then the third.
    ASSERT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
    ASSERT_EQ(PLWaveOut(0, out.data(), sizes[0] + sizes[1] + sizes[2] - 1, &wavSize, &endFlag), PL_OK);
    EXPECT_EQ(wavSize, sizes[0] + sizes[1]);
    EXPECT_EQ(endFlag, 0);
    ASSERT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
    EXPECT_EQ(wavSize, sizes[2]);
    EXPECT_EQ(endFlag, 1);
    EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_ERR_TEXT_USED_UP);

    // Everything at once equals the three pieces.
    ASSERT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
    ASSERT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
    EXPECT_EQ(wavSize, sizes[0] + sizes[1] + sizes[2]);
    EXPECT_EQ(endFlag, 1);
}

TEST_F(Requests, CommonChecksInOrder) {
    EXPECT_EQ(PLSymPreset(2, "x"), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSymPreset(0, ""), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSymPreset(0, nullptr), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLTextPreset(0, "\r\r\r"), PL_ERR_ARGUMENT);  // nothing left after conversion
    EXPECT_EQ(PLTalk(0, "a", 2), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLSymPreset(0, std::string(1001, '\xB1').c_str()), PL_ERR_TEXT_TOO_LONG);
    EXPECT_EQ(PLTextPresetEx(0, "a", std::string(64, 'x').c_str()), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLTextPresetEx(0, "a", std::string(63, 'x').c_str()), PL_OK);
    EXPECT_STREQ(Engine().channel[0].label, std::string(63, 'x').c_str());
    const std::string longPath(260, 'p');
    EXPECT_EQ(PLWaveFileSym(0, kThree.c_str(), longPath.c_str(), 0), PL_ERR_ARGUMENT);
    char symbols[16];
    EXPECT_EQ(PLMakeSym(0, "a", nullptr, 16), PL_ERR_ARGUMENT);
    EXPECT_EQ(PLMakeSym(0, "a", symbols, -1), PL_ERR_ARGUMENT);
}

TEST_F(Requests, CheckSym) {
    EXPECT_EQ(PLCheckSym(0, kThree.c_str()), PL_OK);
    EXPECT_EQ(PLCheckSym(0, Sjis("ｺﾝﾆﾁﾜ.ﾊﾞ!.").c_str()), PL_ERR_BAD_SYMBOLS);  // the second sentence
    EXPECT_EQ(PLCheckSym(0, "...."), PL_ERR_BAD_SYMBOLS);
    EXPECT_EQ(PLCheckSym(0, "abc."), PL_ERR_BAD_SYMBOLS);
}

TEST_F(Requests, WaveFilesMatchTheBufferOutputInEveryHeaderForm) {
    for (int format : {9, 4}) {
        ASSERT_EQ(PLSetFormatEx(format, 0), PL_OK);
        std::vector<std::uint8_t> pcm(4000000);
        int size = 0, endFlag = 0;
        ASSERT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
        ASSERT_EQ(PLWaveOut(0, pcm.data(), static_cast<int>(pcm.size()), &size, &endFlag), PL_OK);
        pcm.resize(size);

        const std::string path = folder_.PathWithSeparator() + "out.wav";
        ASSERT_EQ(PLWaveFileSym(0, kThree.c_str(), path.c_str(), 0), PL_OK);
        const auto file = ReadAll(path);
        const int header = format == 4 ? 58 : 44;
        ASSERT_EQ(file.size(), header + pcm.size()) << "format " << format;
        EXPECT_EQ(testing::Field32(file, 4), file.size() - 8);
        EXPECT_EQ(testing::Field32(file, header - 4), pcm.size());
        EXPECT_TRUE(std::equal(pcm.begin(), pcm.end(), file.begin() + header));
        if (format == 4) {
            EXPECT_EQ(testing::Field32(file, 46), testing::Field32(file, 54));
        }
    }
}

TEST_F(Requests, WaveFileDeletesOnlyARegularFile) {
    namespace fs = std::filesystem;
    const std::string root = folder_.PathWithSeparator();
    fs::create_directory(root + "empty-folder");
    fs::create_directory(root + "full-folder");
    std::ofstream(root + "full-folder/keep.txt") << "x";
    std::ofstream(root + "old.wav") << "old";
    struct Case {
        std::string name;
        int expected;
        fs::file_type typeAfter;
    } cases[] = {
        {"empty-folder", PL_ERR_WAVE_FILE, fs::file_type::directory},
        {"full-folder", PL_ERR_WAVE_FILE, fs::file_type::directory},
        {"old.wav", PL_OK, fs::file_type::regular},
    };
    for (const Case& c : cases) {
        const std::string path = root + c.name;
        EXPECT_EQ(PLWaveFileSym(0, kThree.c_str(), path.c_str(), 0), c.expected) << c.name;
        EXPECT_EQ(fs::status(path).type(), c.typeAfter) << c.name;
    }
    EXPECT_TRUE(fs::exists(root + "full-folder/keep.txt"));
    EXPECT_GT(fs::file_size(root + "old.wav"), 44u);
}

TEST_F(Requests, TalkPlaysWhatTheBufferOutputHolds) {
    std::vector<std::uint8_t> pcm(4000000);
    int size = 0, endFlag = 0;
    ASSERT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
    ASSERT_EQ(PLWaveOut(0, pcm.data(), static_cast<int>(pcm.size()), &size, &endFlag), PL_OK);
    pcm.resize(size);

    VirtualAudio audio(50.0);  // fifty times real time
    ASSERT_EQ(PLTalkSym(0, kThree.c_str(), 0), PL_OK);
    EXPECT_EQ(audio.Played(), pcm);

    audio.SetOpenFails(true);
    EXPECT_EQ(PLTalkSym(0, kThree.c_str(), 0), PL_ERR_SOUND_DEVICE);
}

// The segment a talk produces ahead waits for the device in storage of its
// own: another channel's request meanwhile (here beeps into the caller's
// buffer) cannot put its samples into the talk.
TEST_F(Requests, TalkPlaysOnlyItsOwnSamples) {
    RestartWithLoudBeep();

    VirtualAudio audio;                                 // manual clock: the first pause plays until the clock moves
    ASSERT_EQ(PLTalk(0, "<VA3><VA3><VA3>", 1), PL_OK);  // three segments of silence
    const ChannelRecord& talk = Engine().channel[0];
    // The talk has produced its second segment ahead once its cursor is past
    // the second tag (10 bytes each once converted).
    for (int i = 0; i < 1000 && talk.cursor - talk.convertedText < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(talk.cursor - talk.convertedText, 20);

    std::vector<std::uint8_t> out(400000);
    for (int i = 0; i < 3; ++i) {
        int wavSize = 0, endFlag = 0;
        ASSERT_EQ(PLTextPreset(1, "<VB01>"), PL_OK);
        ASSERT_EQ(PLWaveOut(1, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
        ASSERT_EQ(wavSize, 8000);
    }
    PlayUntilEnded(audio, 0);
    ASSERT_TRUE(Ended(0));
    const std::vector<std::uint8_t> played = audio.Played();
    EXPECT_EQ(played.size(), 3u * 400 * 44100 / 1000);  // three pauses of 400 ms
    const auto loudBytes = std::count_if(played.begin(), played.end(), [](std::uint8_t b) { return b != 0; });
    EXPECT_EQ(loudBytes, 0) << "the talk played another channel's samples";
}

// Segments too long to be kept side by side (over a third of a minute
// each): the one produced ahead waits in the output region and the talk
// keeps the engine lock until the device has played the one before, so the
// other channel's request waits instead of overwriting it.
TEST_F(Requests, LongSegmentsStillPlayOnlyTheirOwnSamples) {
    RestartWithLoudBeep();
    std::string phrase, group;
    for (int i = 0; i < 25; ++i) phrase += Sjis("ｶ");
    group = phrase + "/" + phrase + "/" + phrase + "/" + phrase;
    const std::string sentence = group + "|" + group + "|" + group + ".";
    const std::string text = sentence + sentence;
    std::vector<std::uint8_t> pcm(8000000);
    int size = 0, endFlag = 0;
    ASSERT_EQ(PLSymPreset(0, text.c_str()), PL_OK);
    ASSERT_EQ(PLWaveOut(0, pcm.data(), static_cast<int>(pcm.size()), &size, &endFlag), PL_OK);
    ASSERT_EQ(endFlag, 1);
    ASSERT_GT(size, kSampleBufferSize + 2);  // each sentence takes over half of the talk's storage
    pcm.resize(size);

    VirtualAudio audio;
    ASSERT_EQ(PLTalkSym(0, text.c_str(), 1), PL_OK);
    const ChannelRecord& talk = Engine().channel[0];
    for (int i = 0; i < 3000 && *talk.cursor != '\0'; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(*talk.cursor, '\0');  // the second sentence is produced and waits
    int otherResult = -1, otherSize = 0;
    std::thread other([&otherResult, &otherSize] {
        std::vector<std::uint8_t> out(400000);
        int ignored = 0;
        if (PLTextPreset(1, "<VB01>") != PL_OK) return;
        otherResult = PLWaveOut(1, out.data(), static_cast<int>(out.size()), &otherSize, &ignored);
    });
    PlayUntilEnded(audio, 0);
    other.join();
    EXPECT_EQ(otherResult, PL_OK);
    EXPECT_EQ(otherSize, 8000);
    int endCode = -1;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endCode, 0);
    const std::vector<std::uint8_t> played = audio.Played();
    ASSERT_EQ(played.size(), pcm.size());
    EXPECT_TRUE(played == pcm) << "the talk did not play exactly its own samples";
}

// A device that refuses a buffer (unplugged, its server gone) ends the talk
// with 401 at once, whether it fails from the start or in the middle.
TEST_F(Requests, LostDeviceEndsTheTalk) {
    {
        VirtualAudio audio(50.0);
        audio.SetWriteFails(true);
        EXPECT_EQ(PLTalkSym(0, kThree.c_str(), 0), PL_ERR_SOUND_DEVICE);
    }
    VirtualAudio audio;  // manual clock
    ASSERT_EQ(PLTalkSym(0, kThree.c_str(), 1), PL_OK);
    auto writes = [&audio](VirtualAudioCall call) {
        int n = 0;
        for (const VirtualAudioEvent& e : audio.Events()) n += e.call == call;
        return n;
    };
    for (int i = 0; i < 1000 && writes(VirtualAudioCall::Write) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(writes(VirtualAudioCall::Write), 1);
    audio.SetWriteFails(true);
    PlayUntilEnded(audio, 0);
    int endFlag = 0, endCode = 0;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 1);
    EXPECT_EQ(endCode, PL_ERR_SOUND_DEVICE);
    EXPECT_EQ(writes(VirtualAudioCall::WriteFailed), 1);
    EXPECT_EQ(writes(VirtualAudioCall::Write), 1);
}

TEST_F(Requests, BusyChannelsAndTheSharedDevice) {
    VirtualAudio audio;  // manual clock: nothing finishes until it advances
    ASSERT_EQ(PLTalkSym(0, kThree.c_str(), 1), PL_OK);
    EXPECT_EQ(PLTalkSym(0, kThree.c_str(), 1), PL_ERR_BUSY);
    int endFlag = -1, endCode = -1;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 0);

    // A second channel cannot have the device while the first plays (its
    // thread holds the device once it has opened it).
    for (int i = 0; i < 1000 && audio.OpenDevices() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(audio.OpenDevices(), 1);
    ASSERT_EQ(PLTalkSym(1, kThree.c_str(), 1), PL_OK);
    ASSERT_TRUE(WaitEnded(1));
    ASSERT_EQ(PLStatus(1, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endCode, PL_ERR_BUSY);

    ASSERT_EQ(PLAbort(0), PL_OK);
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 1);
    EXPECT_EQ(endCode, 0);
    // Once ended, the channel takes a new request.
    EXPECT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
}

TEST_F(Requests, PauseContinueNextAndAbort) {
    VirtualAudio audio;
    ASSERT_EQ(PLTalkSym(0, kThree.c_str(), 1), PL_OK);
    audio.Advance(std::chrono::milliseconds(50));
    ASSERT_EQ(PLPause(0), PL_OK);
    EXPECT_EQ(Engine().channel[0].talk.status, 2);
    ASSERT_EQ(PLPause(0), PL_OK);  // taken without effect while paused
    ASSERT_EQ(PLContinue(0), PL_OK);
    EXPECT_EQ(Engine().channel[0].talk.status, 1);
    ASSERT_EQ(PLNext(0), PL_OK);  // skips the rest of the first segment
    audio.Advance(std::chrono::milliseconds(50));
    ASSERT_EQ(PLPause(0), PL_OK);
    ASSERT_EQ(PLAbort(0), PL_OK);  // abort while paused ends the talk
    int endFlag = 0, endCode = -1;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 1);

    std::vector<VirtualAudioCall> calls;
    for (const VirtualAudioEvent& e : audio.Events()) {
        if (e.call != VirtualAudioCall::Write) calls.push_back(e.call);
    }
    const std::vector<VirtualAudioCall> expected = {
        VirtualAudioCall::Open,  VirtualAudioCall::Pause, VirtualAudioCall::Restart, VirtualAudioCall::Reset,
        VirtualAudioCall::Pause, VirtualAudioCall::Reset, VirtualAudioCall::Close};
    EXPECT_EQ(calls, expected);
    // Two buffers were queued: the first segment and, after next, the second.
    int writes = 0;
    for (const VirtualAudioEvent& e : audio.Events()) writes += e.call == VirtualAudioCall::Write;
    EXPECT_EQ(writes, 2);

    // Control calls without a running talk return at once.
    EXPECT_EQ(PLPause(1), PL_OK);
    EXPECT_EQ(PLNext(1), PL_OK);
    EXPECT_EQ(PLAbort(2), PL_ERR_ARGUMENT);
}

TEST_F(Requests, AbortedWaveFileStaysConsistent) {
    std::string many;
    for (int i = 0; i < 20; ++i) many += Sjis("ｻｸﾗｶﾞ/ｻｲﾀ.");
    const std::string path = folder_.PathWithSeparator() + "long.wav";
    ASSERT_EQ(PLWaveFileSym(0, many.c_str(), path.c_str(), 1), PL_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(PLAbort(0), PL_OK);
    int endFlag = 0, endCode = -1;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 1);
    EXPECT_EQ(endCode, 0);
    const auto file = ReadAll(path);
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(testing::Field32(file, 4), file.size() - 8);
    EXPECT_EQ(testing::Field32(file, 40), file.size() - 44);
}

TEST_F(Requests, TextIsReadThroughTheAnalysisEngine) {
    // The test dictionary knows no character of this text: it reads as a
    // bare sentence end, which speaks as silence.
    std::vector<char> symbols(100);
    ASSERT_EQ(PLMakeSym(0, Sjis("こんにちは。").c_str(), symbols.data(), static_cast<int>(symbols.size())), PL_OK);
    EXPECT_STREQ(symbols.data(), ".");
    int size = 0, endFlag = 0;
    std::vector<std::uint8_t> out(100000);
    ASSERT_EQ(PLTextPreset(0, Sjis("こんにちは。").c_str()), PL_OK);
    EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &size, &endFlag), PL_OK);
}

TEST_F(Requests, WaveOutDuringAnAsynchronousTalkIsBusy) {
    std::vector<std::uint8_t> pcm(4000000);
    int size = 0, endFlag = 0;
    ASSERT_EQ(PLSymPreset(0, kThree.c_str()), PL_OK);
    ASSERT_EQ(PLWaveOut(0, pcm.data(), static_cast<int>(pcm.size()), &size, &endFlag), PL_OK);
    pcm.resize(size);

    VirtualAudio audio;  // manual clock
    ASSERT_EQ(PLTalkSym(0, kThree.c_str(), 1), PL_OK);
    std::vector<std::uint8_t> out(4000000);
    EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &size, &endFlag), PL_ERR_BUSY);
    // The talk keeps its text: it plays all of it and ends well.
    PlayUntilEnded(audio, 0);
    int endCode = -1;
    ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
    EXPECT_EQ(endFlag, 1);
    EXPECT_EQ(endCode, 0);
    EXPECT_EQ(audio.Played(), pcm);
}

// A preset refused by the conversion leaves nothing to say, whatever the
// channel held before: PLWaveOut neither continues the old text nor reads a
// symbol preset as text.
TEST_F(Requests, RefusedPresetLeavesNothingToSay) {
    struct Case {
        const char* what;
        int (*preset)();
    } cases[] = {
        {"symbols", [] { return PLSymPreset(0, kThree.c_str()); }},
        {"text",
         [] { return PLTextPreset(0, "<VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1><VA1>"); }},
    };
    std::vector<std::uint8_t> out(4000000);
    for (const Case& c : cases) {
        ASSERT_EQ(c.preset(), PL_OK) << c.what;
        int size = 0, endFlag = 0;
        // Take the first segment only, so that text is left at the cursor.
        ASSERT_EQ(PLWaveOut(0, out.data(), 1, &size, &endFlag), PL_ERR_BUFFER_TOO_SMALL) << c.what;
        EXPECT_EQ(PLTextPreset(0, "\r\t\r"), PL_ERR_ARGUMENT) << c.what;
        EXPECT_EQ(PLWaveOut(0, out.data(), static_cast<int>(out.size()), &size, &endFlag), PL_ERR_TEXT_USED_UP)
            << c.what;
    }
}

// PLTermLib while requests run on every channel, over and over: it stops
// them and waits, so no request thread reads a buffer that was given back or
// a voice file that was closed.
TEST(RequestsAtShutDown, StartStopLoopWithRequestsRunning) {
    DataFolder folder;
    folder.WriteMinimal();
    std::string many;
    for (int i = 0; i < 10; ++i) many += Sjis("ｻｸﾗｶﾞ/ｻｲﾀ.");
    VirtualAudio audio(2.0);
    for (int run = 0; run < 200; ++run) {
        int size = 0;
        ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 4, 1000, &size), PL_OK);
        auto buffer = std::make_unique<unsigned char[]>(size);
        ASSERT_EQ(PLInitLib(buffer.get()), PL_OK);
        const std::string path = folder.PathWithSeparator() + "run.wav";
        ASSERT_EQ(PLTalkSym(0, many.c_str(), 1), PL_OK);
        ASSERT_EQ(PLWaveFileSym(1, many.c_str(), path.c_str(), 1), PL_OK);
        // Synchronous requests in a caller's thread, until the library stops.
        std::thread caller([&many] {
            std::vector<std::uint8_t> out(400000);
            for (;;) {
                int wavSize = 0, endFlag = 0;
                if (PLSymPreset(2, many.c_str()) != PL_OK) return;
                const int rc = PLWaveOut(2, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag);
                if (rc == PL_ERR_NOT_INITIALISED) return;
                if (PLCheckSym(3, many.c_str()) == PL_ERR_NOT_INITIALISED) return;
            }
        });
        if (run % 2 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(run % 7));
        PLTermLib();
        EXPECT_EQ(Engine().channel[0].talk.status, 0) << "run " << run;
        EXPECT_EQ(Engine().channel[1].file.status, 0) << "run " << run;
        buffer.reset();  // the caller frees the buffer as soon as PLTermLib returns
        caller.join();
        int endFlag = 0, endCode = 0;
        ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_ERR_NOT_INITIALISED);
    }
}

}  // namespace
}  // namespace pelorin
