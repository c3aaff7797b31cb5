// sd_pelorin under a real speech-dispatcher, heard through the sound
// server's test sink: a speech-dispatcher of the test's own (started as the
// user running the test, with the module configured on the built data
// folder) speaks what spd-say sends it.  Skips when the test sink, the data
// folder or speech-dispatcher is not there (scripts/start-sound-server sets
// the sink up; scripts/setup installs speech-dispatcher).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/test_sink.h"
#include "speech_measures.h"

// posix_spawnp passes environ, so every child inherits the current environment, including the
// SPEECHD_ADDRESS set in SetUp.
extern char** environ;

namespace pelorin::speechd {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const kSentence = "今日は十二月十五日です。";

// Splits PATH on colons and tries each folder for an executable `program`; an unset PATH falls
// back to /usr/bin:/bin. Because the loop runs while start <= size, an empty entry after a
// trailing colon is also tried, as "/program".
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts `args`; with `output`, its standard output and error go there.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output = "") {
    // argv points into the strings of `args`, so `args` must outlive the spawn; the null entry
    // ends the list as exec requires.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        // File descriptor 1 is opened on the file and 2 is duplicated from it, so both streams go
        // to one file, truncated on each spawn.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t pid = -1;
    // posix_spawnp searches PATH for argv[0] and returns an error number; any failure gives -1,
    // which callers check.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// The exit code of `pid`, or -1 when it did not exit normally.
int Wait(pid_t pid) {
    int status = 0;
    // A child killed by a signal gives -1, just like a failed wait.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Blocks until the program ends; -1 means either that it could not start or that it did not exit
// normally.
int RunToEnd(const std::vector<std::string>& args) {
    const pid_t pid = Spawn(args);
    return pid < 0 ? -1 : Wait(pid);
}

// Each test gets its own speech-dispatcher, configured in a per-process temporary folder and
// reached through its own socket, while a recorder captures the test sink. TearDown stops the
// recorder, stops the server, unsets the address and deletes the folder, in that order.
class SpeechDispatcher : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        const std::optional<std::uint32_t> rate = sound_test::FindTestSink(&whyNot);
        if (!rate) GTEST_SKIP() << whyNot << " (scripts/start-sound-server sets the test sink up)";
        if (!OnPath("speech-dispatcher") || !OnPath("spd-say")) GTEST_SKIP() << "speech-dispatcher is not installed";
        // Every skip comes before any member is set, so TearDown then finds a null recorder_,
        // server_ -1 and an empty folder_, and does nothing.
        if (!fs::exists(fs::path(PELORIN_DATA_DIR) / "pldicsys.dat"))
            GTEST_SKIP() << "no data folder at " << PELORIN_DATA_DIR << " (scripts/build-data builds it)";
        rate_ = static_cast<int>(*rate);
        // The lock is taken only after all skips pass and is held until the fixture is destroyed.
        lock_.emplace();

        folder_ = fs::path(testing::TempDir()) / ("speechd-" + std::to_string(getpid()));
        // Clears a folder left by an earlier run that had the same process id.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "conf");
        fs::create_directories(folder_ / "log");
        std::ofstream(folder_ / "pelorin.conf") << "PelorinDataFolder \"" << PELORIN_DATA_DIR << "\"\n";
        // Loads the module with pelorin.conf as its configuration, makes it the default module and
        // sends sound to pulse.
        std::ofstream(folder_ / "conf" / "speechd.conf")
            << "AddModule \"pelorin\" \"" << SD_PELORIN << "\" \"" << (folder_ / "pelorin.conf").string() << "\"\n"
            << "DefaultModule pelorin\nAudioOutputMethod \"pulse\"\nLogLevel 3\n";
        const fs::path socket = folder_ / "speechd.sock";
        // The socket, logs and pid file all lie under folder_, and the server's standard output
        // and error go to log/server.out.
        server_ = Spawn({"speech-dispatcher", "-s", "-t", "0", "-C", (folder_ / "conf").string(), "-S", socket.string(),
                         "-L", (folder_ / "log").string(), "-P", (folder_ / "speechd.pid").string()},
                        (folder_ / "log" / "server.out").string());
        ASSERT_GT(server_, 0);
        // Set before any spd-say is spawned, so each one reaches this server through the inherited
        // environment.
        setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket.string()).c_str(), 1);
        // Polls every 20 ms, for up to 10 s, for the server to create its socket.
        const auto deadline = Clock::now() + 10s;
        while (!fs::exists(socket) && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(fs::exists(socket)) << "speech-dispatcher did not start";
        recorder_ = sound_test::NewSinkRecorder();
        // Recording starts before any speech, so the sample count read in SayAndRecord marks where
        // each utterance begins.
        ASSERT_TRUE(recorder_->Start(static_cast<std::uint32_t>(rate_)));
    }

    void TearDown() override {
        if (recorder_) recorder_->Stop();
        if (server_ > 0) {
            kill(server_, SIGTERM);
            Wait(server_);
        }
        unsetenv("SPEECHD_ADDRESS");
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    // Speaks `text` with spd-say's further `options` to its end, and
    // returns what the sink carried meanwhile.
    std::vector<std::int16_t> SayAndRecord(const std::vector<std::string>& options, const std::string& text) {
        // Samples() holds everything recorded since Start; only the part after `before` belongs to
        // this utterance.
        const std::size_t before = recorder_->Samples().size();
        std::vector<std::string> args = {"spd-say", "-o", "pelorin", "-w"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(text);
        EXPECT_EQ(RunToEnd(args), 0);
        // Gives the end of the speech time to reach the recording before it is read.
        std::this_thread::sleep_for(300ms);  // the recording lags the sink a little
        const std::vector<std::int16_t> samples = recorder_->Samples();
        return {samples.begin() + static_cast<std::ptrdiff_t>(before), samples.end()};
    }

    int rate_ = 0;
    std::optional<sound_test::SinkLock> lock_;
    fs::path folder_;
    pid_t server_ = -1;
    std::unique_ptr<sound_test::SinkRecorder> recorder_;
};

TEST_F(SpeechDispatcher, SpdSaySpeaksThroughTheModule) {
    const std::vector<std::int16_t> heard = SayAndRecord({}, kSentence);
    // About two seconds of speech: loud for a good part of it, and voiced.
    EXPECT_GT(speechd_test::LoudSamples(heard), static_cast<std::size_t>(rate_ / 2));
    EXPECT_GT(speechd_test::SpeechSpan(heard), static_cast<std::size_t>(rate_)) << "less than a second of speech";
    EXPECT_TRUE(speechd_test::MedianPitchHz(heard, rate_).has_value()) << "no voiced stretch: noise, not speech";
}

TEST_F(SpeechDispatcher, CancelStopsTheSoundWithin100Milliseconds) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "今日は十二月十五日です。明日は晴れるでしょう。";
    const pid_t say = Spawn({"spd-say", "-o", "pelorin", text});
    ASSERT_GT(say, 0);
    Wait(say);  // without -w, spd-say returns once the message is queued

    // Cancel a second into the speech.
    const auto deadline = Clock::now() + 20s;
    std::size_t startedAt = 0;
    // Polls every 10 ms until the recording holds a full second past the first loud sample, giving
    // up after 20 s.
    while (Clock::now() < deadline) {
        const std::vector<std::int16_t> samples = recorder_->Samples();
        const auto loud =
            std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) > 300; });
        if (loud != samples.end()) {
            startedAt = static_cast<std::size_t>(loud - samples.begin());
            if (samples.size() > startedAt + static_cast<std::size_t>(rate_)) break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // The recording's length just before spd-say -C starts stands for the moment of the cancel.
    const std::size_t cancelledAt = recorder_->Samples().size();
    ASSERT_GT(cancelledAt, startedAt + static_cast<std::size_t>(rate_)) << "the speech did not start";
    ASSERT_EQ(RunToEnd({"spd-say", "-C"}), 0);
    // Waits a second so any sound still playing reaches the recording.
    std::this_thread::sleep_for(1s);
    const std::vector<std::int16_t> samples = recorder_->Samples();

    // The last loud sample, counted from the moment of the cancel (which
    // the recording, lagging the sink, places a little early).
    std::size_t last = samples.size();
    while (last > 0 && std::abs(samples[last - 1]) <= 300) --last;
    // At 48000 Hz, a last loud sample 2400 samples after cancelledAt gives 50 ms; the result is
    // negative if the sound ended before that point.
    const double afterCancelMs = (static_cast<double>(last) - static_cast<double>(cancelledAt)) * 1000.0 / rate_;
    std::printf("sound ended %.0f ms after spd-say -C was started\n", afterCancelMs);
    EXPECT_LT(afterCancelMs, 100.0) << "sound went on " << afterCancelMs << " ms after spd-say -C";
    // A span of 20 s or more from the first loud sample means the cancel did not stop the text.
    EXPECT_LT(static_cast<double>(last - startedAt) / rate_, 20.0) << "the whole text was spoken";
}

