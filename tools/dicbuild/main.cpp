// dicbuild: builds the system dictionary image pldicsys.dat from UniDic and
// kanjidic.
//
//   dicbuild --unidic DIR --kanjidic FILE [--frequency FILE] --output FILE
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "builder.h"
#include "common/scramble.h"

namespace {

// Exit status 2 marks bad arguments; a failed build or write returns 1.
int Usage() {
    std::fprintf(
        stderr,
        "usage: dicbuild [--unidic DIR] [--kanjidic FILE] [--common-words FILE] [--frequency FILE] --output FILE\n"
        "  defaults: --unidic /usr/share/mecab/dic/unidic --kanjidic /usr/share/edict/kanjidic\n"
        "            --common-words /usr/share/edict/edict (\"\" for none)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string unidic = "/usr/share/mecab/dic/unidic";
    std::string kanjidic = "/usr/share/edict/kanjidic";
    std::string commonWords = "/usr/share/edict/edict";
    std::string frequency, output;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Every option takes a value, so an option left last without one stops with the usage text
        // rather than reading past argv.
        if (i + 1 >= argc) return Usage();
        if (arg == "--unidic") unidic = argv[++i];
        else if (arg == "--kanjidic") kanjidic = argv[++i];
        else if (arg == "--frequency") frequency = argv[++i];
        else if (arg == "--common-words") commonWords = argv[++i];
        else if (arg == "--output") output = argv[++i];
        else return Usage();
    }
    // There is no default output path, so --output is required.
    if (output.empty()) return Usage();

    auto start = std::chrono::steady_clock::now();
    dicbuild::BuildOptions options;
    // The lexicon file is looked up under a fixed name inside the UniDic directory.
    options.lexiconPath = unidic + "/lex_3_1.csv";
    options.kanjidicPath = kanjidic;
    options.frequencyPath = frequency;
    options.commonWordsPath = commonWords;
    dicbuild::BuildResult result;
    try {
        // A build error is reported and nothing is written, so an existing output file is left as
        // it was.
        result = dicbuild::BuildSystemDictionary(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dicbuild: %s\n", e.what());
        return 1;
    }
    // The image is scrambled in place before writing, so the bytes on disk are its scrambled form.
    pelorin::ScrambleBytes(result.image.data(), result.image.size());

    // Writing to a temporary file and renaming it replaces an existing output only after a
    // complete write; on any failure the temporary file is removed.
    std::string temporary = output + ".tmp";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "dicbuild: cannot write %s: %s\n", temporary.c_str(), std::strerror(errno));
        return 1;
    }
    bool ok = std::fwrite(result.image.data(), 1, result.image.size(), f) == result.image.size();
    // fclose runs before ok is tested, so the file is closed even after a short write, and a
    // failed close also counts as a failure.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "dicbuild: cannot write %s\n", output.c_str());
        std::remove(temporary.c_str());
        return 1;
    }

    // The time covers the build, the scrambling and the write.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("lexicon rows: %zu (dropped as not CP932 or too long: %zu)\n", result.lexiconRows, result.droppedRows);
    // The corpus count is reported only when a frequency file was given, and the common-word line
    // only when the common-words path is not empty.
    if (!frequency.empty()) std::printf("word frequency: %zu words counted in the corpus\n", result.corpusWords);
    if (!commonWords.empty()) std::printf("common words: %zu marked in %s\n", result.commonWords, commonWords.c_str());
    // Indexed by dictionary number, 0 to 5, matching result.dictionaryWords.
    const char* roles[6] = {"common words",
                            "proper nouns and more common words",
                            "verb and adjective stems",
                            "affixes, counters, signs",
                            "function words and endings",
                            "numerals"};
    for (int d = 0; d < 6; ++d) std::printf("dictionary %d (%s): %zu\n", d, roles[d], result.dictionaryWords[d]);
    std::printf("given names: %zu readings (%zu written names aligned, %zu characters)\n", result.names,
                result.alignedNames, result.nameCharacters);
    std::printf("character records: %zu (kanji with readings: %zu)\n", result.characterRecords,
                result.kanjiWithReading);
    const dicbuild::EnglishRules& e = result.english;
    std::printf(
        "English rules: %zu of %zu spellings aligned, %zu read back, %zu tree nodes (gain %g), clusters %zu + %zu\n",
        e.aligned, e.pairs, e.readBack, e.nodes, e.minGain, e.clusters3, e.clusters4);
    // The total number of words across the whole build.
    std::printf("words: %zu\n", result.Words());
    std::printf("image: %s, %zu bytes, built in %.1f s\n", output.c_str(), result.image.size(), seconds);
    return 0;
}
