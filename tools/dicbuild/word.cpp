#include "word.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace dicbuild {

int CountBits(int count) {
    int bits = 0;
    for (; count > 0; count >>= 1) ++bits;
    return bits;
}

int CountRank(int count) { return CountBits(count) / 3; }

namespace {

// The counts of Latin spellings are borrowed from their katakana forms and
// compared by their rank, as their costs are: each stands for the lowest
// count of its rank (0 for 0..3, 4 for 4..31, 32 for 32..255 ...).
int UsefulCount(const Word& w) {
    if (!w.latin) return w.count;
    const int rank = CountRank(w.count);
    return rank == 0 ? 0 : 1 << (3 * rank - 1);
}

}  // namespace

bool MoreUseful(const Word& a, const Word& b) {
    const int ca = UsefulCount(a), cb = UsefulCount(b);
    if (ca != cb) return ca > cb;
    // Among words the corpus shows as often, the Japanese ones first: a
    // spelling in Latin letters the text seldom uses would otherwise take the
    // place of a word it does, and the English pronouncer reads it anyway.
    if (a.latin != b.latin) return b.latin;
    return a.cost < b.cost;
}

void SortBySurface(WordList& words, bool tableWordsFirst) {
    std::stable_sort(words.begin(), words.end(), [tableWordsFirst](const Word& a, const Word& b) {
        if (a.surface != b.surface) return a.surface < b.surface;
        if (tableWordsFirst && (a.fromTable || b.fromTable))
            return a.fromTable && b.fromTable ? a.cost < b.cost : a.fromTable;
        return MoreUseful(a, b);
    });
}

void RemoveDuplicates(WordList& words) {
    // Counter classes are part of the key: 日 ニチ is three words of
    // dictionary 3 that differ only in them (a day, a date's day, a plain count).
    std::map<std::tuple<CodeString, Reading, std::uint16_t, std::uint8_t, std::uint8_t, std::uint8_t>, std::size_t>
        seen;
    WordList kept;
    for (Word& w : words) {
        auto key = std::make_tuple(w.surface, w.reading, w.pos, w.finalClass, w.initialClass, w.accentClass);
        auto it = seen.find(key);
        if (it == seen.end()) {
            seen.emplace(std::move(key), kept.size());
            kept.push_back(std::move(w));
            continue;
        }
        Word& old = kept[it->second];
        old.fixedSlots.insert(old.fixedSlots.end(), w.fixedSlots.begin(), w.fixedSlots.end());
        const int count = std::max(old.count, w.count);
        if (w.fromTable != old.fromTable ? w.fromTable : MoreUseful(w, old)) {
            std::vector<int> slots = std::move(old.fixedSlots);
            old = std::move(w);
            old.fixedSlots = std::move(slots);
        }
        old.count = count;
    }
    words = std::move(kept);
}

}  // namespace dicbuild
