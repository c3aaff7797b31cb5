/*
 * Builds byte images of dictionary sections for tests: word dictionaries in three layouts, a
 * character table, given-name data, connection costs and homograph rules, plus the container that
 * frames numbered sections. Every word layout starts from LayOutSurfaces, which sorts records by
 * surface and front-codes the surfaces into a pool. The indexed and phrase layouts then store each
 * record's pool offset as a straight-line fit from FitOffsets plus a 7-bit correction held in the
 * record. Text is given as UTF-8 and turned into Shift-JIS units by Codes, which knows only the
 * characters in its table. Word builders return recordOf so a test can map an input word to its
 * record number.
 */
#include "analysis/dic_image_builder.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace pelorin::testing {
namespace {

// Sequence length is taken from the lead byte alone: below 0x80 one byte, below 0xE0 two, below
// 0xF0 three, otherwise four. Each continuation byte adds its low six bits; for E3 81 82 the value
// runs 0x3, then 0xC1, then 0x3042.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Contiguous ranges map by a fixed offset and everything else is searched linearly in kOthers. A
// code point that is in neither throws invalid_argument, so tests may only use characters this
// function covers.
uint16_t ToSjis(uint32_t u) {
    if (u >= 0x3041 && u <= 0x3093) return static_cast<uint16_t>(0x829F + (u - 0x3041));
    if (u >= 0x30A1 && u <= 0x30F6) {
        const uint16_t k = static_cast<uint16_t>(0x8340 + (u - 0x30A1));
        // 0x7F is never a Shift-JIS trail byte, so codes at or past it move up by one: U+30DF
        // gives 0x837E unchanged, while U+30E0 would give 0x837F and becomes 0x8380.
        return k >= 0x837F ? k + 1 : k;
    }
    if (u >= 0xFF10 && u <= 0xFF19) return static_cast<uint16_t>(0x824F + (u - 0xFF10));
    if (u >= 0xFF21 && u <= 0xFF3A) return static_cast<uint16_t>(0x8260 + (u - 0xFF21));
    if (u >= 0xFF41 && u <= 0xFF5A) return static_cast<uint16_t>(0x8281 + (u - 0xFF41));
    static const std::pair<uint32_t, uint16_t> kOthers[] = {
        {0x3000, 0x8140}, {0x3001, 0x8141}, {0x3002, 0x8142}, {0x309B, 0x814A}, {0x309C, 0x814B}, {0x30FD, 0x8152},
        {0x30FE, 0x8153}, {0x309D, 0x8154}, {0x309E, 0x8155}, {0x30FC, 0x815B}, {0x2015, 0x815C}, {0xFF0F, 0x815E},
        {0xFF5C, 0x8162}, {0x2019, 0x8166}, {0x300C, 0x8175}, {0x300D, 0x8176}, {0xFF0D, 0x817C}, {0xFF1D, 0x8181},
        {0xFF1E, 0x8184}, {0x3005, 0x8158}, {0x201D, 0x8168}, {0xFFE5, 0x818F}, {0x2018, 0x8165}, {0xFFE3, 0x8150},
        {0xFF01, 0x8149}, {0x30FB, 0x8145}, {0x6771, 0x938C}, {0x4EAC, 0x8B9E}, {0x90FD, 0x9373}, {0x5927, 0x91E5},
        {0x962A, 0x8DE3}, {0x4E00, 0x88EA}, {0x82B1, 0x89D4}, {0x5B50, 0x8E71}, {0x592A, 0x91BE}, {0x90CE, 0x9859},
        {0x5C71, 0x8E52}, {0x7530, 0x9363}, {0x6F22, 0x8ABF}, {0x5B57, 0x8E9A}, {0x65E5, 0x93FA}, {0x3010, 0x8179},
        {0x3011, 0x817A}, {0xFF1B, 0x8147}, {0x660E, 0x96BE}, {0x4ECA, 0x8DA1}, {0x5929, 0x9356}, {0x6C17, 0x8B43},
        {0x826F, 0x97C7}, {0x898B, 0x8CA9}, {0x66F8, 0x8F91}, {0x5BFF, 0x8EF5}, {0x53F8, 0x8E69}, {0x5DFB, 0x8AAA},
        {0x6C0F, 0x8E81}, {0x8449, 0x9774}, {0x5FA1, 0x8CE4}, {0x98EF, 0x94D1}, {0x65B9, 0x95FB}, {0x753A, 0x92AC},
        {0x6751, 0x91BA}, {0x69D8, 0x976C}, {0x51FA, 0x8F6F}, {0x5E02, 0x8E73}, {0x8336, 0x9283}, {0x5E2D, 0x90C8},
        {0x8A9E, 0x8CEA}, {0x97F3, 0x89B9}, {0x697D, 0x8A79}, {0x5B66, 0x8A77}, {0x6821, 0x8D5A}, {0x672C, 0x967B},
        {0x2460, 0x8740}, {0x2461, 0x8741}, {0xFF1A, 0x8146}, {0xFF0E, 0x8144}, {0xFF0C, 0x8143}, {0xFF5E, 0x8160},
        {0xFF1F, 0x8148}, {0x6642, 0x8E9E}, {0x5206, 0x95AA}, {0x6708, 0x8C8E}, {0x4EBA, 0x906C}, {0x767E, 0x9553},
        {0x5343, 0x90E7}, {0x5341, 0x8F5C}, {0x4E07, 0x969C}, {0x5104, 0x89AD}, {0x5BFE, 0x91CE}, {0x5186, 0x897E},
        {0x5E74, 0x944E}, {0x79D2, 0x9562}, {0x4E8C, 0x93F1}, {0x4E09, 0x8E4F}, {0x70B9, 0x935F}, {0x7B2C, 0x91E6},
        {0x5146, 0x929B}, {0x5793, 0x9AB4}, {0xFF08, 0x8169}, {0xFF09, 0x816A},
    };
    for (const auto& [unicode, sjis] : kOthers)
        if (unicode == u) return sjis;
    throw std::invalid_argument("no Shift-JIS code in the test table for U+" + std::to_string(u));
}

// Counts the leading positions where both sequences agree and stops at the shorter length; it
// serves both surface units and reading morae.
template <typename Seq>
size_t CommonPrefix(const Seq& a, const Seq& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

// The natural character-table index (no holes between the code ranges).
int NaturalCharIndex(uint16_t code) {
    // Trail 0x7F is rejected but still occupies a slot in each run, so a full row spans 189 slots
    // (0x40..0xFC). For example, 0x824F gives 189 + 0x4F - 0x4C = 192, 0x889F gives 723 and 0x8940
    // gives 817.
    const int lead = code >> 8, trail = code & 0xFF;
    if (trail == 0x7F) return -1;
    struct Range {
        int lead, first, last, base;
    };
    static const Range kRanges[] = {{0x81, 0x40, 0xFC, 0},   {0x82, 0x4C, 0xF1, 189}, {0x83, 0x40, 0xD6, 355},
                                    {0x84, 0x40, 0xBE, 506}, {0x87, 0x40, 0x99, 633}, {0x88, 0x9F, 0xFC, 723},
                                    {0xEA, 0x40, 0xA4, 7054}};
    for (const Range& r : kRanges)
        if (lead == r.lead) return trail >= r.first && trail <= r.last ? r.base + trail - r.first : -1;
    // The remaining leads are full rows of 189 slots each. Any other lead byte, such as 0x85,
    // returns -1, and the last row at 0xEA ends at index 7154.
    if (trail < 0x40 || trail > 0xFC) return -1;
    if (lead >= 0x89 && lead <= 0x9F) return 817 + (lead - 0x89) * 189 + trail - 0x40;
    if (lead >= 0xE0 && lead <= 0xE9) return 5164 + (lead - 0xE0) * 189 + trail - 0x40;
    return -1;
}

// Describes y = x*whole + ((x*fraction) >> 16) + base + correction, which holds exactly for each
// fitted point, with every correction at least 0.
struct Fit {
    uint32_t whole = 0, fraction = 0;
    int32_t base = 0;  // signed 16-bit
    std::vector<uint32_t> corrections;
};

// Straight-line fit of pool offsets over record numbers: corrections of 0..127
// and a signed 16-bit base. Slopes from flat to twice the end-to-end slope are
// tried and the smallest spread of residuals wins.
Fit FitOffsets(const std::vector<uint64_t>& xs, const std::vector<uint64_t>& ys) {
    Fit fit;
    // Without points the fit is all zero and has no corrections.
    if (xs.empty()) return fit;
    uint64_t steepest = 0;
    // steepest is twice the end-to-end slope in 16.16 fixed point. It stays 0 for a single point
    // or a non-rising sequence, so only the flat line is tried. Offsets 0..100 over records 0..10
    // give (100 << 16) / 10 * 2 = 1310720, a slope of 20.0.
    if (xs.size() > 1 && xs.back() > xs.front() && ys.back() > ys.front())
        steepest = ((ys.back() - ys.front()) << 16) / (xs.back() - xs.front()) * 2;
    int64_t bestSpread = -1;
    uint64_t bestSlope = 0;
    // Tries 1025 evenly spaced slopes from flat to steepest; step 512 lands on the end-to-end
    // slope.
    for (int step = 0; step <= 1024; ++step) {
        const uint64_t s = steepest * step / 1024;
        int64_t low = INT64_MAX, high = INT64_MIN;
        for (size_t i = 0; i < xs.size(); ++i) {
            // The line value is split into whole and fraction parts exactly as WriteFit stores
            // them. This way the residuals here match the ones recomputed below from fit.whole and
            // fit.fraction.
            const int64_t r =
                static_cast<int64_t>(ys[i]) - static_cast<int64_t>(xs[i] * (s >> 16) + ((xs[i] * (s & 0xFFFF)) >> 16));
            low = std::min(low, r);
            high = std::max(high, r);
        }
        // A candidate is dropped when its lowest residual, which becomes base, falls outside
        // signed 16 bits.
        if (low < -32768 || low > 32767) continue;
        // Only a strictly smaller spread replaces the best one, so ties keep the flatter slope.
        if (bestSpread < 0 || high - low < bestSpread) bestSpread = high - low, bestSlope = s;
    }
    // The spread becomes the largest correction, which must fit the 7 bits each record reserves
    // for it.
    if (bestSpread < 0 || bestSpread > 127)
        throw std::runtime_error("pool offsets do not fit a line with 7-bit corrections");
    fit.whole = static_cast<uint32_t>(bestSlope >> 16);
    fit.fraction = static_cast<uint32_t>(bestSlope & 0xFFFF);
    std::vector<int64_t> residuals;
    for (size_t i = 0; i < xs.size(); ++i)
        residuals.push_back(static_cast<int64_t>(ys[i]) -
                            static_cast<int64_t>(xs[i] * fit.whole + ((xs[i] * fit.fraction) >> 16)));
    // Taking base as the minimum residual makes each correction non-negative and no larger than
    // the spread.
    const int64_t low = *std::min_element(residuals.begin(), residuals.end());
    fit.base = static_cast<int32_t>(low);
    for (int64_t r : residuals) fit.corrections.push_back(static_cast<uint32_t>(r - low));
    return fit;
}

// Six bytes: integer slope, 16-bit slope fraction, then base as a two's-complement 16-bit value.
// The corrections themselves go into each record.
void WriteFit(ByteWriter& w, const Fit& f) {
    w.U16(f.whole);
    w.U16(f.fraction);
    w.U16(static_cast<uint32_t>(f.base) & 0xFFFF);
}

// Records in surface order and the front-coded surface pool.
struct SurfaceLayout {
    std::vector<size_t> order;  // record -> input position
    // Input position to record number, the inverse of order.
    std::vector<uint32_t> recordOf;
    ByteWriter pool;
    // Pool offset for each record; a homograph repeats its predecessor's offset.
    std::vector<uint64_t> offsets;
    // First record whose first unit is above 0x889E, or the record count when there is none.
    // Offsets are fitted separately on each side of it.
    uint32_t split = 0;
    // Largest number of units in any surface.
    uint16_t longest = 0;
    // Pairs of a first unit and the record that begins the run of sorted surfaces starting with
    // that unit.
    std::vector<std::pair<uint16_t, uint32_t>> firstChars;
};

// Sorts records lexicographically by surface, stably, so equal surfaces keep input order. It then
// walks them once, filling recordOf, split, longest and firstChars. Each distinct surface is
// front-coded as one byte (shared-prefix length in the high nibble, remaining unit count in the
// low nibble) followed by the remaining units as 16-bit values.
SurfaceLayout LayOutSurfaces(const std::vector<WordSpec>& words) {
    SurfaceLayout s;
    s.order.resize(words.size());
    std::iota(s.order.begin(), s.order.end(), 0);
    std::stable_sort(s.order.begin(), s.order.end(),
                     [&](size_t a, size_t b) { return words[a].surface < words[b].surface; });
    s.recordOf.resize(words.size());
    s.split = static_cast<uint32_t>(words.size());
    const Units* previous = nullptr;
    for (size_t k = 0; k < s.order.size(); ++k) {
        const Units& surface = words[s.order[k]].surface;
        s.recordOf[s.order[k]] = static_cast<uint32_t>(k);
        s.longest = std::max<uint16_t>(s.longest, static_cast<uint16_t>(surface.size()));
        // at(0) throws on an empty surface, so every word needs at least one unit. Because records
        // are sorted, split is where first units pass 0x889E.
        if (s.split == words.size() && surface.at(0) > 0x889E) s.split = static_cast<uint32_t>(k);
        if (previous == nullptr || (*previous)[0] != surface[0]) s.firstChars.emplace_back(surface[0], k);
        // The sort makes equal surfaces adjacent, so comparing with previous catches every repeat;
        // previous stays on the last surface actually written.
        if (previous != nullptr && *previous == surface) {  // a homograph reuses the entry
            s.offsets.push_back(s.offsets.back());
            continue;
        }
        // Sharing is capped at 15 so it fits the nibble. After a surface ABCD, the surface ABX
        // writes 0x21 and then the single unit X.
        const size_t shared = previous ? std::min<size_t>(CommonPrefix(*previous, surface), 15) : 0;
        const size_t rest = surface.size() - shared;
        if (rest > 15) throw std::runtime_error("surface too long to front-code");
        s.offsets.push_back(s.pool.size());
        s.pool.U8(static_cast<uint32_t>(shared << 4 | rest));
        for (size_t i = shared; i < surface.size(); ++i) s.pool.U16(surface[i]);
        previous = &surface;
    }
    return s;
}

// Writes a count, then the record number of each input position in options.fixedEntries; at()
// throws for a position outside the word list.
void WriteFixed(ByteWriter& w, const WordDictionaryOptions& options, const std::vector<uint32_t>& recordOf) {
    w.U16(static_cast<uint32_t>(options.fixedEntries.size()));
    for (int n : options.fixedEntries) w.U16(recordOf.at(n));
}

// Writes a count, then each first unit with its first record. The pairs are already in ascending
// unit order because the records are sorted.
void WriteFirstChars(ByteWriter& w, const SurfaceLayout& s) {
    w.U16(static_cast<uint32_t>(s.firstChars.size()));
    for (const auto& [code, record] : s.firstChars) {
        w.U16(code);
        w.U16(record);
    }
}

// Accents 0..7 pass through; any other value, negative ones included, is stored as 8.
int AccentNibble(int accent) { return accent >= 0 && accent <= 7 ? accent : 8; }

}  // namespace

// Converts a UTF-8 string to Shift-JIS units; any character ToSjis lacks throws.
Units Codes(const std::string& utf8) {
    Units out;
    for (uint32_t u : DecodeUtf8(utf8)) out.push_back(ToSjis(u));
    return out;
}

// Appends a terminating 0 unit to the converted string.
Units Codes0(const std::string& utf8) {
    Units out = Codes(utf8);
    out.push_back(0);
    return out;
}

// Writes in order: a header (longest surface, longest reading, fixed entries, split and three
// fits), one record per word in surface order, the surface pool and its first-unit index, the
// front-coded reading pool, one entry per reading key, and a table from first mora to first key.
// Records name their reading by a 1-based key number, where 0 means no reading.
BuiltDictionary BuildIndexedDictionary(int number, const std::vector<WordSpec>& words,
                                       const WordDictionaryOptions& options) {
    SurfaceLayout s = LayOutSurfaces(words);
    const size_t n = words.size();

    // One reading-index entry per distinct reading (dictionaries 0..2: per
    // reading and attribute byte, since the entry carries accent and flags).
    auto attributeOf = [&](const WordSpec& w) { return number <= 2 ? AccentNibble(w.accent) | (w.flags << 4) : 0; };
    // The sorted, deduplicated (reading, attribute) pairs; a key's position plus one is the
    // reading number records store.
    std::vector<std::pair<Morae, int>> keys;
    for (const WordSpec& w : words)
        if (!w.reading.empty()) keys.emplace_back(w.reading, attributeOf(w));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // keyRecord holds, for each key, the first record in surface order that uses it; every key
    // gets one, since keys come only from words.
    std::vector<uint32_t> readingNumber(n, 0), keyRecord(keys.size(), UINT32_MAX);
    for (size_t k = 0; k < n; ++k) {
        const WordSpec& w = words[s.order[k]];
        if (w.reading.empty()) continue;
        // lower_bound lands on the exact key, because every non-empty reading was inserted into
        // keys with the same attribute.
        const size_t j =
            std::lower_bound(keys.begin(), keys.end(), std::make_pair(w.reading, attributeOf(w))) - keys.begin();
        readingNumber[k] = static_cast<uint32_t>(j + 1);
        if (keyRecord[j] == UINT32_MAX) keyRecord[j] = static_cast<uint32_t>(k);
    }
    ByteWriter readingPool;
    std::vector<uint64_t> readingOffsets;
    // firstMora[m] is the first key whose reading starts with mora m, or 0xFFFF where none does.
    // The table grows to the largest first mora plus one.
    std::vector<uint16_t> firstMora(1, 0xFFFF);
    uint16_t longestReading = 0;
    const Morae* previous = nullptr;
    for (size_t j = 0; j < keys.size(); ++j) {
        const Morae& r = keys[j].first;
        longestReading = std::max<uint16_t>(longestReading, static_cast<uint16_t>(r.size()));
        if (firstMora.size() <= r[0]) firstMora.resize(r[0] + 1, 0xFFFF);
        if (previous == nullptr || (*previous)[0] != r[0]) firstMora[r[0]] = static_cast<uint16_t>(j);
        // Keys that differ only in attribute are adjacent and share one reading, so the later key
        // reuses the earlier key's pool offset.
        if (previous != nullptr && *previous == r) {
            readingOffsets.push_back(readingOffsets.back());
            continue;
        }
        size_t shared;
        // A key that opens a first-mora bucket shares nothing with the previous key. With
        // implicitFirstMora its first mora counts as shared and is not written; every key in the
        // bucket starts with that mora.
        if (previous == nullptr || (*previous)[0] != r[0]) shared = options.implicitFirstMora ? 1 : 0;  // a new bucket
        else shared = std::min<size_t>(CommonPrefix(*previous, r), 15);
        const size_t rest = r.size() - shared;
        if (rest > 15) throw std::runtime_error("reading too long to front-code");
        readingOffsets.push_back(readingPool.size());
        readingPool.U8(static_cast<uint32_t>(shared << 4 | rest));
        // Morae are written as single bytes, unlike the 16-bit surface units.
        for (size_t i = shared; i < r.size(); ++i) readingPool.U8(r[i]);
        previous = &r;
    }

    // Surface offsets are fitted separately before and after split, with x being the absolute
    // record number on both sides. Reading offsets get their own fit over key numbers.
    std::vector<uint64_t> xa, ya, xb, yb, xr, yr;
    for (size_t k = 0; k < n; ++k)
        (k < s.split ? xa : xb).push_back(k), (k < s.split ? ya : yb).push_back(s.offsets[k]);
    for (size_t j = 0; j < keys.size(); ++j) xr.push_back(j), yr.push_back(readingOffsets[j]);
    const Fit fa = FitOffsets(xa, ya), fb = FitOffsets(xb, yb), fr = FitOffsets(xr, yr);
    // Second-part corrections are indexed from split, because fb saw only those points.
    auto correction = [&](size_t k) { return k < s.split ? fa.corrections[k] : fb.corrections[k - s.split]; };

    ByteWriter w;
    w.U16(s.longest);
    w.U16(longestReading);
    WriteFixed(w, options, s.recordOf);
    w.U16(s.split);
    WriteFit(w, fa);
    WriteFit(w, fb);
    WriteFit(w, fr);
    w.U16(static_cast<uint32_t>(n));
    for (size_t k = 0; k < n; ++k) {
        const WordSpec& word = words[s.order[k]];
        const uint32_t c = correction(k);
        // Dictionaries 0..2 use one 32-bit word: correction in bits 0..6, reading number in bits
        // 7..22, part of speech from bit 23.
        if (number <= 2) {
            w.U32(c | readingNumber[k] << 7 | static_cast<uint32_t>(word.partOfSpeech) << 23);
        } else if (number == 3) {
            w.U16(c | (word.counterBits[0] & 0xFF80));
            w.U16(readingNumber[k] | (word.counterBits[1] & 0xFC00));
            w.U16(static_cast<uint32_t>(word.partOfSpeech - 274) | (word.counterBits[2] & 0xFFE0));
        } else {  // user dictionary
            // Five 16-bit words: correction, reading number, part of speech, a zero, and the
            // accent's low byte.
            w.U16(c);
            w.U16(readingNumber[k]);
            w.U16(static_cast<uint32_t>(word.partOfSpeech));
            w.U16(0);
            w.U16(static_cast<uint32_t>(word.accent) & 0xFF);
        }
    }
    w.U32(static_cast<uint32_t>(s.pool.size()));
    w.Append(s.pool.bytes());
    WriteFirstChars(w, s);
    w.U32(static_cast<uint32_t>(readingPool.size()));
    w.Append(readingPool.bytes());
    w.U16(static_cast<uint32_t>(keys.size()));
    // Four bytes per key: its reading-pool correction, its attribute, and the first record that
    // uses it.
    for (size_t j = 0; j < keys.size(); ++j) {
        w.U8(fr.corrections[j]);
        w.U8(static_cast<uint32_t>(keys[j].second));
        w.U16(keyRecord[j]);
    }
    w.U16(static_cast<uint32_t>(firstMora.size()));
    for (uint16_t v : firstMora) w.U16(v);
    return BuiltDictionary{w.bytes(), s.recordOf};
}

// Stores each record's raw pool offset as 16 bits, with no fitted line. The second word packs part
// of speech in bits 0..8, a 4-bit middle field in bits 9..12 and accentOffset + 1 from bit 13.
// Only dictionary 5 appends a reading table.
BuiltDictionary BuildShortDictionary(int number, const std::vector<WordSpec>& words,
                                     const WordDictionaryOptions& options) {
    SurfaceLayout s = LayOutSurfaces(words);
    uint16_t longestReading = 0;
    for (const WordSpec& word : words)
        longestReading = std::max<uint16_t>(longestReading, static_cast<uint16_t>(word.reading.size()));
    ByteWriter w;
    w.U16(s.longest);
    w.U16(longestReading);
    WriteFixed(w, options, s.recordOf);
    w.U16(static_cast<uint32_t>(words.size()));
    for (size_t k = 0; k < words.size(); ++k) {
        const WordSpec& word = words[s.order[k]];
        w.U16(static_cast<uint32_t>(s.offsets[k]));
        // Parts of speech below 32 put the accent nibble in the middle field, and all others put
        // joiningKind there; an accentOffset of -1 is stored as 0.
        const int middle = word.partOfSpeech < 32 ? AccentNibble(word.accent) : word.joiningKind;
        w.U16(static_cast<uint32_t>(word.partOfSpeech) | middle << 9 | (word.accentOffset + 1) << 13);
    }
    w.U32(static_cast<uint32_t>(s.pool.size()));
    w.Append(s.pool.bytes());
    WriteFirstChars(w, s);
    // For each record, a 16-bit offset into a pool of length-prefixed mora strings, or 0xFFFF when
    // the word has no reading. The pool's size follows, counted in 16-bit units.
    if (number == 5) {
        ByteWriter readings;
        std::vector<uint32_t> offsets;
        for (size_t k = 0; k < words.size(); ++k) {
            const Morae& r = words[s.order[k]].reading;
            if (r.empty()) {
                offsets.push_back(0xFFFF);
                continue;
            }
            offsets.push_back(static_cast<uint32_t>(readings.size()));
            readings.U8(static_cast<uint32_t>(r.size()));
            for (uint8_t m : r) readings.U8(m);
        }
        // Padding to an even length lets the size be written as a unit count.
        readings.PadTo(2);
        w.U16(static_cast<uint32_t>(words.size()));
        for (uint32_t o : offsets) w.U16(o);
        w.U16(static_cast<uint32_t>(readings.size() / 2));
        w.Append(readings.bytes());
    }
    return BuiltDictionary{w.bytes(), s.recordOf};
}

// Reuses the indexed header with no reading data: longest reading 0, no fixed entries and an
// all-zero third fit. Each record holds its correction in bits 0..6, its component count in bits
// 7..11, and from bit 12 where its components start in the shared id list, which is filled in
// surface order.
BuiltDictionary BuildPhraseDictionary(const std::vector<WordSpec>& words) {
    SurfaceLayout s = LayOutSurfaces(words);
    std::vector<uint64_t> xa, ya, xb, yb;
    for (size_t k = 0; k < words.size(); ++k)
        (k < s.split ? xa : xb).push_back(k), (k < s.split ? ya : yb).push_back(s.offsets[k]);
    const Fit fa = FitOffsets(xa, ya), fb = FitOffsets(xb, yb);
    ByteWriter w;
    w.U16(s.longest);
    w.U16(0);
    w.U16(0);  // no fixed entries
    w.U16(s.split);
    WriteFit(w, fa);
    WriteFit(w, fb);
    WriteFit(w, Fit{});
    w.U16(static_cast<uint32_t>(words.size()));
    std::vector<uint32_t> ids;
    for (size_t k = 0; k < words.size(); ++k) {
        const WordSpec& word = words[s.order[k]];
        const uint32_t c = k < s.split ? fa.corrections[k] : fb.corrections[k - s.split];
        w.U32(c | static_cast<uint32_t>(word.components.size()) << 7 | static_cast<uint32_t>(ids.size()) << 12);
        ids.insert(ids.end(), word.components.begin(), word.components.end());
    }
    w.U32(static_cast<uint32_t>(s.pool.size()));
    w.Append(s.pool.bytes());
    WriteFirstChars(w, s);
    // Aligns the id count and list to 4 bytes.
    w.PadTo(4);
    w.U32(static_cast<uint32_t>(ids.size()));
    for (uint32_t id : ids) w.U32(id);
    return BuiltDictionary{w.bytes(), s.recordOf};
}

// Stores, at each character's natural index, its record number in a bit-packed array of 7155
// entries, with unused entries holding the all-ones value. After the array come the nine run bases
// from NaturalCharIndex, a 16-bit pool offset per record, and the pool. An empty list still writes
// the full array at width 1.
Bytes BuildCharTable(const std::vector<CharSpec>& chars) {
    constexpr uint32_t kEntries = 7155;
    const uint32_t records = static_cast<uint32_t>(chars.size());
    // width is the fewest bits whose all-ones value is at least the record count, so that value
    // never equals a record: 3 records need 2 bits (none = 3), while 4 need 3.
    int width = 1;
    while ((1u << width) - 1 < records) ++width;
    const uint32_t none = (1u << width) - 1;
    std::vector<uint32_t> entries(kEntries, none);
    ByteWriter pool;
    std::vector<uint32_t> offsets;
    for (uint32_t r = 0; r < records; ++r) {
        const CharSpec& c = chars[r];
        const int index = NaturalCharIndex(c.code);
        if (index < 0) throw std::invalid_argument("character without a table index");
        // A later character with the same index overwrites the earlier one's entry.
        entries[index] = r;
        offsets.push_back(static_cast<uint32_t>(pool.size()));
        // An alias takes three bytes: its attribute in the high nibble with length 0, then the
        // aliased code high byte first.
        if (c.aliasOf != 0) {
            pool.U8(static_cast<uint32_t>(c.attribute << 4));
            pool.U8(c.aliasOf >> 8);
            pool.U8(c.aliasOf & 0xFF);
            continue;
        }
        // A silent character gets a leading zero byte that is counted in the length nibble.
        const size_t length = c.reading.size() + (c.silent ? 1 : 0);
        pool.U8(static_cast<uint32_t>(c.attribute << 4 | length));
        if (c.silent) pool.U8(0);
        for (uint8_t m : c.reading) pool.U8(m);
    }
    Bytes packed((kEntries * width + 7) / 8, 0);
    // Entries are packed most significant bit first and run across byte boundaries, so entry i
    // fills bits i*width through i*width+width-1.
    for (uint32_t i = 0; i < kEntries; ++i)
        for (int b = 0; b < width; ++b)
            if (entries[i] >> (width - 1 - b) & 1) {
                const uint64_t bit = static_cast<uint64_t>(i) * width + b;
                packed[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
            }
    // Pads to an even number of bytes so the offsets that follow start 2-aligned within the
    // section.
    if (packed.size() % 2) packed.push_back(0);
    ByteWriter w;
    w.U16(width);
    w.U16(records);
    for (uint32_t base : {0, 189, 355, 506, 633, 723, 817, 5164, 7054}) w.U16(base);
    w.U32(kEntries);
    w.Append(packed);
    for (uint32_t o : offsets) w.U16(o);
    w.U32(static_cast<uint32_t>(pool.size()));
    w.Append(pool.bytes());
    return w.bytes();
}

// Characters are sorted by code. Each one gets its code and the 16-bit-unit position of its list,
// and each list is a count followed by byte offsets into a pool of length-prefixed mora strings.
// Names are sorted stably by reading into four-byte entries pointing into a second pool. A closing
// table gives, for each first mora c, how many names start with a smaller mora.
Bytes BuildGivenNames(const std::vector<NameCharSpec>& chars, const std::vector<NameSpec>& names) {
    std::vector<NameCharSpec> sortedChars = chars;
    std::sort(sortedChars.begin(), sortedChars.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    ByteWriter charIndex, lists, fragments;
    uint32_t listUnits = 0;
    for (const NameCharSpec& c : sortedChars) {
        charIndex.U16(c.code);
        charIndex.U16(listUnits);
        lists.U16(static_cast<uint32_t>(c.choices.size()));
        // listUnits counts both the list's count word and each offset word.
        ++listUnits;
        for (const Morae& f : c.choices) {
            lists.U16(static_cast<uint32_t>(fragments.size()));
            ++listUnits;
            fragments.U8(static_cast<uint32_t>(f.size()));
            for (uint8_t m : f) fragments.U8(m);
        }
    }
    std::vector<NameSpec> sortedNames = names;
    std::stable_sort(sortedNames.begin(), sortedNames.end(),
                     [](const auto& a, const auto& b) { return a.reading < b.reading; });
    ByteWriter nameEntries, pool;
    int highest = -1;
    for (const NameSpec& n : sortedNames) {
        nameEntries.U8(0);
        nameEntries.U8(static_cast<uint32_t>(n.accent));
        nameEntries.U16(static_cast<uint32_t>(pool.size()));
        pool.U8(static_cast<uint32_t>(n.reading.size()));
        for (uint8_t m : n.reading) pool.U8(m);
        // reading[0] requires every name to have a non-empty reading.
        highest = std::max<int>(highest, n.reading[0]);
    }
    ByteWriter w;
    w.U16(static_cast<uint32_t>(sortedChars.size()));
    w.Append(charIndex.bytes());
    w.U16(listUnits);
    w.Append(lists.bytes());
    w.U16(static_cast<uint32_t>(fragments.size()));
    w.Append(fragments.bytes());
    w.U16(static_cast<uint32_t>(sortedNames.size()));
    w.Append(nameEntries.bytes());
    w.U16(static_cast<uint32_t>(pool.size()));
    w.Append(pool.bytes());
    // The table runs one bucket past the highest first mora, so entries c and c+1 bound the names
    // starting with c. With no names, highest stays -1 and the table is a single 0.
    const int buckets = highest + 2;
    w.U16(static_cast<uint32_t>(std::max(buckets, 0)));
    for (int c = 0; c < buckets; ++c) {
        uint32_t before = 0;
        for (const NameSpec& n : sortedNames) before += n.reading[0] < c ? 1 : 0;
        w.U16(before);
    }
    return w.bytes();
}

// The cost list is sorted and written with each adjustment's low byte in bits 16..23 of its id;
// the mask clears the id's own bits 16..27. Exactly 298 four-byte part-of-speech entries follow,
// with missing ones taken from the default spec. The matrix comes last, four 2-bit values per
// byte, with the first column in the top bits.
Bytes BuildConnections(const std::vector<std::pair<uint32_t, int>>& costList,
                       const std::vector<PartOfSpeechSpec>& parts, const std::vector<std::vector<int>>& matrix) {
    auto sorted = costList;
    std::sort(sorted.begin(), sorted.end());
    ByteWriter w;
    w.U32(static_cast<uint32_t>(sorted.size()));
    for (const auto& [id, adjustment] : sorted)
        w.U32((id & 0xF000FFFF) | (static_cast<uint32_t>(adjustment) & 0xFF) << 16);
    w.U16(298);
    for (size_t p = 0; p < 298; ++p) {
        const PartOfSpeechSpec s = p < parts.size() ? parts[p] : PartOfSpeechSpec{};
        w.U8(s.compareClass);
        w.U8(s.rightClass);
        w.U8(s.leftClass);
        w.U8(s.baseCost);
    }
    // The column count comes from the first row and shorter rows pad with 0; for example, 5
    // columns take 2 bytes per row.
    const size_t columns = matrix.empty() ? 0 : matrix[0].size();
    const size_t rowBytes = (columns + 3) / 4;
    w.U16(static_cast<uint32_t>(rowBytes));
    w.U16(static_cast<uint32_t>(matrix.size()));
    for (const auto& row : matrix)
        for (size_t b = 0; b < rowBytes; ++b) {
            uint32_t byte = 0;
            for (size_t k = 0; k < 4; ++k) {
                const size_t col = b * 4 + k;
                byte |= static_cast<uint32_t>(col < row.size() ? row[col] : 0) << (6 - 2 * k);
            }
            w.U8(byte);
        }
    return w.bytes();
}

// Rules are grouped by word (the stable sort keeps each word's rules in input order) into a pool
// of 16-bit units. Each rule is a header with the item count in bits 0..6, the anchor from bit 7
// and the sequence flag at bit 14, followed by its items. A word with one rule stores that rule's
// pool index directly, while a word with several stores an index into ruleList, which lists their
// pool indexes.
Bytes BuildHomographRules(const std::vector<uint16_t>& bases, std::vector<HomographRuleSpec> rules) {
    std::stable_sort(rules.begin(), rules.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
    std::vector<uint16_t> pool, ruleList;
    std::vector<std::pair<uint16_t, std::vector<uint16_t>>> words;  // word, pool indexes of its rules
    for (const HomographRuleSpec& r : rules) {
        if (words.empty() || words.back().first != r.word) words.push_back({r.word, {}});
        words.back().second.push_back(static_cast<uint16_t>(pool.size()));
        pool.push_back(static_cast<uint16_t>(r.items.size() | r.anchor << 7 | (r.sequence ? 1 : 0) << 14));
        pool.insert(pool.end(), r.items.begin(), r.items.end());
    }
    ByteWriter w;
    w.U16(static_cast<uint32_t>(bases.size()));
    for (uint16_t b : bases) w.U16(b);
    w.U16(static_cast<uint32_t>(words.size()));
    for (const auto& [word, starts] : words) {
        w.U16(word);
        w.U16(static_cast<uint32_t>(starts.size()));
        if (starts.size() == 1) {
            w.U16(starts[0]);
        } else {
            w.U16(static_cast<uint32_t>(ruleList.size()));
            ruleList.insert(ruleList.end(), starts.begin(), starts.end());
        }
    }
    w.U16(static_cast<uint32_t>(ruleList.size()));
    for (uint16_t v : ruleList) w.U16(v);
    w.U16(static_cast<uint32_t>(pool.size()));
    for (uint16_t v : pool) w.U16(v);
    w.U16(0);  // no tail entries
    return w.bytes();
}

// Returns 102 words without readings, one per part of speech 93..101 and 161..253. Their surfaces
// increase with i, so record numbers equal input positions.
std::vector<WordSpec> RepresentativeWords() {
    std::vector<WordSpec> words;
    auto add = [&](int pos) {
        const int i = static_cast<int>(words.size());
        WordSpec w;
        // Distinct two-kana surfaces from the あ..ぬ stretch of hiragana.
        w.surface = {static_cast<uint16_t>(0x82A0 + i / 40), static_cast<uint16_t>(0x82A0 + i % 40)};
        w.partOfSpeech = pos;
        words.push_back(w);
    };
    for (int pos = 93; pos <= 101; ++pos) add(pos);
    for (int pos = 161; pos <= 253; ++pos) add(pos);
    return words;
}

// Assembles sections 0..12: a 1x1 connection matrix, empty indexed dictionaries numbered type - 1
// for types 1..4, the representative words in dictionary 4 layout, an empty dictionary 5, an empty
// character table and empty given-name data, with zero-filled bodies for the rest.
DictionaryImage DictionaryImage::Minimal() {
    DictionaryImage image;
    image.Set(0, BuildConnections({}, {}, {{1}}));
    for (int type = 1; type <= 4; ++type) image.Set(type, BuildIndexedDictionary(type - 1, {}).body);
    image.Set(5, BuildShortDictionary(4, RepresentativeWords()).body);
    image.Set(6, BuildShortDictionary(5, {}).body);
    image.Set(7, BuildCharTable({}));
    image.Set(8, BuildGivenNames({}, {}));
    ByteWriter homographs;
    // Eight zero bases, followed by the same four empty counts BuildHomographRules would write for
    // them.
    homographs.U16(8);
    for (int i = 0; i < 8; ++i) homographs.U16(0);
    for (int i = 0; i < 4; ++i) homographs.U16(0);  // words, rule list, pool, tail: all empty
    image.Set(9, homographs.bytes());
    image.Set(10, Bytes(8, 0));  // no keys, empty pool
    image.Set(11, Bytes(2, 0));
    image.Set(12, Bytes(2, 0));
    return image;
}

// Writes the format byte as a 32-bit word and the section count in the top byte of the next word.
// Then, for each section in the order sections_ iterates, come its type, its unpadded length and
// its body padded to 4 bytes.
Bytes DictionaryImage::Build(uint8_t formatByte) const {
    ByteWriter w;
    w.U32(formatByte);
    w.U32(static_cast<uint32_t>(sections_.size()) << 24);
    for (const auto& [type, data] : sections_) {
        w.U32(type);
        w.U32(static_cast<uint32_t>(data.size()));
        w.Append(data);
        w.PadTo(4);
    }
    return w.bytes();
}

// Frames a user dictionary as two zero words, the kind and the body's length, followed by the body
// padded to 4 bytes.
Bytes UserDictionaryImage(const Bytes& body, uint32_t kind) {
    ByteWriter w;
    w.U32(0);
    w.U32(0);
    w.U32(kind);
    w.U32(static_cast<uint32_t>(body.size()));
    w.Append(body);
    w.PadTo(4);
    return w.bytes();
}

}  // namespace pelorin::testing
