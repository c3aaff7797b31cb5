/*
 * Reads the character table from a dictionary image, giving each character a record that holds
 * either its reading bytes and attribute or an alias to another character. On top of that table it
 * keeps one do-not-read flag per sign, and it rewrites a chunk in place before segmentation.
 * ParseCharTable fills the single shared state g_chars, and RecordOf, ReadingRecordOf and every
 * query read through it. The sign flags take their defaults from that table only when
 * ResetSignDefaults or LockAllSignsRead runs, so one of them has to follow a successful load for
 * the table's silent readings to take effect. NormalizeChunk uses both the records and the sign
 * flags.
 */
#include "analysis/char_table.h"

#include <algorithm>
#include <iterator>
#include <array>

#include "analysis/dictionary_sections.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "common/little_endian.h"

namespace pelorin::analysis {
namespace {

// ---- character table (section 7) ----------------------------------------

// Index bases of the nine code ranges. The image carries its own; these are
// the values without holes, used until an image is loaded.
constexpr uint16_t kNaturalBases[9] = {0, 189, 355, 506, 633, 723, 817, 5164, 7054};

// One loaded table. The bit-packed entries map a character's index to a record number, and
// recordOffsets map that number to a byte offset in pool. All pointers point into the image given
// to ParseCharTable, so that image must stay alive while the table is in use.
struct CharTableState {
    // Start index of each code range; CharIndex adds the trail byte's offset within the range to
    // one of these.
    uint16_t bases[9] = {0, 189, 355, 506, 633, 723, 817, 5164, 7054};
    const uint8_t* entries = nullptr;  // packed record numbers, most significant bit first
    uint32_t entryBytes = 0;
    uint32_t entryCount = 0;
    // Bits per entry, 1 to 16 as checked on load; 0 while no table is loaded.
    int entryWidth = 0;
    uint16_t recordCount = 0;
    const uint8_t* recordOffsets = nullptr;  // recordCount x u16
    const uint8_t* pool = nullptr;
    uint32_t poolSize = 0;
};

CharTableState g_chars;

// The record of a character, or nullptr. Records were checked against the
// pool when the table was loaded.
const uint8_t* RecordOf(uint16_t code) {
    const int index = CharIndex(code);
    // This also covers the unloaded state, where entries is null and every lookup fails.
    if (index < 0 || g_chars.entries == nullptr || static_cast<uint32_t>(index) >= g_chars.entryCount) return nullptr;
    const uint64_t bit = static_cast<uint64_t>(index) * g_chars.entryWidth;
    uint32_t window = 0;  // 24 bits starting at the entry's first byte
    for (int i = 0; i < 3; ++i) {
        const uint64_t byte = bit / 8 + i;
        // Bytes past the end of the entries read as zero, so an entry near the end can still be
        // fetched through the full 24-bit window.
        window = (window << 8) | (byte < g_chars.entryBytes ? g_chars.entries[byte] : 0);
    }
    // A width of at most 16 and a bit offset of at most 7 keep the entry inside the window.
    // Example: index 5 at width 12 starts at bit 60, which is byte 7, bit 4; the shift is
    // 24-4-12=8, and the low 12 bits after shifting are the record number.
    const int shift = 24 - static_cast<int>(bit % 8) - g_chars.entryWidth;
    const uint32_t record = (window >> shift) & ((1u << g_chars.entryWidth) - 1);
    // A record number beyond the offset table means no record.
    if (record >= g_chars.recordCount) return nullptr;
    return g_chars.pool + Le16(g_chars.recordOffsets + 2 * record);
}

// A low nibble of zero marks an alias, whose next two bytes hold another character's code, high
// byte first (the offsets are read with Le16). Otherwise the low nibble counts the reading bytes
// that follow, and the high nibble is the attribute.
bool IsAlias(const uint8_t* record) { return (record[0] & 0x0F) == 0; }
uint16_t AliasTarget(const uint8_t* record) { return static_cast<uint16_t>((record[1] << 8) | record[2]); }

// The record that carries the reading: the character's own, or the one its
// alias names. nullptr for no record or a dead alias (one that leads nowhere
// or to another alias).
const uint8_t* ReadingRecordOf(uint16_t code) {
    const uint8_t* record = RecordOf(code);
    if (record == nullptr || !IsAlias(record)) return record;
    const uint8_t* target = RecordOf(AliasTarget(record));
    // Only one alias step is followed, so a chain of aliases never resolves.
    if (target == nullptr || IsAlias(target)) return nullptr;
    return target;
}

// ---- sign table -------------------------------------------------------------

struct SignDef {
    uint16_t code;
    uint8_t group;
};

constexpr SignDef kSigns[kSignCount] = {
    // group 0: 〇☆★○●◎◇◆□■△▲▽▼◯
    {0x815A, 0},
    {0x8199, 0},
    {0x819A, 0},
    {0x819B, 0},
    {0x819C, 0},
    {0x819D, 0},
    {0x819E, 0},
    {0x819F, 0},
    {0x81A0, 0},
    {0x81A1, 0},
    {0x81A2, 0},
    {0x81A3, 0},
    {0x81A4, 0},
    {0x81A5, 0},
    {0x81FC, 0},
    // group 1: 〆♂♀＃＆＊＠§※〒→←↑↓〓♯♭♪†‡¶
    {0x8159, 1},
    {0x8189, 1},
    {0x818A, 1},
    {0x8194, 1},
    {0x8195, 1},
    {0x8196, 1},
    {0x8197, 1},
    {0x8198, 1},
    {0x81A6, 1},
    {0x81A7, 1},
    {0x81A8, 1},
    {0x81A9, 1},
    {0x81AA, 1},
    {0x81AB, 1},
    {0x81AC, 1},
    {0x81F2, 1},
    {0x81F3, 1},
    {0x81F4, 1},
    {0x81F5, 1},
    {0x81F6, 1},
    {0x81F7, 1},
    // group 2: ①..⑳ Ⅰ..Ⅹ ⅰ..ⅹ (NEC-selected and IBM rows) Ⅰ..Ⅹ (IBM row)
    {0x8740, 2},
    {0x8741, 2},
    {0x8742, 2},
    {0x8743, 2},
    {0x8744, 2},
    {0x8745, 2},
    {0x8746, 2},
    {0x8747, 2},
    {0x8748, 2},
    {0x8749, 2},
    {0x874A, 2},
    {0x874B, 2},
    {0x874C, 2},
    {0x874D, 2},
    {0x874E, 2},
    {0x874F, 2},
    {0x8750, 2},
    {0x8751, 2},
    {0x8752, 2},
    {0x8753, 2},
    {0x8754, 2},
    {0x8755, 2},
    {0x8756, 2},
    {0x8757, 2},
    {0x8758, 2},
    {0x8759, 2},
    {0x875A, 2},
    {0x875B, 2},
    {0x875C, 2},
    {0x875D, 2},
    {0xEEEF, 2},
    {0xEEF0, 2},
    {0xEEF1, 2},
    {0xEEF2, 2},
    {0xEEF3, 2},
    {0xEEF4, 2},
    {0xEEF5, 2},
    {0xEEF6, 2},
    {0xEEF7, 2},
    {0xEEF8, 2},
    {0xFA40, 2},
    {0xFA41, 2},
    {0xFA42, 2},
    {0xFA43, 2},
    {0xFA44, 2},
    {0xFA45, 2},
    {0xFA46, 2},
    {0xFA47, 2},
    {0xFA48, 2},
    {0xFA49, 2},
    {0xFA4A, 2},
    {0xFA4B, 2},
    {0xFA4C, 2},
    {0xFA4D, 2},
    {0xFA4E, 2},
    {0xFA4F, 2},
    {0xFA50, 2},
    {0xFA51, 2},
    {0xFA52, 2},
    {0xFA53, 2},
    // group 3: ㍻㍾㍽㍼
    {0x877E, 3},
    {0x878D, 3},
    {0x878E, 3},
    {0x878F, 3},
    // group 4: °′″℃￥＄￠￡％Å‰ and the square units ㍉..㎡
    {0x818B, 4},
    {0x818C, 4},
    {0x818D, 4},
    {0x818E, 4},
    {0x818F, 4},
    {0x8190, 4},
    {0x8191, 4},
    {0x8192, 4},
    {0x8193, 4},
    {0x81F0, 4},
    {0x81F1, 4},
    {0x875F, 4},
    {0x8760, 4},
    {0x8761, 4},
    {0x8762, 4},
    {0x8763, 4},
    {0x8764, 4},
    {0x8765, 4},
    {0x8766, 4},
    {0x8767, 4},
    {0x8768, 4},
    {0x8769, 4},
    {0x876A, 4},
    {0x876B, 4},
    {0x876C, 4},
    {0x876D, 4},
    {0x876E, 4},
    {0x876F, 4},
    {0x8770, 4},
    {0x8771, 4},
    {0x8772, 4},
    {0x8773, 4},
    {0x8774, 4},
    {0x8775, 4},
    // group 5: №㏍℡㊤㊥㊦㊧㊨㈱㈲㈹ and ㈱№℡ of the IBM row
    {0x8782, 5},
    {0x8783, 5},
    {0x8784, 5},
    {0x8785, 5},
    {0x8786, 5},
    {0x8787, 5},
    {0x8788, 5},
    {0x8789, 5},
    {0x878A, 5},
    {0x878B, 5},
    {0x878C, 5},
    {0xFA58, 5},
    {0xFA59, 5},
    {0xFA5A, 5},
    // group 6: ＋－±×÷＝≠＜＞≦≧∞∴, set/logic/analysis signs, their NEC-row forms, ￢ ∵
    {0x817B, 6},
    {0x817C, 6},
    {0x817D, 6},
    {0x817E, 6},
    {0x8180, 6},
    {0x8181, 6},
    {0x8182, 6},
    {0x8183, 6},
    {0x8184, 6},
    {0x8185, 6},
    {0x8186, 6},
    {0x8187, 6},
    {0x8188, 6},
    {0x81B8, 6},
    {0x81B9, 6},
    {0x81BA, 6},
    {0x81BB, 6},
    {0x81BC, 6},
    {0x81BD, 6},
    {0x81BE, 6},
    {0x81BF, 6},
    {0x81C8, 6},
    {0x81C9, 6},
    {0x81CA, 6},
    {0x81CB, 6},
    {0x81CC, 6},
    {0x81CD, 6},
    {0x81CE, 6},
    {0x81DA, 6},
    {0x81DB, 6},
    {0x81DC, 6},
    {0x81DD, 6},
    {0x81DE, 6},
    {0x81DF, 6},
    {0x81E0, 6},
    {0x81E1, 6},
    {0x81E2, 6},
    {0x81E3, 6},
    {0x81E4, 6},
    {0x81E5, 6},
    {0x81E6, 6},
    {0x81E7, 6},
    {0x81E8, 6},
    {0x8790, 6},
    {0x8791, 6},
    {0x8792, 6},
    {0x8793, 6},
    {0x8794, 6},
    {0x8795, 6},
    {0x8796, 6},
    {0x8797, 6},
    {0x8798, 6},
    {0x8799, 6},
    {0x879A, 6},
    {0x879B, 6},
    {0x879C, 6},
    {0xEEF9, 6},
    {0xFA54, 6},
    {0xFA5B, 6},
    // group 7: ‘’“”（）〔〕［］｛｝〈〉《》「」『』【】〝〟
    {0x8165, 7},
    {0x8166, 7},
    {0x8167, 7},
    {0x8168, 7},
    {0x8169, 7},
    {0x816A, 7},
    {0x816B, 7},
    {0x816C, 7},
    {0x816D, 7},
    {0x816E, 7},
    {0x816F, 7},
    {0x8170, 7},
    {0x8171, 7},
    {0x8172, 7},
    {0x8173, 7},
    {0x8174, 7},
    {0x8175, 7},
    {0x8176, 7},
    {0x8177, 7},
    {0x8178, 7},
    {0x8179, 7},
    {0x817A, 7},
    {0x8780, 7},
    {0x8781, 7},
    // group 8: 、。，．・：；？！゛゜´｀¨＾￣＿ヽヾゝゞ〃仝々ー―‐／＼～∥｜…‥ ￤＇＂
    {0x8141, 8},
    {0x8142, 8},
    {0x8143, 8},
    {0x8144, 8},
    {0x8145, 8},
    {0x8146, 8},
    {0x8147, 8},
    {0x8148, 8},
    {0x8149, 8},
    {0x814A, 8},
    {0x814B, 8},
    {0x814C, 8},
    {0x814D, 8},
    {0x814E, 8},
    {0x814F, 8},
    {0x8150, 8},
    {0x8151, 8},
    {0x8152, 8},
    {0x8153, 8},
    {0x8154, 8},
    {0x8155, 8},
    {0x8156, 8},
    {0x8157, 8},
    {0x8158, 8},
    {0x815B, 8},
    {0x815C, 8},
    {0x815D, 8},
    {0x815E, 8},
    {0x815F, 8},
    {0x8160, 8},
    {0x8161, 8},
    {0x8162, 8},
    {0x8163, 8},
    {0x8164, 8},
    {0xEEFA, 8},
    {0xEEFB, 8},
    {0xEEFC, 8},
    {0xFA55, 8},
    {0xFA56, 8},
    {0xFA57, 8},
    // group 9: box drawing ─..╂
    {0x849F, 9},
    {0x84A0, 9},
    {0x84A1, 9},
    {0x84A2, 9},
    {0x84A3, 9},
    {0x84A4, 9},
    {0x84A5, 9},
    {0x84A6, 9},
    {0x84A7, 9},
    {0x84A8, 9},
    {0x84A9, 9},
    {0x84AA, 9},
    {0x84AB, 9},
    {0x84AC, 9},
    {0x84AD, 9},
    {0x84AE, 9},
    {0x84AF, 9},
    {0x84B0, 9},
    {0x84B1, 9},
    {0x84B2, 9},
    {0x84B3, 9},
    {0x84B4, 9},
    {0x84B5, 9},
    {0x84B6, 9},
    {0x84B7, 9},
    {0x84B8, 9},
    {0x84B9, 9},
    {0x84BA, 9},
    {0x84BB, 9},
    {0x84BC, 9},
    {0x84BD, 9},
    {0x84BE, 9},
};

// Positions of kSigns ordered by code, for binary search.
constexpr std::array<uint16_t, kSignCount> kSignsByCode = [] {
    std::array<uint16_t, kSignCount> order{};
    for (int i = 0; i < kSignCount; ++i) order[i] = static_cast<uint16_t>(i);
    // Sorting by code lets FindSign binary-search while kSigns itself stays in group order;
    // std::sort inside a constant expression needs C++20.
    std::sort(order.begin(), order.end(), [](uint16_t a, uint16_t b) { return kSigns[a].code < kSigns[b].code; });
    return order;
}();

// Zero-initialised, so every sign counts as read until ResetSignDefaults or LockAllSignsRead fills
// the flags.
bool g_signNotRead[kSignCount];
bool g_signsLocked = false;

// Position in kSigns of a code, or -1 when the code is not a sign.
int FindSign(uint16_t code) {
    auto it = std::lower_bound(kSignsByCode.begin(), kSignsByCode.end(), code,
                               [](uint16_t pos, uint16_t c) { return kSigns[pos].code < c; });
    if (it == kSignsByCode.end() || kSigns[*it].code != code) return -1;
    return *it;
}

bool DefaultNotRead(uint16_t code) {
    const uint8_t* record = ReadingRecordOf(code);
    // A record[1] of zero is the silent marker that CharReading skips. A non-alias record passed
    // the load check with at least two bytes, so record[1] exists.
    return record == nullptr || record[1] == 0;
}

// ---- normalisation ----------------------------------------------------------

constexpr uint16_t kIterationH = 0x8154;        // ゝ
constexpr uint16_t kIterationK = 0x8152;        // ヽ
constexpr uint16_t kVoicedIterationH = 0x8155;  // ゞ
constexpr uint16_t kVoicedIterationK = 0x8153;  // ヾ
constexpr uint16_t kHorizontalBar = 0x815C;     // ―
constexpr uint16_t kMinus = 0x817C;             // －
constexpr uint16_t kEquals = 0x8181;            // ＝
constexpr uint16_t kApostrophe = 0x8166;        // ’
constexpr uint16_t kComma = 0x8141;             // 、

bool IsKana(uint16_t c) { return IsHiragana(c) || IsKatakana(c); }
bool IsKanaOrKanji(uint16_t c) { return IsKana(c) || IsKanji(c); }

// Voiced form of a kana from か..と (small forms aside) or は..ほ, 0 when none.
uint16_t VoicedForm(uint16_t c) {
    static constexpr uint16_t kVoiceable[] = {
        0x834A, 0x834C, 0x834E, 0x8350, 0x8352,  // カ キ ク ケ コ
        0x8354, 0x8356, 0x8358, 0x835A, 0x835C,  // サ シ ス セ ソ
        0x835E, 0x8360, 0x8363, 0x8365, 0x8367,  // タ チ ツ テ ト
        0x836E, 0x8371, 0x8374, 0x8377, 0x837A,  // ハ ヒ フ ヘ ホ
    };
    // Hiragana are compared through their katakana form, but c + 1 is returned in the script of c
    // itself.
    const uint16_t k = IsHiragana(c) ? HiraganaToKatakana(c) : c;
    if (!IsKatakana(k)) return 0;
    for (uint16_t v : kVoiceable)
        if (v == k) return static_cast<uint16_t>(c + 1);  // the voiced form follows in both scripts
    return 0;
}

// Small vowels stay small only after the kana they combine with.
bool StaysSmall(uint16_t small, uint16_t prev) {
    // At the start of the chunk a small vowel is left as it is.
    if (prev == 0) return true;
    const uint16_t p = IsHiragana(prev) ? HiraganaToKatakana(prev) : prev;
    const uint16_t s = IsHiragana(small) ? HiraganaToKatakana(small) : small;
    static constexpr uint16_t kAfterA[] = {0x8345, 0x834E, 0x834F, 0x8363, 0x8374, 0x8394};
    static constexpr uint16_t kAfterI[] = {0x8345, 0x834E, 0x834F, 0x8358, 0x8359,
                                           0x8363, 0x8365, 0x8366, 0x8374, 0x8394};
    static constexpr uint16_t kAfterU[] = {0x8367, 0x8368};
    static constexpr uint16_t kAfterE[] = {0x8343, 0x8345, 0x834E, 0x834F, 0x8356, 0x8357,
                                           0x8360, 0x8361, 0x8363, 0x8371, 0x8374, 0x8394};
    static constexpr uint16_t kAfterO[] = {0x8345, 0x834E, 0x8363, 0x8374, 0x8394};
    // Each list holds the preceding kana, compared in katakana, after which that small vowel is
    // kept small.
    auto in = [p](const auto& list) { return std::find(std::begin(list), std::end(list), p) != std::end(list); };
    switch (s) {
        case 0x8340: return in(kAfterA);
        case 0x8342: return in(kAfterI);
        case 0x8344: return in(kAfterU);
        case 0x8346: return in(kAfterE);
        case 0x8348: return in(kAfterO);
        // Any other small character is kept.
        default: return true;
    }
}

bool IsSmallVowelChar(uint16_t c) {
    const uint16_t k = IsHiragana(c) ? HiraganaToKatakana(c) : c;
    return k == 0x8340 || k == 0x8342 || k == 0x8344 || k == 0x8346 || k == 0x8348;
}

}  // namespace

// ---- loading ------------------------------------------------------------------

bool ParseCharTable(const uint8_t* data, uint32_t size) {
    // Clearing first means a parse that fails leaves no table loaded, rather than a half-loaded
    // one.
    ClearCharTable();
    ByteReader r(data, size);
    const int width = r.U16();
    const uint16_t recordCount = r.U16();
    uint16_t bases[9];
    for (uint16_t& b : bases) b = r.U16();
    const uint32_t entryCount = r.U32();
    // A single failure check covers all the header reads above; width must fit the 24-bit window
    // RecordOf uses.
    if (r.failed() || width < 1 || width > 16) return false;
    // Entries are rounded up to whole bytes. For example, 1000 entries of 13 bits take 13000 bits,
    // which is 1625 bytes, and the next read pads this to 1626 so that what follows starts on an
    // even byte.
    const uint64_t entryBytes = (static_cast<uint64_t>(entryCount) * width + 7) / 8;
    const uint8_t* entries = r.Bytes(entryBytes + (entryBytes & 1));
    const uint8_t* offsets = r.Bytes(2ull * recordCount);
    const uint32_t poolSize = r.U32();
    const uint8_t* pool = r.Bytes(poolSize);
    if (r.failed()) return false;
    // Every record must fit in the pool. An alias needs its tag byte and two code bytes, and a
    // reading record needs its tag byte and length bytes. This check lets RecordOf and CharReading
    // index records without further bounds checks.
    for (uint32_t i = 0; i < recordCount; ++i) {
        const uint32_t off = Le16(offsets + 2 * i);
        if (off >= poolSize) return false;
        const uint32_t length = pool[off] & 0x0F;
        const uint32_t need = length == 0 ? 3 : 1 + length;
        // Written as a subtraction so that off + need cannot overflow; off < poolSize is already
        // known.
        if (need > poolSize - off) return false;
    }
    // The shared state is only replaced once every check has passed.
    std::copy(std::begin(bases), std::end(bases), g_chars.bases);
    g_chars.entries = entries;
    g_chars.entryBytes = static_cast<uint32_t>(entryBytes);
    g_chars.entryCount = entryCount;
    g_chars.entryWidth = width;
    g_chars.recordCount = recordCount;
    g_chars.recordOffsets = offsets;
    g_chars.pool = pool;
    g_chars.poolSize = poolSize;
    return true;
}

void ClearCharTable() {
    // Drops the pointers into the previous image; the sign flags are not recomputed here.
    g_chars = CharTableState{};
    std::copy(std::begin(kNaturalBases), std::end(kNaturalBases), g_chars.bases);
}

uint32_t CharTableRecordCount() { return g_chars.recordCount; }

// ---- queries ------------------------------------------------------------------

int CharIndex(uint16_t code) {
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    // Trail 0x7F never has an index, although the ranges below still count its slot.
    if (trail == 0x7F) return -1;
    struct Range {
        int lead, first, last, base;
    };
    static constexpr Range kRanges[] = {
        {0x81, 0x40, 0xFC, 0}, {0x82, 0x4C, 0xF1, 1}, {0x83, 0x40, 0xD6, 2}, {0x84, 0x40, 0xBE, 3},
        {0x87, 0x40, 0x99, 4}, {0x88, 0x9F, 0xFC, 5}, {0xEA, 0x40, 0xA4, 8},
    };
    // Leads with their own trail range. Example: 0x8142 has lead 0x81 and trail 0x42, so its index
    // is bases[0] + 2, which is 2 with the natural bases.
    for (const Range& r : kRanges)
        if (lead == r.lead)
            return trail >= r.first && trail <= r.last ? (g_chars.bases[r.base] + trail - r.first) & 0xFFFF : -1;
    // The remaining leads share trails 0x40..0xFC, which is 189 slots per lead row.
    if (trail < 0x40 || trail > 0xFC) return -1;
    // Example: 0x8A40 gives 817 + 189 = 1006 with the natural bases; the 23 rows end at 5164,
    // where bases[7] starts.
    if (lead >= 0x89 && lead <= 0x9F) return (g_chars.bases[6] + (lead - 0x89) * 189 + (trail - 0x40)) & 0xFFFF;
    if (lead >= 0xE0 && lead <= 0xE9) return (g_chars.bases[7] + (lead - 0xE0) * 189 + (trail - 0x40)) & 0xFFFF;
    // Leads not listed, such as 0x85 and 0x86, have no index.
    return -1;
}

// This depends only on the index, not on whether the character has a record.
uint32_t CharId(uint16_t code) { return CharIndex(code) >= 0 ? kCharWordBase + code : kNoWord; }

bool CharHasRecord(uint16_t code) { return RecordOf(code) != nullptr; }

int CharReading(uint16_t code, int bufferSize, uint8_t* buffer, bool lengthen) {
    const uint8_t* record = ReadingRecordOf(code);
    int length = 0;
    const uint8_t* morae = nullptr;
    if (record != nullptr) {
        length = record[0] & 0x0F;
        morae = record + 1;
        if (morae[0] == 0) {  // silent-sign marker, not part of the reading
            ++morae;
            --length;
        }
    }
    // Even a character without a reading needs room for the terminator, so a bufferSize of 0
    // always gives -1.
    if (bufferSize < length + 1) return -1;
    for (int i = 0; i < length; ++i) buffer[i] = morae[i];
    buffer[length] = 0;
    // LengthenVowels works on the 0-terminated buffer, and the length returned is the count copied
    // before it ran.
    if (lengthen) LengthenVowels(buffer);
    return length;
}

int CharAttribute(uint16_t code) {
    const uint8_t* record = ReadingRecordOf(code);
    // The high nibble of the reading record; for an alias this is the target's attribute.
    return record ? record[0] >> 4 : 0;
}

bool SignNotRead(uint16_t code) {
    const int i = FindSign(code);
    return i >= 0 ? g_signNotRead[i] : DefaultNotRead(code);
}

int SetSignRead(uint16_t code, int read) {
    if (g_signsLocked) return -1;
    const bool notRead = read == 0;
    // Codes below kSignGroupCount are taken as group numbers; no code in kSigns is that small.
    if (code < kSignGroupCount) {
        for (int i = 0; i < kSignCount; ++i)
            if (kSigns[i].group == code) g_signNotRead[i] = notRead;
        return 0;
    }
    const int i = FindSign(code);
    // A code outside kSigns cannot be set, so SignNotRead keeps using the table default for it.
    if (i < 0) return -1;
    g_signNotRead[i] = notRead;
    return 0;
}

void ResetSignDefaults() {
    // While locked every sign stays readable.
    for (int i = 0; i < kSignCount; ++i) g_signNotRead[i] = !g_signsLocked && DefaultNotRead(kSigns[i].code);
}

void LockAllSignsRead(bool locked) {
    g_signsLocked = locked;
    // Unlocking also discards any flags set by SetSignRead, because the defaults are recomputed.
    ResetSignDefaults();
}

bool SignsLocked() { return g_signsLocked; }

uint16_t SignCode(int i) { return i >= 0 && i < kSignCount ? kSigns[i].code : 0; }
int SignGroup(int i) { return i >= 0 && i < kSignCount ? kSigns[i].group : -1; }

int NormalizeChunk(uint16_t* chars, int length) {
    int changed = 0;
    // Works left to right in place, so prev is the already rewritten neighbour while next is still
    // the original. Example: か followed by ゝゝ, with ゝ flagged not read: the first mark becomes か,
    // and the second then sees か as prev and becomes か too.
    for (int i = 0; i < length; ++i) {
        const uint16_t c = chars[i];
        const uint16_t prev = i > 0 ? chars[i - 1] : 0;  // as it now stands
        const uint16_t next = i + 1 < length ? chars[i + 1] : 0;
        uint16_t result = c;
        if (c == kIterationH || c == kIterationK) {
            // Iteration marks are replaced only when flagged not read and preceded by kana;
            // otherwise the mark is kept.
            if (SignNotRead(c) && IsKana(prev)) result = prev;
        } else if (c == kVoicedIterationH || c == kVoicedIterationK) {
            if (SignNotRead(c) && VoicedForm(prev) != 0) result = VoicedForm(prev);
        } else if (c == kHorizontalBar) {
            // A lone bar becomes the long vowel sign after kana and a minus otherwise; a bar next
            // to another bar is kept.
            if (SignNotRead(c) && prev != kHorizontalBar && next != kHorizontalBar)
                result = IsKana(prev) ? kLongVowelSign : kMinus;
        } else if (c == kMinus) {
            // A minus after kana becomes the long vowel sign unless a digit follows, so kana,
            // minus, digit keeps its minus.
            if (SignNotRead(c) && IsKana(prev) && CharClass(next) != kClassDigit) result = kLongVowelSign;
        } else if (c == kLongVowelSign) {
            // A long vowel sign that follows neither kana, kanji nor an apostrophe becomes a
            // minus.
            if (SignNotRead(c) && prev != kApostrophe && !IsKanaOrKanji(prev)) result = kMinus;
        } else if (c == kEquals) {
            // An equals sign next to kana or kanji becomes a comma whatever its sign flag.
            if (IsKanaOrKanji(prev) || IsKanaOrKanji(next)) result = kComma;
        } else if (IsSmallVowelChar(c)) {
            // A small vowel that may not stay small after prev is replaced by the code that
            // follows it.
            if (!StaysSmall(c, prev)) result = static_cast<uint16_t>(c + 1);
        } else {
            // With no table loaded, RecordOf fails for every character, so every character
            // reaching this branch becomes a full-width space.
            const uint8_t* record = RecordOf(c);
            if (record == nullptr) result = kFullWidthSpace;
            else if (IsAlias(record)) result = AliasTarget(record);
        }
        if (result != c) {
            chars[i] = result;
            ++changed;
        }
    }
    return changed;
}

}  // namespace pelorin::analysis
