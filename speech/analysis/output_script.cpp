#include "analysis/output_script.h"

#include <array>

#include "analysis/analysis.h"
#include "analysis/kana.h"
#include "common/width_tables.h"

namespace pelorin::analysis {
namespace {

constexpr uint8_t kFirstAscii = 0x20;
constexpr int kAsciiCount = 95;  // 0x20..0x7E
constexpr uint8_t kFirstHalfWidth = 0xA1;
constexpr int kHalfWidthCount = 61;            // 0xA1..0xDD
constexpr uint8_t kVoicedMarkByte = 0xDE;      // ﾞ
constexpr uint8_t kSemiVoicedMarkByte = 0xDF;  // ﾟ

constexpr uint16_t kHiraganaWi = 0x82EE;           // ゐ
constexpr uint16_t kHiraganaWe = 0x82EF;           // ゑ
constexpr uint16_t kLastFoldingKatakana = 0x8393;  // ン: the last katakana with a hiragana twin

// Half-width spelling of one full-width katakana: one byte, or a base byte
// and ﾞ / ﾟ. Zero bytes where the katakana block has a gap (0x837F).
struct HalfKana {
    uint8_t bytes[2];
    uint8_t length;
};

// The half-width byte of a full-width kana or sign of the kana block
// (。「」、・ー and the katakana), 0 when it has none.
constexpr uint8_t HalfWidthByteOf(uint16_t wide) {
    for (int i = 0; i < kHalfWidthCount; ++i)
        if (kWideKana[i] == wide) return static_cast<uint8_t>(kFirstHalfWidth + i);
    if (wide == kVoicedMark) return kVoicedMarkByte;
    if (wide == kSemiVoicedMark) return kSemiVoicedMarkByte;
    return 0;
}

// Every kana of the half-width block, its voiced and semi-voiced forms with
// ﾞ and ﾟ (ガ → ｶﾞ, パ → ﾊﾟ, ヴ → ｳﾞ), and the small and old kana that the block
// lacks written as their nearest kana.
constexpr std::array<HalfKana, kKatakanaLast - kKatakanaFirst + 1> kHalfKatakana = [] {
    std::array<HalfKana, kKatakanaLast - kKatakanaFirst + 1> table{};
    auto set = [&](uint16_t kana, uint8_t a, uint8_t b) {
        table[kana - kKatakanaFirst] = HalfKana{{a, b}, static_cast<uint8_t>(b == 0 ? 1 : 2)};
    };
    for (int i = 0; i < kHalfWidthCount; ++i) {
        const uint16_t kana = kWideKana[i];
        if (kana < kKatakanaFirst || kana > kKatakanaLast) continue;
        const auto byte = static_cast<uint8_t>(kFirstHalfWidth + i);
        set(kana, byte, 0);
        if (const uint16_t voiced = MarkedKana(kana, false)) set(voiced, byte, kVoicedMarkByte);
        if (const uint16_t semiVoiced = MarkedKana(kana, true)) set(semiVoiced, byte, kSemiVoicedMarkByte);
    }
    set(0x838E, HalfWidthByteOf(0x838F), 0);  // ヮ → ﾜ
    set(0x8390, HalfWidthByteOf(0x8343), 0);  // ヰ → ｲ
    set(0x8391, HalfWidthByteOf(0x8347), 0);  // ヱ → ｴ
    set(0x8395, HalfWidthByteOf(0x834A), 0);  // ヵ → ｶ
    set(0x8396, HalfWidthByteOf(0x8350), 0);  // ヶ → ｹ
    return table;
}();

// The signs read backwards: full width to ASCII or a half-width sign byte.
uint8_t NarrowSign(uint16_t c) {
    for (int i = 0; i < kAsciiCount; ++i)
        if (kWideAscii[i] == c) return static_cast<uint8_t>(kFirstAscii + i);
    return HalfWidthByteOf(c);
}

}  // namespace

void ScriptWriter::Byte(uint8_t b) {
    if (full_) return;
    // One byte stays free for the terminating 0.
    if (out_ == nullptr || length_ + 1 >= size_) {
        full_ = true;
        return;
    }
    out_[length_++] = static_cast<char>(b);
}

void ScriptWriter::Pair(uint16_t c) {
    if (full_) return;
    if (out_ == nullptr || length_ + 2 >= size_) {
        full_ = true;
        return;
    }
    Byte(static_cast<uint8_t>(c >> 8));
    Byte(static_cast<uint8_t>(c & 0xFF));
}

void ScriptWriter::HalfWidth(uint16_t c) {
    if (c == kHiraganaWi || c == kHiraganaWe) {
        Byte(HalfWidthByteOf(kKatakanaU));                          // ｳ
        Byte(HalfWidthByteOf(c == kHiraganaWi ? 0x8342 : 0x8346));  // ｨ ｪ
        return;
    }
    if (IsHiragana(c)) c = HiraganaToKatakana(c);
    if (IsKatakana(c)) {
        const HalfKana& h = kHalfKatakana[c - kKatakanaFirst];
        if (h.length == 0) {
            Pair(c);
        } else {
            Byte(h.bytes[0]);
            if (h.length == 2) Byte(h.bytes[1]);
        }
        return;
    }
    const uint8_t narrow = NarrowSign(c);
    if (narrow != 0) {
        Byte(narrow);
    } else {
        Pair(c);
    }
}

void ScriptWriter::Put(uint16_t c) {
    switch (script_) {
        case kScriptHalfWidth: HalfWidth(c); break;
        case kScriptHiragana: Pair(IsKatakana(c) && c <= kLastFoldingKatakana ? KatakanaToHiragana(c) : c); break;
        default: Pair(c); break;
    }
}

int ScriptWriter::Finish() {
    if (full_ || out_ == nullptr || length_ >= size_) return kOutputTooSmall;
    out_[length_] = '\0';
    return length_;
}

}  // namespace pelorin::analysis
