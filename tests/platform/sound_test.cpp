// The Linux audio backend against a real sound server.  The tests start
// nothing themselves: when the pelorin_test sink is there and takes the
// default output (scripts/start-sound-server), they play known sounds through
// the backend and record the sink; otherwise every test skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/test_sink.h"
#include "support/sound_signal.h"

namespace pelorin::sound_test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class SoundDevice : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<std::uint32_t> rate = FindTestSink(&whyNot);
        if (!rate) GTEST_SKIP() << whyNot << " (scripts/start-sound-server sets the test sink up)";
        rate_ = *rate;
        ASSERT_TRUE(recorder_->Start(rate_));
    }

    // Polls the device as the playback thread does, every 10 ms.
    static bool WaitDone(AudioDevice& device, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!device.IsDone()) {
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(10));
        }
        return true;
    }

    // What the sink has carried so far, silence left out.
    std::vector<std::int16_t> Heard() const { return WithoutSilence(recorder_->Samples()); }

    // Waits until the sink has carried `samples` whole (the recording lags
    // the sink a little).
    bool WaitHeard(const std::vector<std::int16_t>& samples) {
        const std::vector<std::int16_t> wanted = WithoutSilence(samples);
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        for (;;) {
            if (Find(Heard(), wanted)) return true;
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(50));
        }
    }

    // Waits until the sink has carried the first `count` samples.
    bool WaitStarted(const std::vector<std::int16_t>& samples, std::size_t count) {
        return WaitHeard({samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count)});
    }

    // A message for a sound that was not heard whole.
    std::string HowMuchHeard(const std::vector<std::int16_t>& samples) const {
        const std::vector<std::int16_t> wanted = WithoutSilence(samples);
        return "heard the first " + std::to_string(LongestPrefixFound(Heard(), wanted)) + " of " +
               std::to_string(wanted.size()) + " samples";
    }

    SinkLock sinkLock_;
    std::uint32_t rate_ = 0;
    std::unique_ptr<SinkRecorder> recorder_ = NewSinkRecorder();
};

class SoundFormats : public SoundDevice, public testing::WithParamInterface<Encoding> {};

TEST_P(SoundFormats, EverySamplePlayedReachesTheSinkInOrder) {
    const Sound sound = Encode(Sweep(rate_, 0.8), GetParam(), rate_);
    auto device = OpenPlatformAudioDevice(sound.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(sound.bytes.data(), sound.bytes.size()));
    ASSERT_TRUE(WaitDone(*device, std::chrono::seconds(10)));
    EXPECT_TRUE(WaitHeard(sound.samples)) << HowMuchHeard(sound.samples);
}

std::string ParamName(const testing::TestParamInfo<Encoding>& info) { return EncodingName(info.param); }

INSTANTIATE_TEST_SUITE_P(Encodings, SoundFormats,
                         testing::Values(Encoding::Linear16, Encoding::Linear8, Encoding::Mulaw), ParamName);

// Several seconds in one buffer: more than the server takes at once, so it
// is fed in pieces as it asks.  A pause in the middle loses nothing.
TEST_F(SoundDevice, ALongBufferPausedAndRestartedPlaysWhole) {
    const Sound sound = Encode(Sweep(rate_, 3.0), Encoding::Linear16, rate_);
    auto device = OpenPlatformAudioDevice(sound.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(sound.bytes.data(), sound.bytes.size()));
    ASSERT_TRUE(WaitStarted(sound.samples, rate_ / 10));
    device->Pause();
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(device->IsDone());
    device->Restart();
    ASSERT_TRUE(WaitDone(*device, std::chrono::seconds(15)));
    recorder_->Stop();

    // The pause is a stretch of silence inside the sweep, and the sweep is
    // heard whole around it.
    const std::vector<std::int16_t> recorded = recorder_->Samples();
    const auto first = std::find_if(recorded.begin(), recorded.end(), [](std::int16_t s) { return s != 0; });
    const auto last = std::find_if(recorded.rbegin(), recorded.rend(), [](std::int16_t s) { return s != 0; }).base();
    ASSERT_LT(first, last);
    EXPECT_GE(std::count(first, last, std::int16_t{0}), rate_ / 5);
    EXPECT_TRUE(Find(Heard(), sound.samples)) << HowMuchHeard(sound.samples);
}

TEST_F(SoundDevice, ResetStopsAtOnceAndCountsAsDone) {
    const Sound sound = Encode(Sweep(rate_, 3.0), Encoding::Linear16, rate_);
    auto device = OpenPlatformAudioDevice(sound.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(sound.bytes.data(), sound.bytes.size()));
    ASSERT_TRUE(WaitStarted(sound.samples, rate_ / 10));
    const std::size_t atReset = LongestPrefixFound(Heard(), sound.samples);
    device->Reset();
    EXPECT_TRUE(device->IsDone());
    std::this_thread::sleep_for(milliseconds(500));
    recorder_->Stop();
    const std::size_t heard = LongestPrefixFound(Heard(), sound.samples);
    EXPECT_GE(heard, rate_ / 10);
    // Nothing of what the server held ahead is heard after the reset, beyond
    // what was already on its way to the monitor.
    EXPECT_LT(heard, atReset + rate_ / 10);

    // The device takes the next buffer after a reset.
    const Sound next = Encode(Sweep(rate_, 0.2), Encoding::Linear16, rate_);
    ASSERT_TRUE(device->Write(next.bytes.data(), next.bytes.size()));
    EXPECT_TRUE(WaitDone(*device, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace pelorin::sound_test
