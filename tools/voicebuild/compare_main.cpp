// pelorin-voice-compare: speaks 20 sentences that are not in the recording
// script with a built voice and compares them with the HTS voice it was
// recorded from: mel-cepstral distortion and F0 RMSE after dynamic time
// warping, and the real-time factor of our engine beside Open JTalk's.
//
//   pelorin-voice-compare DATA_FOLDER KIND VOICE.htsvoice [DICTIONARY_FOLDER]
//
// The engine is given the HTS rendering's own phonemes, accent phrases and
// accents as a symbol string, so the comparison measures the voice, not the
// text analysis.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine_voice.h"
#include "recorder.h"
#include "signal_processing.h"
#include "symbols.h"
#include "synthesis/synthesis.h"
#include "voice_files.h"

namespace {

using namespace pelorin;
using namespace pelorin::voicebuild;
namespace engine = pelorin::synthesis;
using Clock = std::chrono::steady_clock;

const char* const kSentences[] = {
    "今夜は星がよく見えそうです。",
    "受付は二階の奥にございます。",
    "荷物は玄関の前に置いてください。",
    "彼は毎朝コーヒーを二杯飲みます。",
    "この町には古い神社がたくさんあります。",
    "会議の資料は、机の上にあります。",
    "明日は朝早く出発する予定です。",
    "窓の外で鳥が鳴いています。",
    "新しい靴を買いに行きたいです。",
    "この問題はとても難しいですね。",
    "駅前の本屋で、雑誌を買いました。",
    "電話番号をもう一度教えてください。",
    "私の妹は、大学で音楽を勉強しています。",
    "夕方から強い風が吹くでしょう。",
    "お昼ご飯は何にしますか？",
    "部屋の掃除が終わったら、買い物に行きましょう。",
    "その話は、初めて聞きました。",
    "赤い車が、家の前に止まっています。",
    "冬になると、湖が凍ります。",
    "手紙を書くのは久しぶりです。",
};

constexpr int kHop = 110;  // 5 ms frames at 22 050 Hz

// F0 of a frame by normalised autocorrelation; 0 when it is not clearly periodic.
float FramePitch(const std::vector<std::int16_t>& s, int centre, int rate) {
    const int size = 512, from = centre - size / 2;
    if (from < 0 || from + size > static_cast<int>(s.size())) return 0;
    double energy = 0;
    for (int i = 0; i < size; ++i) energy += static_cast<double>(s[from + i]) * s[from + i];
    if (energy < size * 300.0 * 300.0) return 0;
    const int lo = rate / 500, hi = rate / 60;
    std::vector<double> r(static_cast<std::size_t>(hi + 2), 0.0);
    double best = 0;
    for (int lag = lo; lag <= hi + 1; ++lag) {
        double c = 0, e1 = 0, e2 = 0;
        for (int i = 0; i + lag < size; ++i) {
            c += static_cast<double>(s[from + i]) * s[from + i + lag];
            e1 += static_cast<double>(s[from + i]) * s[from + i];
            e2 += static_cast<double>(s[from + i + lag]) * s[from + i + lag];
        }
        r[static_cast<std::size_t>(lag)] = c / std::sqrt(e1 * e2 + 1);
        if (lag <= hi) best = std::max(best, r[static_cast<std::size_t>(lag)]);
    }
    if (best < 0.6) return 0;
    // The shortest lag that peaks close to the best: multiples of the period
    // correlate as well as the period itself.
    for (int lag = lo + 1; lag <= hi; ++lag) {
        const double v = r[static_cast<std::size_t>(lag)];
        if (v >= 0.9 * best && v >= r[static_cast<std::size_t>(lag - 1)] && v >= r[static_cast<std::size_t>(lag + 1)])
            return static_cast<float>(rate) / lag;
    }
    return 0;
}

struct Frames {
    std::vector<Cepstrum> cep;
    std::vector<float> f0;
};

Frames Analyse(const std::vector<std::int16_t>& s, int rate, const Recording* reference) {
    Frames f;
    for (int at = 0; at < static_cast<int>(s.size()); at += kHop) {
        f.cep.push_back(CepstrumAt(s, rate, at));
        f.f0.push_back(reference ? (reference->VoicedAt(at) ? reference->PitchAt(at) : 0.0f) : FramePitch(s, at, rate));
    }
    return f;
}

double ShapeDistance(const Cepstrum& a, const Cepstrum& b) {
    double sum = 0;
    for (int d = 1; d < kCepstrumSize; ++d) sum += (a.c[d] - b.c[d]) * (a.c[d] - b.c[d]);
    return sum;
}

// Dynamic time warping of our frames onto the reference's: pairs (ref, ours).
std::vector<std::pair<int, int>> Align(const Frames& ref, const Frames& ours) {
    const std::size_t n = ref.cep.size(), m = ours.cep.size();
    std::vector<double> cost(n * m);
    std::vector<std::uint8_t> step(n * m);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < m; ++j) {
            double d = std::sqrt(ShapeDistance(ref.cep[i], ours.cep[j])) + 0.1 * std::fabs(ref.cep[i].c[0] - ours.cep[j].c[0]);
            double best = 0;
            std::uint8_t from = 0;
            if (i > 0 || j > 0) {
                best = 1e300;
                if (i > 0 && j > 0 && cost[(i - 1) * m + j - 1] < best) best = cost[(i - 1) * m + j - 1], from = 0;
                if (i > 0 && cost[(i - 1) * m + j] < best) best = cost[(i - 1) * m + j], from = 1;
                if (j > 0 && cost[i * m + j - 1] < best) best = cost[i * m + j - 1], from = 2;
            }
            cost[i * m + j] = best + d;
            step[i * m + j] = from;
        }
    std::vector<std::pair<int, int>> path;
    std::size_t i = n - 1, j = m - 1;
    while (true) {
        path.emplace_back(static_cast<int>(i), static_cast<int>(j));
        if (i == 0 && j == 0) break;
        std::uint8_t from = step[i * m + j];
        if (i == 0) from = 2;
        if (j == 0) from = 1;
        if (from == 0) --i, --j;
        else if (from == 1) --i;
        else --j;
    }
    return path;
}

