// User dictionary speed with a full dictionary of 32 767 words: opening it
// (read, unscramble, parse), saving it (write the source, read it back,
// compile, write the image, swap the pair in) and compiling the image alone.
//
// The words are made up: headwords of one to fifteen kanji and kana,
// readings of as many katakana, in a mix that also exercises the padded pool
// layout.  Run with a folder on the disk that matters, e.g.
//   build/bin/userdic_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/scramble.h"
#include "pelorin.h"
#include "userdic/dictionary_files.h"
#include "userdic/headword.h"
#include "userdic/image_compiler.h"
#include "userdic/source_file.h"

namespace {

using namespace pelorin::userdic;

// The source text of a full dictionary, sorted and numbered as a save writes it.
std::string FullSourceText() {
    std::mt19937 random(20260502);
    WordList list;
    while (!list.Full()) {
        std::uniform_int_distribution<int> length(1, 15);
        const int n = length(random);
        UserWord w;
        for (int i = 0; i < n; ++i) {
            std::uint16_t code = random() % 4 == 0
                                     ? static_cast<std::uint16_t>(0x829F + random() % 83)
                                     : static_cast<std::uint16_t>(0x8940 + (random() % 20) * 0x100 + random() % 0x3F);
            code = StandardForm(code);
            w.headword[2 * i] = static_cast<char>(code >> 8);
            w.headword[2 * i + 1] = static_cast<char>(code & 0xFF);
            const auto kana = static_cast<std::uint16_t>(0x834A + random() % 40);  // カ..ヌ, no small kana
            w.reading[2 * i] = static_cast<char>(kana >> 8);
            w.reading[2 * i + 1] = static_cast<char>(kana & 0xFF);
        }
        w.accent = static_cast<int>(random() % 4);
        if (list.Contains(w.headword)) continue;
        list.Append(std::make_unique<UserWord>(w));
    }
    list.Sort();
    return FormatSourceText(list);
}

class Folder {
public:
    Folder() : path_(std::filesystem::temp_directory_path() / "pelorin-userdic-bench") {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Writes the full dictionary as a save would leave it.
void SaveFull(const Folder& folder) {
    const SaveResult saved =
        SaveDictionaryFiles(StandardFileAccess(), FolderWithSeparator(folder.Path()), FullSourceText(), BuildTime{});
    if (!saved.ok()) std::abort();
}

void BM_Open(benchmark::State& state) {
    Folder folder;
    SaveFull(folder);
    for (auto _ : state) {
        if (PLDicOpen(folder.Path().c_str()) != PL_OK) state.SkipWithError("open failed");
        state.PauseTiming();
        PLDicClose(0);
        state.ResumeTiming();
    }
    state.counters["words"] = kMaxWords;
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    Folder folder;
    SaveFull(folder);
    for (auto _ : state) {
        state.PauseTiming();
        PLDicOpen(folder.Path().c_str());
        state.ResumeTiming();
        if (PLDicClose(1) != PL_OK) state.SkipWithError("save failed");
    }
    state.counters["words"] = kMaxWords;
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Compile(benchmark::State& state) {
    const std::string text = FullSourceText();
    std::vector<std::uint8_t> image;
    for (auto _ : state) {
        if (!CompileImage(text, BuildTime{}, &image).ok()) state.SkipWithError("compile failed");
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["words"] = kMaxWords;
    state.counters["source_bytes"] = static_cast<double>(text.size());
    state.counters["image_bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
