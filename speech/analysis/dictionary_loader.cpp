// Indexing of the system dictionary image and the user dictionary image.
//
// Image: u32 format word (low byte 4), u32 whose high byte counts the
// sections, then the sections in file order, each u32 type, u32 size, data,
// padding to a multiple of 4. The image must end exactly after the last
// padding; types 0..12 are required, 13 and 16 optional, unknown types are
// skipped. Choices where the format leaves room:
//   - a known section type that occurs twice is refused;
//   - the word-cost list of section 0 must be strictly rising by id; bytes
//     after the connection matrix are allowed (the section need only be long
//     enough for it);
//   - section 9's rule pool size counts u16 items; word entries rise by their
//     unified number; an entry with more than one rule uses its third u16 as
//     the index of its first rule number in the rule list;
//   - sections 12 and 13 need only lie inside their section;
//   - the reading-index record number is read as the whole u16 (the low 11
//     bits of it are the classic field; larger dictionaries need the rest).
// Everything else is checked as the layout states; any failure gives -4 and
// leaves nothing loaded.
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/dictionary_sections.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/sorted_search.h"
#include "analysis/word_dictionary.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

constexpr int kSectionTypes = 17;
constexpr int kRepresentativeCount = 102;

struct SystemDictionaryState {
    bool loaded = false;
    bool sectionPresent[kSectionTypes] = {};
    uint32_t sectionCount = 0;
    // Section 0.
    const uint8_t* costList = nullptr;
    uint32_t costCount = 0;
    uint32_t costsOfKind[17] = {};  // the entries of word ids of kind k: [costsOfKind[k], costsOfKind[k + 1])
    const uint8_t* posTable = nullptr;
    const uint8_t* matrix = nullptr;
    uint32_t matrixRowBytes = 0;
    uint32_t matrixRows = 0;
    // Word dictionaries by number (0..5, 10, 11).
    WordDictionary words[kWordDictionarySlots];
    HomographRuleTables homographs;
    // Section 10.
    const uint8_t* boundaryKeys = nullptr;
    uint32_t boundaryKeyCount = 0;
    U16Run boundaryPool;
    // Section 11.
    const uint8_t* particles = nullptr;
    uint32_t particleCount = 0;
    // Section 12.
    const uint8_t* endings = nullptr;
    uint32_t endingCount = 0;
    LatinTables latin;
    uint32_t representatives[kPartOfSpeechCount] = {};
};

SystemDictionaryState g_dic;

// One bit for each record of dictionaries 0..3 that has an entry in the word
// cost list, made when the list is loaded: most candidates have none, and the
// bit answers for them without a search of the list (8 KiB a dictionary).
constexpr uint32_t kCostBitsKinds = 4;
uint64_t g_costBits[kCostBitsKinds][65536 / 64];
// With them, the bits set in the words before each word (2 KiB a
// dictionary): the list holds one entry per such record in record order, so
// a record's entry lies that many places, plus the bits below it in its own
// word, after the first entry of its kind.
uint16_t g_costRanks[kCostBitsKinds][65536 / 64];

bool IsRepresentedPos(int pos) { return (pos >= 93 && pos <= 101) || (pos >= 161 && pos <= 253); }

bool ParseConnections(const uint8_t* data, uint32_t size) {
    ByteReader r(data, size);
    const uint32_t count = r.U32();
    const uint8_t* list = r.Bytes(4ull * count);
    if (r.U16() != kPartOfSpeechCount) return false;
    const uint8_t* posTable = r.Bytes(4ull * kPartOfSpeechCount);
    const uint32_t columns = r.U16();
    const uint32_t rows = r.U16();
    const uint8_t* matrix = r.Bytes(static_cast<uint64_t>(rows) * columns);
    if (r.failed()) return false;
    for (uint32_t i = 1; i < count; ++i)
        if ((Le32(list + 4 * i) & 0xF000FFFF) <= (Le32(list + 4 * (i - 1)) & 0xF000FFFF)) return false;
    g_dic.costList = list;
    g_dic.costCount = count;
    for (uint32_t kind = 0, i = 0; kind <= 16; ++kind) {
        while (i < count && (Le32(list + 4 * i) >> 28) < kind) ++i;
        g_dic.costsOfKind[kind] = i;
    }
    for (auto& bits : g_costBits) std::fill(std::begin(bits), std::end(bits), 0);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = Le32(list + 4 * i);
        if ((id >> 28) < kCostBitsKinds) g_costBits[id >> 28][(id & 0xFFFF) / 64] |= 1ull << (id & 63);
    }
    for (uint32_t kind = 0; kind < kCostBitsKinds; ++kind) {
        uint32_t rank = 0;
        for (uint32_t word = 0; word < 65536 / 64; ++word) {
            g_costRanks[kind][word] = static_cast<uint16_t>(rank);
            rank += static_cast<uint32_t>(std::popcount(g_costBits[kind][word]));
        }
    }
    g_dic.posTable = posTable;
    g_dic.matrix = matrix;
    g_dic.matrixRowBytes = columns;
    g_dic.matrixRows = rows;
    return true;
}

