// The virtual sound device that the playback tests install: its clock, what it
// records, and the opener registry it plugs into.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "platform/virtual_audio_device.h"

namespace pelorin {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// The timing cases read the last two fields as block size and bytes per second. For example,
// 16-bit mono at 22050 Hz plays 44100 bytes a second in 2-byte blocks.
constexpr AudioFormat kLinear16At22050{1, 22050, 16, 2, 44100};
constexpr AudioFormat kLinear16At11025{1, 11025, 16, 2, 22050};
// Mu-law at 8000 Hz is one byte per sample, so each millisecond plays 8 bytes.
constexpr AudioFormat kMulawAt8000{7, 8000, 8, 1, 8000};

// Bytes that differ from their neighbours, so a shifted copy never matches.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed = 1) {
    std::vector<std::uint8_t> bytes(size);
    // Neighbouring bytes differ by 7, or by 8 where i crosses a multiple of 256, modulo 256. With
    // seed 1 the bytes start 13, 20, 27, and byte 256 is 14 rather than 13 again.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed * 13 + i / 256);
    return bytes;
}

std::vector<std::uint8_t> Prefix(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    // size must not be larger than bytes.size().
    return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)};
}

// Uses whichever opener is installed, so while a VirtualAudio is alive this opens a virtual
// device.
std::unique_ptr<AudioDevice> Open(const AudioFormat& format) { return CurrentAudioDeviceOpener()(format); }

std::vector<VirtualAudioCall> Calls(const VirtualAudio& audio) {
    std::vector<VirtualAudioCall> calls;
    for (const VirtualAudioEvent& e : audio.Events()) calls.push_back(e.call);
    return calls;
}

// An opener that never returns a device; the test uses it only to tell openers apart by address.
std::unique_ptr<AudioDevice> NoDevice(const AudioFormat&) { return nullptr; }

TEST(AudioDeviceOpener, ATestOpenerReplacesThePlatformBackendUntilCleared) {
    // With nothing set and no VirtualAudio alive, the platform backend is the opener. Setting
    // nullptr restores it.
    EXPECT_EQ(CurrentAudioDeviceOpener(), &OpenPlatformAudioDevice);
    SetAudioDeviceOpener(&NoDevice);
    EXPECT_EQ(CurrentAudioDeviceOpener(), &NoDevice);
    SetAudioDeviceOpener(nullptr);
    EXPECT_EQ(CurrentAudioDeviceOpener(), &OpenPlatformAudioDevice);

    {
        // Constructing a VirtualAudio installs its opener, and leaving this scope removes it, as
        // the check after the block shows.
        VirtualAudio audio;
        auto device = Open(kMulawAt8000);
        ASSERT_TRUE(device);
        EXPECT_EQ(audio.OpenDevices(), 1);
        const auto events = audio.Events();
        // Opening alone logs one event, and that Open event carries the format that was asked for.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].call, VirtualAudioCall::Open);
        EXPECT_EQ(events[0].format.formatTag, 7);
        EXPECT_EQ(events[0].format.sampleRate, 8000);
    }
    EXPECT_EQ(CurrentAudioDeviceOpener(), &OpenPlatformAudioDevice);
}

struct TimingCase {
    const char* name;
    AudioFormat format;
    std::size_t bufferBytes;
    microseconds firstStep;
    std::size_t playedAfterFirstStep;  // whole blocks only
    microseconds secondStep;           // reaches the end of the buffer
};

class VirtualAudioTiming : public testing::TestWithParam<TimingCase> {};

// Each case's two steps add up to the whole buffer. After the first step only whole blocks count
// as played, and the second step must finish the buffer exactly.
TEST_P(VirtualAudioTiming, PlaysAtTheFormatsByteRateInWholeBlocks) {
    const TimingCase& c = GetParam();
    VirtualAudio audio;
    const auto buffer = Pattern(c.bufferBytes);
    auto device = Open(c.format);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(buffer.data(), buffer.size()));
    // Writing alone plays nothing; only Advance moves the clock.
    EXPECT_TRUE(audio.Played().empty());

    audio.Advance(c.firstStep);
    EXPECT_EQ(audio.Played(), Prefix(buffer, c.playedAfterFirstStep));
    EXPECT_FALSE(device->IsDone());

    audio.Advance(c.secondStep);
    EXPECT_TRUE(device->IsDone());
    EXPECT_EQ(audio.Played(), buffer);
}

