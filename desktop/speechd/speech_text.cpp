#include "speechd/speech_text.h"

#include <iconv.h>

#include <array>
#include <cstdint>

namespace pelorin::speechd {

namespace {

// The length of the UTF-8 character at the start of `text` and its code
// point in `cp`, or 0 when the bytes there are no UTF-8 character.
std::size_t DecodeUtf8(std::string_view text, std::uint32_t* cp) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t least = 0;
    if (lead < 0x80) return *cp = lead, 1;
    if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07, least = 0x10000;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return length;
}

// Plain letters for the accented Latin letters that code page 932 lacks,
// from U+00C0 to U+017F; null where there is none.
const char* PlainLetters(std::uint32_t cp) {
    static constexpr std::array<const char*, 64> kLatin1 = {
        "A", "A", "A", "A", "A", "A", "AE", "C",     "E", "E", "E", "E", "I", "I", "I",  "I",
        "D", "N", "O", "O", "O", "O", "O",  nullptr, "O", "U", "U", "U", "U", "Y", "TH", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
    // U+0100 to U+017F: mostly pairs of a capital and a small letter.
    static constexpr std::array<const char*, 128> kExtendedA = {
        "A", "a", "A", "a", "A", "a", "C",  "c",  "C", "c", "C", "c", "C",  "c",  "D", "d", "D", "d", "E",
        "e", "E", "e", "E", "e", "E", "e",  "E",  "e", "G", "g", "G", "g",  "G",  "g", "G", "g", "H", "h",
        "H", "h", "I", "i", "I", "i", "I",  "i",  "I", "i", "I", "i", "IJ", "ij", "J", "j", "K", "k", "k",
        "L", "l", "L", "l", "L", "l", "L",  "l",  "L", "l", "N", "n", "N",  "n",  "N", "n", "n", "N", "n",
        "O", "o", "O", "o", "O", "o", "OE", "oe", "R", "r", "R", "r", "R",  "r",  "S", "s", "S", "s", "S",
        "s", "S", "s", "T", "t", "T", "t",  "T",  "t", "U", "u", "U", "u",  "U",  "u", "U", "u", "U", "u",
        "U", "u", "W", "w", "Y", "y", "Y",  "Z",  "z", "Z", "z", "Z", "z",  "s"};
    if (cp >= 0xC0 && cp < 0x100) return kLatin1[cp - 0xC0];
    if (cp >= 0x100 && cp < 0x180) return kExtendedA[cp - 0x100];
    return nullptr;
}

// A UTF-8 to code page 932 converter, one for each conversion, so that
// callers on several threads never share one.
class Cp932Converter {
public:
    Cp932Converter() : cd_(iconv_open("CP932", "UTF-8")) {}
    ~Cp932Converter() {
        if (Ok()) iconv_close(cd_);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Appends the one UTF-8 character `character` in code page 932; false
    // when the code page lacks it.
    bool Append(std::string_view character, std::string* out) {
        char converted[8];
        char* in = const_cast<char*>(character.data());
        std::size_t inLeft = character.size();
        char* outPtr = converted;
        std::size_t outLeft = sizeof converted;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return false;
        out->append(converted, outPtr);
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

std::vector<std::string> Utf8Characters(std::string_view utf8) {
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8.substr(i), &cp);
        if (length == 0) {
            ++i;
            continue;
        }
        characters.emplace_back(utf8.substr(i, length));
        i += length;
    }
    return characters;
}

std::string Utf8ToCp932(std::string_view utf8) {
    Cp932Converter converter;
    std::string out;
    out.reserve(utf8.size());
    bool leftOut = false;  // the last character was left out
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(utf8.substr(i), &cp);
        if (length == 0) {
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, length);
        i += length;
        if (cp < 0x80) {
            out.push_back(cp == '\t' ? ' ' : static_cast<char>(cp));
            leftOut = false;
        } else if (converter.Ok() && converter.Append(character, &out)) {
            leftOut = false;
        } else if (const char* plain = PlainLetters(cp)) {
            out += plain;
            leftOut = false;
        } else if (!leftOut) {
            out.push_back(' ');
            leftOut = true;
        }
    }
    return out;
}

std::string CharacterText(std::string_view character) {
    struct Named {
        std::string_view character;
        std::string_view reading;
    };
    // Text analysis takes a sentence mark at the end of a text for the end
    // of the sentence, not for a sign to read, so a lone 。 would say
    // nothing; these are named with the words the analysis reads them with
    // inside a sentence.
    static constexpr Named kNamed[] = {
        {" ", "スペース"}, {"\u3000", "全角スペース"},
        {"\n", "改行"},    {"\r", "改行"},
        {"\t", "タブ"},    {"。", "マル"},
        {"、", "テン"},    {"，", "カンマ"},
        {",", "カンマ"},   {"！", "ビックリ"},
        {"!", "ビックリ"}, {"？", "ハテナ"},
        {"?", "ハテナ"},
    };
    for (const Named& named : kNamed) {
        if (character == named.character) return std::string(named.reading);
    }
    return std::string(character);
}

std::string KeyText(std::string_view keyName) {
    struct Key {
        std::string_view name;
        std::string_view reading;
    };
    static constexpr Key kKeys[] = {
        {"space", "スペース"},
        {"underscore", "アンダースコア"},
        {"double-quote", "ダブルクォート"},
        {"alt", "オルト"},
        {"control", "コントロール"},
        {"hyper", "ハイパー"},
        {"meta", "メタ"},
        {"shift", "シフト"},
        {"super", "スーパー"},
        {"backspace", "バックスペース"},
        {"break", "ブレーク"},
        {"delete", "デリート"},
        {"down", "下矢印"},
        {"end", "エンド"},
        {"enter", "エンター"},
        {"escape", "エスケープ"},
        {"home", "ホーム"},
        {"insert", "インサート"},
        {"left", "左矢印"},
        {"menu", "メニュー"},
        {"next", "ページダウン"},
        {"num-lock", "ナムロック"},
        {"pause", "ポーズ"},
        {"print", "プリントスクリーン"},
        {"prior", "ページアップ"},
        {"return", "リターン"},
        {"right", "右矢印"},
        {"scroll-lock", "スクロールロック"},
        {"tab", "タブ"},
        {"up", "上矢印"},
        {"window", "ウィンドウズ"},
    };
    // One part of a key name: "f5" => "エフ5", "kp-enter" => "テンキー エンター".
    const auto part = [&](std::string_view name, auto& self) -> std::string {
        for (const Key& key : kKeys) {
            if (name == key.name) return std::string(key.reading);
        }
        if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
            name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
            return "エフ" + std::string(name.substr(1));
        }
        if (name.starts_with("kp-") && name.size() > 3) return "テンキー " + self(name.substr(3), self);
        if (Utf8Characters(name).size() == 1) return CharacterText(name);
        return std::string(name);
    };
    std::string text;
    std::size_t start = 0;
    while (start <= keyName.size()) {
        std::size_t end = keyName.find('_', start);
        if (end == std::string_view::npos) end = keyName.size();
        const std::string_view name = keyName.substr(start, end - start);
        if (!name.empty()) text += (text.empty() ? "" : " ") + part(name, part);
        start = end + 1;
    }
    return text;
}

std::string SpelledText(std::string_view utf8) {
    std::string text;
    for (const std::string& character : Utf8Characters(utf8)) {
        if (!text.empty()) text.push_back('\n');
        text += CharacterText(character);
    }
    return text;
}

}  // namespace pelorin::speechd