bool ParseHomographRules(const uint8_t* data, uint32_t size) {
    ByteReader r(data, size);
    HomographRuleTables t;
    t.bases.count = r.U16();
    t.bases.data = r.Bytes(2ull * t.bases.count);
    t.wordCount = r.U16();
    t.words = r.Bytes(6ull * t.wordCount);
    t.ruleList.count = r.U16();
    t.ruleList.data = r.Bytes(2ull * t.ruleList.count);
    t.rulePool.count = r.U16();
    t.rulePool.data = r.Bytes(2ull * t.rulePool.count);
    t.tailCount = r.U16();
    t.tail = r.Bytes(4ull * t.tailCount);
    if (!r.AtEnd() || t.bases.count < 8) return false;
    for (uint32_t i = 0; i < t.wordCount; ++i) {
        const uint8_t* w = t.words + 6 * i;
        if (i > 0 && Le16(w) < Le16(w - 6)) return false;
        const uint16_t rules = Le16(w + 2);
        if (rules > 1 && static_cast<uint32_t>(Le16(w + 4)) + rules > t.ruleList.count) return false;
    }
    g_dic.homographs = t;
    return true;
}

bool ParseBoundaryRules(const uint8_t* data, uint32_t size) {
    ByteReader r(data, size);
    const uint32_t keys = r.U32();
    const uint8_t* entries = r.Bytes(4ull * keys);
    const uint32_t poolBytes = r.U32();
    const uint8_t* pool = r.Bytes(poolBytes);
    if (r.failed() || static_cast<uint64_t>(size) != 8 + 4ull * keys + poolBytes || poolBytes % 2 != 0) return false;
    for (uint32_t i = 0; i < keys; ++i) {
        if (Le16(entries + 4 * i + 2) >= poolBytes / 2) return false;
        if (i > 0 && Le16(entries + 4 * i) <= Le16(entries + 4 * (i - 1))) return false;
    }
    g_dic.boundaryKeys = entries;
    g_dic.boundaryKeyCount = keys;
    g_dic.boundaryPool = U16Run{pool, poolBytes / 2};
    return true;
}

bool ParseParticleMasks(const uint8_t* data, uint32_t size) {
    if (size < 2) return false;
    const uint32_t count = Le16(data);
    if (size != 2 + 3ull * count) return false;
    g_dic.particles = data + 2;
    g_dic.particleCount = count;
    return true;
}

bool ParseLoanwordEndings(const uint8_t* data, uint32_t size) {
    ByteReader r(data, size);
    const uint32_t count = r.U16();
    const uint32_t start = r.position();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t header = r.U8();
        r.Bytes((header & 0x0F) + 1u);
    }
    if (r.failed()) return false;
    g_dic.endings = data + start;
    g_dic.endingCount = count;
    return true;
}

bool ParseLatinTables(const uint8_t* data, uint32_t size) {
    ByteReader r(data, size);
    LatinTables t;
    t.countA = r.U16();
    t.tableA = r.Bytes(3ull * t.countA);
    t.countB = r.U16();
    t.tableB = r.Bytes(4ull * t.countB);
    t.dataSize = r.U32();
    t.data = r.Bytes(t.dataSize);
    if (r.failed()) return false;
    g_dic.latin = t;
    return true;
}

