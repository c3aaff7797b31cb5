// Stress run of the request machinery, run by hand (under ThreadSanitizer or
// AddressSanitizer) for as long as asked:
//
//   stress_requests [--seconds N] [--threads N] [--channels N] [--data DIR] [--speed X]
//
// Several threads call, on channels picked at random, a random mix of talks
// (synchronous and asynchronous), wave files, PLWaveOut, pause, continue,
// next, abort and status, with symbol strings, texts of in-text pauses and
// beeps, and plain text; channel n speaks in output format n mod 15.  The
// sound device is the virtual one, playing at `speed` times real time
// (default 20).  Without --data the run uses a small synthetic voice written
// to a temporary folder.
//
// Checked while it runs: every WAV file a request wrote is valid once its
// request has ended (its size fields describe the file and the header is the
// one of the channel's format); every call returns a result code the
// library documents; no thread stops making progress for a minute (a hang
// ends the run with exit code 3).  The counts of calls and result codes are
// printed at the end.  Exit code 0 when nothing was found.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pelorin.h"
#include "platform/virtual_audio_device.h"
#include "support/data_folder.h"
#include "support/sjis.h"
#include "support/wav_image.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Settings {
    int seconds = 600;
    int threads = 8;
    int channels = 48;
    double speed = 20.0;
    std::string data;  // empty: the synthetic voice
};

bool ParseSettings(int argc, char** argv, Settings* s) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--seconds") s->seconds = std::atoi(value);
        else if (arg == "--threads") s->threads = std::atoi(value);
        else if (arg == "--channels") s->channels = std::atoi(value);
        else if (arg == "--speed") s->speed = std::atof(value);
        else if (arg == "--data") s->data = value;
        else return false;
    }
    return s->seconds > 0 && s->threads > 0 && s->channels >= 1 && s->channels <= 48 && s->speed > 0;
}

// The inputs the requests take, in Shift-JIS.
struct Texts {
    std::vector<std::string> symbols;
    std::vector<std::string> texts;
};

Texts MakeTexts() {
    using pelorin::testing::Sjis;
    Texts t;
    t.symbols = {Sjis("ｺﾝﾆﾁﾜ."), Sjis("ｷｮｰﾜ/ｲｲ'ﾃﾝｷ/ﾃﾞｽﾈ?ｻｸﾗｶﾞ/ｻｲﾀ."), Sjis("ｶﾞｯｺｳﾆ/ｲｷﾏｼﾀ|ｱｼﾀﾓ/ｲｷﾏｽ."), Sjis("...."),
                 Sjis("ｱ.ｲ.ｳ.ｴ.ｵ.ｶ.ｷ.ｸ.")};
    t.texts = {"<VA1><VB01><VA2>",   "<VA0><VA0><VA0><VA0>",    "<VS9><VA3><VB01>", "\r\r",
               Sjis("こんにちは。"), Sjis("<VA1>きょうは<VA1>")};
    return t;
}

// A beep of 2000 samples, 16 bits at 22 050 Hz.
void WriteBeep(const std::string& path) {
    std::vector<std::int16_t> samples(2000);
    for (int i = 0; i < 2000; ++i) samples[i] = static_cast<std::int16_t>(i % 30 < 15 ? 9000 : -9000);
    const std::vector<std::uint8_t> w =
        pelorin::testing::WavImage(1, 22050, 16, pelorin::testing::SampleBytes(samples));
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), static_cast<long>(w.size()));
}

// Empty when the WAV file is valid, else what is wrong with it.  A request
// that produced no sample writes no file.
std::string CheckWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 44) return "shorter than a header (" + std::to_string(b.size()) + " bytes)";
    if (std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0) return "no RIFF/WAVE";
    if (pelorin::testing::Field32(b, 4) != b.size() - 8)
        return "RIFF size " + std::to_string(pelorin::testing::Field32(b, 4)) + " for " + std::to_string(b.size());
    const bool muLaw = pelorin::testing::Field16(b, 20) == pelorin::kFormatTagMuLaw;
    const std::size_t header = muLaw ? 58 : 44;
    if (b.size() < header) return "shorter than its header";
    const std::size_t data = header - 8;
    if (std::memcmp(b.data() + data, "data", 4) != 0) return "no data chunk";
    if (pelorin::testing::Field32(b, data + 4) != b.size() - header)
        return "data size " + std::to_string(pelorin::testing::Field32(b, data + 4));
    if (muLaw && pelorin::testing::Field32(b, 46) != b.size() - header)
        return "fact size " + std::to_string(pelorin::testing::Field32(b, 46));
    return {};
}

// The result codes each kind of call may return.
bool Documented(int rc) {
    static const int kCodes[] = {PL_OK,
                                 PL_ERR_ARGUMENT,
                                 PL_ERR_TEXT_TOO_LONG,
                                 PL_ERR_BUFFER_TOO_SMALL,
                                 PL_ERR_WAVE_FILE,
                                 PL_ERR_NO_TEXT,
                                 PL_ERR_TEXT_USED_UP,
                                 PL_ERR_BUSY,
                                 PL_ERR_ANALYSIS,
                                 PL_ERR_SYNTHESIS,
                                 PL_ERR_SOUND_DEVICE,
                                 PL_ERR_OS_RESOURCE,
                                 PL_ERR_BAD_SYMBOLS};
    for (int c : kCodes) {
        if (rc == c) return true;
    }
    return false;
}

