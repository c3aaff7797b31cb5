#include "unidic.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "image.h"
#include "latin_words.h"

namespace dicbuild {

namespace {

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string DropTail(std::string_view s, std::string_view tail) {
    return std::string(s.substr(0, s.size() - tail.size()));
}

bool AllKana(std::string_view utf8) {
    for (char32_t c : DecodeUtf8(utf8))
        if (!((c >= U'ぁ' && c <= U'ゖ') || (c >= U'ァ' && c <= U'ヶ') || c == U'ー')) return false;
    return true;
}

// Conjugation types of UniDic mapped to the dictionary-form ending, its
// reading and the part of speech of the stem.
// The continuative ending (書く: 書き) is what the verb's noun form ends in.
struct Conjugation {
    const char* type;
    const char* ending;
    const char* endingKana;
    int pos;
    const char* continuative;
    const char* continuativeKana;
};
constexpr Conjugation kConjugations[] = {
    {"五段-カ行", "く", "ク", 16, "き", "キ"},   {"五段-ガ行", "ぐ", "グ", 18, "ぎ", "ギ"},
    {"五段-サ行", "す", "ス", 19, "し", "シ"},   {"五段-タ行", "つ", "ツ", 20, "ち", "チ"},
    {"五段-ナ行", "ぬ", "ヌ", 21, "に", "ニ"},   {"五段-バ行", "ぶ", "ブ", 22, "び", "ビ"},
    {"五段-マ行", "む", "ム", 23, "み", "ミ"},   {"五段-ラ行", "る", "ル", 24, "り", "リ"},
    {"五段-ワア行", "う", "ウ", 25, "い", "イ"},
};

}  // namespace

std::string SpokenParticles(const std::string& kana, const std::string& pron) {
    // Katakana are three bytes in UTF-8; the pronunciation differs from the
    // reading in long vowels (ー for ウ) and in these three, character for
    // character, so only readings of the same length are compared.
    if (kana.size() != pron.size()) return kana;
    static const std::pair<std::string_view, std::string_view> kSpoken[] = {{"ハ", "ワ"}, {"ヘ", "エ"}, {"ヲ", "オ"}};
    std::string out = kana;
    for (std::size_t i = 0; i + 3 <= out.size(); i += 3) {
        for (const auto& [written, spoken] : kSpoken)
            if (out.compare(i, 3, written) == 0 && pron.compare(i, 3, spoken) == 0) out.replace(i, 3, spoken);
    }
    return out;
}

int RelativeCost(int cost, int groupMedian) { return cost - groupMedian; }

bool ParseLexLine(std::string_view line, LexRow& row) {
    std::vector<std::string> f;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else if (c == ',') {
            f.push_back(std::move(field));
            field.clear();
        } else if (c != '\r') {
            field += c;
        }
    }
    f.push_back(std::move(field));
    if (f.size() < 31) return false;
    row.surface = f[0];
    row.leftId = std::atoi(f[1].c_str());
    row.rightId = std::atoi(f[2].c_str());
    row.cost = std::atoi(f[3].c_str());
    row.pos1 = f[4];
    row.pos2 = f[5];
    row.pos3 = f[6];
    row.pos4 = f[7];
    row.cType = f[8];
    row.cForm = f[9];
    row.lemma = f[11];
    row.iType = f[17];
    row.iForm = f[18];
    row.fForm = f[20];
    row.kana = SpokenParticles(f[24], f[13]);
    row.aType = f[28];
    row.aConType = f[29];
    row.orthBase = f[14];
    row.formBase = f[27];
    row.lemmaId = f.size() > 32 ? f[32] : "";
    return true;
}

