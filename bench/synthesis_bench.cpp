// Synthesis speed on the synthetic test voice: a long sentence of twenty
// breath groups is parsed, rendered and output block by block.
//
// Reported: samples per second and the real-time factor (processing
// seconds per second of speech; below 1 is faster than real time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_voice.h"
#include "synthesis/synthesis.h"

namespace {

using namespace pelorin::synthesis;

std::string LongSentence() {
    const std::string groups[] = {
        "ｷｮｳﾉ/ﾃﾝｷﾜ/ﾊﾚ'ﾃﾞｽ", "ｱｼﾀﾜ/ｱﾒｶﾞ/ﾌﾙ'ｿｳﾃﾞｽ", "ｺﾝﾆﾁﾜ/ﾐﾅｻﾝ", "ｴｷﾉ/ﾏｴﾃﾞ/ﾏｯﾃｲﾏｽ", "ｼﾝｶﾝｾﾝﾆ/ﾉﾘｶｴﾃ/ｷｮｰﾄｴ/ｲｷﾏｽ",
    };
    std::string symbols;
    for (int i = 0; i < 20; ++i) {
        if (i > 0) symbols += "|";
        symbols += groups[i % 5];
    }
    return testing::Sjis(symbols + ".");
}

// Speaks the sentence once; returns the number of samples produced.
std::int64_t Speak(const std::string& symbols, std::vector<std::int16_t>& block) {
    int groups = 0;
    if (ParseSymbols(symbols.c_str(), &groups) != 0) return -1;
    std::int64_t samples = 0;
    for (int g = 0; g < groups; ++g) {
        int blocks = 0;
        if (SynthesizeGroup(g, &blocks) != 0) return -1;
        for (int b = 0; b < blocks; ++b) {
            OutputBlock(g, b, block.data());
            samples += static_cast<std::int64_t>(block.size());
        }
    }
    return samples;
}

void BM_SpeakLongSentence(benchmark::State& state, bool reshapeEveryUnit) {
    testing::TestVoice voice = testing::CompleteVoice();
    voice.modifyThreshold = reshapeEveryUnit ? 0.0f : 1e9f;
    testing::LoadedVoice loaded(voice);
    if (loaded.loadResult != 0 || loaded.indexResult != 0) {
        state.SkipWithError("test voice did not load");
        return;
    }
    int rate = 0, blockSize = 0;
    GetSampleRate(&rate);
    GetBlockSize(&blockSize);
    std::vector<std::int16_t> block(static_cast<std::size_t>(blockSize));
    const std::string symbols = LongSentence();
    std::int64_t samples = 0;
    for (auto _ : state) {
        std::int64_t produced = Speak(symbols, block);
        if (produced < 0) {
            state.SkipWithError("synthesis failed");
            return;
        }
        samples += produced;
        benchmark::DoNotOptimize(block.data());
    }
    const double audioSeconds = static_cast<double>(samples) / rate;
    state.counters["samples_per_second"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
    state.counters["real_time_factor"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["audio_seconds_per_sentence"] = audioSeconds / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(BM_SpeakLongSentence, reshaped, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SpeakLongSentence, copied, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
