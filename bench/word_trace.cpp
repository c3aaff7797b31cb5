// The word list behind a symbol string, stage by stage: which dictionary
// words the lattice chose, and how the later stages changed their readings,
// phrase marks and accents.  A tool for tuning the dictionary builder.
//
//   word_trace [--data DIR] [--all] TEXT...
//
// For each text: the lattice's words, the refined list and the final one
// (--all: after every stage that changed something), one word a line:
//   surface  id  part of speech  reading  accent  phrase mark  [phrase accent/morae]
// e.g. 誕生日 → 誕生 00005396 pos 1 タンジョー acc 0 | 日 000059F6 pos 0 ニチ ...
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/chunk_analysis.h"
#include "analysis/data_image.h"
#include "analysis/dictionary.h"
#include "analysis/mora.h"
#include "analysis/word_list.h"
#include "support/sjis.h"

namespace {

using namespace pelorin::analysis;

bool g_all = false;
std::string g_last;

std::string Sjis16(const uint16_t* text, int length) {
    std::string sjis;
    for (int i = 0; i < length; ++i) {
        if (text[i] > 0xFF) sjis += static_cast<char>(text[i] >> 8);
        sjis += static_cast<char>(text[i] & 0xFF);
    }
    return pelorin::testing::Utf8(sjis);
}

std::string Reading(const Word& w) {
    std::string out;
    for (const uint8_t* m = w.reading; m != nullptr && *m != 0; ++m) {
        int length = 0;
        const uint16_t* text = MoraText(*m, &length);
        out += text != nullptr ? Sjis16(text, length) : "?";
    }
    return out;
}

const char* Mark(uint8_t mark) {
    static const char* const kMarks[] = {"", "/", "/2", "|", "|2", "|0"};
    return mark < 6 ? kMarks[mark] : "?";
}

void Print(const Chunk& chunk, const char* stage) {
    std::string list;
    for (const Word* w = chunk.words; w != nullptr; w = w->next) {
        char line[256];
        std::snprintf(line, sizeof line, "  %-12s %08X pos %3d %-16s acc %d%s  phrase %d/%d %s\n",
                      Sjis16(chunk.chars + w->start, w->length).c_str(), w->id, w->partOfSpeech,
                      Reading(*w).c_str(), w->accent, w->alternativeCount > 1 ? " (alternatives)" : "",
                      w->phraseAccent, w->phraseMoraCount, Mark(w->phraseMark));
        list += line;
    }
    const bool keep = g_all ? list != g_last
                            : std::strcmp(stage, "lattice") == 0 || std::strcmp(stage, "refine") == 0 ||
                                  std::strcmp(stage, "accents") == 0;
    if (keep) std::printf("[%s]\n%s", stage, list.c_str());
    g_last = list;
}

}  // namespace

int main(int argc, char** argv) {
    std::string data = "build/data";
    std::vector<std::string> texts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) data = argv[++i];
        else if (std::strcmp(argv[i], "--all") == 0) g_all = true;
        else texts.push_back(argv[i]);
    }
    if (texts.empty()) {
        std::fprintf(stderr, "usage: word_trace [--data DIR] [--all] TEXT...\n");
        return 2;
    }
    uint32_t size = 0;
    std::vector<uint32_t> image = pelorin::testing::ReadSystemImage(data, &size);
    if (image.empty()) {
        std::fprintf(stderr, "word_trace: no usable %s/pldicsys.dat\n", data.c_str());
        return 1;
    }
    std::vector<uint64_t> area(kFrameWorkAreaSize / 8, 0);
    if (InitTextAnalysis(reinterpret_cast<const uint8_t*>(image.data()), size, nullptr, 0,
                         reinterpret_cast<uint8_t*>(area.data()), kFrameWorkAreaSize) != 0) {
        std::fprintf(stderr, "word_trace: the dictionary does not load\n");
        return 1;
    }
    SetWordListObserver(Print);
    for (const std::string& text : texts) {
        std::string out(8192, '\0');
        g_last.clear();
        std::printf("== %s\n", text.c_str());
        const std::string sjis = pelorin::testing::Sjis(text);
        const int rc = TextToSymbols(sjis.c_str(), static_cast<int>(out.size()), out.data(), 0, 0);
        out.resize(out.find('\0'));
        std::printf("=> %s (code %d)\n", pelorin::testing::Utf8(out).c_str(), rc);
    }
    TermTextAnalysis();
    return 0;
}