StemSplit SplitInflecting(const LexRow& row) {
    StemSplit s;
    if (row.cForm != "終止形-一般") return s;
    auto split = [&](std::string_view ending, std::string_view endingKana, int pos) {
        if (!EndsWith(row.surface, ending) || !EndsWith(row.kana, endingKana)) return;
        s.stem = DropTail(row.surface, ending);
        s.stemKana = DropTail(row.kana, endingKana);
        if (!s.stem.empty() && !s.stemKana.empty()) s.pos = pos;
    };
    auto continuative = [&](std::string_view ending, std::string_view endingKana) {
        if (s.pos < 0) return;
        s.continuative = s.stem + std::string(ending);
        s.continuativeKana = s.stemKana + std::string(endingKana);
    };
    if (row.pos1 == "動詞") {
        for (const Conjugation& c : kConjugations) {
            if (row.cType != c.type) continue;
            split(c.ending, c.endingKana, c.pos);
            continuative(c.continuative, c.continuativeKana);
        }
        if (row.cType.rfind("上一段-", 0) == 0 || row.cType.rfind("下一段-", 0) == 0) {
            split("る", "ル", 15);
            continuative("", "");
        }
        if (row.cType == "サ行変格") {
            if (EndsWith(row.surface, "ずる")) split("ずる", "ズル", 27);
            else split("する", "スル", 26);
        }
        if (s.pos == 16 && row.lemma == "行く") s.pos = 17;
        // The honorific ら-row verbs take い in the continuative and the
        // imperative (下さい, なさい, ございます), as their kana forms do.
        if (s.pos == 24 && row.lemma == "下さる") s.pos = 75;
        if (s.pos == 24 && row.lemma == "為さる") s.pos = 80;
        if (s.pos == 24 && row.lemma == "御座る") s.pos = 76;
    } else if (row.pos1 == "形容詞" && row.cType == "形容詞") {
        split("い", "イ", 7);
        if (s.pos == 7 && EndsWith(s.stem, "し")) s.pos = 8;
    }
    return s;
}

std::uint8_t AccentOf(std::string_view aType) {
    if (aType.empty() || aType[0] < '0' || aType[0] > '9') return kNoAccent;
    int value = 0;
    for (char c : aType) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    // Nuclei beyond the seventh mora cannot be stored; such long words read flat.
    return static_cast<std::uint8_t>(value > 7 ? 0 : value);
}

void JoiningOf(std::string_view field, std::uint8_t& joining, std::int8_t& offset, bool& hasOffset) {
    joining = 0;
    offset = 0;
    hasOffset = false;
    if (field.empty() || field == "*") return;
    // Pick the form given for nouns, else the first form.
    std::string_view chosen;
    std::size_t start = 0;
    while (start <= field.size()) {
        std::size_t end = field.find(',', start);
        if (end == std::string_view::npos) end = field.size();
        std::string_view part = field.substr(start, end - start);
        if (chosen.empty()) chosen = part;
        if (part.rfind("名詞%", 0) == 0) {
            chosen = part;
            break;
        }
        start = end + 1;
    }
    std::size_t percent = chosen.find('%');
    if (percent != std::string_view::npos) chosen = chosen.substr(percent + 1);
    if (chosen.size() < 2 || chosen[0] != 'F') return;
    int kind = chosen[1] - '0';
    std::size_t at = chosen.find('@');
    if (at != std::string_view::npos) {
        offset = static_cast<std::int8_t>(std::atoi(std::string(chosen.substr(at + 1)).c_str()));
        hasOffset = true;
    }
    // F1 keeps the accent before; F2 accents the ending only after a flat
    // word; F3 only after an accented one; F4 always; F5 makes the phrase flat.
    switch (kind) {
        case 1: joining = 0; break;
        case 2: joining = 5; break;
        case 3: joining = 3; break;
        case 4: joining = 4; break;
        case 5:
            joining = 1;
            hasOffset = false;
            break;
        default: joining = 4; break;
    }
}