TEST_F(SpeechDispatcher, RateAndPitchOptionsChangeTheRecording) {
    const std::size_t slow = speechd_test::SpeechSpan(SayAndRecord({"-r", "-100"}, kSentence));
    const std::size_t fast = speechd_test::SpeechSpan(SayAndRecord({"-r", "100"}, kSentence));
    std::printf("speech lasts %.2f s at rate -100, %.2f s at rate 100\n", static_cast<double>(slow) / rate_,
                static_cast<double>(fast) / rate_);
    // In integer arithmetic, a fast span of 96000 samples requires slow to exceed 110400, which is
    // 15% longer.
    EXPECT_GT(slow, fast * 115 / 100) << "rate -100: " << slow << " samples, rate 100: " << fast;

    const std::optional<double> low = speechd_test::MedianPitchHz(SayAndRecord({"-p", "-100"}, kSentence), rate_);
    const std::optional<double> high = speechd_test::MedianPitchHz(SayAndRecord({"-p", "100"}, kSentence), rate_);
    // Asserted so that the dereferences below never touch an empty optional.
    ASSERT_TRUE(low && high);
    std::printf("median pitch %.0f Hz at pitch -100, %.0f Hz at pitch 100\n", *low, *high);
    // The high pitch must be over 20% above the low one: with low at 120 Hz, high must exceed 144
    // Hz.
    EXPECT_GT(*high, *low * 1.2) << "pitch -100: " << *low << " Hz, pitch 100: " << *high << " Hz";
}

}  // namespace
}  // namespace pelorin::speechd
