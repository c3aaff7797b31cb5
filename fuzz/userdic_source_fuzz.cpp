// Fuzz target: any bytes as the unscrambled text of "pldicusr.src".
//
// Read as the word functions read it, a text they take must come back whole
// when written and read again, must compile, and every word of it must then
// be found by text analysis: what opens, saves.  Compiled directly, any text
// the compiler takes must give an image that text analysis loads.  A broken
// promise aborts, so that the fuzzer reports the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "userdic/image_compiler.h"
#include "userdic/source_file.h"
#include "userdic_fuzz_support.h"

namespace {

using namespace pelorin::userdic;

void Require(bool promise, const char* what) {
    if (promise) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

void CheckWhatOpens(std::string_view text) {
    WordList list;
    if (!ParseSourceText(text, &list).ok()) return;
    list.Sort();  // as a save does for a list whose numbers the compiler would refuse
    const std::string written = FormatSourceText(list);
    WordList again;
    Require(ParseSourceText(written, &again).ok(), "a written source reads back");
    Require(FormatSourceText(again) == written, "a written source reads back unchanged");
    std::vector<std::uint8_t> image;
    const CompileResult compiled = CompileImage(written, BuildTime{}, &image);
    if (!compiled.ok()) std::fprintf(stderr, "compile: %s\n", CompileErrorText(compiled.error));
    Require(compiled.ok(), "a source that opens compiles");
    if (image.empty()) return;
    Require(pelorin::fuzz::LoadUserImage(image.data(), image.size()) == 0, "its image loads");
    Require(pelorin::fuzz::WalkUserWords() == 0, "every word is found by its surface");
    pelorin::analysis::UnloadDictionaries();
}

void CheckWhatCompiles(std::string_view text) {
    std::vector<std::uint8_t> image;
    if (!CompileImage(text, BuildTime{}, &image).ok() || image.empty()) return;
    Require(pelorin::fuzz::LoadUserImage(image.data(), image.size()) == 0, "a compiled image loads");
    pelorin::fuzz::WalkUserWords();
    pelorin::analysis::UnloadDictionaries();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckWhatOpens(text);
    CheckWhatCompiles(text);
    return 0;
}
