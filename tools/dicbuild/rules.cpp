/*
 * Builds sections 9 to 12 as byte buffers through ByteWriter, plus the unified numbering that
 * heads the homograph section. NumberDictionaries must run first, because homograph rule words and
 * items are numbers in its space. Each rule builder takes its input by value, stable-sorts it by
 * word or key, and writes counts followed by records and pools.
 */
#include "rules.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "mora.h"

namespace dicbuild {

// Hands out consecutive ranges from a running counter that starts at n0. Example: n0=100, n2=20,
// n3=5, n4=0, n5=10, names=7 gives bases 100, 120, 125, 125, 135 and 135 for dictionaries 2, 3, 4,
// 5, 11 and 9, and 142 for dictionary 1.
UnifiedBases NumberDictionaries(std::size_t n0, std::size_t n2, std::size_t n3, std::size_t n4, std::size_t n5,
                                std::size_t names) {
    UnifiedBases b;
    std::uint32_t next = static_cast<std::uint32_t>(n0);
    auto take = [&](std::size_t count) {
        std::uint32_t base = next;
        next += static_cast<std::uint32_t>(count);
        return base;
    };
    b.base[1] = take(n2);     // dictionary 2
    b.base[2] = take(n3);     // dictionary 3
    b.base[3] = take(n4);     // dictionary 4
    b.base[4] = take(n5);     // dictionary 5
    b.base[5] = take(0);      // dictionary 11 (absent)
    b.base[6] = take(names);  // dictionary 9
    b.base[0] = next;         // dictionary 1 last: its tail has no number
    b.base[7] = UnifiedBases::kPatternBase;
    if (b.base[0] > UnifiedBases::kPatternBase) throw std::runtime_error("unified word numbers overflow");
    return b;
}

Bytes HomographSection(const UnifiedBases& bases, std::vector<HomographRule> rules) {
    // The stable sort by word keeps each word's rules in input order. Rule numbers are then
    // assigned in this sorted order.
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
    ByteWriter w;
    w.U16(8);
    for (auto b : bases.base) w.U16(b);
    // Rule pool and per-word rule numbers.
    std::vector<std::uint16_t> pool;
    std::vector<std::uint16_t> ruleStart;  // rule number -> pool index
    std::map<std::uint16_t, std::vector<std::uint16_t>> rulesOf;
    for (const HomographRule& r : rules) {
        rulesOf[r.word].push_back(static_cast<std::uint16_t>(ruleStart.size()));
        ruleStart.push_back(static_cast<std::uint16_t>(pool.size()));
        // The rule header holds the item count from bit 0, the anchor from bit 7 and the sequence
        // flag at bit 14, followed by the items. Example: 3 items, anchor 2, sequence gives 3 |
        // 256 | 16384 = 16643.
        pool.push_back(static_cast<std::uint16_t>(r.items.size() | r.anchor << 7 | (r.sequence ? 1 : 0) << 14));
        pool.insert(pool.end(), r.items.begin(), r.items.end());
    }
    // A word with one rule names it directly; with several, the index of its
    // first rule number in the rule list.  Rule numbers are pool indexes.
    std::vector<std::uint16_t> ruleList;
    w.U16(static_cast<unsigned>(rulesOf.size()));
    for (const auto& [word, numbers] : rulesOf) {
        w.U16(word);
        w.U16(static_cast<unsigned>(numbers.size()));
        // The count written just before tells the two cases apart: 1 means a pool index, more than
        // 1 means an index into the rule list.
        if (numbers.size() == 1) {
            w.U16(ruleStart[numbers[0]]);
        } else {
            w.U16(static_cast<unsigned>(ruleList.size()));
            for (auto n : numbers) ruleList.push_back(ruleStart[n]);
        }
    }
    w.U16(static_cast<unsigned>(ruleList.size()));
    for (auto v : ruleList) w.U16(v);
    w.U16(static_cast<unsigned>(pool.size()));
    for (auto v : pool) w.U16(v);
    w.U16(0);  // no tail entries
    return std::move(w.Data());
}

// Groups rules with equal keys. Each key points at a pool run holding the rule count, then for
// each rule a header (before count in the high byte, after count in the low byte) followed by the
// before and after items. Example: 1 before and 2 after give header 0x0102.
Bytes BoundarySection(std::vector<BoundaryRule> rules) {
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    std::vector<std::pair<std::uint16_t, std::uint16_t>> keys;  // key, pool index
    std::vector<std::uint16_t> pool;
    for (std::size_t i = 0; i < rules.size();) {
        std::size_t j = i;
        while (j < rules.size() && rules[j].key == rules[i].key) ++j;
        keys.emplace_back(rules[i].key, static_cast<std::uint16_t>(pool.size()));
        pool.push_back(static_cast<std::uint16_t>(j - i));
        for (std::size_t k = i; k < j; ++k) {
            const BoundaryRule& r = rules[k];
            pool.push_back(static_cast<std::uint16_t>(r.before.size() << 8 | r.after.size()));
            pool.insert(pool.end(), r.before.begin(), r.before.end());
            pool.insert(pool.end(), r.after.begin(), r.after.end());
        }
        i = j;
    }
    ByteWriter w;
    // Counts in this section are u32, and the pool size is written in bytes, twice its u16 count.
    w.U32(static_cast<std::uint32_t>(keys.size()));
    for (auto [key, index] : keys) {
        w.U16(key);
        w.U16(index);
    }
    w.U32(static_cast<std::uint32_t>(pool.size() * 2));
    for (auto v : pool) w.U16(v);
    return std::move(w.Data());
}

Bytes ParticleMaskSection(std::vector<ParticleMask> masks) {
    std::stable_sort(masks.begin(), masks.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
    ByteWriter w;
    w.U16(static_cast<unsigned>(masks.size()));
    for (const ParticleMask& m : masks) {
        w.U8(m.word >> 8);  // high byte first
        w.U8(m.word & 0xFF);
        w.U8(m.mask);
    }
    return std::move(w.Data());
}

// Each ending is one byte, with the distance in the high four bits and the mora count minus one in
// the low four, followed by its morae last first. Example: if ネット converts to three morae, its
// byte is 2 << 4 | 2 = 0x22.
Bytes LoanwordEndingSection() {
    // Rules of thumb for katakana words: the nucleus sits a fixed distance
    // from the end for these common endings.  Written last mora first.
    struct Ending {
        int distance;
        const char* kana;  // in reading order
    };
    const Ending endings[] = {
        {3, "ション"}, {3, "ジョン"}, {3, "ティー"},     {3, "ディー"},
        {3, "シャル"}, {3, "ロジー"}, {4, "グラフィー"}, {2, "ネット"},
    };
    ByteWriter w;
    w.U16(static_cast<unsigned>(std::size(endings)));
    for (const Ending& e : endings) {
        Reading r;
        // The limit of 16 morae matches the four-bit count. A failed conversion or an empty ending
        // stops the build with an exception.
        if (!KanaToMora(e.kana, r) || r.empty() || r.size() > 16) throw std::runtime_error("bad loanword ending");
        w.U8(static_cast<unsigned>(e.distance << 4 | (r.size() - 1)));
        for (auto it = r.rbegin(); it != r.rend(); ++it) w.U8(*it);
    }
    return std::move(w.Data());
}

}  // namespace dicbuild
