/*
 * Each word is counted under group keys: one for its written form, one for its reading, and a
 * second reading key for a voicing word. GroupLimit keeps one count per key. Both selection
 * functions first add every fixed-entry word to the groups, so those words take room before any
 * other. Other words are then admitted in order while all of their keys are below the limit.
 * TakeMostUseful also caps the total and returns the overflow; KeepFitting keeps the input order
 * and drops what does not fit.
 */
#include "selection.h"

#include <algorithm>
#include <vector>

namespace dicbuild {

namespace {

// Group keys: a kind byte ('S' written form, 'R' reading), the part of speech
// and the characters or mora codes.
std::string SurfaceKey(const Word& w) {
    // The part of speech and each 16-bit code are stored high byte first, so the key compares byte
    // by byte.
    std::string key{'S', static_cast<char>(w.pos >> 8), static_cast<char>(w.pos & 0xFF)};
    for (Code c : w.surface) {
        key += static_cast<char>(c >> 8);
        key += static_cast<char>(c & 0xFF);
    }
    return key;
}

std::string ReadingKey(const Word& w, std::uint8_t firstMora) {
    std::string key{'R', static_cast<char>(w.pos >> 8), static_cast<char>(w.pos & 0xFF), static_cast<char>(firstMora)};
    // Needs a non-empty reading: the first mora is replaced by `firstMora` and the rest is
    // appended byte for byte.
    key.append(w.reading.begin() + 1, w.reading.end());
    return key;
}

std::vector<std::string> GroupKeys(const Word& w) {
    std::vector<std::string> keys{SurfaceKey(w)};
    if (!w.reading.empty()) {
        keys.push_back(ReadingKey(w, w.reading[0]));
        // Kana text that starts voiced is also searched with the first mora
        // unvoiced, for words that take sequential voicing.
        std::uint8_t voiced = VoicedMora(w.reading[0]);
        if (w.rendaku && voiced != 0) keys.push_back(ReadingKey(w, voiced));
    }
    return keys;
}

}  // namespace

bool GroupLimit::Fits(const Word& word) const {
    for (const std::string& key : GroupKeys(word)) {
        auto it = words_.find(key);
        // A key not yet in the map counts as 0; one full key makes the whole word not fit.
        if (it != words_.end() && it->second >= wordsPerGroup_) return false;
    }
    return true;
}

void GroupLimit::Add(const Word& word) {
    for (std::string& key : GroupKeys(word)) ++words_[std::move(key)];
}

bool NamesAfterCommonWords(const Word& a, const Word& b) {
    auto tier = [](const Word& w) {
        if (w.count > 0) return 0;
        bool name = w.pos == 4 || w.pos == 5;
        // Tier 1 holds common words and names with cost at most -1000. For example, cost -1500
        // falls in tier 1 and -500 in tier 2.
        return name && w.cost > kFrequentName ? 2 : 1;
    };
    if (tier(a) != tier(b)) return tier(a) < tier(b);
    return MoreUseful(a, b);
}

WordList TakeMostUseful(WordList& words, std::size_t limit, GroupLimit& groups, UsefulnessOrder order) {
    std::stable_sort(words.begin(), words.end(), order);
    WordList kept, rest;
    std::size_t fixedCount = 0;
    for (const Word& w : words) {
        if (w.fixedSlots.empty()) continue;
        ++fixedCount;
        groups.Add(w);
    }
    for (Word& w : words) {
        bool fixed = !w.fixedSlots.empty();
        if (fixed) {
            --fixedCount;
            kept.push_back(std::move(w));
        } else if (kept.size() + fixedCount < limit && groups.Fits(w)) {
            groups.Add(w);
            kept.push_back(std::move(w));
        } else {
            rest.push_back(std::move(w));
        }
    }
    words = std::move(kept);
    return rest;
}

void KeepFitting(WordList& words, GroupLimit& groups) {
    for (const Word& w : words)
        if (!w.fixedSlots.empty()) groups.Add(w);
    WordList kept;
    for (Word& w : words) {
        bool fixed = !w.fixedSlots.empty();
        if (fixed || groups.Fits(w)) {
            // Fixed words were already counted in the first pass.
            if (!fixed) groups.Add(w);
            kept.push_back(std::move(w));
        }
    }
    words = std::move(kept);
}

}  // namespace dicbuild
