// The build runs as named stages: parse the lines into entries, order them by
// surface and by reading, number the readings, lay out both pools, then write
// the tables in the order the reader takes them.
#include "userdic/image_compiler.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "userdic/double_byte.h"
#include "userdic/pool_layout.h"
#include "userdic/reading.h"
#include "userdic/source_text.h"
#include "userdic/user_word.h"

namespace pelorin::userdic {
namespace {

constexpr int kMaxUnits = 30;       // 15 units shared with the entry before and 15 more
constexpr int kMaxFrontCount = 15;  // each nibble of an entry's header byte
constexpr std::int32_t kWordNumberSlots = 200000;
constexpr std::size_t kMaxEntries = 65535;
constexpr std::int32_t kSlotFree = -1;
constexpr std::int32_t kSlotReserved = -2;
constexpr char kDefaultNumberLetter = 'u';
constexpr std::int32_t kNoReadingFitBase = 9999;
constexpr int kFirstMoraSlots = 256;

// One word line of the source text on its way into the image.
struct BuildEntry {
    std::array<std::uint16_t, kMaxUnits> surface{};
    int surfaceLength = 0;
    std::int32_t surfaceRank = 0;
    std::array<std::uint8_t, kMaxUnits> moraReading{};
    int moraLength = 0;
    bool hasMoraReading = false;  // false for a reading written "０..."
    bool spelledInKana = false;   // the kana headword says its reading (「あさひ」 read 「アサヒ」)
    std::int32_t readingRank = 0;
    bool isPhrase = false;
    std::int32_t wordNumber = 0;
    std::uint16_t partOfSpeech = 0;
    std::uint8_t accent = 0;
    bool flag8 = false, wordFlag1 = false, wordFlag2 = false, flag12 = false, flag13 = false, flag14 = false;
    std::int32_t value15PlusOne = 0;
    std::int32_t value16 = 0, codeA = 0, codeB = 0, value19 = 0;

    std::uint16_t readingNumber = 0;
    bool indexed = false;
    bool sharesNoSurface = false;  // its surface entry shares no leading character
};

// ---- parsing ---------------------------------------------------------------

// Shift-JIS text as 16-bit codes: a lead byte and the byte after it make one
// code, any other byte a code of its own.  False when longer than `capacity`.
bool ToUnits(std::string_view text, std::uint16_t* units, int capacity, int* length) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) {
        if (n >= capacity) return false;
        const auto b = static_cast<std::uint8_t>(text[i]);
        if (IsLeadByte(b) && i + 1 < text.size()) {
            units[n] = CodeAt(text, i);
            i += 2;
        } else {
            units[n] = b;
            i += 1;
        }
    }
    *length = n;
    return true;
}

bool HoldsPhraseUnit(const std::uint16_t* units, int length) {
    for (int i = 0; i < length; ++i) {
        if (units[i] == kBoundaryMark || units[i] == kPauseMark) return true;
    }
    return false;
}

// Converts a reading to mora codes as text analysis will read them: hiragana
// い う お kept apart, "／" and "｜" as phrase marks.  kNone, or why not.
CompileError ConvertReading(const std::uint16_t* units, int length, std::uint8_t* morae, int* moraLength) {
    std::array<std::uint16_t, kMaxUnits * 2 + 1> text{};
    if (length > kMaxUnits * 2) return CompileError::kBadReading;
    std::copy_n(units, length, text.begin());
    std::uint8_t out[kMaxUnits + 1];
    int accentPosition = 0;
    const int consumed = analysis::KanaToMora(true, text.data(), kMaxUnits + 1, out, &accentPosition);
    if (consumed < 0) return CompileError::kReadingTooLong;
    // A reading that stops early would lose its tail; an accent position
    // 1..127 means a "’" that no phrase mark follows.
    if (consumed != length || (accentPosition >= 1 && accentPosition <= 127)) return CompileError::kBadReading;
    *moraLength = static_cast<int>(std::strlen(reinterpret_cast<const char*>(out)));
    std::copy_n(out, *moraLength, morae);
    return *moraLength > 0 ? CompileError::kNone : CompileError::kBadReading;
}

