// pelorin-npm-compare: speaks announcements through the library twice, with
// the templates (YomiType 1) and without them, and measures both against
// the HTS voice's own rendering of the same phrase: the F0 error over the
// voiced frames and the error of each mora's duration, after aligning the
// renderings by dynamic time warping.
//
//   pelorin-npm-compare DATA_FOLDER KIND VOICE.htsvoice [--wav FOLDER] [TEXT[=SPOKEN]...]
//
// SPOKEN is what Open JTalk renders when it would read TEXT otherwise (it
// reads "3/10" as a date).  With --wav the three renderings of each phrase
// are kept as NN-hts.wav, NN-normal.wav and NN-template.wav.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "comparison.h"
#include "pelorin.h"
#include "recorder.h"
#include "text_encoding.h"

namespace {

using namespace pelorin::voicebuild;

const char* const kPhrases[] = {
    "午後3時15分", "電池残量80パーセント",           "12件のメール", "完了しました", "10月25日水曜日",
    "音量5",       "ページ3/10=ページ3スラッシュ10",
};

struct Phrase {
    std::string text, spoken;
};

struct Scores {
    double centsRmse = 0;     // log F0, all frames voiced in both
    double f0Rmse = 0;        // Hz, frames without a gross error
    double grossErrors = 0;   // share of the frames voiced in both that are off by more than 20 %
    double durationRmse = 0;  // ms per mora
    double seconds = 0;
    bool ok = false;
};

std::vector<std::int16_t> ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    }
    return samples;
}

// Over the frames voiced in both: the RMSE of log F0 in cents, the share of
// gross pitch errors (more than 20 % off, where an autocorrelation tracker
// also lands when it takes a multiple of the period) and the F0 RMSE in Hz
// of the others.  Then the RMSE
// of the mora durations, our mora boundaries being where the alignment maps
// the reference's.
Scores Compare(const Recording& ref, const std::vector<std::int16_t>& ours, int rate) {
    Scores s;
    if (ours.empty() || ref.morae.empty()) return s;
    const Frames r = Analyse(ref.samples, ref.rate, &ref), o = Analyse(ours, rate, nullptr, ReferencePitchRange(ref));
    const std::vector<std::pair<int, int>> path = Align(r, o);
    std::vector<int> lastOurs(r.f0.size(), 0);
    double f0 = 0, cents = 0;
    int voiced = 0, gross = 0;
    for (const auto& [i, j] : path) {
        lastOurs[static_cast<std::size_t>(i)] = std::max(lastOurs[static_cast<std::size_t>(i)], j);
        const float a = r.f0[static_cast<std::size_t>(i)], b = o.f0[static_cast<std::size_t>(j)];
        if (a > 0 && b > 0) {
            ++voiced;
            cents += std::pow(1200 * std::log2(b / a), 2);
            if (std::fabs(b - a) > 0.2 * a) ++gross;
            else f0 += (a - b) * (a - b);
        }
    }
    auto ourTime = [&](int sample) {
        const int frame = std::min(sample / kHop, static_cast<int>(lastOurs.size()) - 1);
        return lastOurs[static_cast<std::size_t>(frame)] * kHop * 1000.0 / rate;
    };
    double duration = 0;
    double previousOurs = ourTime(ref.morae.front().consonantStart);
    for (const RecordedMora& m : ref.morae) {
        const double refMs = (m.end - m.consonantStart) * 1000.0 / ref.rate;
        const double oursEnd = ourTime(m.end);
        const double oursMs = oursEnd - previousOurs;
        previousOurs = oursEnd;
        duration += (refMs - oursMs) * (refMs - oursMs);
    }
    s.f0Rmse = voiced > gross ? std::sqrt(f0 / (voiced - gross)) : 0;
    s.grossErrors = voiced ? 100.0 * gross / voiced : 0;
    s.centsRmse = voiced ? std::sqrt(cents / voiced) : 0;
    s.durationRmse = std::sqrt(duration / static_cast<double>(ref.morae.size()));
    s.seconds = static_cast<double>(ours.size()) / rate;
    s.ok = true;
    return s;
}

