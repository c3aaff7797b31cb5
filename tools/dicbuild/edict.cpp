#include "edict.h"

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

namespace {

// The UTF-8 characters of `text`, one string each.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

bool HasKanji(std::string_view text) {
    for (const std::string& c : Characters(text))
        if (c.size() == 3 && static_cast<unsigned char>(c[0]) >= 0xE4 && static_cast<unsigned char>(c[0]) <= 0xE9)
            return true;  // U+4E00..U+9FFF
    return false;
}

}  // namespace

Edict Edict::Parse(std::istream& lines) {
    Edict edict;
    std::string line;
    while (std::getline(lines, line)) {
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
        kana = HiraganaToKatakana(kana);
        if (HasKanji(surface)) {
            const std::vector<std::string> chars = Characters(surface);
            std::string ending;
            for (std::size_t n = 1; n <= 3 && n < chars.size(); ++n) {
                ending = chars[chars.size() - n] + ending;
                edict.endings_.emplace(ending, std::make_pair(surface, kana));
            }
        }
        if (line.find("/(P)/") == std::string::npos) continue;
        // A headword in hiragana alone is mostly a function word (のみ "only",
        // まで); the mark would lift the nouns written alike (のみ "chisel").
        if (HiraganaToKatakana(surface) == kana && surface != kana) continue;
        edict.words_.emplace(std::move(surface), std::move(kana));
    }
    return edict;
}

Edict::Voicing Edict::CompoundVoicing(std::string_view surface, std::string_view kana) const {
    Voicing v;
    const std::string voiced = VoicedFirstMora(kana);
    auto ends = [](const std::string& s, std::string_view tail) {
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    auto [from, to] = endings_.equal_range(surface);
    for (auto it = from; it != to; ++it) {
        const std::string& reading = it->second.second;
        if (ends(reading, kana)) ++v.plain;
        else if (!voiced.empty() && ends(reading, voiced)) ++v.voiced;
    }
    return v;
}

std::string VoicedFirstMora(std::string_view kana) {
    // カ..チ (odd code points), ツ テ ト (even: ッ U+30C3 shifts them) and
    // ハ..ホ (every third): the voiced form is the next code point.
    if (kana.size() < 3) return {};
    std::string out(kana);
    const auto b1 = static_cast<unsigned char>(out[1]), b2 = static_cast<unsigned char>(out[2]);
    if (static_cast<unsigned char>(out[0]) != 0xE3) return {};
    const int code = 0x3000 | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
    const bool voicable = (code >= 0x30AB && code <= 0x30C1 && code % 2 == 1) ||
                          (code >= 0x30C4 && code <= 0x30C8 && code % 2 == 0) ||
                          (code >= 0x30CF && code <= 0x30DB && (code - 0x30CF) % 3 == 0);
    if (!voicable) return {};
    const int next = code + 1;
    out[1] = static_cast<char>(0x80 | ((next >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (next & 0x3F));
    return out;
}

Edict Edict::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::istringstream utf8(EucJpToUtf8(bytes.str()));
    return Parse(utf8);
}

bool Edict::Contains(std::string_view surface, std::string_view kana) const {
    return words_.find(std::make_pair(std::string(surface), std::string(kana))) != words_.end();
}

}  // namespace dicbuild