bool ParseSection(uint32_t type, const uint8_t* data, uint32_t size) {
    switch (type) {
        case 0: return ParseConnections(data, size);
        case 1:
        case 2:
        case 3:
            return ParseWordDictionary(data, size, static_cast<int>(type) - 1, WordDictionaryLayout::kIndexed, 4,
                                       &g_dic.words[type - 1]);
        case 4: return ParseWordDictionary(data, size, 3, WordDictionaryLayout::kIndexed, 6, &g_dic.words[3]);
        case 5: return ParseWordDictionary(data, size, 4, WordDictionaryLayout::kShort, 4, &g_dic.words[4]);
        case 6: return ParseWordDictionary(data, size, 5, WordDictionaryLayout::kShort, 4, &g_dic.words[5]);
        case 7: return ParseCharTable(data, size);
        case 8: return ParseGivenNames(data, size);
        case 9: return ParseHomographRules(data, size);
        case 10: return ParseBoundaryRules(data, size);
        case 11: return ParseParticleMasks(data, size);
        case 12: return ParseLoanwordEndings(data, size);
        case 13: return ParseLatinTables(data, size);
        case 16:
            return ParseWordDictionary(data, size, kPhraseDictionary, WordDictionaryLayout::kPhrases, 4,
                                       &g_dic.words[kPhraseDictionary]);
        default: return true;  // unknown type: skipped
    }
}

bool WalkSections(const uint8_t* image, uint32_t size) {
    if (size < 8 || (Le32(image) & 0xFF) != 4) return false;
    const uint32_t count = image[7];
    uint64_t pos = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos + 8 > size) return false;
        const uint32_t type = Le32(image + pos);
        const uint32_t length = Le32(image + pos + 4);
        const uint64_t data = pos + 8;
        const uint64_t padded = (static_cast<uint64_t>(length) + 3) & ~3ull;
        if (data + padded > size) return false;
        if (type < kSectionTypes && (type <= 13 || type == 16)) {
            if (g_dic.sectionPresent[type]) return false;
            g_dic.sectionPresent[type] = true;
        }
        if (!ParseSection(type, image + data, length)) return false;
        pos = data + padded;
    }
    if (pos != size) return false;
    for (int type = 0; type <= 12; ++type)
        if (!g_dic.sectionPresent[type]) return false;
    g_dic.sectionCount = count;
    return true;
}

bool FindRepresentatives() {
    int found = 0;
    for (int number : {4, 5}) {
        const WordDictionary& d = g_dic.words[number];
        for (uint32_t k = 0; k < d.recordCount; ++k) {
            const int pos = d.PartOfSpeech(k);
            if (IsRepresentedPos(pos) && g_dic.representatives[pos] == kNoWord) {
                g_dic.representatives[pos] = MakeWordId(number, k);
                ++found;
            }
        }
    }
    return found == kRepresentativeCount;
}

bool ParseUserDictionary(const uint8_t* image, uint32_t size) {
    if (size < 16) return false;
    const uint32_t kind = Le32(image + 8);
    const uint32_t bodySize = Le32(image + 12);
    if ((kind != 14 && kind != 15) || bodySize > size - 16) return false;
    return ParseWordDictionary(image + 16, bodySize, kUserDictionary, WordDictionaryLayout::kIndexed, 10,
                               &g_dic.words[kUserDictionary]);
}

}  // namespace

const WordDictionary* g_loadedWordDictionaries[kWordDictionarySlots] = {};
const uint8_t* g_partOfSpeechTable = nullptr;
bool g_dictionaryLoaded = false;

namespace {

// After every change to the loaded state: the tables the searches and the
// lattice read inline.
void NoteLoadedTables() {
    for (int n = 0; n < kWordDictionarySlots; ++n)
        g_loadedWordDictionaries[n] = g_dic.loaded && g_dic.words[n].present ? &g_dic.words[n] : nullptr;
    g_partOfSpeechTable = g_dic.loaded ? g_dic.posTable : nullptr;
    g_dictionaryLoaded = g_dic.loaded;
}

}  // namespace

void UnloadDictionaries() {
    g_dic = SystemDictionaryState{};
    std::fill(std::begin(g_dic.representatives), std::end(g_dic.representatives), kNoWord);
    NoteLoadedTables();
    ClearCharTable();
    ClearGivenNames();
    ClearTemporaryWordStore();
    ResetSignDefaults();
}

