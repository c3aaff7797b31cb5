/*
 * Builds the given-names section from name entries and kanji readings. Readings are taken lowest
 * cost first into a name pool, then each written name of up to five kanji is split by AlignReading
 * into one fragment per character, drawn from NameFragments. Fragment use is counted per
 * character, and the most used fragments become that character's choice list. The output holds, in
 * order, the character table, choice lists, fragment pool, name entries, name pool and first-mora
 * index.
 */
#include "names.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace dicbuild {

namespace {

constexpr std::size_t kMaxNameCharacters = 5;
constexpr std::size_t kMaxChoices = 6;    // fragments per character (bounds the search at run time)
constexpr std::size_t kMaxPool = 0xFFF0;  // u16 sizes of the pools

// r must be non-empty: voicing reads the first mora and the ッ form reads the last. Every variant
// keeps r's length.
void AddVariants(const Reading& r, std::set<Reading>& out) {
    out.insert(r);
    if (std::uint8_t voiced = VoicedMora(r[0])) {
        Reading v = r;
        v[0] = voiced;
        out.insert(v);
    }
    // A final ツ, チ, キ or ク can become ッ before the next character (一 -> イッ).
    std::uint8_t last = r.back();
    if (r.size() >= 2 && (last == 52 || last == 51 || last == 16 || last == 17)) {
        Reading g = r;
        g.back() = kMoraSokuon;
        out.insert(g);
    }
}

}  // namespace

// The set drops duplicates across on, kun and nanori readings and their variants, and yields
// fragments in lexicographic order of mora codes. AlignReading tries them in that order and keeps
// the first split it finds.
std::vector<Reading> NameFragments(const KanjiReadings& readings) {
    std::set<Reading> all;
    for (const auto* list : {&readings.on, &readings.kun, &readings.nanori})
        for (const Reading& r : *list) AddVariants(r, all);
    return {all.begin(), all.end()};
}

// Depth-first search where the first complete split wins, so the result depends on the order of
// each candidate list. Example: a 3-mora reading, a first character with fragments of 1 and 2
// morae and a second character with one 2-mora fragment succeeds with the 1-mora choice. With no
// characters, only an empty reading aligns.
std::optional<std::vector<Reading>> AlignReading(const std::vector<std::vector<Reading>>& candidates,
                                                 const Reading& reading) {
    // Depth-first over characters; names are short, so this stays small.
    std::vector<Reading> chosen;
    auto solve = [&](auto&& self, std::size_t ch, std::size_t pos) -> bool {
        if (ch == candidates.size()) return pos == reading.size();
        for (const Reading& frag : candidates[ch]) {
            if (pos + frag.size() > reading.size()) continue;
            if (!std::equal(frag.begin(), frag.end(), reading.begin() + static_cast<std::ptrdiff_t>(pos))) continue;
            chosen.push_back(frag);
            if (self(self, ch + 1, pos + frag.size())) return true;
            chosen.pop_back();
        }
        return false;
    };
    if (!solve(solve, 0, 0)) return std::nullopt;
    return chosen;
}

