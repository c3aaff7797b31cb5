// The Linux backend against a real sound server.  It starts nothing itself:
// with a PulseAudio server reachable whose default sink is the pelorin_test
// null sink (scripts/start-sound-server), it plays known sounds through the
// backend and records the sink's monitor; otherwise every test skips.
#include <gtest/gtest.h>

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio_device.h"

namespace pelorin {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kTestSink = "pelorin_test";

struct SinkInfo {
    std::string name;
    pa_sample_spec spec{};
};

// A client on a main loop of its own, run from the test thread.
class ServerQuery {
public:
    ServerQuery() : loop_(pa_mainloop_new()) {}
    ~ServerQuery() {
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_mainloop_free(loop_);
    }
    ServerQuery(const ServerQuery&) = delete;
    ServerQuery& operator=(const ServerQuery&) = delete;

    // The server's default sink, or nothing when no server answers.
    std::optional<SinkInfo> DefaultSink() {
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Pelorin sound test");
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return std::nullopt;
        const bool settled = RunUntil([&] {
            const pa_context_state_t state = pa_context_get_state(context_);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!settled || pa_context_get_state(context_) != PA_CONTEXT_READY) return std::nullopt;

        pa_operation_unref(pa_context_get_server_info(context_, &ServerQuery::OnServerInfo, this));
        if (!RunUntil([&] { return !sink_.name.empty(); })) return std::nullopt;
        pa_operation_unref(
            pa_context_get_sink_info_by_name(context_, sink_.name.c_str(), &ServerQuery::OnSinkInfo, this));
        if (!RunUntil([&] { return sinkAnswered_; })) return std::nullopt;
        return sink_;
    }

private:
    // Runs the loop until `done` or three seconds have passed.
    template <class Done>
    bool RunUntil(Done done) {
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        while (!done() && Clock::now() < deadline) {
            if (pa_mainloop_iterate(loop_, 0, nullptr) < 0) return false;
            std::this_thread::sleep_for(milliseconds(1));
        }
        return done();
    }

    static void OnServerInfo(pa_context*, const pa_server_info* info, void* self) {
        auto* query = static_cast<ServerQuery*>(self);
        query->sink_.name = info && info->default_sink_name ? info->default_sink_name : "(none)";
    }
    static void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
        auto* query = static_cast<ServerQuery*>(self);
        if (info) query->sink_.spec = info->sample_spec;
        if (eol) query->sinkAnswered_ = true;
    }

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    SinkInfo sink_;
    bool sinkAnswered_ = false;
};

// Records a source as mono 16-bit samples on a thread of its own.
class Recorder {
public:
    ~Recorder() { Stop(); }

    bool Start(const std::string& source, std::uint32_t rate) {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, rate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(20 * PA_USEC_PER_MSEC, &spec));
        int error = 0;
        simple_ = pa_simple_new(nullptr, "Pelorin sound test", PA_STREAM_RECORD, source.c_str(), "monitor", &spec,
                                nullptr, &attr, &error);
        if (!simple_) return false;
        chunk_ = rate / 100;  // 10 ms
        thread_ = std::thread([this] {
            std::vector<std::int16_t> piece(chunk_);
            while (!stop_) {
                if (pa_simple_read(simple_, piece.data(), piece.size() * 2, nullptr) < 0) break;
                std::lock_guard lock(mutex_);
                samples_.insert(samples_.end(), piece.begin(), piece.end());
            }
        });
        return true;
    }

    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (simple_) pa_simple_free(simple_);
        simple_ = nullptr;
    }

    std::vector<std::int16_t> Samples() const {
        std::lock_guard lock(mutex_);
        return samples_;
    }

private:
    pa_simple* simple_ = nullptr;
    std::size_t chunk_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::int16_t> samples_;
};

// Where `wanted` starts in `haystack`, if it is there whole.
std::optional<std::size_t> Find(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted) {
    const auto at = std::search(haystack.begin(), haystack.end(), wanted.begin(), wanted.end());
    if (at == haystack.end()) return std::nullopt;
    return static_cast<std::size_t>(at - haystack.begin());
}