// Field 3 into the entry; also decides whether the headword spells it.
CompileError ParseReading(std::string_view field, BuildEntry* e) {
    std::array<std::uint16_t, kMaxUnits * 2> units{};
    int length = 0;
    if (!ToUnits(field, units.data(), static_cast<int>(units.size()), &length)) return CompileError::kBadReading;
    e->isPhrase = HoldsPhraseUnit(units.data(), length);
    if (length > 0 && units[0] == kNoReadingMark) return CompileError::kNone;
    const CompileError error = ConvertReading(units.data(), length, e->moraReading.data(), &e->moraLength);
    if (error != CompileError::kNone) return error;
    e->hasMoraReading = true;
    // Text analysis derives the reading of a kana headword from its
    // characters when it equals the written reading with hiragana as katakana.
    const int firstClass = analysis::CharClass(e->surface[0]);
    if ((firstClass == analysis::kClassHiragana || firstClass == analysis::kClassKatakana) &&
        e->surfaceLength == length) {
        bool same = true;
        for (int i = 0; i < length && same; ++i) {
            const std::uint16_t c = e->surface[i];
            same = (analysis::IsHiragana(c) ? analysis::HiraganaToKatakana(c) : c) == units[i];
        }
        e->spelledInKana = same;
    }
    return CompileError::kNone;
}

int PartOfSpeechNumber(std::string_view name) {
    char text[64];
    if (name.size() >= sizeof text) return -1;
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    const int number = analysis::PartOfSpeechByName(text);
    return number < analysis::kPartOfSpeechCount ? number : -1;
}

struct Parser {
    std::vector<BuildEntry> entries;
    // The word-number table: numbers 0 .. 199 999, each free (absent),
    // reserved by the "#" line, or the position of the entry with it.
    std::unordered_map<std::int32_t, std::int32_t> slots;
    char numberLetter = kDefaultNumberLetter;

    // "# u00000042": the letter of the word numbers and a number kept free.
    CompileError NumberLine(std::string_view line) {
        if (line.size() < 3) return CompileError::kBadNumberLine;
        numberLetter = line[2];
        const std::int32_t number = DecimalValue(line.substr(3));
        if (number < 0 || number >= kWordNumberSlots) return CompileError::kBadNumberLine;
        const auto [slot, added] = slots.emplace(number, kSlotReserved);
        if (!added && slot->second >= 0) return CompileError::kBadNumberLine;
        return CompileError::kNone;
    }

