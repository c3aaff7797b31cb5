// Time to first sound through speech-dispatcher: from starting spd-say to
// the first loud sample on the default sink, for sd_pelorin and, on the same
// machine and the same text, speech-dispatcher's espeak-ng module.
//
//   speechd_first_sound [--rounds N] [--data DIR]
//
// It starts a speech-dispatcher of its own with both modules (each in the
// configuration it has out of the box: sd_pelorin plays on the sound server
// itself, espeak-ng hands its audio to speech-dispatcher), records the
// default sink's monitor, and for each text and module runs spd-say -w N
// times after one warm-up run, the modules taking turns.  The sound server
// must be up (bench/speechd_first_sound.sh starts the project's test sink).
// Each sample of the recording is dated by when its 10 ms piece arrived,
// which puts both modules equally late by the recording's own latency.
#include <fcntl.h>
#include <pulse/simple.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::uint32_t kRate = 22050;
constexpr std::size_t kPiece = kRate / 100;  // 10 ms
constexpr int kLoud = 300;

// Records the default sink's monitor; every 10 ms piece is dated on arrival.
class Recorder {
public:
    bool Start() {
        const pa_sample_spec sampleFormat{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = static_cast<std::uint32_t>(kPiece * 2);
        int error = 0;
        simple_ = pa_simple_new(nullptr, "Pelorin first-sound bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "monitor",
                                &sampleFormat, nullptr, &attr, &error);
        if (!simple_) return false;
        thread_ = std::thread([this] {
            std::vector<std::int16_t> piece(kPiece);
            while (!stop_) {
                if (pa_simple_read(simple_, piece.data(), piece.size() * 2, nullptr) < 0) break;
                const Clock::time_point now = Clock::now();
                std::lock_guard lock(mutex_);
                for (std::size_t i = 0; i < piece.size(); ++i) {
                    if (!firstLoud_ && watching_ && std::abs(piece[i]) > kLoud) {
                        // The piece's last sample arrived now; this one
                        // (piece.size() - i) / rate before it.
                        firstLoud_ = now - std::chrono::microseconds((piece.size() - i) * 1000000 / kRate);
                    }
                }
            }
        });
        return true;
    }
    ~Recorder() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (simple_) pa_simple_free(simple_);
    }
    // Forgets the last sound and watches for the next.
    void Watch() {
        std::lock_guard lock(mutex_);
        firstLoud_.reset();
        watching_ = true;
    }
    std::optional<Clock::time_point> FirstLoud() {
        std::lock_guard lock(mutex_);
        return firstLoud_;
    }

private:
    pa_simple* simple_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    bool watching_ = false;
    std::optional<Clock::time_point> firstLoud_;
};

pid_t Spawn(const std::vector<std::string>& args, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

struct Case {
    const char* name;
    std::vector<std::string> sayArgs;  // after "spd-say -w -o MODULE -l ja"
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    std::string data = PELORIN_DATA_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--data") data = argv[i + 1];
    }

    const fs::path folder = fs::temp_directory_path() / ("pelorin-first-sound-" + std::to_string(getpid()));
    fs::create_directories(folder / "conf");
    std::ofstream(folder / "pelorin.conf") << "PelorinDataFolder \"" << data << "\"\n";
    std::ofstream(folder / "conf" / "speechd.conf")
        << "AddModule \"pelorin\" \"" << SD_PELORIN << "\" \"" << (folder / "pelorin.conf").string() << "\"\n"
        << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"/etc/speech-dispatcher/modules/espeak-ng.conf\"\n"
        << "DefaultModule pelorin\nAudioOutputMethod \"pulse\"\nLogLevel 2\n";
    const fs::path socket = folder / "speechd.sock";
    const std::string log = (folder / "output.log").string();
    const pid_t server = Spawn({"speech-dispatcher", "-s", "-t", "0", "-C", (folder / "conf").string(), "-S",
                                socket.string(), "-L", folder.string(), "-P", (folder / "speechd.pid").string()},
                               log);
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket.string()).c_str(), 1);
    const auto cleanUp = [&] {
        if (server > 0) {
            kill(server, SIGTERM);
            Wait(server);
        }
        fs::remove_all(folder);
    };
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) std::this_thread::sleep_for(20ms);
    Recorder recorder;
    if (server <= 0 || !fs::exists(socket) || !recorder.Start()) {
        std::fprintf(stderr, "speechd_first_sound: speech-dispatcher or the sound server did not start\n");
        cleanUp();
        return 1;
    }

    const char* modules[] = {"pelorin", "espeak-ng"};
    const Case cases[] = {
        {"sentence", {"今日は十二月十五日です。"}},
        {"character", {"-c", "あ"}},
    };
    std::printf("time from starting spd-say -w to the first sound sample on the sink, %d rounds\n", rounds);
    std::printf("sentence: spd-say 今日は十二月十五日です。  character: spd-say -c あ\n\n");
    std::printf("%-10s %-10s %8s %8s %8s\n", "text", "module", "median", "min", "max");
    int status = 0;
    for (const Case& c : cases) {
        std::vector<double> ms[2];
        for (int round = -1; round < rounds; ++round) {  // round -1 warms up
            for (int m = 0; m < 2; ++m) {
                std::vector<std::string> args = {"spd-say", "-w", "-o", modules[m], "-l", "ja"};
                args.insert(args.end(), c.sayArgs.begin(), c.sayArgs.end());
                std::this_thread::sleep_for(300ms);  // the sink is silent again
                recorder.Watch();
                const Clock::time_point start = Clock::now();
                Wait(Spawn(args, log));
                std::this_thread::sleep_for(200ms);
                const std::optional<Clock::time_point> first = recorder.FirstLoud();
                if (!first) {
                    std::fprintf(stderr, "speechd_first_sound: no sound from %s (see %s)\n", modules[m], log.c_str());
                    status = 1;
                    continue;
                }
                if (round >= 0) ms[m].push_back(std::chrono::duration<double, std::milli>(*first - start).count());
            }
        }
        for (int m = 0; m < 2; ++m) {
            if (ms[m].empty()) continue;
            std::printf("%-10s %-10s %5.0f ms %5.0f ms %5.0f ms\n", c.name, modules[m], Median(ms[m]),
                        *std::min_element(ms[m].begin(), ms[m].end()), *std::max_element(ms[m].begin(), ms[m].end()));
        }
        if (!ms[0].empty() && !ms[1].empty())
            std::printf("%-10s pelorin / espeak-ng: %.2f\n", "", Median(ms[0]) / Median(ms[1]));
    }
    cleanUp();
    return status;
}
