// Text analysis speed with the built system dictionary.
//
//   analysis_bench [--corpus FILE] [--data DIR] [--failures] [benchmark flags]
//
// BM_TextAnalysis: the corpus (UTF-8, one sentence a line; default: the
// Japanese manual pages of this machine through bench/analysis_corpus.sh) is
// turned into Shift-JIS, cut into pieces of at most 400 bytes at character
// boundaries as the library's segmenter does, and every piece is analysed
// into its symbol string. Reported: Shift-JIS bytes per second of CPU, and
// the pieces that got no symbol string (with --failures, each of them once on
// standard error, as UTF-8 with its result code).
//
// BM_FirstBuffer: time from the request to the first output buffer for a
// short screen-reader string, through the library (PLTextPreset + the first
// PLWaveOut), with the data folder's voice.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "common/scramble.h"
#include "pelorin.h"

namespace {

std::string g_corpus = "";
std::string g_data = "build/data";
bool g_showFailures = false;  // and not shown yet

// A character the target lacks is left out.
std::string Convert(const char* from, const char* to, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    std::string out(text.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Pieces of at most 400 bytes, cut between characters.
std::vector<std::string> Pieces(const std::vector<std::string>& lines) {
    std::vector<std::string> pieces;
    for (const std::string& line : lines) {
        size_t start = 0;
        while (start < line.size()) {
            size_t end = start;
            while (end < line.size()) {
                const size_t next = end + (IsLead(static_cast<unsigned char>(line[end])) ? 2 : 1);
                if (next - start > 400) break;
                end = next;
            }
            pieces.push_back(line.substr(start, end - start));
            start = end;
        }
    }
    return pieces;
}

std::vector<std::string> ReadCorpus() {
    std::vector<std::string> lines;
    std::FILE* in = g_corpus.empty() ? popen("bench/analysis_corpus.sh", "r") : std::fopen(g_corpus.c_str(), "r");
    if (!in) return lines;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, in)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (!line.empty()) lines.push_back(Convert("UTF-8", "CP932", line));
    }
    if (g_corpus.empty()) pclose(in);
    else std::fclose(in);
    return lines;
}

std::vector<std::uint32_t> ReadDictionary(std::uint32_t* size) {
    std::vector<std::uint32_t> image;
    std::FILE* f = std::fopen((g_data + "/pldicsys.dat").c_str(), "rb");
    if (!f) return image;
    std::fseek(f, 0, SEEK_END);
    *size = static_cast<std::uint32_t>(std::ftell(f));
    std::fseek(f, 0, SEEK_SET);
    image.resize(*size / 4 + 1);
    if (std::fread(image.data(), 1, *size, f) != *size) image.clear();
    std::fclose(f);
    pelorin::ScrambleBytes(image.data(), *size);
    return image;
}

void BM_TextAnalysis(benchmark::State& state) {
    using namespace pelorin::analysis;
    std::uint32_t size = 0;
    const std::vector<std::uint32_t> image = ReadDictionary(&size);
    alignas(8) static std::uint8_t work[kFrameWorkAreaSize];
    if (image.empty() || InitTextAnalysis(reinterpret_cast<const std::uint8_t*>(image.data()), size, nullptr, 0, work,
                                          sizeof work) != kOk) {
        state.SkipWithError("no system dictionary (run scripts/build-data)");
        return;
    }
    SetPhraseLimit(kFramePhraseLimit);
    const std::vector<std::string> pieces = Pieces(ReadCorpus());
    long long bytes = 0, failures = 0;
    std::vector<char> out(12004);
    for (auto _ : state) {
        for (const std::string& piece : pieces) {
            const int rc = TextToSymbols(piece.c_str(), static_cast<int>(out.size()), out.data(), 0, 0);
            if (rc != kOk) {
                ++failures;
                if (g_showFailures)
                    std::fprintf(stderr, "result %d: %s\n", rc, Convert("CP932", "UTF-8", piece).c_str());
            }
            bytes += static_cast<long long>(piece.size());
        }
        g_showFailures = false;
    }
    state.SetBytesProcessed(bytes);
    state.counters["pieces"] = static_cast<double>(pieces.size());
    state.counters["failed"] = static_cast<double>(failures) / static_cast<double>(state.iterations());
    TermTextAnalysis();
}
BENCHMARK(BM_TextAnalysis)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

const char* const kShortStrings[] = {"ファイル", "保存しますか？", "受信トレイ"};

void BM_FirstBuffer(benchmark::State& state) {
    int size = 0;
    if (PLWorkBufSize(g_data.c_str(), 1, 4096, &size) != PL_OK) {
        state.SkipWithError("no data folder (run scripts/build-data)");
        return;
    }
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[static_cast<size_t>(size)]);
    if (PLInitLib(buffer.get()) != PL_OK) {
        state.SkipWithError("PLInitLib failed");
        return;
    }
    const std::string text = Convert("UTF-8", "CP932", kShortStrings[state.range(0)]);
    std::vector<char> wave(1 << 21);
    for (auto _ : state) {
        int wavSize = 0, endFlag = 0;
        if (PLTextPreset(0, text.c_str()) != PL_OK ||
            PLWaveOut(0, wave.data(), static_cast<int>(wave.size()), &wavSize, &endFlag) != PL_OK) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(wavSize);
    }
    state.SetLabel(kShortStrings[state.range(0)]);
    PLTermLib();
}
BENCHMARK(BM_FirstBuffer)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i + 1 < argc && std::strcmp(argv[i], "--corpus") == 0) {
            g_corpus = argv[++i];
        } else if (i + 1 < argc && std::strcmp(argv[i], "--data") == 0) {
            g_data = argv[++i];
        } else if (std::strcmp(argv[i], "--failures") == 0) {
            g_showFailures = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
