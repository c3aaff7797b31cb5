// A symbol string spoken through the library's default sound device reaches
// the sound server's test sink as exactly the samples that a WAV file of the
// same string holds.  Skips when the test sink is not there
// (scripts/start-sound-server sets it up).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/sjis.h"
#include "data_folder.h"
#include "pelorin.h"
#include "platform/sound_signal.h"
#include "platform/test_sink.h"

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

}  // namespace
}  // namespace pelorin