    CompileError WordLine(std::string_view line) {
        std::string_view f[kWordLineFields];
        if (SplitFields(line, f, kWordLineFields) < kRequiredFields) return CompileError::kMissingField;
        BuildEntry e;
        if (!ToUnits(f[0], e.surface.data(), kMaxUnits, &e.surfaceLength)) return CompileError::kSurfaceTooLong;
        e.surfaceRank = DecimalValue(f[1]);
        if (const CompileError error = ParseReading(f[2], &e); error != CompileError::kNone) return error;
        e.readingRank = DecimalValue(f[3]);
        if (f[4][0] != numberLetter) return CompileError::kBadWordNumber;
        e.wordNumber = DecimalValue(f[4].substr(1));
        if (e.wordNumber < 0 || e.wordNumber >= kWordNumberSlots) return CompileError::kBadWordNumber;
        const int partOfSpeech = PartOfSpeechNumber(f[5]);
        if (partOfSpeech < 0) return CompileError::kUnknownPartOfSpeech;
        e.partOfSpeech = static_cast<std::uint16_t>(partOfSpeech);
        const std::int32_t accent = DecimalValue(f[6]);
        if (e.isPhrase && (partOfSpeech != kPhrase || accent != kPhraseAccent)) return CompileError::kBadPhrase;
        e.accent = static_cast<std::uint8_t>(accent);
        e.flag8 = f[7] == "t";
        e.wordFlag1 = f[9] == "t";
        e.wordFlag2 = f[10] == "t";
        e.flag12 = f[11] == "t";
        e.flag13 = f[12] == "t";
        e.flag14 = f[13] == "t";
        // Only the low three bits reach the record: add in unsigned arithmetic.
        e.value15PlusOne = static_cast<std::int32_t>(static_cast<std::uint32_t>(DecimalValue(f[14])) + 1u);
        e.value16 = DecimalValue(f[15]);
        e.codeA = FindCode(kCodeTableA, f[16]);
        e.codeB = FindCode(kCodeTableB, f[17]);
        if (e.codeA < 0 || e.codeB < 0) return CompileError::kUnknownCode;
        e.value19 = DecimalValue(f[18]);
        // A later line with the number of an earlier word takes its place.
        std::int32_t& slot = slots.emplace(e.wordNumber, kSlotFree).first->second;
        if (slot >= 0) {
            entries[static_cast<std::size_t>(slot)] = e;
        } else {
            slot = static_cast<std::int32_t>(entries.size());
            entries.push_back(e);
        }
        return CompileError::kNone;
    }

    CompileResult Run(std::string_view text) {
        entries.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        LineCursor lines(text);
        std::string_view line;
        int lineNumber = 0;
        while (lines.Next(&line)) {
            ++lineNumber;
            std::size_t start = 0;
            while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
            line.remove_prefix(start);
            if (line.empty()) continue;
            const CompileError error = line[0] == '#' ? NumberLine(line) : WordLine(line);
            if (error != CompileError::kNone) return {error, lineNumber};
        }
        if (lines.EndsCut()) return {CompileError::kCutShort, lineNumber + 1};
        if (entries.size() > kMaxEntries) return {CompileError::kTooManyEntries, 0};
        return {};
    }
};

// ---- ordering and reading numbers ----------------------------------------------

bool SurfaceLess(const BuildEntry& a, const BuildEntry& b) {
    return std::lexicographical_compare(a.surface.begin(), a.surface.begin() + a.surfaceLength, b.surface.begin(),
                                        b.surface.begin() + b.surfaceLength);
}
bool SameSurface(const BuildEntry& a, const BuildEntry& b) {
    return std::equal(a.surface.begin(), a.surface.begin() + a.surfaceLength, b.surface.begin(),
                      b.surface.begin() + b.surfaceLength);
}
bool ReadingLess(const BuildEntry& a, const BuildEntry& b) {
    return std::lexicographical_compare(a.moraReading.begin(), a.moraReading.begin() + a.moraLength,
                                        b.moraReading.begin(), b.moraReading.begin() + b.moraLength);
}
bool SameReading(const BuildEntry& a, const BuildEntry& b) {
    return std::equal(a.moraReading.begin(), a.moraReading.begin() + a.moraLength, b.moraReading.begin(),
                      b.moraReading.begin() + b.moraLength);
}
// Everything the record keeps besides the surface: two words with one
// reading and these alike need only one reading-index entry.
bool SameAttributes(const BuildEntry& a, const BuildEntry& b) {
    return a.partOfSpeech == b.partOfSpeech && a.accent == b.accent && a.flag8 == b.flag8 &&
           a.wordFlag1 == b.wordFlag1 && a.wordFlag2 == b.wordFlag2 && a.flag12 == b.flag12 && a.flag13 == b.flag13 &&
           a.flag14 == b.flag14 && a.value15PlusOne == b.value15PlusOne && a.value16 == b.value16 &&
           a.codeA == b.codeA && a.codeB == b.codeB && a.value19 == b.value19;
}