class Library {
public:
    bool Start(const std::string& data, int kind) {
        int size = 0;
        if (PLWorkBufSize(data.c_str(), 1, 4096, &size) != PL_OK) return false;
        buffer_.assign(static_cast<std::size_t>(size), 0);
        if (PLInitLib(buffer_.data()) != PL_OK) return false;
        started_ = true;
        return PLSetKind(kind) == PL_OK && PLSetFormat(9) == PL_OK;
    }
    ~Library() {
        if (started_) PLTermLib();
    }
    // The samples of `sjis` (22 050 Hz, 16 bits) with YomiType `yomiType`.
    std::vector<std::int16_t> Speak(const std::string& sjis, int yomiType, const std::string& path, int* rc) {
        *rc = PLSetYomiType(yomiType);
        if (*rc == PL_OK) *rc = PLWaveFile(0, sjis.c_str(), path.c_str(), 0);
        return *rc == PL_OK ? ReadWav(path) : std::vector<std::int16_t>{};
    }

private:
    std::vector<unsigned char> buffer_;
    bool started_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: pelorin-npm-compare DATA_FOLDER KIND VOICE.htsvoice [--wav FOLDER] [TEXT[=SPOKEN]...]\n");
        return 2;
    }
    const std::string data = argv[1];
    const int kind = std::atoi(argv[2]);
    RecorderSettings settings;
    settings.voicePath = argv[3];
    settings.dictionaryPath = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    std::string wavFolder;
    std::vector<Phrase> phrases;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--wav" && i + 1 < argc) {
            wavFolder = argv[++i];
            continue;
        }
        const std::size_t equals = arg.find('=');
        phrases.push_back(equals == std::string::npos ? Phrase{arg, arg}
                                                      : Phrase{arg.substr(0, equals), arg.substr(equals + 1)});
    }
    if (phrases.empty()) {
        for (const char* p : kPhrases) {
            const std::string arg = p;
            const std::size_t equals = arg.find('=');
            phrases.push_back(equals == std::string::npos ? Phrase{arg, arg}
                                                          : Phrase{arg.substr(0, equals), arg.substr(equals + 1)});
        }
    }
    std::string temporary = (std::filesystem::temp_directory_path() / "pelorin-npm-compare-XXXXXX").string();
    if (mkdtemp(temporary.data()) == nullptr) return 1;
    settings.workFolder = temporary + "/";
    if (wavFolder.empty()) wavFolder = temporary;
    std::error_code ec;
    std::filesystem::create_directories(wavFolder, ec);

    std::vector<ScriptLine> script;
    for (const Phrase& p : phrases) script.push_back({p.spoken, false, 0});
    std::vector<Recording> references;
    std::string error;
    if (!RecordScript(script, settings, &references, &error)) {
        std::fprintf(stderr, "pelorin-npm-compare: %s\n", error.c_str());
        return 1;
    }
    Library library;
    if (!library.Start(data, kind)) {
        std::fprintf(stderr, "pelorin-npm-compare: cannot start the library on %s with speaker kind %d\n", data.c_str(),
                     kind);
        return 1;
    }

    std::printf("%-3s %-9s %11s %6s %10s %14s %8s  %s\n", "", "path", "F0 RMSE ct", "GPE", "(other) Hz",
                "mora dur RMSE", "seconds", "text");
    int closer = 0, failed = 0;
    double sums[2][4] = {};
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        const std::optional<std::string> sjis = pelorin::cli::Utf8ToCp932(phrases[i].text);
        char stem[32];
        std::snprintf(stem, sizeof stem, "%02zu-", i + 1);
        const std::string base = wavFolder + "/" + stem;
        WriteWav(base + "hts.wav", references[i].samples, references[i].rate);
        Scores scores[2];
        for (int yomiType = 0; yomiType < 2 && sjis; ++yomiType) {
            int rc = 0;
            const std::vector<std::int16_t> ours =
                library.Speak(*sjis, yomiType, base + (yomiType ? "template.wav" : "normal.wav"), &rc);
            const Scores& sc = scores[yomiType] = Compare(references[i], ours, 22050);
            const char* name = yomiType ? "template" : "normal";
            if (!sc.ok) {
                std::printf("%-3zu %-9s failed (result %d)\n", i + 1, name, rc);
                ++failed;
                continue;
            }
            const double values[4] = {sc.centsRmse, sc.grossErrors, sc.f0Rmse, sc.durationRmse};
            for (int k = 0; k < 4; ++k) sums[yomiType][k] += values[k];
            std::printf("%-3zu %-9s %11.0f %5.1f%% %10.1f %11.1f ms %8.2f  %s\n", i + 1, name, sc.centsRmse,
                        sc.grossErrors, sc.f0Rmse, sc.durationRmse, sc.seconds, phrases[i].text.c_str());
        }
        if (scores[0].ok && scores[1].ok && scores[1].centsRmse < scores[0].centsRmse &&
            scores[1].durationRmse < scores[0].durationRmse) {
            ++closer;
        }
    }
    const double n = static_cast<double>(phrases.size());
    std::printf("\nspeaker kind %d against %s, %zu phrases; means, normal / template:\n", kind,
                std::filesystem::path(settings.voicePath).filename().c_str(), phrases.size());
    std::printf(
        "  F0 RMSE %.0f / %.0f cents; gross pitch errors %.1f / %.1f %%, F0 RMSE of the other frames %.1f / %.1f Hz\n",
        sums[0][0] / n, sums[1][0] / n, sums[0][1] / n, sums[1][1] / n, sums[0][2] / n, sums[1][2] / n);
    std::printf("  mora duration RMSE %.1f / %.1f ms\n", sums[0][3] / n, sums[1][3] / n);
    std::printf("template path closer in F0 (cents) and mora durations: %d of %zu phrases\n", closer, phrases.size());
    if (wavFolder == temporary) std::filesystem::remove_all(temporary, ec);
    else std::filesystem::remove_all(settings.workFolder, ec);
    return failed ? 1 : 0;
}
