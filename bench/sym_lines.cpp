// The phonetic symbol string of every line of a text, from one start of the
// library: what `pelorin sym` prints for one text, for thousands of words or
// sentences at the speed of the analysis instead of one data load per line.
//
//   sym_lines [--data DIR] < lines.txt > lines.pelorin
//
// Input: UTF-8, one text a line; a tab and anything after it are ignored, so
// a corpus.ref (sentence<TAB>reading) can be fed as it is.  Output: UTF-8,
// `text<TAB>symbol string` for every non-empty line, in order, e.g.
//   今日は良い天気ですね。  ->  今日は良い天気ですね。<TAB>ｷｮ'ｰﾜ/ﾖ'ｲ/ﾃ'ﾝｷﾃﾞｽﾈ.
// A line that Shift-JIS cannot hold or that the library refuses gets an empty
// symbol string, and a note with the result code on standard error, so that
// the scorers count it as wrong instead of losing the line.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/text_encoding.h"
#include "pelorin.h"

namespace {

// The library holds one line of at most this many Shift-JIS bytes; longer
// lines are refused line by line, not cut.
constexpr int kTextCapacity = 65536;

struct Options {
    std::string data = "build/data";
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            options.data = argv[++i];
        } else {
            std::fprintf(stderr, "usage: sym_lines [--data DIR] < lines.txt\n");
            return std::nullopt;
        }
    }
    return options;
}

// The library started on one channel; stopped on destruction.
class Library {
public:
    bool Start(const std::string& data) {
        int size = 0;
        int rc = PLWorkBufSize(data.c_str(), 1, kTextCapacity, &size);
        if (rc == PL_OK) {
            buffer_.assign(static_cast<std::size_t>(size), 0);
            rc = PLInitLib(buffer_.data());
        }
        if (rc != PL_OK) {
            std::fprintf(stderr, "sym_lines: the library does not start on %s (result %d)\n", data.c_str(), rc);
            return false;
        }
        started_ = true;
        return true;
    }
    ~Library() {
        if (started_) PLTermLib();
    }

private:
    std::vector<unsigned char> buffer_;
    bool started_ = false;
};

// The symbol string of one line, or nothing (with the reason on stderr).
std::optional<std::string> Symbols(const std::string& text, std::size_t lineNo) {
    const std::optional<std::string> sjis = pelorin::cli::Utf8ToCp932(text);
    if (!sjis) {
        std::fprintf(stderr, "sym_lines: line %zu is not text that Shift-JIS can hold\n", lineNo);
        return std::nullopt;
    }
    if (sjis->size() >= static_cast<std::size_t>(kTextCapacity)) {
        std::fprintf(stderr, "sym_lines: line %zu is longer than %d bytes\n", lineNo, kTextCapacity);
        return std::nullopt;
    }
    std::vector<char> out(sjis->size() * 16 + 12004);
    const int rc = PLMakeSym(0, sjis->c_str(), out.data(), static_cast<int>(out.size()));
    if (rc != PL_OK) {
        std::fprintf(stderr, "sym_lines: line %zu: PLMakeSym result %d\n", lineNo, rc);
        return std::nullopt;
    }
    return pelorin::cli::Cp932ToUtf8(out.data());
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return 2;
    Library library;
    if (!library.Start(options->data)) return 1;
    std::string line;
    std::size_t lineNo = 0;
    std::size_t failures = 0;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos) line.resize(tab);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const std::optional<std::string> symbols = Symbols(line, lineNo);
        if (!symbols) ++failures;
        std::printf("%s\t%s\n", line.c_str(), symbols ? symbols->c_str() : "");
    }
    if (failures > 0) std::fprintf(stderr, "sym_lines: %zu lines without a symbol string\n", failures);
    return 0;
}