// Record numbers: positions in surface order (then by surface rank).
std::vector<std::uint32_t> SurfaceOrder(const std::vector<BuildEntry>& entries) {
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const BuildEntry& x = entries[a];
        const BuildEntry& y = entries[b];
        if (SurfaceLess(x, y)) return true;
        if (SurfaceLess(y, x)) return false;
        return x.surfaceRank < y.surfaceRank;
    });
    return order;
}

// The records (by record number) in reading order: words without a reading
// of their own first, then by mora codes, then by reading rank.
std::vector<std::uint32_t> ReadingOrder(const std::vector<BuildEntry>& records) {
    std::vector<std::uint32_t> order(records.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const BuildEntry& x = records[a];
        const BuildEntry& y = records[b];
        if (x.hasMoraReading != y.hasMoraReading) return !x.hasMoraReading;
        if (ReadingLess(x, y)) return true;
        if (ReadingLess(y, x)) return false;
        return x.readingRank < y.readingRank;
    });
    return order;
}

// Gives each record its reading number and returns the records that keep a
// reading in the pool, in reading order.  Words without a reading of their
// own leave the list; a word whose reading and attributes repeat an earlier
// one's is not indexed and will share its entry.
std::vector<std::uint32_t> NumberReadings(std::vector<BuildEntry>& records, const std::vector<std::uint32_t>& order) {
    std::vector<std::uint32_t> kept;
    std::uint16_t counter = 0;
    for (const std::uint32_t r : order) {
        BuildEntry& e = records[r];
        e.readingNumber = 0;
        e.indexed = false;
        if (!e.hasMoraReading || e.spelledInKana) continue;
        bool repeats = false;
        for (std::size_t j = kept.size(); j-- > 0;) {
            const BuildEntry& earlier = records[kept[j]];
            if (!SameReading(earlier, e)) break;
            if (SameAttributes(earlier, e)) {
                repeats = true;
                break;
            }
        }
        if (!repeats) {
            e.indexed = true;
            e.readingNumber = ++counter;
        }
        kept.push_back(r);
    }
    return kept;
}

// ---- pools ----------------------------------------------------------------------

template <typename Unit>
int SharedUnits(const Unit* a, int aLength, const Unit* b, int bLength) {
    int n = 0;
    while (n < aLength && n < bLength && a[n] == b[n]) ++n;
    return n;
}

struct SurfacePool {
    PoolPlan plan;
    std::uint32_t split = 0;  // first record whose headword starts with a kanji
    std::uint16_t longestWord = 0;
};

// How the entries of equal surfaces or readings are written.
enum class EqualEntries {
    kShared,    // one entry that all of them name: the compact form
    kRepeated,  // an entry each that takes everything from the one before
};

// The header byte and units of an entry that shares `shared` units with the
// entry before it.
template <typename Unit, typename Put>
CompileError AppendEntry(PoolPlan& plan, const Unit* units, int length, int shared, CompileError tooLong, Put put) {
    const int rest = length - shared;
    if (rest > kMaxFrontCount) return tooLong;
    plan.entryStart.push_back(static_cast<std::uint32_t>(plan.bytes.size()));
    plan.bytes.push_back(static_cast<std::uint8_t>(shared << 4 | rest));
    for (int i = shared; i < length; ++i) put(units[i]);
    return CompileError::kNone;
}

