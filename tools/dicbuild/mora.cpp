#include "mora.h"

#include <map>

#include "encoding.h"

namespace dicbuild {

namespace {

namespace codes = pelorin::mora_codes;

// Spelling of each plain mora code in UTF-8, from the shared table (the
// devoiced and nasal rows are left empty: sources never spell them).
const std::vector<std::string>& Spellings() {
    static const std::vector<std::string> spellings = [] {
        std::vector<std::string> out(codes::kMoraCodeCount);
        SjisEncoder encoder;
        for (int code = 1; code < codes::kMoraCodeCount; ++code) {
            if (!codes::IsPlainSpelling(code)) continue;
            for (std::uint16_t c : codes::kMoraTable[code].text)
                if (c != 0) out[code] += encoder.Decode(c);
        }
        return out;
    }();
    return spellings;
}

const std::map<std::u32string, std::uint8_t>& SpellingTable() {
    static const std::map<std::u32string, std::uint8_t> table = [] {
        std::map<std::u32string, std::uint8_t> t;
        const std::vector<std::string>& spellings = Spellings();
        for (int code = 1; code < codes::kMoraCodeCount; ++code)
            if (!spellings[code].empty()) t.emplace(DecodeUtf8(spellings[code]), static_cast<std::uint8_t>(code));
        // Rare small kana read as their full-size forms.
        t.emplace(U"ヮ", 115);
        t.emplace(U"ヵ", 15);
        t.emplace(U"ヶ", 18);
        return t;
    }();
    return table;
}

char32_t ToKatakana(char32_t c) {
    if (c >= U'ぁ' && c <= U'ゖ') return c + 0x60;
    return c;
}

}  // namespace

bool KanaToMora(std::string_view kana, Reading& out) {
    std::u32string text = DecodeUtf8(kana);
    for (char32_t& c : text) c = ToKatakana(c);
    const auto& table = SpellingTable();
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (std::size_t len = 2; len >= 1 && !matched; --len) {
            if (i + len > text.size()) continue;
            auto it = table.find(text.substr(i, len));
            if (it != table.end()) {
                out.push_back(it->second);
                i += len;
                matched = true;
            }
        }
        if (!matched) return false;
    }
    return true;
}

std::string MoraText(std::uint8_t code) { return code < codes::kMoraCodeCount ? Spellings()[code] : ""; }

std::string ReadingText(const Reading& reading) {
    std::string s;
    for (auto c : reading) s += MoraText(c);
    return s;
}

std::uint8_t VoicedMora(std::uint8_t code) {
    // カ row +10 (ガ), サ row +10 (ザ), タ row +10 (ダ), ハ row +10 (バ),
    // and the yōon rows キャ -> ギャ, シャ -> ジャ, チャ -> ヂャ, ヒャ -> ビャ.
    if ((code >= 15 && code <= 19) || (code >= 35 && code <= 39) || (code >= 50 && code <= 54) ||
        (code >= 70 && code <= 74))
        return static_cast<std::uint8_t>(code + 10);
    if ((code >= 135 && code <= 139) || (code >= 165 && code <= 169) || (code >= 205 && code <= 209))
        return static_cast<std::uint8_t>(code + 5);
    if (code >= 150 && code <= 154) return static_cast<std::uint8_t>(code + 10);
    return 0;
}

}  // namespace dicbuild