// The longest run of `wanted`'s opening samples found anywhere in `haystack`.
std::size_t LongestPrefixFound(const std::vector<std::int16_t>& haystack, const std::vector<std::int16_t>& wanted) {
    std::size_t best = 0;
    for (std::size_t i = 0; i < haystack.size(); ++i) {
        std::size_t n = 0;
        while (n < wanted.size() && i + n < haystack.size() && haystack[i + n] == wanted[n]) ++n;
        best = std::max(best, n);
    }
    return best;
}

std::int16_t MulawToLinear(std::uint8_t code) {
    code = static_cast<std::uint8_t>(~code);
    const int magnitude = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
    return static_cast<std::int16_t>((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::uint8_t LinearToMulaw(std::int16_t sample) {
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    value = std::min(std::abs(value), 32635) + 0x84;
    int segment = 7;
    for (int mask = 0x4000; (value & mask) == 0 && segment > 0; mask >>= 1) --segment;
    const int mantissa = (value >> (segment + 3)) & 0x0F;
    return static_cast<std::uint8_t>(~(sign | (segment << 4) | mantissa));
}

// A rising sweep: no stretch of it repeats, so finding it whole in the
// recording means nothing was lost, repeated or reordered.
std::vector<std::int16_t> Sweep(std::uint32_t rate, double seconds) {
    const std::size_t count = static_cast<std::size_t>(rate * seconds);
    std::vector<std::int16_t> samples(count);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double hz = 200 + 2800 * static_cast<double>(i) / static_cast<double>(count);
        phase += 2 * std::numbers::pi * hz / rate;
        samples[i] = static_cast<std::int16_t>(std::lround(12000 * std::sin(phase)));
        if (samples[i] == 0) samples[i] = 1;  // silence marks only the gaps
    }
    return samples;
}

enum class Encoding { Linear16, Linear8, Mulaw };

struct Sound {
    AudioFormat format;
    std::vector<std::uint8_t> bytes;    // what the library plays
    std::vector<std::int16_t> samples;  // what the 16-bit sink should carry
};

Sound Encode(const std::vector<std::int16_t>& sweep, Encoding encoding, std::uint32_t rate) {
    const int r = static_cast<int>(rate);
    Sound sound;
    for (const std::int16_t s : sweep) {
        switch (encoding) {
        case Encoding::Linear16:
            sound.bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
            sound.bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
            sound.samples.push_back(s);
            break;
        case Encoding::Linear8: {
            const auto byte = static_cast<std::uint8_t>((s >> 8) + 128);
            sound.bytes.push_back(byte);
            sound.samples.push_back(static_cast<std::int16_t>((byte - 128) * 256));
            break;
        }
        case Encoding::Mulaw: {
            const std::uint8_t code = LinearToMulaw(s);
            sound.bytes.push_back(code);
            sound.samples.push_back(MulawToLinear(code));
            break;
        }
        }
    }
    sound.format = encoding == Encoding::Linear16 ? AudioFormat{1, r, 16, 2, 2 * r}
                   : encoding == Encoding::Linear8 ? AudioFormat{1, r, 8, 1, r}
                                                   : AudioFormat{7, r, 8, 1, r};
    return sound;
}

// Holds the test sink for one test: tests that ran side by side (ctest runs
// each case as a process of its own) would hear each other.
class SinkLock {
public:
    SinkLock() {
        const std::string path = testing::TempDir() + "pelorin-sound-test.lock";
        fd_ = open(path.c_str(), O_RDWR | O_CREAT, 0666);
        if (fd_ >= 0) flock(fd_, LOCK_EX);
    }
    ~SinkLock() {
        if (fd_ >= 0) close(fd_);
    }
    SinkLock(const SinkLock&) = delete;
    SinkLock& operator=(const SinkLock&) = delete;

private:
    int fd_ = -1;
};

class PulseSound : public testing::Test {
protected:
    void SetUp() override {
        const std::optional<SinkInfo> sink = ServerQuery().DefaultSink();
        if (!sink) GTEST_SKIP() << "no PulseAudio server reachable";
        if (sink->name != kTestSink)
            GTEST_SKIP() << "the default sink is " << sink->name << ", not the " << kTestSink
                         << " null sink that scripts/start-sound-server sets up";
        rate_ = sink->spec.rate;
        ASSERT_TRUE(recorder_.Start(std::string(kTestSink) + ".monitor", rate_));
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

    // Waits until the recording holds `samples` whole (the monitor lags the
    // sink a little); returns where they start.
    std::optional<std::size_t> WaitHeard(const std::vector<std::int16_t>& samples) {
        const auto deadline = Clock::now() + std::chrono::seconds(3);
        for (;;) {
            if (auto at = Find(recorder_.Samples(), samples)) return at;
            if (Clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(milliseconds(50));
        }
    }

    // Waits until the recording holds the first `count` samples.
    bool WaitStarted(const std::vector<std::int16_t>& samples, std::size_t count) {
        const std::vector<std::int16_t> opening(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count));
        return WaitHeard(opening).has_value();
    }

    SinkLock sinkLock_;
    std::uint32_t rate_ = 0;
    Recorder recorder_;
};

class PulseSoundFormats : public PulseSound, public testing::WithParamInterface<Encoding> {};

TEST_P(PulseSoundFormats, EverySamplePlayedReachesTheSinkInOrder) {
    const Sound sound = Encode(Sweep(rate_, 0.8), GetParam(), rate_);
    auto device = OpenPlatformAudioDevice(sound.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(sound.bytes.data(), sound.bytes.size()));
    ASSERT_TRUE(WaitDone(*device, std::chrono::seconds(10)));
    const auto at = WaitHeard(sound.samples);
    EXPECT_TRUE(at.has_value()) << "longest opening heard: " << LongestPrefixFound(recorder_.Samples(), sound.samples)
                                << " of " << sound.samples.size() << " samples";
}

std::string EncodingName(const testing::TestParamInfo<Encoding>& info) {
    switch (info.param) {
    case Encoding::Linear16: return "Linear16";
    case Encoding::Linear8: return "Linear8";
    case Encoding::Mulaw: return "Mulaw";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(Encodings, PulseSoundFormats,
                         testing::Values(Encoding::Linear16, Encoding::Linear8, Encoding::Mulaw), EncodingName);

// Several seconds in one buffer: more than the server takes at once, so it
// is fed in pieces as it asks.  A pause in the middle loses nothing.
TEST_F(PulseSound, ALongBufferPausedAndRestartedPlaysWhole) {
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
    recorder_.Stop();

    // The pause is a stretch of silence inside the sweep; without it what is
    // left is the sweep, whole.
    std::vector<std::int16_t> heard = recorder_.Samples();
    const auto first = std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](std::int16_t s) { return s != 0; }).base();
    ASSERT_LT(first, last);
    EXPECT_GE(std::count(first, last, std::int16_t{0}), rate_ / 5);
    std::erase(heard, 0);
    EXPECT_TRUE(Find(heard, sound.samples).has_value())
        << "longest opening heard: " << LongestPrefixFound(heard, sound.samples) << " of " << sound.samples.size();
}

TEST_F(PulseSound, ResetStopsAtOnceAndCountsAsDone) {
    const Sound sound = Encode(Sweep(rate_, 3.0), Encoding::Linear16, rate_);
    auto device = OpenPlatformAudioDevice(sound.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(sound.bytes.data(), sound.bytes.size()));
    ASSERT_TRUE(WaitStarted(sound.samples, rate_ / 10));
    const std::size_t atReset = LongestPrefixFound(recorder_.Samples(), sound.samples);
    device->Reset();
    EXPECT_TRUE(device->IsDone());
    std::this_thread::sleep_for(milliseconds(500));
    recorder_.Stop();
    const std::size_t heard = LongestPrefixFound(recorder_.Samples(), sound.samples);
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
}  // namespace pelorin
