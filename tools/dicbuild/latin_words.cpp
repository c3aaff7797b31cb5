/*
 * Turns Latin-letter spellings into dictionary words. PlainLatin and EnglishOfLemma reduce UniDic
 * surfaces and lemmas to ASCII spellings of letters and single hyphens, StoredLatin picks the case
 * a spelling is stored under, and the cost, capital-form and plural helpers shape the resulting
 * words. LoanwordSpellings gathers katakana lexicon rows under their spellings through Add, then
 * Words picks one candidate per spelling, encodes it and sorts it into common or proper words,
 * with letter-only spelling pairs for the English rules. Every Add must come before Words, which
 * reads the whole candidate map, also to skip plurals that already have their own candidates.
 */
#include "latin_words.h"

#include <algorithm>
#include <cmath>

namespace dicbuild {

namespace {

// Codes of the encoded surface for full-width a, z and A. CapitalForm maps a small letter to its
// capital by subtracting kFullSmallA and adding kFullCapitalA, so the two ranges must run in
// parallel.
constexpr Code kFullSmallA = 0x8281, kFullSmallZ = 0x829A, kFullCapitalA = 0x8260;
constexpr int kPluralRank = 1;  // nouns met at least 8 times get a plural
// Mora codes of common/mora_codes.h the plural ending needs.
constexpr std::uint8_t kMoraSu = 37, kMoraZu = 47, kMoraTsu = 52, kMoraTo = 54, kMoraDo = 64, kMoraGu = 27;

bool IsCapital(char32_t c) { return c >= U'A' && c <= U'Z'; }
bool IsSmall(char32_t c) { return c >= U'a' && c <= U'z'; }

// Full-width letters to ASCII, the dashes UniDic writes in spellings (−, ‐, －) to "-".
char32_t Plain(char32_t c) {
    if (c >= U'Ａ' && c <= U'Ｚ') return c - U'Ａ' + U'A';
    if (c >= U'ａ' && c <= U'ｚ') return c - U'ａ' + U'a';
    if (c == U'−' || c == U'‐' || c == U'－' || c == U'‑') return U'-';
    return c;
}

// Letters, with single hyphens between them: "e-mail", "Wi-Fi".
bool IsSpelling(std::u32string_view s) {
    // Empty text and a hyphen at either end are refused, so "-mail" and "e-" give no spelling.
    if (s.empty() || s.front() == U'-' || s.back() == U'-') return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'-') {
            // Reading s[i - 1] is valid here because a hyphen at index 0 was refused above.
            if (s[i - 1] == U'-') return false;
        } else if (!IsCapital(s[i]) && !IsSmall(s[i])) {
            return false;
        }
    }
    return true;
}