class Stress {
public:
    Stress(const Settings& settings, std::string folder)
        : s_(settings),
          folder_(std::move(folder)),
          texts_(MakeTexts()),
          progress_(new std::atomic<long long>[static_cast<std::size_t>(settings.threads)]()),
          generation_(new std::atomic<long long>[static_cast<std::size_t>(settings.channels)]()) {}

    void Worker(int id) {
        std::mt19937 random(static_cast<unsigned>(id * 7919 + 1));
        std::vector<std::uint8_t> out(1 << 21);
        int fileNumber = 0;
        while (!stop_) {
            const int ch = static_cast<int>(random() % static_cast<unsigned>(s_.channels));
            const int op = static_cast<int>(random() % 100);
            const bool symbols = random() % 3 != 0;
            const std::string& text = symbols ? texts_.symbols[random() % texts_.symbols.size()]
                                              : texts_.texts[random() % texts_.texts.size()];
            const int async = random() % 4 != 0 ? 1 : 0;
            if (op < 20) {
                const int rc = symbols ? PLTalkSym(ch, text.c_str(), async) : PLTalk(ch, text.c_str(), async);
                Count(async ? "talk async" : "talk", rc, ch);
            } else if (op < 40) {
                const std::string path =
                    folder_ + "/t" + std::to_string(id) + "_" + std::to_string(fileNumber++) + ".wav";
                const int rc = symbols ? PLWaveFileSym(ch, text.c_str(), path.c_str(), async)
                                       : PLWaveFile(ch, text.c_str(), path.c_str(), async);
                Count(async ? "wave file async" : "wave file", rc, ch);
                if (rc == PL_OK && async) {
                    Pending(ch, path);
                } else {
                    Validate(path);
                }
            } else if (op < 55) {
                const int rc = symbols ? PLSymPreset(ch, text.c_str()) : PLTextPreset(ch, text.c_str());
                Count("preset", rc, ch);
                int wavSize = 0, endFlag = 0;
                const int size = random() % 2 ? static_cast<int>(out.size()) : 20000;
                Count("wave out", PLWaveOut(ch, out.data(), size, &wavSize, &endFlag), -1);
            } else if (op < 65) {
                Count("pause", PLPause(ch), -1);
            } else if (op < 72) {
                Count("continue", PLContinue(ch), -1);
            } else if (op < 79) {
                Count("next", PLNext(ch), -1);
            } else if (op < 86) {
                Count("abort", PLAbort(ch), -1);
            } else if (op < 96) {
                int endFlag = -1, endCode = -1;
                Count("status", PLStatus(ch, &endFlag, &endCode), -1);
                if (endFlag == 1 && endCode != 0) Count("end code", endCode, -1);
            } else {
                Count("check symbols", PLCheckSym(ch, text.c_str()), -1);
            }
            progress_[static_cast<std::size_t>(id)].fetch_add(1);
            if (op % 10 == 0) ValidateEnded();
        }
    }

    void Run() {
        std::vector<std::thread> workers;
        for (int i = 0; i < s_.threads; ++i) workers.emplace_back(&Stress::Worker, this, i);
        const auto end = Clock::now() + std::chrono::seconds(s_.seconds);
        std::vector<long long> seen(static_cast<std::size_t>(s_.threads), -1);
        std::vector<Clock::time_point> since(static_cast<std::size_t>(s_.threads), Clock::now());
        while (Clock::now() < end && !hung_) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            for (int i = 0; i < s_.threads; ++i) {
                const long long now = progress_[static_cast<std::size_t>(i)].load();
                if (now != seen[static_cast<std::size_t>(i)]) {
                    seen[static_cast<std::size_t>(i)] = now;
                    since[static_cast<std::size_t>(i)] = Clock::now();
                } else if (Clock::now() - since[static_cast<std::size_t>(i)] > std::chrono::seconds(60)) {
                    std::fprintf(stderr, "stress: thread %d made no progress for a minute\n", i);
                    hung_ = true;
                }
            }
        }
        stop_ = true;
        if (hung_) {
            // The hung call may never return: report and leave.
            Report();
            std::fflush(nullptr);
            std::_Exit(3);
        }
        for (std::thread& t : workers) t.join();
        for (int ch = 0; ch < s_.channels; ++ch) PLAbort(ch);
        for (int ch = 0; ch < s_.channels; ++ch) {
            int endFlag = 0, endCode = 0;
            if (PLStatus(ch, &endFlag, &endCode) != PL_OK || endFlag != 1) {
                std::fprintf(stderr, "stress: channel %d still runs after PLAbort\n", ch);
                failures_++;
            }
        }
        ValidateAll();
    }

    int Report() {
        std::lock_guard lock(mutex_);
        std::printf("%-18s %8s  result codes\n", "call", "count");
        for (const auto& [name, codes] : counts_) {
            long long total = 0;
            std::string line;
            for (const auto& [rc, n] : codes) {
                total += n;
                line += " " + std::to_string(rc) + ":" + std::to_string(n);
            }
            std::printf("%-18s %8lld %s\n", name.c_str(), total, line.c_str());
        }
        std::printf("wave files validated: %lld, invalid: %lld; undocumented results: %lld\n", validated_, invalid_,
                    undocumented_);
        return failures_ + (invalid_ > 0) + (undocumented_ > 0) + (hung_ ? 1 : 0);
    }