// The steps always add up to the buffer's length. 10+990 ms covers 8000 bytes at 8000 bytes/s. In
// OddTail, 45 ms at 22050 bytes/s is 992.25 bytes, cut to 992, and 46 ms reaches 1014, past the
// 1001-byte end.
INSTANTIATE_TEST_SUITE_P(Formats, VirtualAudioTiming,
                         testing::Values(
                             // 250 ms of 44100 bytes/s is 11025 bytes: 5512 whole samples.
                             TimingCase{"Linear16At22050", kLinear16At22050, 44100, milliseconds(250), 11024,
                                        milliseconds(750)},
                             TimingCase{"MulawAt8000", kMulawAt8000, 8000, milliseconds(10), 80, milliseconds(990)},
                             // An odd-sized buffer: its last byte goes out with the end of the buffer.
                             TimingCase{"OddTail", kLinear16At11025, 1001, milliseconds(45), 992, milliseconds(1)}),
                         [](const testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST(VirtualAudio, PauseHoldsThePositionAndRestartGoesOnFromIt) {
    VirtualAudio audio;
    const auto buffer = Pattern(44100);  // one second
    auto device = Open(kLinear16At22050);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(buffer.data(), buffer.size()));
    // 250 ms plays 11024 bytes. The 5 s spent paused play nothing, so the position holds.
    audio.Advance(milliseconds(250));
    device->Pause();
    audio.Advance(milliseconds(5000));
    EXPECT_FALSE(device->IsDone());
    EXPECT_EQ(audio.Played(), Prefix(buffer, 11024));

    device->Restart();
    // 749 ms on top of 250 ms is 999 ms of the one-second buffer, one millisecond short of done.
    audio.Advance(milliseconds(749));
    EXPECT_FALSE(device->IsDone());
    audio.Advance(milliseconds(1));
    EXPECT_TRUE(device->IsDone());
    EXPECT_EQ(audio.Played(), buffer);

    // The four events are Open, Write, Pause and Restart. playedBefore is the position at the
    // moment each call came.
    const auto events = audio.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].call, VirtualAudioCall::Write);
    EXPECT_EQ(events[1].bytes, 44100u);
    EXPECT_EQ(events[2].call, VirtualAudioCall::Pause);
    EXPECT_EQ(events[2].playedBefore, 11024u);
    EXPECT_EQ(events[3].call, VirtualAudioCall::Restart);
    EXPECT_EQ(events[3].playedBefore, 11024u);
}

TEST(VirtualAudio, ResetDropsTheRestOfTheBufferAndTheNextBufferPlaysFromItsStart) {
    VirtualAudio audio;
    const auto first = Pattern(8000, 1);
    const auto second = Pattern(800, 2);
    auto device = Open(kMulawAt8000);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->Write(first.data(), first.size()));
    audio.Advance(milliseconds(100));
    // 100 ms of mu-law is 800 bytes. Reset drops the other 7200 and leaves the device done, so the
    // next 500 ms add nothing.
    device->Reset();
    EXPECT_TRUE(device->IsDone());
    audio.Advance(milliseconds(500));
    EXPECT_EQ(audio.Played(), Prefix(first, 800));

    // The second buffer plays from its first byte, and its 800 bytes fill the next 100 ms.
    ASSERT_TRUE(device->Write(second.data(), second.size()));
    audio.Advance(milliseconds(100));
    EXPECT_TRUE(device->IsDone());
    auto expected = Prefix(first, 800);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(audio.Played(), expected);

    const auto events = audio.Events();
    // The events are Open, Write, Reset and Write.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].call, VirtualAudioCall::Reset);
    EXPECT_EQ(events[2].playedBefore, 800u);
}

