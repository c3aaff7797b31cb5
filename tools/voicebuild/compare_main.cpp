// pelorin-voice-compare: speaks held-out sentences with a built voice and
// compares them with the HTS voice it was recorded from:
//   - F0 RMSE in semitones and in Hz over the frames voiced in both after
//     dynamic time warping, and the share of gross errors (more than 20 % off);
//   - the correlation of the two F0 contours over those frames (per
//     sentence, in semitones; the mean over the sentences);
//   - the RMSE of the phoneme durations in ms: the durations our engine lays
//     out against the HTS voice's;
//   - the mel-cepstral distortion;
//   - the real-time factor of our engine (the CPU time of the fastest of 15
//     passes over all sentences, against the audio's length) beside Open
//     JTalk's (the whole process per sentence, by the clock).
//
//   pelorin-voice-compare DATA_FOLDER KIND VOICE.htsvoice SENTENCES.txt
//                         [--dic FOLDER] [--work FOLDER] [--show FOLDER] [--show-count N] [--peer 0]
//
// SENTENCES.txt holds one sentence a line (bench/voice_compare.sh passes the
// prosody corpus's compare.txt, which no model was fitted on).  The engine
// is given the HTS rendering's own phonemes, accent phrases and accents as a
// symbol string, so the comparison measures the voice, not the text
// analysis.  --show writes, for the first N sentences (3), both renderings
// as NN-hts.wav and NN-ours.wav and the two F0 contours as NN-f0.tsv (time,
// HTS F0, our F0 at the aligned frame, our F0 on our own time axis), which
// bench/plot_f0.py draws.  --work keeps the HTS renderings in a folder for
// later runs; --peer 0 leaves Open JTalk's timing out.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comparison.h"
#include "engine_voice.h"
#include "inventory.h"
#include "recorder.h"
#include "signal_processing.h"
#include "symbols.h"
#include "synthesis/engine.h"
#include "synthesis/sentence.h"
#include "synthesis/synthesis.h"
#include "voice_files.h"