int LoadSystemDictionary(const uint8_t* image, uint32_t size, const uint8_t* userImage, uint32_t userSize) {
    UnloadDictionaries();
    const bool ok = image != nullptr && WalkSections(image, size) &&
                    (userImage == nullptr || userSize == 0 || ParseUserDictionary(userImage, userSize)) &&
                    FindRepresentatives();
    if (!ok) {
        UnloadDictionaries();
        return kLoadMalformed;
    }
    g_dic.loaded = true;
    NoteLoadedTables();
    ResetSignDefaults();
    ApplyDictionaryToOptions(HasLatinTables());
    return 0;
}

int LoadUserDictionary(const uint8_t* userImage, uint32_t userSize) {
    if (!g_dic.loaded) return -6;
    g_dic.words[kUserDictionary] = WordDictionary{};
    const bool ok = userImage == nullptr || userSize == 0 || ParseUserDictionary(userImage, userSize);
    NoteLoadedTables();
    return ok ? 0 : kLoadMalformed;
}

bool HasSection(int type) { return g_dic.loaded && type >= 0 && type < kSectionTypes && g_dic.sectionPresent[type]; }
bool HasLatinTables() { return HasSection(13); }

int LongestWord() {
    int longest = 0;
    for (const WordDictionary& d : g_dic.words)
        if (d.present) longest = std::max<int>(longest, d.longestWord);
    return longest;
}

int LongestReading() {
    int longest = 0;
    for (const WordDictionary& d : g_dic.words)
        if (d.present) longest = std::max<int>(longest, d.longestReading);
    return longest;
}

DictionaryCounts GetDictionaryCounts() {
    DictionaryCounts c{};
    if (!g_dic.loaded) return c;
    c.sectionCount = g_dic.sectionCount;
    c.wordCostEntries = g_dic.costCount;
    c.matrixRows = g_dic.matrixRows;
    c.matrixColumns = g_dic.matrixRowBytes * 4;
    for (int n = 0; n < 12; ++n) {
        const WordDictionary& d = g_dic.words[n];
        c.words[n] = WordDictionaryCounts{d.present,
                                          d.recordCount,
                                          d.fixedCount,
                                          d.readingIndexCount,
                                          d.firstCharCount,
                                          d.surfacePoolSize,
                                          d.readingPoolSize + d.shortReadingPoolSize,
                                          d.componentCount};
    }
    c.characterRecords = CharTableRecordCount();
    c.givenNames = GivenNameCount();
    c.homographBases = g_dic.homographs.bases.count;
    c.homographWords = g_dic.homographs.wordCount;
    c.boundaryKeys = g_dic.boundaryKeyCount;
    c.particleMasks = g_dic.particleCount;
    c.loanwordEndings = g_dic.endingCount;
    c.latinTableA = g_dic.latin.countA;
    c.latinTableB = g_dic.latin.countB;
    c.latinDataBytes = g_dic.latin.dataSize;
    return c;
}

uint32_t FixedEntryId(int dictionary, int n) {
    const WordDictionary* d = LoadedWordDictionary(dictionary);
    if (d == nullptr || n < 0 || static_cast<uint32_t>(n) >= d->fixedCount) return kNoWord;
    return MakeWordId(dictionary, Le16(d->fixed + 2 * n));
}

uint32_t RepresentativeWord(int partOfSpeech) {
    if (!g_dic.loaded || partOfSpeech < 0 || partOfSpeech >= kPartOfSpeechCount) return kNoWord;
    return g_dic.representatives[partOfSpeech];
}

uint32_t RecordCount(int dictionary) {
    const WordDictionary* d = LoadedWordDictionary(dictionary);
    return d ? d->recordCount : 0;
}

ConnectionColumn ConnectionColumnOf(int columnClass) {
    ConnectionColumn c;
    if (columnClass == 255) {
        c.fixed = 50;
    } else if (g_dic.loaded && columnClass >= 0 && static_cast<uint32_t>(columnClass) < g_dic.matrixRowBytes * 4) {
        c.cells = g_dic.matrix + columnClass / 4;
        c.rowBytes = g_dic.matrixRowBytes;
        c.rows = g_dic.matrixRows;
        c.shift = 6 - 2 * (columnClass % 4);
    }
    return c;
}