TEST(VirtualAudio, TakesOneBufferAtATimeAndAnEmptyOneIsDoneAtOnce) {
    VirtualAudio audio;
    const auto buffer = Pattern(800);
    auto device = Open(kMulawAt8000);
    ASSERT_TRUE(device);
    // A zero-byte write is accepted, and the device is done at once.
    ASSERT_TRUE(device->Write(buffer.data(), 0));
    EXPECT_TRUE(device->IsDone());
    ASSERT_TRUE(device->Write(buffer.data(), buffer.size()));
    // A write while a buffer is still playing is refused.
    EXPECT_FALSE(device->Write(buffer.data(), buffer.size()));
    audio.Advance(milliseconds(100));
    EXPECT_TRUE(device->IsDone());
    EXPECT_EQ(audio.Played(), buffer);
    // Three writes were made, but only two appear in the log after the Open.
    EXPECT_EQ(Calls(audio), (std::vector{VirtualAudioCall::Open, VirtualAudioCall::Write, VirtualAudioCall::Write}));
}

TEST(VirtualAudio, ClosingStopsPlaybackAndAFailingOpenIsLogged) {
    VirtualAudio audio;
    const auto buffer = Pattern(8000);
    {
        auto device = Open(kMulawAt8000);
        ASSERT_TRUE(device);
        ASSERT_TRUE(device->Write(buffer.data(), buffer.size()));
        audio.Advance(milliseconds(100));
    }
    audio.Advance(milliseconds(900));
    EXPECT_EQ(audio.Played(), Prefix(buffer, 800));
    EXPECT_EQ(audio.OpenDevices(), 0);

    audio.SetOpenFails(true);
    // With SetOpenFails(true) the opener returns null and logs an OpenFailed event with the format
    // that was asked for.
    EXPECT_FALSE(Open(kLinear16At22050));
    audio.SetOpenFails(false);
    // The device from this Open is a temporary destroyed at the end of the statement, which
    // produces the sixth event, a Close.
    EXPECT_TRUE(Open(kLinear16At22050));

    const auto events = audio.Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[2].call, VirtualAudioCall::Close);
    EXPECT_EQ(events[2].playedBefore, 800u);
    EXPECT_EQ(events[3].call, VirtualAudioCall::OpenFailed);
    EXPECT_EQ(events[3].format.sampleRate, 22050);
    EXPECT_EQ(events[4].call, VirtualAudioCall::Open);
    EXPECT_EQ(events[5].call, VirtualAudioCall::Close);
}

// A player thread polls the device on a fast real clock while this thread
// reads the record: what has been played is always a growing prefix.
TEST(VirtualAudio, ARealClockPlaysThroughWhileAnotherThreadWatches) {
    // The argument is a speed factor on the real clock: at 50, two seconds of sound play out in
    // about 40 ms.
    VirtualAudio audio(50.0);
    const auto buffer = Pattern(88200);  // two seconds, 40 ms at this speed
    std::atomic<bool> finished{false};
    std::thread player([&] {
        auto device = Open(kLinear16At22050);
        if (device && device->Write(buffer.data(), buffer.size())) {
            while (!device->IsDone()) std::this_thread::sleep_for(milliseconds(1));
        }
        // finished is set even when Open or Write fails, so the watching loop always ends; the
        // final comparison then fails instead.
        finished = true;
    });
    std::size_t seen = 0;
    bool prefixes = true;
    while (!finished) {
        const auto played = audio.Played();
        // Each snapshot must be at least as long as the one before and equal to the start of the
        // buffer. A torn or reordered record would break one of these two checks.
        prefixes = prefixes && played.size() >= seen && played == Prefix(buffer, played.size());
        seen = played.size();
        std::this_thread::yield();
    }
    player.join();
    EXPECT_TRUE(prefixes);
    // After the player thread is joined, the whole buffer has been played.
    EXPECT_EQ(audio.Played(), buffer);
}

}  // namespace
}  // namespace pelorin