namespace {

// Part of speech of a non-inflecting row, -1 when the builder skips it.
// `target` says which dictionary candidate list it belongs to.
enum class Target { Skip, Common, Proper, Affix, GivenName };

Target Classify(const LexRow& r, int& pos) {
    const std::string& p1 = r.pos1;
    if (p1 == "名詞") {
        if (r.pos2 == "普通名詞") {
            pos = (r.pos3 == "サ変可能" || r.pos3 == "サ変形状詞可能") ? 1 : 0;
            return Target::Common;
        }
        if (r.pos2 == "固有名詞") {
            if (r.pos3 == "人名" && r.pos4 == "名") return Target::GivenName;
            pos = (r.pos3 == "地名" || (r.pos3 == "人名" && r.pos4 == "姓")) ? 5 : 4;
            return Target::Proper;
        }
        return Target::Skip;  // numerals and auxiliary stems come from the builder's own tables
    }
    if (p1 == "代名詞") {
        pos = 2;
        return Target::Common;
    }
    if (p1 == "形状詞") {
        if (r.pos2 == "一般") {
            pos = 9;
            return Target::Common;
        }
        if (r.pos2 == "タリ") {
            pos = 10;
            return Target::Common;
        }
        return Target::Skip;
    }
    if (p1 == "副詞") {
        pos = 11;
        return Target::Common;
    }
    if (p1 == "連体詞") {
        pos = 12;
        return Target::Common;
    }
    if (p1 == "接続詞") {
        pos = 13;
        return Target::Common;
    }
    if (p1 == "感動詞") {
        pos = 14;
        return Target::Common;
    }
    if (p1 == "接頭辞") {
        pos = 274;
        return Target::Affix;
    }
    if (p1 == "接尾辞") {
        if (r.pos2 == "名詞的") {
            if (r.pos3 == "助数詞") pos = 284;
            else if (r.pos3 == "サ変可能") pos = 280;
            else pos = 277;
            return Target::Affix;
        }
        if (r.pos2 == "形状詞的") {
            pos = 282;
            return Target::Affix;
        }
        return Target::Skip;
    }
    return Target::Skip;
}

// Words written with digits (０ read マル, １日 read ツイタチ, １２月) are left to
// the numerals of dictionary 5 and the number and counter rules, which read
// every such spelling the same way; so is 〇 written alone.
bool WrittenWithDigits(const std::string& surface) {
    std::u32string s = DecodeUtf8(surface);
    if (s == U"〇") return true;
    for (char32_t c : s)
        if ((c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９')) return true;
    return false;
}

}  // namespace

// Compounds that must show a word before their voicing decides its mark.
constexpr int kVoicingEvidence = 3;

bool TakesSequentialVoicing(std::string_view iType) {
    return iType.find("濁") != std::string_view::npos || iType.find("混合") != std::string_view::npos;
}

Lexicon ReadUniDic(const std::string& path, SjisEncoder& encoder, const WordFrequency* frequency, const Edict* common) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    Lexicon lex;
    std::map<std::string, int> functionCost;
    // Costs of every row by context-id group, and where each kept word came from.
    std::map<std::uint32_t, std::vector<int>> groupCosts;
    struct Kept {
        WordList* list;
        std::size_t index;
        std::uint32_t group;
    };
    std::vector<Kept> kept;
    std::vector<std::pair<std::size_t, std::uint32_t>> keptNames;
    LoanwordSpellings spellings;
    // Accents of the common nouns, and the continuative form of every stem kept,
    // to tell which verbs stand in as a flat noun (see Word::flatNoun).
    std::map<std::pair<std::string, std::string>, std::uint8_t> nounAccents;
    std::vector<std::pair<std::size_t, std::pair<std::string, std::string>>> continuatives;
    std::string line;
    LexRow row;
    while (std::getline(in, line)) {
        ++lex.rows;
        if (!ParseLexLine(line, row)) continue;
        const std::uint32_t group =
            static_cast<std::uint32_t>(row.leftId) << 16 | static_cast<std::uint32_t>(row.rightId);
        groupCosts[group].push_back(row.cost);
        // Sound-changed variants (rendaku or gemination forms) are made by rule at run time.
        if ((row.iForm != "*" && row.iForm != "基本形") || (row.fForm != "*" && row.fForm != "基本形")) continue;
        if (row.pos1 == "名詞" && row.pos2 == "普通名詞")
            nounAccents.emplace(std::make_pair(row.surface, row.kana), AccentOf(row.aType));
        if (row.pos1 == "助詞" || row.pos1 == "助動詞") {
            auto it = functionCost.find(row.surface);
            if (it == functionCost.end() || row.cost < it->second) {
                functionCost[row.surface] = row.cost;
                lex.functionJoining[row.surface] = row.aConType;
            }
            continue;
        }
        Word w;
        w.cost = row.cost;
        w.count = frequency ? frequency->Count(row.lemmaId, row.orthBase, row.formBase) : 0;
        w.common = common != nullptr && common->Contains(row.surface, row.kana);
        if (w.common && w.count == 0) w.count = 1;
        w.standsAlone = row.pos1 == "名詞" && row.pos2 == "普通名詞" && row.pos3 == "副詞可能";
        // UniDic marks words that may be voiced in a compound; EDICT's
        // compounds tell whether they mostly are (ごみ箱 ゴミバコ) or not
        // (新年会 シンネンカイ, 運動会 ウンドーカイ).
        w.rendaku = TakesSequentialVoicing(row.iType);
        if (w.rendaku && common != nullptr) {
            const Edict::Voicing v = common->CompoundVoicing(row.surface, row.kana);
            if (v.plain + v.voiced >= kVoicingEvidence && v.voiced * 4 < v.plain + v.voiced) w.rendaku = false;
        }
        std::string surface = row.surface, kana = row.kana, latin;
        WordList* target = nullptr;
        StemSplit stem = SplitInflecting(row);
        if (stem.pos >= 0) {
            surface = stem.stem;
            kana = stem.stemKana;
            w.pos = static_cast<std::uint16_t>(stem.pos);
            target = &lex.inflecting;
        } else if (row.pos1 == "動詞" || row.pos1 == "形容詞") {
            continue;  // other forms of inflecting words come from stem + ending
        } else {
            int pos = 0;
            Target t = Classify(row, pos);
            if (t == Target::Skip || WrittenWithDigits(surface)) continue;
            if (t == Target::GivenName) {
                GivenName name;
                name.surface = surface;
                name.accent = AccentOf(row.aType);
                name.cost = row.cost;
                if (KanaToMora(kana, name.reading) && !name.reading.empty()) {
                    keptNames.emplace_back(lex.givenNames.size(), group);
                    lex.givenNames.push_back(std::move(name));
                }
                continue;
            }
            // A name or place written in hiragana that the corpus never shows
            // only cuts ordinary kana text apart (それらの as それ + a surname
            // らの).
            if (t == Target::Proper && w.count == 0 && IsHiragana(surface)) continue;
            w.pos = static_cast<std::uint16_t>(pos);
            target = t == Target::Common ? &lex.common : t == Target::Proper ? &lex.proper : &lex.affixes;
            if (t == Target::Affix) JoiningOf(row.aConType, w.joining, w.offset, w.hasOffset);
            // Ｆｉｌｅ and ｆｉｌｅ are one word ｆｉｌｅ (latin_words.h), as
            // frequent as the text writes it or its katakana spelling ファイル.
            if (t != Target::Affix) latin = StoredLatin(PlainLatin(surface), EnglishOfLemma(row.lemma));
            if (latin.size() == 1) continue;  // a lone letter is read by the character table
            if (!latin.empty()) {
                surface = latin;
                w.latin = true;
                w.count = frequency ? std::max(frequency->KatakanaCount(row.lemmaId), frequency->LatinCount(latin)) : 0;
            }
        }
        if (!encoder.Encode(surface, w.surface) || !KanaToMora(kana, w.reading) || w.reading.empty() ||
            w.surface.size() > kMaxSurface || w.reading.size() > kMaxReading) {
            ++lex.dropped;
            continue;
        }
        w.accent = AccentOf(row.aType);
        // A stem's nucleus may lie in its ending (関する カンス'ル: the stem
        // カン carries 3); other words are clamped to their own morae.
        std::size_t accentLimit = w.reading.size();
        if (target == &lex.inflecting) {
            Reading whole;
            if (KanaToMora(row.kana, whole)) accentLimit = whole.size();
        }
        if (w.accent != kNoAccent && w.accent > accentLimit) w.accent = static_cast<std::uint8_t>(accentLimit);
        w.kanaWritten = AllKana(surface);
        w.kanaPreferred = w.kanaWritten;
        if (target != &lex.inflecting && target != &lex.affixes && IsKatakana(surface)) {
            const std::string english = EnglishOfLemma(row.lemma);
            if (!english.empty()) spellings.Add(english, w, group);
        }
        if (target == &lex.inflecting && !stem.continuativeKana.empty())
            continuatives.push_back({target->size(), {stem.continuative, stem.continuativeKana}});
        kept.push_back({target, target->size(), group});
        target->push_back(std::move(w));
    }
    for (const auto& [index, form] : continuatives) {
        auto it = nounAccents.find(form);
        if (it != nounAccents.end() && it->second == 0) lex.inflecting[index].flatNoun = true;
    }
    std::map<std::uint32_t, int> median;
    for (auto& [group, costs] : groupCosts) {
        auto mid = costs.begin() + static_cast<std::ptrdiff_t>(costs.size() / 2);
        std::nth_element(costs.begin(), mid, costs.end());
        median[group] = *mid;
    }
    for (const Kept& k : kept) {
        Word& w = (*k.list)[k.index];
        w.cost = RelativeCost(w.cost, median[k.group]);
    }
    for (auto [index, group] : keptNames)
        lex.givenNames[index].cost = RelativeCost(lex.givenNames[index].cost, median[group]);
    LoanwordSpellings::Result spelled = spellings.Words(encoder, median, frequency);
    lex.common.insert(lex.common.end(), spelled.common.begin(), spelled.common.end());
    lex.proper.insert(lex.proper.end(), spelled.proper.begin(), spelled.proper.end());
    lex.spellings = std::move(spelled.pairs);
    for (WordList* list : {&lex.common, &lex.proper}) {
        const std::size_t n = list->size();
        for (std::size_t i = 0; i < n; ++i)
            if (NeedsCapitalForm((*list)[i])) list->push_back(CapitalForm((*list)[i]));
    }
    return lex;
}

}  // namespace dicbuild