bool HasSmall(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// The empty string doubles as the failure result, so callers test for "" rather than for a flag;
// "ａｄ ｈｏｃ" gives "" because of its space.
std::string PlainLatin(std::string_view utf8) {
    std::u32string s = DecodeUtf8(utf8);
    for (char32_t& c : s) c = Plain(c);
    return IsSpelling(s) ? EncodeUtf8(s) : std::string();
}

std::string StoredLatin(const std::string& plain, const std::string& lemmaEnglish) {
    if (plain.empty()) return plain;
    // A spelling that matches the lemma's English apart from case takes the lemma's case: "GOOGLE"
    // with lemma "Google" is stored as "Google".
    if (!lemmaEnglish.empty() && AsciiLower(plain) == AsciiLower(lemmaEnglish)) return lemmaEnglish;
    const bool lettersOnly = plain.find('-') == std::string::npos;
    const bool capitalFirst = plain[0] >= 'A' && plain[0] <= 'Z';
    // "Ctrl" becomes "ctrl"; "LAN" has no small letter and stays; "iPhone" does not start with a
    // capital and stays; "Wi-Fi" has a hyphen and stays.
    return lettersOnly && capitalFirst && HasSmall(plain) ? AsciiLower(plain) : plain;
}

std::string EnglishOfLemma(std::string_view lemma) {
    const std::size_t dash = lemma.find('-');
    // Only the first dash splits the lemma, and a lemma that starts with a dash has no katakana
    // part and gives no English.
    if (dash == std::string_view::npos || dash == 0) return {};
    const std::string_view english = lemma.substr(dash + 1);
    // Only letters and hyphens: "ＷｉＦｉ" and "ad hoc" are no spellings here.
    for (char c : english)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-')) return {};
    // Hyphens pass the filter above, and PlainLatin then refuses doubled, leading or trailing
    // ones.
    return PlainLatin(english);
}

bool CostedAsLatin(const Word& word) {
    // A word needs the latin flag and at least one full-width small letter, so a word of capitals
    // only is costed like any other word.
    return word.latin && std::any_of(word.surface.begin(), word.surface.end(),
                                     [](Code c) { return c >= kFullSmallA && c <= kFullSmallZ; });
}

// The adjustment is 24 less three for each unit of CountBits(count), floored at -4. It would reach
// 24 - 30 = -6 once CountBits gives 10, so from there on it stays at -4.
int LatinCostAdjustment(int count) { return std::max(-4, 24 - 3 * CountBits(count)); }

bool NeedsCapitalForm(const Word& word) {
    // Only surfaces of exactly two letters, both full-width small.
    return word.latin && word.surface.size() == 2 && std::all_of(word.surface.begin(), word.surface.end(), [](Code c) {
               return c >= kFullSmallA && c <= kFullSmallZ;
           });
}

Word CapitalForm(const Word& word) {
    Word w = word;
    // Only the first letter is raised: ｕｐ becomes Ｕｐ.
    w.surface[0] = static_cast<Code>(w.surface[0] - kFullSmallA + kFullCapitalA);
    return w;
}

bool PluralOf(const std::string& spelling, const Reading& reading, std::string* pluralSpelling,
              Reading* pluralReading) {
    // Only lower-case ASCII spellings with a nonempty reading take a plural, so r.back() below is
    // always valid.
    if (spelling.empty() || reading.empty() ||
        !std::all_of(spelling.begin(), spelling.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return false;
    const char last = spelling.back();
    // Endings that would not take a plain "+s" are refused.
    if (last == 's' || last == 'x' || last == 'z' || last == 'h' || last == 'y') return false;
    Reading r = reading;
    const std::uint8_t mora = r.back();
    // The final mora is replaced rather than extended: "note" ノート gives ノーツ.
    if (mora == kMoraTo || mora == kMoraDo) {
        r.back() = mora == kMoraTo ? kMoraTsu : kMoraZu;
    } else {
        const int row = pelorin::mora_codes::kMoraTable[mora].consonant;
        // Voiceless rows (カ サ タ ハ パ ファ キャ シャ チャ ツァ ティ トゥ) and グ take ス.
        const bool voiceless = row == 3 || row == 7 || row == 10 || row == 14 || row == 17 || row == 25 || row == 27 ||
                               row == 30 || row == 33 || row == 35 || row == 36 || row == 38 || mora == kMoraGu ||
                               mora == kMoraSokuon;
        // Any row not in the list takes ズ: "team" チーム gives チームズ.
        r.push_back(voiceless ? kMoraSu : kMoraZu);
    }
    *pluralSpelling = spelling + "s";
    *pluralReading = std::move(r);
    return true;
}

// The spelling is kept as given, and a hyphened one is also filed under its letters joined
// together.
void LoanwordSpellings::Add(const std::string& english, const Word& word, std::uint32_t group) {
    candidates_[english].push_back({word, group});
    if (english.find('-') == std::string::npos) return;
    std::string joined;
    for (char c : english)
        if (c != '-') joined += c;
    // The joined form goes through StoredLatin, so "E-mail" is joined to "Email" and filed as
    // "email".
    candidates_[StoredLatin(joined, AsciiLower(joined) == AsciiLower(english) ? english : std::string())].push_back(
        {word, group});
}

LoanwordSpellings::Result LoanwordSpellings::Words(SjisEncoder& encoder,
                                                   const std::map<std::uint32_t, int>& groupMedians,
                                                   const WordFrequency* frequency) const {
    Result result;
    // Gives false when the spelling cannot be encoded or its surface is longer than kMaxSurface;
    // parts of speech 4 and 5 go to the proper list.
    auto add = [&](const std::string& spelling, Word w) {
        if (!encoder.Encode(spelling, w.surface) || w.surface.size() > kMaxSurface) return false;
        // Found by folded capitals or from kana by its reading, it costs 75 more.
        w.kanaWritten = false;
        w.kanaPreferred = false;
        w.latin = true;
        (w.pos == 4 || w.pos == 5 ? result.proper : result.common).push_back(std::move(w));
        return true;
    };
    // Without frequency data every written count is 0.
    auto written = [frequency](const std::string& spelling) { return frequency ? frequency->LatinCount(spelling) : 0; };
    for (const auto& [english, candidates] : candidates_) {
        if (english.size() < 2) continue;  // a lone letter is read by the character table
        const Candidate* best = nullptr;
        int bestCost = 0;
        for (const Candidate& c : candidates) {
            auto median = groupMedians.find(c.group);
            // Cost is taken relative to the median of the candidate's group, or left as it is when
            // the group has no median.
            const int cost = c.word.cost - (median != groupMedians.end() ? median->second : 0);
            if (best != nullptr) {
                const int rank = CountRank(c.word.count), bestRank = CountRank(best->word.count);
                // A higher CountRank wins; at equal rank the lower relative cost wins, and on a
                // tie the earlier candidate stays. Each map entry was made by push_back, so best
                // is set before it is used.
                if (rank != bestRank ? rank < bestRank : cost >= bestCost) continue;
            }
            best = &c;
            bestCost = cost;
        }
        Word w = best->word;
        w.cost = bestCost;
        w.count = std::max(w.count, written(english));
        const std::string letters = AsciiLower(english);
        const bool hyphened = letters.find('-') != std::string::npos;
        // Pair weight 1 + log2(1 + count): a count of 0 weighs 1.0, a count of 7 weighs 4.0.
        if (!hyphened) result.pairs.push_back({letters, w.reading, 1.0 + std::log2(1.0 + w.count)});
        // Every spelling teaches the English rules, but only the words the
        // corpus or the everyday-word list knows take a record: the records
        // of dictionaries 0 and 1 are few, and a spelling nobody writes would
        // push out a Japanese word that the text does use.
        if (w.count == 0 && !w.common) continue;
        // A hyphened spelling is added but takes no plural, and neither does one whose encoding
        // failed.
        if (!add(english, w) || hyphened) continue;
        std::string plural;
        Reading pluralReading;
        // Only parts of speech 0 and 1 stored in lower case take a plural, and only when no row of
        // the lexicon already spells that plural.
        if ((w.pos == 0 || w.pos == 1) && letters == english && CountRank(w.count) >= kPluralRank &&
            PluralOf(english, w.reading, &plural, &pluralReading) && !candidates_.count(plural)) {
            Word p = w;
            p.reading = std::move(pluralReading);
            // The plural counts as an eighth of the singular or as often as it is written,
            // whichever is more: a singular met 80 times gives at least 10.
            p.count = std::max(w.count / 8, written(plural));
            add(plural, std::move(p));
        }
    }
    return result;
}

}  // namespace dicbuild