// Front-codes the surfaces in record order; a homograph names the entry of
// the record before it (or repeats it).  「東京」 then 「東京都」: the second
// entry is 0x21 and the code of 「都」.
CompileError BuildSurfacePool(std::vector<BuildEntry>& records, EqualEntries equal, SurfacePool* out) {
    *out = SurfacePool{};
    PoolPlan& plan = out->plan;
    out->split = static_cast<std::uint32_t>(records.size());
    for (std::uint32_t k = 0; k < records.size(); ++k) {
        BuildEntry& e = records[k];
        out->longestWord = std::max<std::uint16_t>(out->longestWord, static_cast<std::uint16_t>(e.surfaceLength));
        if (out->split == records.size() && analysis::CharClass(e.surface[0]) == analysis::kClassKanji) out->split = k;
        const bool homograph = k > 0 && SameSurface(records[k - 1], e);
        // A repeated entry must share the whole surface to be found after the
        // one before, so only surfaces of up to 15 units are repeated.
        if (homograph && (equal == EqualEntries::kShared || e.surfaceLength > kMaxFrontCount)) {
            plan.entryOf.push_back(plan.entryOf.back());
            e.sharesNoSurface = records[k - 1].sharesNoSurface;
            continue;
        }
        const int shared = k == 0 ? 0
                                  : SharedUnits(records[k - 1].surface.data(), records[k - 1].surfaceLength,
                                                e.surface.data(), e.surfaceLength);
        if (shared > kMaxFrontCount) return CompileError::kSurfaceTooLong;
        e.sharesNoSurface = shared == 0;
        plan.entryOf.push_back(static_cast<std::uint32_t>(plan.entryStart.size()));
        const CompileError error = AppendEntry(plan, e.surface.data(), e.surfaceLength, shared,
                                               CompileError::kSurfaceTooLong, [&](std::uint16_t unit) {
                                                   plan.bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
                                                   plan.bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
                                               });
        if (error != CompileError::kNone) return error;
    }
    if (plan.bytes.size() < 2 * records.size()) return CompileError::kShortPool;
    return CompileError::kNone;
}

struct ReadingPool {
    PoolPlan plan;
    std::vector<std::uint32_t> indexedRecords;  // the reading index: record numbers in reading order
    std::uint16_t longestReading = 0;
};

// Front-codes the readings of the kept records; one equal to the reading
// before it takes over that entry's reading number, and its entry too unless
// equal entries are repeated (then each indexed record has one).  Only
// indexed records are points of the pool's line.
CompileError BuildReadingPool(std::vector<BuildEntry>& records, const std::vector<std::uint32_t>& kept,
                              EqualEntries equal, ReadingPool* out) {
    *out = ReadingPool{};
    PoolPlan& plan = out->plan;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        BuildEntry& e = records[kept[i]];
        out->longestReading = std::max<std::uint16_t>(out->longestReading, static_cast<std::uint16_t>(e.moraLength));
        const BuildEntry* previous = i > 0 ? &records[kept[i - 1]] : nullptr;
        const bool same = previous != nullptr && SameReading(*previous, e);
        if (same) e.readingNumber = previous->readingNumber;
        if (!same || (equal == EqualEntries::kRepeated && e.indexed && e.moraLength <= kMaxFrontCount)) {
            const int shared = previous == nullptr ? 0
                                                   : SharedUnits(previous->moraReading.data(), previous->moraLength,
                                                                 e.moraReading.data(), e.moraLength);
            if (shared > kMaxFrontCount) return CompileError::kReadingTooLong;
            const CompileError error =
                AppendEntry(plan, e.moraReading.data(), e.moraLength, shared, CompileError::kReadingTooLong,
                            [&](std::uint8_t unit) { plan.bytes.push_back(unit); });
            if (error != CompileError::kNone) return error;
        }
        if (e.indexed) {
            plan.entryOf.push_back(static_cast<std::uint32_t>(plan.entryStart.size() - 1));
            out->indexedRecords.push_back(kept[i]);
        }
    }
    return CompileError::kNone;
}

// ---- writing ----------------------------------------------------------------------

