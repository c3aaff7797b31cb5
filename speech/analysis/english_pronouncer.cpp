#include "analysis/english_pronouncer.h"

#include <cstring>

#include "common/english_phonemes.h"

namespace pelorin::analysis {
namespace {

namespace ep = english_phonemes;

constexpr int kRootEntries = 26;  // the root lists the letters a..z
constexpr int kRootBytes = 1 + kRootEntries * ep::kEntryBytes;
constexpr int kMaxLetters = 64;
constexpr int kMaxSounds = kMaxLetters * ep::kMaxSoundsPerPhoneme;
constexpr uint16_t kSmallA = 0x8281;  // ａ
constexpr uint16_t kSmallZ = 0x829A;  // ｚ

uint32_t EntryValue(const uint8_t* entry) { return entry[0] | entry[1] << 8 | static_cast<uint32_t>(entry[2]) << 16; }

// The value of the entry with this key in the node at offset `node`; false
// when the node has none or runs past the block.
bool FindEntry(const LatinTables& tables, uint32_t node, int key, uint32_t* value) {
    if (node >= tables.dataSize) return false;
    const uint32_t count = tables.data[node];
    if (node + 1 + count * ep::kEntryBytes > tables.dataSize) return false;
    const uint8_t* entry = tables.data + node + 1;
    for (uint32_t i = 0; i < count; ++i, entry += ep::kEntryBytes) {
        const uint32_t v = EntryValue(entry);
        if (static_cast<int>(v & 0x3F) == key) {
            *value = v >> 6;
            return true;
        }
    }
    return false;
}

// The key of tree level `level` (1, 2, 3 ...) for the letter at `index`: the
// letter 1 to the right, 1 to the left, 2 to the right, 2 to the left ...
int ContextKey(const uint8_t* letters, int length, int index, int level) {
    const int distance = (level + 1) / 2;
    const int at = level % 2 == 1 ? index + distance : index - distance;
    return at < 0 || at >= length ? ep::kBoundary : letters[at];
}

int DefaultPhoneme(const uint8_t* letters, int index) {
    return index == 0 ? ep::kDefaultFirst[letters[0]] : ep::kDefaultOther[letters[index]];
}

bool InClusterTable(const uint8_t* table, uint32_t count, int width, const uint8_t* run) {
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t mid = low + (high - low) / 2;
        const int c = std::memcmp(table + mid * width, run, width);
        if (c == 0) return true;
        if (c < 0) low = mid + 1;
        else high = mid;
    }
    return false;
}

}  // namespace

int EnglishPhoneme(const LatinTables& tables, const uint8_t* letters, int length, int index) {
    const int fallback = DefaultPhoneme(letters, index);
    if (tables.data == nullptr || tables.dataSize < static_cast<uint32_t>(kRootBytes)) return fallback;
    uint32_t node = tables.dataSize - kRootBytes;
    if (tables.data[node] != kRootEntries) return fallback;
    int key = letters[index];
    // Every step goes back towards the start of the block, so the walk ends.
    for (int level = 1;; ++level) {
        uint32_t value = 0;
        if (!FindEntry(tables, node, key, &value)) return fallback;
        if (value >= ep::kLeaf) return ep::LeafPhoneme(value);
        if (value == 0 || value > node) return fallback;
        node -= value;
        key = ContextKey(letters, length, index, level);
    }
}

bool AcceptablePhonemes(const LatinTables& tables, const uint8_t* phonemes, int count) {
    bool vowel = false;
    for (int i = 0; i < count; ++i) vowel = vowel || ep::IsVowelPhoneme(phonemes[i]);
    if (!vowel) return false;
    if (count >= 2 &&
        (phonemes[0] == ep::kPhonemeMoraicN || phonemes[0] == ep::kPhonemeSokuon || phonemes[0] == ep::kPhonemeLong) &&
        ep::IsConsonantPhoneme(phonemes[1]))
        return false;
    for (int i = 0; i < count;) {
        if (!ep::IsConsonantPhoneme(phonemes[i])) {
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < count && ep::IsConsonantPhoneme(phonemes[i + run])) ++run;
        const bool beforeVowel = i + run < count;  // the run ends at a vowel phoneme
        if (run >= 5) return false;
        if (run == 4 && !InClusterTable(tables.tableB, tables.countB, 4, phonemes + i)) return false;
        if (run == 3 && beforeVowel && !InClusterTable(tables.tableA, tables.countA, 3, phonemes + i)) return false;
        i += run;
    }
    return true;
}

int PronounceEnglish(const LatinTables& tables, const uint16_t* letters, int length, int outSize, uint8_t* out) {
    if (length <= 0 || length > kMaxLetters) return 0;
    uint8_t word[kMaxLetters];
    for (int i = 0; i < length; ++i) {
        if (letters[i] < kSmallA || letters[i] > kSmallZ) return 0;
        word[i] = static_cast<uint8_t>(letters[i] - kSmallA);
    }
    // Silent letters are dropped; each phoneme keeps the letter it came from.
    uint8_t phonemes[kMaxLetters], from[kMaxLetters];
    int count = 0;
    for (int i = 0; i < length; ++i) {
        const int p = EnglishPhoneme(tables, word, length, i);
        if (!ep::IsVowelPhoneme(p) && !ep::IsConsonantPhoneme(p)) continue;
        phonemes[count] = static_cast<uint8_t>(p);
        from[count++] = word[i];
    }
    if (!AcceptablePhonemes(tables, phonemes, count)) return 0;
    ep::Sound sounds[kMaxSounds];
    int n = 0;
    for (int i = 0; i < count; ++i) n += ep::PhonemeSounds(phonemes[i], from[i], sounds + n);
    return ep::AssembleMorae(sounds, n, out, outSize);
}

}  // namespace pelorin::analysis
