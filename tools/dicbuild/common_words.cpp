#include "common_words.h"

#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace dicbuild {

namespace {

// The whole file from EUC-JP to UTF-8; a byte iconv cannot convert is
// skipped with the rest of its line left as it converts.
std::string EucJpToUtf8(const std::string& in) {
    iconv_t cd = iconv_open("UTF-8", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert EUC-JP");
    std::string out;
    std::vector<char> buffer(1 << 16);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    while (left > 0) {
        char* dst = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer.data(), static_cast<std::size_t>(dst - buffer.data()));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ++src;  // an invalid or incomplete sequence: drop one byte
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string HiraganaToKatakana(std::string_view text) {
    std::string out(text);
    // ぁ..ゖ are E3 81 81..E3 82 96; their katakana lie 0x60 code points on.
    for (std::size_t i = 0; i + 2 < out.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(out[i]), b1 = static_cast<unsigned char>(out[i + 1]),
                   b2 = static_cast<unsigned char>(out[i + 2]);
        if (b0 != 0xE3 || (b1 != 0x81 && b1 != 0x82)) continue;
        const int code = ((b1 & 0x3F) << 6) | (b2 & 0x3F);  // low 12 bits of U+3xxx
        if (code < 0x041 || code > 0x096) continue;
        const int kata = code + 0x60;
        out[i + 1] = static_cast<char>(0x80 | (kata >> 6));
        out[i + 2] = static_cast<char>(0x80 | (kata & 0x3F));
        i += 2;
    }
    return out;
}

CommonWords CommonWords::Parse(std::istream& lines) {
    CommonWords words;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("/(P)/") == std::string::npos) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;
        std::string surface = line.substr(0, space), kana;
        if (line.compare(space, 2, " [") == 0) {
            const std::size_t close = line.find(']', space + 2);
            if (close == std::string::npos) continue;
            kana = line.substr(space + 2, close - space - 2);
        } else {
            kana = surface;  // a word written in kana
        }
        // A headword in hiragana alone is mostly a function word (のみ "only",
        // まで); the mark would lift the nouns written alike (のみ "chisel").
        if (HiraganaToKatakana(surface) == HiraganaToKatakana(kana) && surface != HiraganaToKatakana(surface)) continue;
        words.words_.emplace(std::move(surface), HiraganaToKatakana(kana));
    }
    return words;
}

CommonWords CommonWords::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::istringstream utf8(EucJpToUtf8(bytes.str()));
    return Parse(utf8);
}

bool CommonWords::Contains(std::string_view surface, std::string_view kana) const {
    return words_.find(std::make_pair(std::string(surface), std::string(kana))) != words_.end();
}

}  // namespace dicbuild
