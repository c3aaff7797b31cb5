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

#include "comparison.h"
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
            mcd += 10 / std::log(10.0) *
                   std::sqrt(2 * ShapeDistance(r.cep[static_cast<std::size_t>(i)], o.cep[static_cast<std::size_t>(j)]));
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
        std::printf("%-4zu %8.2f %10.1f %8.2f  %s\n", s + 1, sentenceMcd, sentenceF0,
                    static_cast<double>(ours.size()) / rate, ref.name.c_str());
    }

    // Open JTalk on the same texts, timed as a whole process per sentence.
    double peerTime = 0, peerSeconds = 0;
    for (std::size_t s = 0; s < script.size(); ++s) {
        std::string stem = settings.workFolder + "peer" + std::to_string(s);
        std::FILE* t = std::fopen((stem + ".txt").c_str(), "w");
        if (t == nullptr) continue;
        std::fprintf(t, "%s\n", script[s].text.c_str());
        std::fclose(t);
        std::string command = "open_jtalk -x '" + settings.dictionaryPath + "' -m '" + settings.voicePath + "' -ow '" +
                              stem + ".wav' '" + stem + ".txt'";
        auto start = Clock::now();
        if (std::system(command.c_str()) != 0) continue;
        peerTime += std::chrono::duration<double>(Clock::now() - start).count();
        peerSeconds += WavSeconds(stem + ".wav");
    }
    std::error_code ec;
    std::filesystem::remove_all(temporary, ec);

    std::printf("\nspeaker kind %d against %s, %d sentences (%d failed)\n", kind,
                std::filesystem::path(settings.voicePath).filename().c_str(), mcdCount, failed);
    if (mcdCount)
        std::printf("mean MCD %.2f dB (12 mel-cepstral coefficients), mean F0 RMSE %.1f Hz\n", mcdSum / mcdCount,
                    f0Sum / f0Count);
    if (ourSeconds > 0 && peerSeconds > 0)
        std::printf("real-time factor: Pelorin %.4f, Open JTalk %.4f (ratio %.1f)\n", ourTime / ourSeconds,
                    peerTime / peerSeconds, (peerTime / peerSeconds) / (ourTime / ourSeconds));
    return failed ? 1 : 0;
}
