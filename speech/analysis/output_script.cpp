#include "analysis/output_script.h"

#include <array>

#include "analysis/analysis.h"
#include "analysis/kana.h"

namespace pelorin::analysis {
namespace {

// Full-width forms of the printable ASCII characters 0x20..0x7E.
constexpr uint16_t kWideAscii[95] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,  //  !"#$%&'
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ()*+,-./
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,  // 01234567
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,  // 89:;<=>?
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,  // @ABCDEFG
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,  // HIJKLMNO
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,  // PQRSTUVW
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,  // XYZ[\]^_
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,  // `abcdefg
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,  // hijklmno
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,  // pqrstuvw
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,          // xyz{|}~
};
constexpr uint8_t kFirstAscii = 0x20;

// Full-width forms of the half-width bytes 0xA1..0xDF.
constexpr uint16_t kWideHalfWidth[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392,                  // 。「」、・ヲ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387,  // ァィゥェォャュョ
    0x8362, 0x815B,                                                  // ッー
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349,                          // アイウエオ
    0x834A, 0x834C, 0x834E, 0x8350, 0x8352,                          // カキクケコ
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C,                          // サシスセソ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367,                          // タチツテト
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D,                          // ナニヌネノ
    0x836E, 0x8371, 0x8374, 0x8377, 0x837A,                          // ハヒフヘホ
    0x837D, 0x837E, 0x8380, 0x8381, 0x8382,                          // マミムメモ
    0x8384, 0x8386, 0x8388,                                          // ヤユヨ
    0x8389, 0x838A, 0x838B, 0x838C, 0x838D,                          // ラリルレロ
    0x838F, 0x8393,                                                  // ワン
    0x814A, 0x814B,                                                  // ゛゜
};
constexpr uint8_t kFirstHalfWidth = 0xA1;
constexpr uint8_t kVoicedMarkByte = 0xDE;      // ﾞ
constexpr uint8_t kSemiVoicedMarkByte = 0xDF;  // ﾟ

constexpr uint16_t kHiraganaWi = 0x82EE;  // ゐ
constexpr uint16_t kHiraganaWe = 0x82EF;  // ゑ
constexpr uint16_t kKatakanaVu = 0x8394;  // ヴ
constexpr uint16_t kLastFoldingKatakana = 0x8393;  // ン: the last katakana with a hiragana twin

// Half-width spelling of one full-width katakana: one byte, or a base byte
// and ﾞ / ﾟ. Zero bytes where the katakana block has a gap (0x837F).
struct HalfKana {
  uint8_t bytes[2];
  uint8_t length;
};

constexpr uint8_t HalfWidthByteOf(uint16_t wide) {
  for (int i = 0; i < 63; ++i)
    if (kWideHalfWidth[i] == wide) return static_cast<uint8_t>(kFirstHalfWidth + i);
  return 0;
}

// Voiced kana follow their plain kana in the katakana block (カ ガ, ハ バ パ):
// カ..ト (ッ excepted) take ﾞ at +1, ハ..ホ also take ﾟ at +2.
constexpr std::array<HalfKana, kKatakanaLast - kKatakanaFirst + 1> kHalfKatakana = [] {
  std::array<HalfKana, kKatakanaLast - kKatakanaFirst + 1> table{};
  auto set = [&](uint16_t kana, uint8_t a, uint8_t b) {
    table[kana - kKatakanaFirst] = HalfKana{{a, b}, static_cast<uint8_t>(b == 0 ? 1 : 2)};
  };
  for (uint16_t k = kKatakanaFirst; k <= kKatakanaLast; ++k) {
    const uint8_t single = HalfWidthByteOf(k);
    if (single != 0) set(k, single, 0);
  }
  for (uint16_t k = 0x834A; k <= 0x8367; ++k) {  // カ..ト
    const uint8_t base = HalfWidthByteOf(k);
    if (base != 0 && k != 0x8362) set(static_cast<uint16_t>(k + 1), base, kVoicedMarkByte);
  }
  for (uint16_t k = 0x836E; k <= 0x837A; k += 3) {  // ハ ヒ フ ヘ ホ
    const uint8_t base = HalfWidthByteOf(k);
    set(static_cast<uint16_t>(k + 1), base, kVoicedMarkByte);
    set(static_cast<uint16_t>(k + 2), base, kSemiVoicedMarkByte);
  }
  set(kKatakanaVu, HalfWidthByteOf(0x8345), kVoicedMarkByte);  // ヴ → ｳﾞ
  set(0x838E, HalfWidthByteOf(0x838F), 0);                     // ヮ → ﾜ
  set(0x8390, HalfWidthByteOf(0x8343), 0);                     // ヰ → ｲ
  set(0x8391, HalfWidthByteOf(0x8347), 0);                     // ヱ → ｴ
  set(0x8395, HalfWidthByteOf(0x834A), 0);                     // ヵ → ｶ
  set(0x8396, HalfWidthByteOf(0x8350), 0);                     // ヶ → ｹ
  return table;
}();

// The signs read backwards: full width to ASCII or a half-width sign byte.
uint8_t NarrowSign(uint16_t c) {
  for (int i = 0; i < 95; ++i)
    if (kWideAscii[i] == c) return static_cast<uint8_t>(kFirstAscii + i);
  return HalfWidthByteOf(c);
}

}  // namespace

uint16_t FullWidthOfAscii(uint8_t c) {
  return c >= kFirstAscii && c < kFirstAscii + 95 ? kWideAscii[c - kFirstAscii] : 0;
}

uint16_t FullWidthOfHalfWidth(uint8_t b) {
  return b >= kFirstHalfWidth && b < kFirstHalfWidth + 63 ? kWideHalfWidth[b - kFirstHalfWidth] : 0;
}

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
    Byte(HalfWidthByteOf(0x8345));                         // ｳ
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
    case kScriptHalfWidth:
      HalfWidth(c);
      break;
    case kScriptHiragana:
      Pair(IsKatakana(c) && c <= kLastFoldingKatakana ? KatakanaToHiragana(c) : c);
      break;
    default:
      Pair(c);
      break;
  }
}

int ScriptWriter::Finish() {
  if (full_ || out_ == nullptr || length_ >= size_) return kOutputTooSmall;
  out_[length_] = '\0';
  return length_;
}

}  // namespace pelorin::analysis