int ConnectionCost(int rowClass, int columnClass) { return ConnectionColumnOf(columnClass).CostFrom(rowClass); }

int WordCostAdjustment(uint32_t id) {
    // Entries hold the kind and the record of an id (bits 28..31, 0..15) with
    // the adjustment between them; an id with bits there has none.
    if ((id & 0x0FFF0000) != 0) return 0;
    const uint32_t kind = id >> 28;
    if (kind < kCostBitsKinds) {
        const uint32_t word = (id & 0xFFFF) / 64;
        const uint64_t bits = g_costBits[kind][word];
        const uint64_t bit = 1ull << (id & 63);
        if ((bits & bit) == 0) return 0;
        const uint32_t i = g_dic.costsOfKind[kind] + g_costRanks[kind][word] + std::popcount(bits & (bit - 1));
        return static_cast<int8_t>((Le32(g_dic.costList + 4 * i) >> 16) & 0xFF) * 5;
    }
    const uint32_t begin = g_dic.costsOfKind[kind], count = g_dic.costsOfKind[kind + 1] - begin;
    if (count == 0) return 0;
    const uint8_t* entries = g_dic.costList + 4 * begin;
    // The list is too large to stay cached: both entries the next halving may
    // read are fetched while this one is compared.
    uint32_t i = 0;
    for (uint32_t n = count; n > 1;) {
        const uint32_t half = n / 2, next = (n - half) / 2;
        __builtin_prefetch(entries + 4 * (i + next));
        __builtin_prefetch(entries + 4 * (i + half + next));
        i = (Le32(entries + 4 * (i + half)) & 0xFFFF) <= (id & 0xFFFF) ? i + half : i;
        n -= half;
    }
    const uint32_t found = Le32(entries + 4 * i);
    return (found & 0xFFFF) == (id & 0xFFFF) ? static_cast<int8_t>((found >> 16) & 0xFF) * 5 : 0;
}

const HomographRuleTables& HomographRules() { return g_dic.homographs; }

U16Run BoundaryRulesFor(uint16_t unifiedNumber) {
    uint32_t lo = 0, hi = g_dic.boundaryKeyCount;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint16_t key = Le16(g_dic.boundaryKeys + 4 * mid);
        if (key == unifiedNumber) {
            const uint32_t index = Le16(g_dic.boundaryKeys + 4 * mid + 2);
            return U16Run{g_dic.boundaryPool.data + 2 * index, g_dic.boundaryPool.count - index};
        }
        if (key < unifiedNumber) lo = mid + 1;
        else hi = mid;
    }
    return U16Run{};
}

int ParticleKindMask(uint16_t unifiedNumber) {
    uint32_t lo = 0, hi = g_dic.particleCount;
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint8_t* e = g_dic.particles + 3 * mid;
        const uint16_t key = static_cast<uint16_t>((e[0] << 8) | e[1]);  // high byte first
        if (key == unifiedNumber) return e[2];
        if (key < unifiedNumber) lo = mid + 1;
        else hi = mid;
    }
    return -1;
}

int LoanwordEndingAccent(const uint8_t* reading, int length) {
    const uint8_t* entry = g_dic.endings;
    for (uint32_t i = 0; i < g_dic.endingCount; ++i) {
        const int distance = entry[0] >> 4;
        const int n = (entry[0] & 0x0F) + 1;
        const uint8_t* ending = entry + 1;  // last mora first
        entry += 1 + n;
        if (length < n || (length == n && n == distance)) continue;
        bool match = true;
        for (int k = 0; k < n && match; ++k) {
            const uint8_t want = ending[k];
            const uint8_t have = reading[length - 1 - k];
            if (want == have || want == kMoraHiraganaI) continue;
            if (want >= 10 && want <= 14) {
                int vowel = MoraVowel(have);
                if (vowel == kVowelDevoicedI) vowel = 2;
                if (vowel == kVowelDevoicedU) vowel = 3;
                match = vowel == want - 9;
            } else {
                match = false;
            }
        }
        if (match) return length - distance;
    }
    return -1;
}

const LatinTables& LatinPronunciationTables() { return g_dic.latin; }

}  // namespace pelorin::analysis
