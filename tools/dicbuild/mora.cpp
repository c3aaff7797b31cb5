#include "mora.h"

#include <map>

#include "encoding.h"

namespace dicbuild {

namespace {

// Spelling of each plain mora code; the rows of five follow the vowels a i u e o.
// Devoiced and nasal rows are left empty: sources never spell them.
const char* const kMoraSpelling[245] = {
    "", "ー", "ッ", "ン", "",
    "ア", "イ", "ウ", "エ", "オ",
    "ァ", "ィ", "ゥ", "ェ", "ォ",
    "カ", "キ", "ク", "ケ", "コ",
    "", "", "", "", "",
    "ガ", "ギ", "グ", "ゲ", "ゴ",
    "", "", "", "", "",
    "サ", "シ", "ス", "セ", "ソ",
    "", "", "", "", "",
    "ザ", "ジ", "ズ", "ゼ", "ゾ",
    "タ", "チ", "ツ", "テ", "ト",
    "", "", "", "", "",
    "ダ", "ヂ", "ヅ", "デ", "ド",
    "ナ", "ニ", "ヌ", "ネ", "ノ",
    "ハ", "ヒ", "フ", "ヘ", "ホ",
    "", "", "", "", "",
    "バ", "ビ", "ブ", "ベ", "ボ",
    "パ", "ピ", "プ", "ペ", "ポ",
    "", "", "", "", "",
    "マ", "ミ", "ム", "メ", "モ",
    "ヤ", "", "ユ", "イェ", "ヨ",
    "ャ", "", "ュ", "", "ョ",
    "ラ", "リ", "ル", "レ", "ロ",
    "ワ", "ヰ", "", "ヱ", "ヲ",
    "ウァ", "ウィ", "", "ウェ", "ウォ",
    "ファ", "フィ", "フュ", "フェ", "フォ",
    "ヴァ", "ヴィ", "ヴ", "ヴェ", "ヴォ",
    "キャ", "", "キュ", "", "キョ",
    "ギャ", "", "ギュ", "", "ギョ",
    "", "", "", "", "",
    "シャ", "", "シュ", "シェ", "ショ",
    "", "", "", "", "",
    "ジャ", "", "ジュ", "ジェ", "ジョ",
    "チャ", "", "チュ", "チェ", "チョ",
    "ヂャ", "", "ヂュ", "ヂェ", "ヂョ",
    "ツァ", "ツィ", "", "ツェ", "ツォ",
    "", "ティ", "テュ", "", "",
    "", "ディ", "デュ", "", "",
    "", "", "トゥ", "", "",
    "", "", "ドゥ", "", "",
    "ニャ", "", "ニュ", "", "ニョ",
    "ヒャ", "", "ヒュ", "ヒェ", "ヒョ",
    "ビャ", "", "ビュ", "", "ビョ",
    "ピャ", "", "ピュ", "", "ピョ",
    "ミャ", "スィ", "ミュ", "", "ミョ",
    "リャ", "ズィ", "リュ", "", "リョ",
    "クァ", "クィ", "", "クェ", "クォ",
    "グァ", "", "", "", "",
    "", "", "", "", "",
};

const std::map<std::u32string, std::uint8_t>& SpellingTable() {
    static const std::map<std::u32string, std::uint8_t> table = [] {
        std::map<std::u32string, std::uint8_t> t;
        for (int code = 1; code < 245; ++code)
            if (*kMoraSpelling[code]) t.emplace(DecodeUtf8(kMoraSpelling[code]), static_cast<std::uint8_t>(code));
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

std::string MoraText(std::uint8_t code) { return code < 245 ? kMoraSpelling[code] : ""; }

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