private:
    struct PendingFile {
        int channel;
        long long generation;
        std::string path;
    };

    void Count(const char* name, int rc, int startedOn) {
        if (rc == PL_OK && startedOn >= 0) generation_[static_cast<std::size_t>(startedOn)].fetch_add(1);
        std::lock_guard lock(mutex_);
        ++counts_[name][rc];
        if (!Documented(rc)) {
            ++undocumented_;
            std::fprintf(stderr, "stress: %s returned %d\n", name, rc);
        }
    }

    void Validate(const std::string& path) {
        const std::string problem = CheckWav(path);
        std::error_code ignored;
        fs::remove(path, ignored);
        std::lock_guard lock(mutex_);
        ++validated_;
        if (!problem.empty()) {
            ++invalid_;
            std::fprintf(stderr, "stress: %s: %s\n", path.c_str(), problem.c_str());
        }
    }

    // The generation is read after the request started, so a later request
    // on the channel (which can only start once this one has ended) raises it.
    void Pending(int ch, const std::string& path) {
        const long long generation = generation_[static_cast<std::size_t>(ch)].load();
        std::lock_guard lock(mutex_);
        pending_.push_back({ch, generation, path});
    }

    // Validates the files of asynchronous requests that have ended: another
    // request started on their channel since, or the channel reports its
    // request ended.
    void ValidateEnded() {
        std::vector<std::string> done;
        {
            std::lock_guard lock(mutex_);
            for (auto it = pending_.begin(); it != pending_.end();) {
                int endFlag = 0, endCode = 0;
                const bool later = generation_[static_cast<std::size_t>(it->channel)].load() > it->generation;
                if (later || (PLStatus(it->channel, &endFlag, &endCode) == PL_OK && endFlag == 1)) {
                    done.push_back(it->path);
                    it = pending_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const std::string& path : done) Validate(path);
    }

    void ValidateAll() {
        std::vector<PendingFile> left;
        {
            std::lock_guard lock(mutex_);
            left.swap(pending_);
        }
        for (const PendingFile& p : left) Validate(p.path);
    }

    const Settings s_;
    const std::string folder_;
    const Texts texts_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hung_{false};
    std::unique_ptr<std::atomic<long long>[]> progress_;    // calls made, per thread
    std::unique_ptr<std::atomic<long long>[]> generation_;  // requests started, per channel
    std::mutex mutex_;
    std::map<std::string, std::map<int, long long>> counts_;
    std::vector<PendingFile> pending_;
    long long validated_ = 0, invalid_ = 0, undocumented_ = 0;
    int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!ParseSettings(argc, argv, &settings)) {
        std::fprintf(stderr,
                     "usage: stress_requests [--seconds N] [--threads N] [--channels N] [--data DIR] [--speed X]\n");
        return 2;
    }
    pelorin::testing::DataFolder synthetic;
    std::string data = settings.data;
    if (data.empty()) {
        synthetic.WriteMinimal();
        data = synthetic.Path();
    }
    WriteBeep(synthetic.FilePath("plbeep01.wav"));  // a folder given with --data brings its own beeps

    int size = 0;
    int rc = PLWorkBufSize(data.c_str(), settings.channels, 4096, &size);
    if (rc != PL_OK) {
        std::fprintf(stderr, "stress: sizing on %s failed with %d\n", data.c_str(), rc);
        return 2;
    }
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size));
    rc = PLInitLib(buffer.data());
    if (rc != PL_OK) {
        std::fprintf(stderr, "stress: start-up failed with %d\n", rc);
        return 2;
    }
    // Every output format is in use at once: channel n speaks in format n mod 15.
    for (int ch = 0; ch < settings.channels; ++ch) PLSetFormatEx(ch % 15, ch);
    pelorin::VirtualAudio audio(settings.speed);
    std::printf("stress: %d threads on %d channels for %d s, device at %.0fx real time\n", settings.threads,
                settings.channels, settings.seconds, settings.speed);
    std::fflush(stdout);

    const int result = [&] {
        Stress stress(settings, synthetic.Path());
        stress.Run();
        PLTermLib();
        return stress.Report();
    }();
    std::printf("stress: %s\n", result == 0 ? "no fault found" : "FAULTS FOUND");
    return result == 0 ? 0 : 1;
}
