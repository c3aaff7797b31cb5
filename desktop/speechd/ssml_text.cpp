/*
 * Turns the SSML of a message into an ordered list of MessageParts. ParseSsml scans for each '<',
 * decodes the text before it with DecodeEntities and gives it to a PartsBuilder, which merges
 * neighbouring runs of the same kind. It cuts tags out with TagEnd and ParseTag and reads their
 * attributes through Tag::Attribute, acting only on mark, break, say-as and sub. It drops every
 * other tag but keeps that tag's content. A break's length comes from BreakTimeMs, or from
 * BreakStrengthMs when the time is missing or invalid.
 */
#include "speechd/ssml_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace pelorin::speechd {

namespace {

// Appends code point `cp` in UTF-8; false for a value that is no character.
bool AppendUtf8(std::uint32_t cp, std::string* out) {
    // Zero, values above U+10FFFF and surrogates are refused, so for example "&#0;" stays as
    // written. As a worked case, U+3042 gives 0xE3 0x81 0x82.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x80) {
        out->push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return true;
}

// The character an entity body stands for ("amp", "#38", "#x26"), appended.
bool AppendEntity(std::string_view body, std::string* out) {
    struct Named {
        std::string_view name;
        char value;
    };
    static constexpr Named kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const Named& named : kNamed) {
        if (body == named.name) {
            out->push_back(named.value);
            return true;
        }
    }
    // Numeric references need '#' and then digits, decimal or with an x or X prefix for hex. For
    // example, "#x26" is read as hex 26, which is '&'.
    if (body.size() < 2 || body[0] != '#') return false;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // At most eight digits keeps cp inside 32 bits (99999999 or 0xFFFFFFFF), and AppendUtf8 then
    // refuses anything past U+10FFFF.
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t cp = 0;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return false;
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    return AppendUtf8(cp, out);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// One tag as written between '<' and '>'.
struct Tag {
    // The name and attributes are views into the SSML being parsed and are valid only while it
    // lives.
    std::string_view name;
    bool closing = false;
    bool selfClosing = false;
    std::string_view attributes;

    // The decoded value of attribute `key`, if the tag has it.
    std::optional<std::string> Attribute(std::string_view key) const {
        // Attributes are parsed again on each call. A value is either quoted or bare up to the
        // next space, and a name with no '=' is passed over, so in "checked x=1" the x is still
        // found.
        std::size_t i = 0;
        const std::string_view a = attributes;
        while (i < a.size()) {
            while (i < a.size() && IsSpace(a[i])) ++i;
            const std::size_t nameStart = i;
            while (i < a.size() && a[i] != '=' && !IsSpace(a[i])) ++i;
            const std::string_view name = a.substr(nameStart, i - nameStart);
            while (i < a.size() && IsSpace(a[i])) ++i;
            if (i >= a.size() || a[i] != '=') {
                if (i == nameStart) ++i;  // a stray character: step over it
                continue;
            }
            ++i;
            while (i < a.size() && IsSpace(a[i])) ++i;
            if (i >= a.size()) break;
            std::string_view value;
            if (a[i] == '"' || a[i] == '\'') {
                const char quote = a[i++];
                const std::size_t end = a.find(quote, i);
                // An unclosed quote ends the scan, so the key is reported missing.
                if (end == std::string_view::npos) break;
                value = a.substr(i, end - i);
                i = end + 1;
            } else {
                const std::size_t start = i;
                while (i < a.size() && !IsSpace(a[i])) ++i;
                value = a.substr(start, i - start);
            }
            // The first attribute with the key wins, and its value is entity-decoded.
            if (name == key) return DecodeEntities(value);
        }
        return std::nullopt;
    }
};

// Where the tag whose name starts at `from` ends: the first '>' outside a
// quoted attribute value ("<mark name='a>b'/>" ends at the last '>').
std::size_t TagEnd(std::string_view text, std::size_t from) {
    // An unclosed quote runs to the end and returns npos, which ParseSsml treats as an unclosed
    // tag.
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (quote) {
            if (text[i] == quote) quote = 0;
        } else if (text[i] == '"' || text[i] == '\'') {
            quote = text[i];
        } else if (text[i] == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// For "mark name='m'/" this gives selfClosing, the name "mark" and the attributes " name='m'". A
// leading '/' marks a closing tag.
Tag ParseTag(std::string_view inside) {
    Tag tag;
    if (!inside.empty() && inside.front() == '/') {
        tag.closing = true;
        inside.remove_prefix(1);
    }
    if (!inside.empty() && inside.back() == '/') {
        tag.selfClosing = true;
        inside.remove_suffix(1);
    }
    std::size_t end = 0;
    while (end < inside.size() && !IsSpace(inside[end])) ++end;
    tag.name = inside.substr(0, end);
    tag.attributes = inside.substr(end);
    return tag;
}

// The pause of a <break> without a time, by its strength.
int BreakStrengthMs(std::string_view strength) {
    struct Strength {
        std::string_view name;
        int ms;
    };
    static constexpr Strength kStrengths[] = {{"none", 0},     {"x-weak", 100}, {"weak", 200},
                                              {"medium", 400}, {"strong", 700}, {"x-strong", 1000}};
    for (const Strength& s : kStrengths) {
        if (strength == s.name) return s.ms;
    }
    // An unknown strength reads like medium.
    return 400;
}

bool SpellsOut(const Tag& tag) {
    const std::optional<std::string> how = tag.Attribute("interpret-as");
    return how && (*how == "characters" || *how == "spell-out" || *how == "letters" || *how == "tts:char");
}

class PartsBuilder {
public:
    void AddText(std::string text, bool spelled) {
        if (text.empty()) return;
        const MessagePart::Kind kind = spelled ? MessagePart::Kind::Spelled : MessagePart::Kind::Text;
        // Merging joins text split only by dropped tags: "<p>a</p><p>b</p>" gives one Text part
        // "ab". Marks and breaks stay separate parts and stop merging, and empty text adds
        // nothing.
        if (!parts_.empty() && parts_.back().kind == kind) {
            parts_.back().text += text;
        } else {
            parts_.push_back({kind, std::move(text), 0});
        }
    }
    void Add(MessagePart part) { parts_.push_back(std::move(part)); }
    std::vector<MessagePart> Take() { return std::move(parts_); }

private:
    std::vector<MessagePart> parts_;
};

}  // namespace

std::string DecodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '&') {
            const std::size_t semicolon = text.find(';', i + 1);
            // The ';' must lie within 12 bytes of the '&'. If it does not, or the body is unknown,
            // the '&' is copied and the scan goes on from the next byte.
            if (semicolon != std::string_view::npos && semicolon - i <= 12 &&
                AppendEntity(text.substr(i + 1, semicolon - i - 1), &out)) {
                i = semicolon + 1;
                continue;
            }
        }
        // Decoding is single-pass: "&amp;lt;" gives "&lt;", not "<".
        out.push_back(text[i++]);
    }
    return out;
}