NameSection BuildNameSection(SjisEncoder& encoder, std::vector<GivenName> names,
                             const std::map<Code, KanjiReadings>& kanji) {
    // Lowest cost first, with ties kept in input order. This order decides which readings fit the
    // pool and which accent a repeated reading keeps.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.cost < b.cost; });

    // Distinct readings, most frequent first, while the name pool has room.
    std::map<Reading, std::uint8_t> accentOf;
    std::size_t poolSize = 0;
    for (const GivenName& n : names) {
        if (n.reading.size() > 255 || accentOf.count(n.reading)) continue;
        // This is break, not continue: once one reading does not fit, every later reading is
        // dropped, even a shorter one. Each reading costs one length byte plus its morae, e.g. 4
        // bytes for 3 morae.
        if (poolSize + 1 + n.reading.size() > kMaxPool) break;
        poolSize += 1 + n.reading.size();
        accentOf[n.reading] = n.accent == kNoAccent ? 0 : n.accent;
    }

    // Align written names with their characters' readings; count fragment use.
    NameSection result;
    std::map<Code, std::map<Reading, int>> uses;
    std::map<Code, std::vector<Reading>> fragmentCache;
    for (const GivenName& n : names) {
        if (!accentOf.count(n.reading)) continue;
        CodeString surface;
        if (!encoder.Encode(n.surface, surface) || surface.size() > kMaxNameCharacters) continue;
        std::vector<std::vector<Reading>> candidates;
        bool allKanji = true;
        for (Code c : surface) {
            auto k = kanji.find(c);
            // Any character below 0x889F, or one with no entry in kanji, rules out the whole name.
            if (c < 0x889F || k == kanji.end()) {
                allKanji = false;
                break;
            }
            auto cached = fragmentCache.find(c);
            if (cached == fragmentCache.end()) cached = fragmentCache.emplace(c, NameFragments(k->second)).first;
            candidates.push_back(cached->second);
        }
        if (!allKanji) continue;
        auto aligned = AlignReading(candidates, n.reading);
        if (!aligned) continue;
        ++result.aligned;
        for (std::size_t i = 0; i < surface.size(); ++i) ++uses[surface[i]][(*aligned)[i]];
    }

    // Choice lists: each character's most used fragments; fragments stored once.
    Bytes fragmentPool;
    std::map<Reading, std::uint16_t> fragmentOffset;
    std::vector<std::uint16_t> listArea;
    std::vector<std::pair<Code, std::uint16_t>> characters;
    for (const auto& [code, counts] : uses) {
        std::vector<std::pair<int, Reading>> ranked;
        // Negated counts make the ascending stable sort put the most used fragment first. Equal
        // counts keep the map's fragment order.
        for (const auto& [frag, count] : counts) ranked.emplace_back(-count, frag);
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        if (ranked.size() > kMaxChoices) ranked.resize(kMaxChoices);
        std::vector<std::uint16_t> offsets;
        for (const auto& [count, frag] : ranked) {
            auto it = fragmentOffset.find(frag);
            if (it == fragmentOffset.end()) {
                // A fragment that does not fit is left out of this list only; later, shorter
                // fragments may still be added.
                if (fragmentPool.size() + 1 + frag.size() > kMaxPool) continue;
                it = fragmentOffset.emplace(frag, static_cast<std::uint16_t>(fragmentPool.size())).first;
                fragmentPool.push_back(static_cast<std::uint8_t>(frag.size()));
                fragmentPool.insert(fragmentPool.end(), frag.begin(), frag.end());
            }
            offsets.push_back(it->second);
        }
        // A character with no stored fragment, or whose list would overflow the area, gets no
        // record at all.
        if (offsets.empty() || listArea.size() + 1 + offsets.size() > kMaxPool) continue;
        characters.emplace_back(code, static_cast<std::uint16_t>(listArea.size()));
        listArea.push_back(static_cast<std::uint16_t>(offsets.size()));
        listArea.insert(listArea.end(), offsets.begin(), offsets.end());
    }
    // Padding to an even length keeps the u16 count written after the pool at an even offset
    // within the section.
    if (fragmentPool.size() % 2) fragmentPool.push_back(0);

    // Names sorted by reading (a shorter reading before its extensions).
    Bytes namePool;
    std::vector<std::pair<std::uint8_t, std::uint16_t>> entries;
    std::vector<std::uint16_t> firstMora;
    for (const auto& [reading, accent] : accentOf) {
        while (firstMora.size() <= reading[0]) firstMora.push_back(static_cast<std::uint16_t>(entries.size()));
        entries.emplace_back(accent, static_cast<std::uint16_t>(namePool.size()));
        namePool.push_back(static_cast<std::uint8_t>(reading.size()));
        namePool.insert(namePool.end(), reading.begin(), reading.end());
    }
    firstMora.push_back(static_cast<std::uint16_t>(entries.size()));
    if (namePool.size() % 2) namePool.push_back(0);

    ByteWriter w;
    w.U16(static_cast<unsigned>(characters.size()));
    for (auto [code, list] : characters) {
        w.U16(code);
        w.U16(list);
    }
    w.U16(static_cast<unsigned>(listArea.size()));
    for (auto v : listArea) w.U16(v);
    w.U16(static_cast<unsigned>(fragmentPool.size()));
    w.Append(fragmentPool);
    w.U16(static_cast<unsigned>(entries.size()));
    for (auto [accent, offset] : entries) {
        // Each entry is four bytes: a zero byte, the accent, and the reading's offset in the name
        // pool.
        w.U8(0);
        w.U8(accent);
        w.U16(offset);
    }
    w.U16(static_cast<unsigned>(namePool.size()));
    w.Append(namePool);
    w.U16(static_cast<unsigned>(firstMora.size()));
    for (auto v : firstMora) w.U16(v);

    result.data = std::move(w.Data());
    result.names = entries.size();
    result.characters = characters.size();
    return result;
}

}  // namespace dicbuild
