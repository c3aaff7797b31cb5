// A symbol string spoken through the library's default sound device reaches
// the sound server's test sink as exactly the samples that a WAV file of the
// same string holds.  Skips when the test sink is not there
// (scripts/start-sound-server sets it up).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/engine_state.h"
#include "pelorin.h"
#include "platform/test_sink.h"
#include "support/data_folder.h"
#include "support/sjis.h"
#include "support/sound_signal.h"

namespace pelorin {
namespace {

TEST(LibrarySound, TalkSymPlaysWhatWaveFileSymWrites) {
    std::string whyNot;
    const std::optional<std::uint32_t> rate = sound_test::FindTestSink(&whyNot);
    if (!rate) GTEST_SKIP() << whyNot;
    ASSERT_EQ(*rate, 22050u) << "the test sink runs at the voice rate, so nothing is resampled";
    sound_test::SinkLock lock;

    testing::DataFolder folder;
    folder.WriteMinimal();
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 1, 1000, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);
    ASSERT_EQ(PLSetFormat(9), PL_OK);  // 22 050 Hz, 16 bits

    const std::string symbols = testing::Sjis("ｺﾝﾆﾁﾜ/ｷｮｰﾜ|ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?");
    const std::string path = folder.PathWithSeparator() + "talk.wav";
    ASSERT_EQ(PLWaveFileSym(0, symbols.c_str(), path.c_str(), 0), PL_OK);
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> wav((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(wav.size(), 44u);
    std::vector<std::int16_t> written((wav.size() - 44) / 2);
    std::memcpy(written.data(), wav.data() + 44, written.size() * 2);

    std::unique_ptr<sound_test::SinkRecorder> recorder = sound_test::NewSinkRecorder();
    ASSERT_TRUE(recorder->Start(*rate));
    ASSERT_EQ(PLTalkSym(0, symbols.c_str(), 0), PL_OK);
    recorder->Stop();
    PLTermLib();

    const auto heard = sound_test::WithoutSilence(recorder->Samples());
    const auto wanted = sound_test::WithoutSilence(written);
    ASSERT_FALSE(wanted.empty());
    EXPECT_TRUE(sound_test::Find(heard, wanted).has_value())
        << "heard " << heard.size() << " non-silent samples, wanted " << wanted.size();
}

// A talk of nothing but pauses, while another channel writes loud beeps into
// its own buffer: the sink hears only the talk's silence.
TEST(LibrarySound, TalkPlaysOnlyItsOwnSamples) {
    std::string whyNot;
    const std::optional<std::uint32_t> rate = sound_test::FindTestSink(&whyNot);
    if (!rate) GTEST_SKIP() << whyNot;
    ASSERT_EQ(*rate, 22050u);
    sound_test::SinkLock lock;

    testing::DataFolder folder;
    folder.WriteMinimal();
    // Beep 01: 4000 samples of a full-scale square wave at 22 050 Hz.
    std::vector<std::uint8_t> beep(44 + 8000);
    auto put = [&beep](int at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) beep[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    std::memcpy(beep.data(), "RIFF\0\0\0\0WAVEfmt ", 16);
    put(4, static_cast<std::uint32_t>(beep.size() - 8), 4);
    put(16, 16, 4);
    put(20, 1, 2);
    put(22, 1, 2);
    put(24, 22050, 4);
    put(28, 44100, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    std::memcpy(beep.data() + 36, "data", 4);
    put(40, 8000, 4);
    for (int i = 0; i < 4000; ++i) put(44 + 2 * i, static_cast<std::uint16_t>(i % 20 < 10 ? 30000 : -30000), 2);
    folder.Write("plbeep01.wav", beep, false);

    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder.Path().c_str(), 2, 1000, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);
    ASSERT_EQ(PLSetFormat(9), PL_OK);

    std::unique_ptr<sound_test::SinkRecorder> recorder = sound_test::NewSinkRecorder();
    ASSERT_TRUE(recorder->Start(*rate));
    ASSERT_EQ(PLTalk(0, "<VA6><VA6><VA6>", 1), PL_OK);  // three times 1 s of silence
    // Once the second pause is produced ahead, the other channel's beeps go
    // through the engine while the first still plays.
    const char* converted = nullptr;
    for (int i = 0; i < 500; ++i) {
        int endFlag = 0, endCode = 0;
        ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
        ASSERT_EQ(endFlag, 0) << "the talk ended early with " << endCode;
        if (converted == nullptr) converted = Engine().channel[0].convertedText;
        if (Engine().channel[0].cursor - converted >= 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::uint8_t> out(100000);
    for (int i = 0; i < 3; ++i) {
        int wavSize = 0, endFlag = 0;
        ASSERT_EQ(PLTextPreset(1, "<VB01>"), PL_OK);
        ASSERT_EQ(PLWaveOut(1, out.data(), static_cast<int>(out.size()), &wavSize, &endFlag), PL_OK);
        ASSERT_EQ(wavSize, 8000);
    }
    for (int i = 0; i < 1000; ++i) {
        int endFlag = 0, endCode = 0;
        ASSERT_EQ(PLStatus(0, &endFlag, &endCode), PL_OK);
        if (endFlag) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    recorder->Stop();
    PLTermLib();

    const std::vector<std::int16_t> heard = recorder->Samples();
    ASSERT_FALSE(heard.empty());
    const auto loud = std::count_if(heard.begin(), heard.end(), [](std::int16_t x) { return x > 1000 || x < -1000; });
    EXPECT_EQ(loud, 0) << "the sink heard another channel's beeps";
}

}  // namespace
}  // namespace pelorin