namespace {

using namespace pelorin;
using namespace pelorin::voicebuild;
namespace engine = pelorin::synthesis;
using Clock = std::chrono::steady_clock;

constexpr double kGrossError = 0.2;  // an F0 more than 20 % off the reference's
constexpr double kSilenceBelowPeakDb = 4;
constexpr int kTimingPasses = 15;

struct Options {
    std::string data, voicePath, sentencesPath, dictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic", showFolder,
                                                workFolder;
    int kind = 0, showCount = 3;
    bool peer = true;
};

// Sums over the sentences, for pooled RMSEs and means.
struct Totals {
    double mcd = 0;
    int sentences = 0, failed = 0;
    double hz2 = 0, semitones2 = 0;
    long long f0Frames = 0, grossFrames = 0;
    double correlation = 0;
    int correlated = 0;
    double durationMs2 = 0;
    long long phonemes = 0, durationSkipped = 0;
    double ourSeconds = 0;
};

bool ReadSentences(const std::string& path, std::vector<ScriptLine>* out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out->push_back(ScriptLine{line, false});
    return true;
}

// The samples of a symbol string, all breath groups in order; empty with
// the result code in `rc` when the engine refuses it.
std::vector<std::int16_t> Speak(const std::string& symbols, int block, int* rc) {
    std::vector<std::int16_t> out, buffer(static_cast<std::size_t>(block));
    int groups = 0;
    *rc = engine::ParseSymbols(symbols.c_str(), &groups);
    for (int g = 0; *rc == 0 && g < groups; ++g) {
        int blocks = 0;
        *rc = engine::SynthesizeGroup(g, &blocks);
        for (int b = 0; *rc == 0 && b < blocks; ++b) {
            engine::OutputBlock(g, b, buffer.data());
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
    }
    if (*rc != 0) out.clear();
    return out;
}

// The phoneme durations (ms) of the last parsed sentence as the duration
// stage laid them out, against the reference's: a consonant and a vowel per
// mora that has them, ｯ and a devoiced mora as one phoneme each.  Adds the
// squared errors to `totals`; a sentence whose morae do not match the
// reference's one for one is counted as skipped.
void AddDurationErrors(const Recording& ref, Totals* totals) {
    const engine::SentenceRecord& info = engine::sentence::info;
    if (info.moraCount != static_cast<int>(ref.morae.size())) {
        ++totals->durationSkipped;
        return;
    }
    const double toMs = 1000.0 / engine::kTimeUnitsPerSecond, refMs = 1000.0 / ref.rate;
    auto add = [&](double ours, double theirs) {
        totals->durationMs2 += (ours - theirs) * (ours - theirs);
        ++totals->phonemes;
    };
    for (int g = 0; g < info.groupCount; ++g) {
        const engine::GroupRecord& group = engine::sentence::groups[g];
        int previousEnd = group.startTime;
        for (int j = group.firstMora; j < group.firstMora + group.moraCount; ++j) {
            const engine::MoraRecord& m = engine::sentence::morae[j];
            const RecordedMora& r = ref.morae[static_cast<std::size_t>(j)];
            if (r.code == kCodeGeminate || IsDevoiced(r.code)) {
                add((m.moraEnd - previousEnd) * toMs, (r.end - r.consonantStart) * refMs);
            } else {
                if (!r.longVowel && MoraConsonant(r.code) != 0)
                    add((m.vowelOnset - previousEnd) * toMs, (r.vowelStart - r.consonantStart) * refMs);
                add((m.moraEnd - m.vowelOnset) * toMs, (r.end - r.vowelStart) * refMs);
            }
            previousEnd = m.moraEnd;
        }
    }
}

// Pearson correlation of two series; 0 when either is constant.
double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

struct SentenceScores {
    double mcd = 0, hzRmse = 0, semitoneRmse = 0, correlation = 0;
};

// Spectral and F0 scores of one sentence over the aligned frames, added to
// `totals`.
SentenceScores ScoreSentence(const Frames& r, const Frames& o, const std::vector<std::pair<int, int>>& path,
                             Totals* totals) {
    double speechLevel = -1e9;
    for (const Cepstrum& c : r.cep) speechLevel = std::max(speechLevel, static_cast<double>(c.c[0]));
    double mcd = 0, hz2 = 0, st2 = 0;
    int mcdFrames = 0;
    std::vector<double> theirs, ours;
    for (const auto& [i, j] : path) {
        const auto ri = static_cast<std::size_t>(i), oj = static_cast<std::size_t>(j);
        if (r.cep[ri].c[0] < speechLevel - kSilenceBelowPeakDb) continue;  // silence in the reference
        mcd += 10 / std::log(10.0) * std::sqrt(2 * ShapeDistance(r.cep[ri], o.cep[oj]));
        ++mcdFrames;
        const double a = r.f0[ri], b = o.f0[oj];
        if (a > 0 && b > 0) {
            hz2 += (a - b) * (a - b);
            const double st = 12 * std::log2(b / a);
            st2 += st * st;
            theirs.push_back(12 * std::log2(a));
            ours.push_back(12 * std::log2(b));
            if (std::fabs(b - a) > kGrossError * a) ++totals->grossFrames;
        }
    }
    SentenceScores s;
    const double frames = static_cast<double>(theirs.size());
    s.mcd = mcdFrames ? mcd / mcdFrames : 0;
    s.hzRmse = frames > 0 ? std::sqrt(hz2 / frames) : 0;
    s.semitoneRmse = frames > 0 ? std::sqrt(st2 / frames) : 0;
    s.correlation = Correlation(theirs, ours);
    totals->mcd += s.mcd;
    totals->hz2 += hz2;
    totals->semitones2 += st2;
    totals->f0Frames += static_cast<long long>(theirs.size());
    if (theirs.size() >= 2) {
        totals->correlation += s.correlation;
        ++totals->correlated;
    }
    return s;
}

// NN-hts.wav, NN-ours.wav and NN-f0.tsv of one sentence for bench/plot_f0.py.
void Show(const std::string& folder, std::size_t number, const Recording& ref, const std::vector<std::int16_t>& ours,
          int rate, const Frames& r, const Frames& o, const std::vector<std::pair<int, int>>& path) {
    const std::string base = folder + "/" + (number < 10 ? "0" : "") + std::to_string(number) + "-";
    WriteWav(base + "hts.wav", ref.samples, ref.rate);
    WriteWav(base + "ours.wav", ours, rate);
    // Our F0 at each reference frame: the mean over the frames aligned to it.
    std::vector<double> sum(r.f0.size(), 0.0);
    std::vector<int> count(r.f0.size(), 0);
    for (const auto& [i, j] : path) {
        const float b = o.f0[static_cast<std::size_t>(j)];
        if (b > 0) {
            sum[static_cast<std::size_t>(i)] += b;
            ++count[static_cast<std::size_t>(i)];
        }
    }
    std::ofstream tsv(base + "f0.tsv");
    tsv << "# " << ref.name << "\n# seconds\thts_hz\tours_aligned_hz\tours_own_time_hz\n";
    const std::size_t frames = std::max(r.f0.size(), o.f0.size());
    for (std::size_t f = 0; f < frames; ++f) {
        tsv << static_cast<double>(f) * kHop / rate << '\t' << (f < r.f0.size() ? r.f0[f] : 0.0f) << '\t'
            << (f < r.f0.size() && count[f] ? sum[f] / count[f] : 0.0) << '\t' << (f < o.f0.size() ? o.f0[f] : 0.0f)
            << '\n';
    }
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The CPU time of the fastest of a few passes that speak every symbol string.
double SynthesisSeconds(const std::vector<std::string>& symbols, int block) {
    double best = -1;
    for (int pass = 0; pass < kTimingPasses; ++pass) {
        const double start = CpuSeconds();
        for (const std::string& s : symbols) {
            int rc = 0;
            Speak(s, block, &rc);
        }
        const double seconds = CpuSeconds() - start;
        if (best < 0 || seconds < best) best = seconds;
    }
    return best;
}

double WavSeconds(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec || size < 44 ? 0 : static_cast<double>(size - 44) / 2 / 48000;
}

// Open JTalk's real-time factor on the same texts, timed as a whole process
// per sentence.
double PeerRealTimeFactor(const std::vector<ScriptLine>& script, const RecorderSettings& settings) {
    double time = 0, seconds = 0;
    for (std::size_t s = 0; s < script.size(); ++s) {
        const std::string stem = settings.workFolder + "peer" + std::to_string(s);
        std::ofstream(stem + ".txt") << script[s].text << "\n";
        const std::string command = "open_jtalk -x '" + settings.dictionaryPath + "' -m '" + settings.voicePath +
                                    "' -ow '" + stem + ".wav' '" + stem + ".txt'";
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) continue;
        time += std::chrono::duration<double>(Clock::now() - start).count();
        seconds += WavSeconds(stem + ".wav");
    }
    return seconds > 0 ? time / seconds : 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: pelorin-voice-compare DATA_FOLDER KIND VOICE.htsvoice SENTENCES.txt [--dic FOLDER]"
                 " [--work FOLDER] [--show FOLDER] [--show-count N] [--peer 0]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc % 2 == 0) return Usage();
    Options options;
    options.data = argv[1];
    if (options.data.back() != '/') options.data += '/';
    options.kind = std::atoi(argv[2]);
    options.voicePath = argv[3];
    options.sentencesPath = argv[4];
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--dic") options.dictionary = value;
        else if (option == "--show") options.showFolder = value;
        else if (option == "--work") options.workFolder = value;
        else if (option == "--peer") options.peer = value != "0";
        else if (option == "--show-count") options.showCount = std::atoi(value.c_str());
        else return Usage();
    }

    std::vector<ScriptLine> script;
    if (!ReadSentences(options.sentencesPath, &script) || script.empty()) {
        std::fprintf(stderr, "pelorin-voice-compare: no sentences in %s\n", options.sentencesPath.c_str());
        return 1;
    }
    RecorderSettings settings;
    settings.voicePath = options.voicePath;
    settings.dictionaryPath = options.dictionary;
    std::string temporary = (std::filesystem::temp_directory_path() / "pelorin-voice-compare-XXXXXX").string();
    if (mkdtemp(temporary.data()) == nullptr) return 1;
    std::error_code ec;
    settings.workFolder = temporary + "/";
    if (!options.workFolder.empty()) {
        std::filesystem::create_directories(options.workFolder, ec);
        settings.workFolder = options.workFolder + "/";
    }
    if (!options.showFolder.empty()) std::filesystem::create_directories(options.showFolder, ec);

    // The HTS renderings, our reference.
    std::vector<Recording> references;
    std::string error;
    if (!RecordScript(script, settings, &references, &error)) {
        std::fprintf(stderr, "pelorin-voice-compare: %s\n", error.c_str());
        return 1;
    }

    // Our voice, loaded into the engine as the library loads it.
    EngineVoice voice;
    if (!voice.Load(options.data, options.kind, &error)) {
        std::fprintf(stderr, "pelorin-voice-compare: cannot load speaker kind %d from %s: %s\n", options.kind,
                     options.data.c_str(), error.c_str());
        return 1;
    }
    engine::DesignShelvingFilter(options.kind == 1 || options.kind == 3 ? 1000 : 2000, 0, 5);
    int rate = 0, block = 0;
    engine::GetSampleRate(&rate);
    engine::GetBlockSize(&block);

    std::printf("%-4s %7s %7s %7s %6s %8s  %s\n", "", "MCD dB", "F0 st", "F0 Hz", "corr", "seconds", "sentence");
    Totals totals;
    std::vector<std::string> spoken;
    for (std::size_t s = 0; s < references.size(); ++s) {
        const Recording& ref = references[s];
        int rc = 0;
        const std::string symbols = SymbolsOf(ref);
        const std::vector<std::int16_t> ours = Speak(symbols, block, &rc);
        if (rc != 0) {
            std::printf("%-4zu failed (%d, status %d)  %s\n", s + 1, rc, engine::EngineStatus(), ref.name.c_str());
            ++totals.failed;
            continue;
        }
        AddDurationErrors(ref, &totals);
        totals.ourSeconds += static_cast<double>(ours.size()) / rate;
        spoken.push_back(symbols);

        const Frames r = Analyse(ref.samples, ref.rate, &ref);
        const Frames o = Analyse(ours, rate, nullptr, ReferencePitchRange(ref));
        const std::vector<std::pair<int, int>> path = Align(r, o);
        const SentenceScores scores = ScoreSentence(r, o, path, &totals);
        ++totals.sentences;
        std::printf("%-4zu %7.2f %7.2f %7.1f %6.2f %8.2f  %s\n", s + 1, scores.mcd, scores.semitoneRmse, scores.hzRmse,
                    scores.correlation, static_cast<double>(ours.size()) / rate, ref.name.c_str());
        if (!options.showFolder.empty() && static_cast<int>(s) < options.showCount)
            Show(options.showFolder, s + 1, ref, ours, rate, r, o, path);
    }
    const double ourTime = SynthesisSeconds(spoken, block);
    settings.workFolder = temporary + "/";  // Open JTalk's renderings are never kept
    const double peerRtf = options.peer ? PeerRealTimeFactor(script, settings) : 0;
    std::filesystem::remove_all(temporary, ec);

    std::printf("\nspeaker kind %d against %s, %d sentences (%d failed)\n", options.kind,
                std::filesystem::path(options.voicePath).filename().c_str(), totals.sentences, totals.failed);
    if (totals.sentences > 0) {
        const double frames = static_cast<double>(std::max<long long>(totals.f0Frames, 1));
        std::printf("F0 RMSE %.2f semitones, %.1f Hz over %lld frames voiced in both (%.1f %% gross errors)\n",
                    std::sqrt(totals.semitones2 / frames), std::sqrt(totals.hz2 / frames), totals.f0Frames,
                    100.0 * static_cast<double>(totals.grossFrames) / frames);
        std::printf("F0 contour correlation %.3f (mean of %d sentences)\n",
                    totals.correlated ? totals.correlation / totals.correlated : 0.0, totals.correlated);
        std::printf("phoneme duration RMSE %.1f ms over %lld phonemes (%lld sentences without a mora match)\n",
                    totals.phonemes ? std::sqrt(totals.durationMs2 / static_cast<double>(totals.phonemes)) : 0.0,
                    totals.phonemes, totals.durationSkipped);
        std::printf("MCD %.2f dB (12 mel-cepstral coefficients, mean of the sentences)\n",
                    totals.mcd / totals.sentences);
    }
    if (totals.ourSeconds > 0) {
        const double ourRtf = ourTime / totals.ourSeconds;
        std::printf("real-time factor: Pelorin %.5f (%.3f s of CPU for %.1f s of speech)", ourRtf, ourTime,
                    totals.ourSeconds);
        if (peerRtf > 0) std::printf(", Open JTalk %.4f (ratio %.0f)", peerRtf, peerRtf / ourRtf);
        std::printf("\n");
    }
    return totals.failed ? 1 : 0;
}