int BreakTimeMs(std::string_view value) {
    while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
    while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
    double scale = 0;
    // "ms" is tested first because it also ends in "s". For example, "1.5s" gives scale 1000 and
    // amount 1.5, which is 1500.
    if (value.ends_with("ms")) {
        scale = 1;
        value.remove_suffix(2);
    } else if (value.ends_with("s")) {
        scale = 1000;
        value.remove_suffix(1);
    } else {
        return -1;
    }
    if (value.empty() || value.size() > 16) return -1;
    const std::string number(value);
    char* end = nullptr;
    const double amount = std::strtod(number.c_str(), &end);
    // The whole text must be a number, so "2x" fails. !(amount >= 0) rejects negatives and NaN,
    // and anything past 60000 ms gives -1, so "61s" fails.
    if (end != number.c_str() + number.size() || !(amount >= 0) || amount * scale > 60000) return -1;
    return static_cast<int>(std::lround(amount * scale));
}

std::vector<MessagePart> ParseSsml(std::string_view ssml) {
    PartsBuilder parts;
    std::vector<bool> sayAs;  // open <say-as> tags: whether each spells
    int spelling = 0;         // how many of them spell
    bool inSub = false;       // inside <sub alias>: the content is not read
    std::size_t i = 0;
    while (i < ssml.size()) {
        const std::size_t open = ssml.find('<', i);
        // Text inside a <sub> that has an alias is dropped. When no '<' is left, the length npos
        // takes the rest of the text.
        if (!inSub)
            parts.AddText(DecodeEntities(ssml.substr(i, open == std::string_view::npos ? open : open - i)),
                          spelling > 0);
        if (open == std::string_view::npos) break;

        // Comments, processing instructions and declarations.
        const std::string_view rest = ssml.substr(open);
        std::string_view terminator = ">";
        if (rest.starts_with("<!--")) terminator = "-->";
        else if (rest.starts_with("<?")) terminator = "?>";
        // A comment ends at "-->" and a processing instruction at "?>". Any other '<', including a
        // declaration such as "<!DOCTYPE", ends at the first '>' outside quotes.
        const std::size_t close = terminator == ">" ? TagEnd(ssml, open + 1) : ssml.find(terminator, open + 1);
        if (close == std::string_view::npos) break;  // an unclosed tag ends the text
        i = close + terminator.size();
        if (terminator != ">" || rest.starts_with("<!")) continue;

        const Tag tag = ParseTag(ssml.substr(open + 1, close - open - 1));
        if (tag.name == "mark" && !tag.closing) {
            // A mark without a name adds nothing, and </mark> is ignored.
            if (std::optional<std::string> name = tag.Attribute("name")) parts.Add({MessagePart::Kind::Mark, *name, 0});
        } else if (tag.name == "break" && !tag.closing) {
            const std::optional<std::string> time = tag.Attribute("time");
            // A valid time wins. Otherwise the strength is used, and a missing strength means
            // medium, so <break time="2x" strength="strong"/> gives 700.
            int ms = time ? BreakTimeMs(*time) : -1;
            if (ms < 0) ms = BreakStrengthMs(tag.Attribute("strength").value_or("medium"));
            parts.Add({MessagePart::Kind::Break, "", ms});
        } else if (tag.name == "say-as") {
            if (tag.closing) {
                // A closing say-as with no open one is ignored.
                if (!sayAs.empty()) {
                    spelling -= sayAs.back() ? 1 : 0;
                    sayAs.pop_back();
                }
            } else if (!tag.selfClosing) {
                // Each open say-as records whether it spells, and spelling counts those that do. A
                // plain say-as nested in a spelling one therefore still spells. A self-closing
                // say-as has no content and is skipped.
                sayAs.push_back(SpellsOut(tag));
                spelling += sayAs.back() ? 1 : 0;
            }
        } else if (tag.name == "sub") {
            if (tag.closing) {
                inSub = false;
            } else if (std::optional<std::string> alias = tag.Attribute("alias")) {
                parts.AddText(*alias, spelling > 0);
                inSub = !tag.selfClosing;
            }
        }
    }
    return parts.Take();
}

}  // namespace pelorin::speechd