class BodyWriter {
public:
    void U16(std::uint32_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Line(const OffsetLine& line) {
        U16(line.whole);
        U16(line.fraction);
        U16(static_cast<std::uint16_t>(line.base));
    }
    // A pool with its size, both rounded up to an even length.
    void Pool(const std::vector<std::uint8_t>& pool) {
        const std::size_t even = (pool.size() + 1) & ~std::size_t{1};
        U32(static_cast<std::uint32_t>(even));
        bytes_.insert(bytes_.end(), pool.begin(), pool.end());
        if (even != pool.size()) bytes_.push_back(0);
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

void WriteRecord(BodyWriter& w, const BuildEntry& e, std::uint16_t surfaceCorrection) {
    w.U16(surfaceCorrection);
    w.U16(e.readingNumber);
    w.U16(static_cast<std::uint32_t>(e.partOfSpeech & 0x1FF) | (e.flag12 ? 1u << 9 : 0) |
          (e.flag13 || e.flag8 ? 1u << 10 : 0) | (e.flag14 ? 1u << 12 : 0) |
          (static_cast<std::uint32_t>(e.value15PlusOne & 7) << 13));
    w.U16(static_cast<std::uint32_t>(e.codeB & 0xF) | (static_cast<std::uint32_t>(e.value19 & 0x1FF) << 4) |
          (static_cast<std::uint32_t>(e.value16 & 7) << 13));
    const auto accentWord = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<std::int8_t>(e.accent)));
    w.U16(accentWord | (e.sharesNoSurface ? 1u << 13 : 0) | (e.wordFlag2 ? 1u << 14 : 0) |
          (e.wordFlag1 ? 1u << 15 : 0));
}

struct Tables {
    SurfacePool surfaces;
    PoolLayout surfaceLayout;
    ReadingPool readings;
    PoolLayout readingLayout;
};

std::vector<std::uint8_t> WriteBody(const std::vector<BuildEntry>& records, const Tables& t) {
    BodyWriter w;
    w.U16(t.surfaces.longestWord);
    w.U16(t.readings.longestReading);
    w.U16(0);  // no fixed entries
    w.U16(t.surfaces.split);
    w.Line(t.surfaceLayout.lines[0]);
    w.Line(t.surfaceLayout.lines[1]);
    w.Line(t.readingLayout.lines[0]);
    w.U16(static_cast<std::uint32_t>(records.size()));
    for (std::uint32_t k = 0; k < records.size(); ++k) WriteRecord(w, records[k], t.surfaceLayout.correctionOf[k]);
    w.Pool(t.surfaceLayout.pool);

    std::vector<std::pair<std::uint16_t, std::uint32_t>> firstCharacters;
    for (std::uint32_t k = 0; k < records.size(); ++k) {
        if (k == 0 || records[k].surface[0] != records[k - 1].surface[0])
            firstCharacters.emplace_back(records[k].surface[0], k);
    }
    w.U16(static_cast<std::uint32_t>(firstCharacters.size()));
    for (const auto& [code, record] : firstCharacters) {
        w.U16(code);
        w.U16(record);
    }

    w.Pool(t.readingLayout.pool);
    const std::vector<std::uint32_t>& index = t.readings.indexedRecords;
    w.U16(static_cast<std::uint32_t>(index.size()));
    std::array<std::uint16_t, kFirstMoraSlots> firstMora;
    firstMora.fill(0xFFFF);
    int highestMora = -1;
    for (std::uint32_t j = 0; j < index.size(); ++j) {
        w.U16(t.readingLayout.correctionOf[j]);
        w.U16(index[j]);
        const std::uint8_t mora = records[index[j]].moraReading[0];
        if (j == 0 || mora != records[index[j - 1]].moraReading[0]) {
            firstMora[mora] = static_cast<std::uint16_t>(j);
            highestMora = mora;
        }
    }
    const int moraCount = std::max(highestMora + 1, 1);
    w.U16(static_cast<std::uint32_t>(moraCount));
    for (int c = 0; c < moraCount; ++c) w.U16(firstMora[c]);
    return std::move(w.bytes());
}

}  // namespace

