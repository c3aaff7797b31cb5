// Writes seed inputs for the user dictionary fuzz targets: source texts of a
// few kinds of words (into the first folder) and the images compiled from
// them, unscrambled (into the second).
//
//   userdic_fuzz_seeds CORPUS-SOURCE CORPUS-IMAGE
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "userdic/image_compiler.h"
#include "userdic/source_file.h"

namespace {

using namespace pelorin::userdic;

struct Word {
    const char* headword;  // Shift-JIS
    const char* reading;   // Shift-JIS, as kept (no accent mark unless a phrase)
    int partOfSpeech;
    int accent;
};

// 京都 キョウト, 東京 トーキョー, 東京都 トーキョート, あさひ アサヒ,
// 見 ミ (一段動詞), 嬉し ウレシ (形容詞しい), 唐揚弁当 カラ’アゲ／ベントー (フレーズ).
const Word kWords[] = {
    {"\x8B\x9E\x93\x73", "\x83\x4C\x83\x87\x83\x45\x83\x67", kCommonNoun, 1},
    {"\x93\x8C\x8B\x9E", "\x83\x67\x81\x5B\x83\x4C\x83\x87\x81\x5B", kProperNoun, 0},
    {"\x93\x8C\x8B\x9E\x93\x73", "\x83\x67\x81\x5B\x83\x4C\x83\x87\x81\x5B\x83\x67", kProperNoun, 4},
    {"\x82\xA0\x82\xB3\x82\xD0", "\x83\x41\x83\x54\x83\x71", kCommonNoun, 0},
    {"\x8C\xA9", "\x83\x7E", kVerbIchidan, 1},
    {"\x8A\xF0\x82\xB5", "\x83\x45\x83\x8C\x83\x56", kAdjectiveShii, 3},
    {"\x93\x82\x97\x67\x95\xD9\x93\x96",
     "\x83\x4A\x83\x89\x81\x66\x83\x41\x83\x51\x81\x5E\x83\x78\x83\x93\x83\x67\x81\x5B", kPhrase, kPhraseAccent},
};

void Write(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: userdic_fuzz_seeds CORPUS-SOURCE CORPUS-IMAGE\n");
        return 2;
    }
    // Seed n holds the first n words.
    for (std::size_t n = 1; n <= std::size(kWords); ++n) {
        WordList list;
        for (std::size_t i = 0; i < n; ++i) {
            auto word = std::make_unique<UserWord>();
            std::strcpy(word->headword, kWords[i].headword);
            std::strcpy(word->reading, kWords[i].reading);
            word->partOfSpeech = static_cast<std::uint16_t>(kWords[i].partOfSpeech);
            word->accent = kWords[i].accent;
            word->wordFlag1 = word->wordFlag2 = kWords[i].partOfSpeech == kPhrase;
            list.Append(std::move(word));
        }
        list.Sort();
        const std::string text = FormatSourceText(list);
        std::vector<std::uint8_t> image;
        if (!CompileImage(text, BuildTime{}, &image).ok()) {
            std::fprintf(stderr, "userdic_fuzz_seeds: seed %zu does not compile\n", n);
            return 1;
        }
        const std::string name = "seed" + std::to_string(n);
        Write(std::string(argv[1]) + "/" + name + ".src", text.data(), text.size());
        Write(std::string(argv[2]) + "/" + name + ".dat", image.data(), image.size());
    }
    return 0;
}