double WavSeconds(const std::string& path) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    return ec || size < 44 ? 0 : static_cast<double>(size - 44) / 2 / 48000;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pelorin-voice-compare DATA_FOLDER KIND VOICE.htsvoice [DICTIONARY_FOLDER]\n");
        return 2;
    }
    std::string data = argv[1];
    if (data.back() != '/') data += '/';
    const int kind = std::atoi(argv[2]);
    RecorderSettings settings;
    settings.voicePath = argv[3];
    settings.dictionaryPath = argc > 4 ? argv[4] : "/var/lib/mecab/dic/open-jtalk/naist-jdic";
    std::string temporary = (std::filesystem::temp_directory_path() / "pelorin-voice-compare-XXXXXX").string();
    if (mkdtemp(temporary.data()) == nullptr) return 1;
    settings.workFolder = temporary + "/";

    // The HTS renderings, our reference.
    std::vector<ScriptLine> script;
    for (const char* s : kSentences) script.push_back(ScriptLine{s, false});
    std::vector<Recording> references;
    std::string error;
    if (!RecordScript(script, settings, &references, &error)) {
        std::fprintf(stderr, "pelorin-voice-compare: %s\n", error.c_str());
        return 1;
    }

    // Our voice, loaded into the engine as the library loads it.
    EngineVoice voice;
    if (!voice.Load(data, kind, &error)) {
        std::fprintf(stderr, "pelorin-voice-compare: cannot load speaker kind %d from %s: %s\n", kind, data.c_str(),
                     error.c_str());
        return 1;
    }
    engine::DesignShelvingFilter(kind == 1 || kind == 3 ? 1000 : 2000, 0, 5);
    int rate = 0, block = 0;
    engine::GetSampleRate(&rate);
    engine::GetBlockSize(&block);

    std::printf("%-4s %8s %10s %8s  %s\n", "", "MCD dB", "F0 RMSE Hz", "seconds", "symbols");
    double mcdSum = 0, f0Sum = 0, ourSeconds = 0, ourTime = 0;
    int mcdCount = 0, f0Count = 0, failed = 0;
    for (std::size_t s = 0; s < references.size(); ++s) {
        const Recording& ref = references[s];
        const std::string symbols = SymbolsOf(ref);
        std::vector<std::int16_t> ours;
        auto start = Clock::now();
        int groups = 0;
        int rc = engine::ParseSymbols(symbols.c_str(), &groups);
        std::vector<std::int16_t> buffer(static_cast<std::size_t>(block));
        for (int g = 0; rc == 0 && g < groups; ++g) {
            int blocks = 0;
            rc = engine::SynthesizeGroup(g, &blocks);
            for (int b = 0; rc == 0 && b < blocks; ++b) {
                engine::OutputBlock(g, b, buffer.data());
                ours.insert(ours.end(), buffer.begin(), buffer.end());
            }
        }
        ourTime += std::chrono::duration<double>(Clock::now() - start).count();
        if (rc != 0) {
            std::printf("%-4zu failed (%d, status %d)\n", s + 1, rc, engine::EngineStatus());
            ++failed;
            continue;
        }
        ourSeconds += static_cast<double>(ours.size()) / rate;

        Frames r = Analyse(ref.samples, ref.rate, &ref), o = Analyse(ours, rate, nullptr);
        double speechLevel = -1e9;
        for (const Cepstrum& c : r.cep) speechLevel = std::max(speechLevel, static_cast<double>(c.c[0]));
        double mcd = 0, f0 = 0;
        int mcdN = 0, f0N = 0;
        for (const auto& [i, j] : Align(r, o)) {
            if (r.cep[static_cast<std::size_t>(i)].c[0] < speechLevel - 4) continue;  // silence in the reference
            mcd += 10 / std::log(10.0) * std::sqrt(2 * ShapeDistance(r.cep[static_cast<std::size_t>(i)], o.cep[static_cast<std::size_t>(j)]));
            ++mcdN;
            float a = r.f0[static_cast<std::size_t>(i)], b = o.f0[static_cast<std::size_t>(j)];
            if (a > 0 && b > 0) {
                f0 += (a - b) * (a - b);
                ++f0N;
            }
        }
        const double sentenceMcd = mcdN ? mcd / mcdN : 0, sentenceF0 = f0N ? std::sqrt(f0 / f0N) : 0;
        mcdSum += sentenceMcd;
        f0Sum += sentenceF0;
        ++mcdCount;
        ++f0Count;
        std::printf("%-4zu %8.2f %10.1f %8.2f  %s\n", s + 1, sentenceMcd, sentenceF0, static_cast<double>(ours.size()) / rate,
                    ref.name.c_str());
    }

    // Open JTalk on the same texts, timed as a whole process per sentence.
    double peerTime = 0, peerSeconds = 0;
    for (std::size_t s = 0; s < script.size(); ++s) {
        std::string stem = settings.workFolder + "peer" + std::to_string(s);
        std::FILE* t = std::fopen((stem + ".txt").c_str(), "w");
        if (t == nullptr) continue;
        std::fprintf(t, "%s\n", script[s].text.c_str());
        std::fclose(t);
        std::string command = "open_jtalk -x '" + settings.dictionaryPath + "' -m '" + settings.voicePath + "' -ow '" + stem +
                              ".wav' '" + stem + ".txt'";
        auto start = Clock::now();
        if (std::system(command.c_str()) != 0) continue;
        peerTime += std::chrono::duration<double>(Clock::now() - start).count();
        peerSeconds += WavSeconds(stem + ".wav");
    }
    std::error_code ec;
    std::filesystem::remove_all(temporary, ec);

    std::printf("\nspeaker kind %d against %s, %d sentences (%d failed)\n", kind,
                std::filesystem::path(settings.voicePath).filename().c_str(), mcdCount, failed);
    if (mcdCount) std::printf("mean MCD %.2f dB (12 mel-cepstral coefficients), mean F0 RMSE %.1f Hz\n", mcdSum / mcdCount, f0Sum / f0Count);
    if (ourSeconds > 0 && peerSeconds > 0)
        std::printf("real-time factor: Pelorin %.4f, Open JTalk %.4f (ratio %.1f)\n", ourTime / ourSeconds, peerTime / peerSeconds,
                    (peerTime / peerSeconds) / (ourTime / ourSeconds));
    return failed ? 1 : 0;
}