const char* CompileErrorText(CompileError error) {
    switch (error) {
        case CompileError::kNone: return "no error";
        case CompileError::kCutShort: return "text after the last line end";
        case CompileError::kMissingField: return "missing field";
        case CompileError::kBadNumberLine: return "bad next-number line";
        case CompileError::kBadWordNumber: return "bad word number";
        case CompileError::kUnknownPartOfSpeech: return "unknown part of speech";
        case CompileError::kUnknownCode: return "unknown attribute code";
        case CompileError::kBadReading: return "bad reading";
        case CompileError::kBadPhrase: return "phrase without the phrase part of speech and accent";
        case CompileError::kTooManyEntries: return "too many words";
        case CompileError::kSurfaceTooLong: return "headword too long for front coding";
        case CompileError::kReadingTooLong: return "reading too long for front coding";
        case CompileError::kShortPool: return "surface pool shorter than two bytes per record";
        case CompileError::kOffsetsOutOfReach: return "pool offsets out of reach of the record corrections";
    }
    return "unknown error";
}

CompileResult CompileImage(std::string_view sourceText, const BuildTime& time, std::vector<std::uint8_t>* image) {
    image->clear();
    if (sourceText.empty()) return {};

    Parser parser;
    if (const CompileResult parsed = parser.Run(sourceText); !parsed.ok()) return parsed;

    const std::vector<std::uint32_t> surfaceOrder = SurfaceOrder(parser.entries);
    std::vector<BuildEntry> records;
    records.reserve(surfaceOrder.size());
    for (const std::uint32_t i : surfaceOrder) records.push_back(parser.entries[i]);
    parser.entries.clear();

    // Equal surfaces and readings share their pool entries.  A long run of
    // them can hold the line too flat for the other entries; then each gets
    // an entry of its own (of one byte or little more).
    Tables t;
    const std::vector<std::uint32_t> kept = NumberReadings(records, ReadingOrder(records));
    const auto recordCount = static_cast<std::uint32_t>(records.size());
    bool laidOut = false;
    for (const EqualEntries equal : {EqualEntries::kShared, EqualEntries::kRepeated}) {
        if (const CompileError error = BuildSurfacePool(records, equal, &t.surfaces); error != CompileError::kNone)
            return {error, 0};
        if (const CompileError error = BuildReadingPool(records, kept, equal, &t.readings);
            error != CompileError::kNone)
            return {error, 0};
        const std::vector<Segment> surfaceSegments = {{0, t.surfaces.split, 0}, {t.surfaces.split, recordCount, 0}};
        const std::vector<Segment> readingSegments = {
            {0, static_cast<std::uint32_t>(t.readings.indexedRecords.size()), kNoReadingFitBase}};
        laidOut = LayOutPool(t.surfaces.plan, surfaceSegments, &t.surfaceLayout) &&
                  LayOutPool(t.readings.plan, readingSegments, &t.readingLayout);
        if (laidOut) break;
    }
    if (!laidOut) return {CompileError::kOffsetsOutOfReach, 0};

    const std::vector<std::uint8_t> body = WriteBody(records, t);
    const auto bodySize = static_cast<std::uint32_t>(body.size());
    image->assign(kImageHeaderSize + body.size() + body.size() % 4, 0);
    WriteImageHeader(time, bodySize, image->data());
    std::copy(body.begin(), body.end(), image->begin() + kImageHeaderSize);
    return {};
}

bool CompilableReading(std::string_view reading, int partOfSpeech, int accent) {
    std::array<std::uint16_t, kMaxUnits * 2> units{};
    int length = 0;
    if (!ToUnits(reading, units.data(), static_cast<int>(units.size()), &length)) return false;
    if (HoldsPhraseUnit(units.data(), length) && (partOfSpeech != kPhrase || accent != kPhraseAccent)) return false;
    if (length > 0 && units[0] == kNoReadingMark) return true;
    std::uint8_t morae[kMaxUnits];
    int moraLength = 0;
    return ConvertReading(units.data(), length, morae, &moraLength) == CompileError::kNone;
}

}  // namespace pelorin::userdic
