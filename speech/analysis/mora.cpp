#include "analysis/mora.h"

#include <array>

#include "analysis/kana.h"

namespace pelorin::analysis {
namespace {

struct MoraEntry {
  uint16_t text[3];  // full-width katakana (hiragana for 241 242 244), 0-padded
  uint8_t consonant;
  uint8_t vowel;
};

// Index = mora code. The consonant number is the row (code / 5); the devoiced
// rows carry the row of their voiced counterpart and vowel 44 (i) or 45 (u).
constexpr MoraEntry kMoraTable[245] = {
    {{0, 0, 0}, 0, 0},  // 0 end of reading
    {{0x815B, 0x0000, 0x0000}, 0, 0},  // 1 ー
    {{0x8362, 0x0000, 0x0000}, 0, 0},  // 2 ッ
    {{0x8393, 0x0000, 0x0000}, 0, 0},  // 3 ン
    {{0, 0, 0}, 0, 0},  // 4 unused
    {{0x8341, 0x0000, 0x0000}, 1, 1},  // 5 ア
    {{0x8343, 0x0000, 0x0000}, 1, 2},  // 6 イ
    {{0x8345, 0x0000, 0x0000}, 1, 3},  // 7 ウ
    {{0x8347, 0x0000, 0x0000}, 1, 4},  // 8 エ
    {{0x8349, 0x0000, 0x0000}, 1, 5},  // 9 オ
    {{0x8340, 0x0000, 0x0000}, 2, 1},  // 10 ァ
    {{0x8342, 0x0000, 0x0000}, 2, 2},  // 11 ィ
    {{0x8344, 0x0000, 0x0000}, 2, 3},  // 12 ゥ
    {{0x8346, 0x0000, 0x0000}, 2, 4},  // 13 ェ
    {{0x8348, 0x0000, 0x0000}, 2, 5},  // 14 ォ
    {{0x834A, 0x0000, 0x0000}, 3, 1},  // 15 カ
    {{0x834C, 0x0000, 0x0000}, 3, 2},  // 16 キ
    {{0x834E, 0x0000, 0x0000}, 3, 3},  // 17 ク
    {{0x8350, 0x0000, 0x0000}, 3, 4},  // 18 ケ
    {{0x8352, 0x0000, 0x0000}, 3, 5},  // 19 コ
    {{0, 0, 0}, 0, 0},  // 20 unused
    {{0x834C, 0x8184, 0x0000}, 3, 44},  // 21 キ＞
    {{0x834E, 0x8184, 0x0000}, 3, 45},  // 22 ク＞
    {{0, 0, 0}, 0, 0},  // 23 unused
    {{0, 0, 0}, 0, 0},  // 24 unused
    {{0x834B, 0x0000, 0x0000}, 5, 1},  // 25 ガ
    {{0x834D, 0x0000, 0x0000}, 5, 2},  // 26 ギ
    {{0x834F, 0x0000, 0x0000}, 5, 3},  // 27 グ
    {{0x8351, 0x0000, 0x0000}, 5, 4},  // 28 ゲ
    {{0x8353, 0x0000, 0x0000}, 5, 5},  // 29 ゴ
    {{0x834A, 0x814B, 0x0000}, 6, 1},  // 30 カ゜
    {{0x834C, 0x814B, 0x0000}, 6, 2},  // 31 キ゜
    {{0x834E, 0x814B, 0x0000}, 6, 3},  // 32 ク゜
    {{0x8350, 0x814B, 0x0000}, 6, 4},  // 33 ケ゜
    {{0x8352, 0x814B, 0x0000}, 6, 5},  // 34 コ゜
    {{0x8354, 0x0000, 0x0000}, 7, 1},  // 35 サ
    {{0x8356, 0x0000, 0x0000}, 7, 2},  // 36 シ
    {{0x8358, 0x0000, 0x0000}, 7, 3},  // 37 ス
    {{0x835A, 0x0000, 0x0000}, 7, 4},  // 38 セ
    {{0x835C, 0x0000, 0x0000}, 7, 5},  // 39 ソ
    {{0, 0, 0}, 0, 0},  // 40 unused
    {{0x8356, 0x8184, 0x0000}, 7, 44},  // 41 シ＞
    {{0x8358, 0x8184, 0x0000}, 7, 45},  // 42 ス＞
    {{0, 0, 0}, 0, 0},  // 43 unused
    {{0, 0, 0}, 0, 0},  // 44 unused
    {{0x8355, 0x0000, 0x0000}, 9, 1},  // 45 ザ
    {{0x8357, 0x0000, 0x0000}, 9, 2},  // 46 ジ
    {{0x8359, 0x0000, 0x0000}, 9, 3},  // 47 ズ
    {{0x835B, 0x0000, 0x0000}, 9, 4},  // 48 ゼ
    {{0x835D, 0x0000, 0x0000}, 9, 5},  // 49 ゾ
    {{0x835E, 0x0000, 0x0000}, 10, 1},  // 50 タ
    {{0x8360, 0x0000, 0x0000}, 10, 2},  // 51 チ
    {{0x8363, 0x0000, 0x0000}, 10, 3},  // 52 ツ
    {{0x8365, 0x0000, 0x0000}, 10, 4},  // 53 テ
    {{0x8367, 0x0000, 0x0000}, 10, 5},  // 54 ト
    {{0, 0, 0}, 0, 0},  // 55 unused
    {{0x8360, 0x8184, 0x0000}, 10, 44},  // 56 チ＞
    {{0x8363, 0x8184, 0x0000}, 10, 45},  // 57 ツ＞
    {{0, 0, 0}, 0, 0},  // 58 unused
    {{0, 0, 0}, 0, 0},  // 59 unused
    {{0x835F, 0x0000, 0x0000}, 12, 1},  // 60 ダ
    {{0x8361, 0x0000, 0x0000}, 12, 2},  // 61 ヂ
    {{0x8364, 0x0000, 0x0000}, 12, 3},  // 62 ヅ
    {{0x8366, 0x0000, 0x0000}, 12, 4},  // 63 デ
    {{0x8368, 0x0000, 0x0000}, 12, 5},  // 64 ド
    {{0x8369, 0x0000, 0x0000}, 13, 1},  // 65 ナ
    {{0x836A, 0x0000, 0x0000}, 13, 2},  // 66 ニ
    {{0x836B, 0x0000, 0x0000}, 13, 3},  // 67 ヌ
    {{0x836C, 0x0000, 0x0000}, 13, 4},  // 68 ネ
    {{0x836D, 0x0000, 0x0000}, 13, 5},  // 69 ノ
    {{0x836E, 0x0000, 0x0000}, 14, 1},  // 70 ハ
    {{0x8371, 0x0000, 0x0000}, 14, 2},  // 71 ヒ
    {{0x8374, 0x0000, 0x0000}, 14, 3},  // 72 フ
    {{0x8377, 0x0000, 0x0000}, 14, 4},  // 73 ヘ
    {{0x837A, 0x0000, 0x0000}, 14, 5},  // 74 ホ
    {{0, 0, 0}, 0, 0},  // 75 unused
    {{0x8371, 0x8184, 0x0000}, 14, 44},  // 76 ヒ＞
    {{0x8374, 0x8184, 0x0000}, 14, 45},  // 77 フ＞
    {{0, 0, 0}, 0, 0},  // 78 unused
    {{0, 0, 0}, 0, 0},  // 79 unused
    {{0x836F, 0x0000, 0x0000}, 16, 1},  // 80 バ
    {{0x8372, 0x0000, 0x0000}, 16, 2},  // 81 ビ
    {{0x8375, 0x0000, 0x0000}, 16, 3},  // 82 ブ
    {{0x8378, 0x0000, 0x0000}, 16, 4},  // 83 ベ
    {{0x837B, 0x0000, 0x0000}, 16, 5},  // 84 ボ
    {{0x8370, 0x0000, 0x0000}, 17, 1},  // 85 パ
    {{0x8373, 0x0000, 0x0000}, 17, 2},  // 86 ピ
    {{0x8376, 0x0000, 0x0000}, 17, 3},  // 87 プ
    {{0x8379, 0x0000, 0x0000}, 17, 4},  // 88 ペ
    {{0x837C, 0x0000, 0x0000}, 17, 5},  // 89 ポ
    {{0, 0, 0}, 0, 0},  // 90 unused
    {{0x8373, 0x8184, 0x0000}, 17, 44},  // 91 ピ＞
    {{0x8376, 0x8184, 0x0000}, 17, 45},  // 92 プ＞
    {{0, 0, 0}, 0, 0},  // 93 unused
    {{0, 0, 0}, 0, 0},  // 94 unused
    {{0x837D, 0x0000, 0x0000}, 19, 1},  // 95 マ
    {{0x837E, 0x0000, 0x0000}, 19, 2},  // 96 ミ
    {{0x8380, 0x0000, 0x0000}, 19, 3},  // 97 ム
    {{0x8381, 0x0000, 0x0000}, 19, 4},  // 98 メ
    {{0x8382, 0x0000, 0x0000}, 19, 5},  // 99 モ
    {{0x8384, 0x0000, 0x0000}, 20, 1},  // 100 ヤ
    {{0, 0, 0}, 0, 0},  // 101 unused
    {{0x8386, 0x0000, 0x0000}, 20, 3},  // 102 ユ
    {{0x8343, 0x8346, 0x0000}, 20, 4},  // 103 イェ
    {{0x8388, 0x0000, 0x0000}, 20, 5},  // 104 ヨ
    {{0x8383, 0x0000, 0x0000}, 21, 1},  // 105 ャ
    {{0, 0, 0}, 0, 0},  // 106 unused
    {{0x8385, 0x0000, 0x0000}, 21, 3},  // 107 ュ
    {{0, 0, 0}, 0, 0},  // 108 unused
    {{0x8387, 0x0000, 0x0000}, 21, 5},  // 109 ョ
    {{0x8389, 0x0000, 0x0000}, 22, 1},  // 110 ラ
    {{0x838A, 0x0000, 0x0000}, 22, 2},  // 111 リ
    {{0x838B, 0x0000, 0x0000}, 22, 3},  // 112 ル
    {{0x838C, 0x0000, 0x0000}, 22, 4},  // 113 レ
    {{0x838D, 0x0000, 0x0000}, 22, 5},  // 114 ロ
    {{0x838F, 0x0000, 0x0000}, 23, 1},  // 115 ワ
    {{0x8390, 0x0000, 0x0000}, 23, 2},  // 116 ヰ
    {{0, 0, 0}, 0, 0},  // 117 unused
    {{0x8391, 0x0000, 0x0000}, 23, 4},  // 118 ヱ
    {{0x8392, 0x0000, 0x0000}, 23, 5},  // 119 ヲ
    {{0x8345, 0x8340, 0x0000}, 24, 1},  // 120 ウァ
    {{0x8345, 0x8342, 0x0000}, 24, 2},  // 121 ウィ
    {{0, 0, 0}, 0, 0},  // 122 unused
    {{0x8345, 0x8346, 0x0000}, 24, 4},  // 123 ウェ
    {{0x8345, 0x8348, 0x0000}, 24, 5},  // 124 ウォ
    {{0x8374, 0x8340, 0x0000}, 25, 1},  // 125 ファ
    {{0x8374, 0x8342, 0x0000}, 25, 2},  // 126 フィ
    {{0x8374, 0x8385, 0x0000}, 25, 3},  // 127 フュ
    {{0x8374, 0x8346, 0x0000}, 25, 4},  // 128 フェ
    {{0x8374, 0x8348, 0x0000}, 25, 5},  // 129 フォ
    {{0x8394, 0x8340, 0x0000}, 26, 1},  // 130 ヴァ
    {{0x8394, 0x8342, 0x0000}, 26, 2},  // 131 ヴィ
    {{0x8394, 0x0000, 0x0000}, 26, 3},  // 132 ヴ
    {{0x8394, 0x8346, 0x0000}, 26, 4},  // 133 ヴェ
    {{0x8394, 0x8348, 0x0000}, 26, 5},  // 134 ヴォ
    {{0x834C, 0x8383, 0x0000}, 27, 1},  // 135 キャ
    {{0, 0, 0}, 0, 0},  // 136 unused
    {{0x834C, 0x8385, 0x0000}, 27, 3},  // 137 キュ
    {{0, 0, 0}, 0, 0},  // 138 unused
    {{0x834C, 0x8387, 0x0000}, 27, 5},  // 139 キョ
    {{0x834D, 0x8383, 0x0000}, 28, 1},  // 140 ギャ
    {{0, 0, 0}, 0, 0},  // 141 unused
    {{0x834D, 0x8385, 0x0000}, 28, 3},  // 142 ギュ
    {{0, 0, 0}, 0, 0},  // 143 unused
    {{0x834D, 0x8387, 0x0000}, 28, 5},  // 144 ギョ
    {{0x834C, 0x814B, 0x8383}, 29, 1},  // 145 キ゜ャ
    {{0, 0, 0}, 0, 0},  // 146 unused
    {{0x834C, 0x814B, 0x8385}, 29, 3},  // 147 キ゜ュ
    {{0, 0, 0}, 0, 0},  // 148 unused
    {{0x834C, 0x814B, 0x8387}, 29, 5},  // 149 キ゜ョ
    {{0x8356, 0x8383, 0x0000}, 30, 1},  // 150 シャ
    {{0, 0, 0}, 0, 0},  // 151 unused
    {{0x8356, 0x8385, 0x0000}, 30, 3},  // 152 シュ
    {{0x8356, 0x8346, 0x0000}, 30, 4},  // 153 シェ
    {{0x8356, 0x8387, 0x0000}, 30, 5},  // 154 ショ
    {{0, 0, 0}, 0, 0},  // 155 unused
    {{0, 0, 0}, 0, 0},  // 156 unused
    {{0x8356, 0x8385, 0x8184}, 30, 45},  // 157 シュ＞
    {{0, 0, 0}, 0, 0},  // 158 unused
    {{0, 0, 0}, 0, 0},  // 159 unused
    {{0x8357, 0x8383, 0x0000}, 32, 1},  // 160 ジャ
    {{0, 0, 0}, 0, 0},  // 161 unused
    {{0x8357, 0x8385, 0x0000}, 32, 3},  // 162 ジュ
    {{0x8357, 0x8346, 0x0000}, 32, 4},  // 163 ジェ
    {{0x8357, 0x8387, 0x0000}, 32, 5},  // 164 ジョ
    {{0x8360, 0x8383, 0x0000}, 33, 1},  // 165 チャ
    {{0, 0, 0}, 0, 0},  // 166 unused
    {{0x8360, 0x8385, 0x0000}, 33, 3},  // 167 チュ
    {{0x8360, 0x8346, 0x0000}, 33, 4},  // 168 チェ
    {{0x8360, 0x8387, 0x0000}, 33, 5},  // 169 チョ
    {{0x8361, 0x8383, 0x0000}, 34, 1},  // 170 ヂャ
    {{0, 0, 0}, 0, 0},  // 171 unused
    {{0x8361, 0x8385, 0x0000}, 34, 3},  // 172 ヂュ
    {{0x8361, 0x8346, 0x0000}, 34, 4},  // 173 ヂェ
    {{0x8361, 0x8387, 0x0000}, 34, 5},  // 174 ヂョ
    {{0x8363, 0x8340, 0x0000}, 35, 1},  // 175 ツァ
    {{0x8363, 0x8342, 0x0000}, 35, 2},  // 176 ツィ
    {{0, 0, 0}, 0, 0},  // 177 unused
    {{0x8363, 0x8346, 0x0000}, 35, 4},  // 178 ツェ
    {{0x8363, 0x8348, 0x0000}, 35, 5},  // 179 ツォ
    {{0, 0, 0}, 0, 0},  // 180 unused
    {{0x8365, 0x8342, 0x0000}, 36, 2},  // 181 ティ
    {{0x8365, 0x8385, 0x0000}, 36, 3},  // 182 テュ
    {{0, 0, 0}, 0, 0},  // 183 unused
    {{0, 0, 0}, 0, 0},  // 184 unused
    {{0, 0, 0}, 0, 0},  // 185 unused
    {{0x8366, 0x8342, 0x0000}, 37, 2},  // 186 ディ
    {{0x8366, 0x8385, 0x0000}, 37, 3},  // 187 デュ
    {{0, 0, 0}, 0, 0},  // 188 unused
    {{0, 0, 0}, 0, 0},  // 189 unused
    {{0, 0, 0}, 0, 0},  // 190 unused
    {{0, 0, 0}, 0, 0},  // 191 unused
    {{0x8367, 0x8344, 0x0000}, 38, 3},  // 192 トゥ
    {{0, 0, 0}, 0, 0},  // 193 unused
    {{0, 0, 0}, 0, 0},  // 194 unused
    {{0, 0, 0}, 0, 0},  // 195 unused
    {{0, 0, 0}, 0, 0},  // 196 unused
    {{0x8368, 0x8344, 0x0000}, 39, 3},  // 197 ドゥ
    {{0, 0, 0}, 0, 0},  // 198 unused
    {{0, 0, 0}, 0, 0},  // 199 unused
    {{0x836A, 0x8383, 0x0000}, 40, 1},  // 200 ニャ
    {{0, 0, 0}, 0, 0},  // 201 unused
    {{0x836A, 0x8385, 0x0000}, 40, 3},  // 202 ニュ
    {{0, 0, 0}, 0, 0},  // 203 unused
    {{0x836A, 0x8387, 0x0000}, 40, 5},  // 204 ニョ
    {{0x8371, 0x8383, 0x0000}, 41, 1},  // 205 ヒャ
    {{0, 0, 0}, 0, 0},  // 206 unused
    {{0x8371, 0x8385, 0x0000}, 41, 3},  // 207 ヒュ
    {{0x8371, 0x8346, 0x0000}, 41, 4},  // 208 ヒェ
    {{0x8371, 0x8387, 0x0000}, 41, 5},  // 209 ヒョ
    {{0x8372, 0x8383, 0x0000}, 42, 1},  // 210 ビャ
    {{0, 0, 0}, 0, 0},  // 211 unused
    {{0x8372, 0x8385, 0x0000}, 42, 3},  // 212 ビュ
    {{0, 0, 0}, 0, 0},  // 213 unused
    {{0x8372, 0x8387, 0x0000}, 42, 5},  // 214 ビョ
    {{0x8373, 0x8383, 0x0000}, 43, 1},  // 215 ピャ
    {{0, 0, 0}, 0, 0},  // 216 unused
    {{0x8373, 0x8385, 0x0000}, 43, 3},  // 217 ピュ
    {{0, 0, 0}, 0, 0},  // 218 unused
    {{0x8373, 0x8387, 0x0000}, 43, 5},  // 219 ピョ
    {{0x837E, 0x8383, 0x0000}, 44, 1},  // 220 ミャ
    {{0x8358, 0x8342, 0x0000}, 44, 2},  // 221 スィ
    {{0x837E, 0x8385, 0x0000}, 44, 3},  // 222 ミュ
    {{0, 0, 0}, 0, 0},  // 223 unused
    {{0x837E, 0x8387, 0x0000}, 44, 5},  // 224 ミョ
    {{0x838A, 0x8383, 0x0000}, 45, 1},  // 225 リャ
    {{0x8359, 0x8342, 0x0000}, 45, 2},  // 226 ズィ
    {{0x838A, 0x8385, 0x0000}, 45, 3},  // 227 リュ
    {{0, 0, 0}, 0, 0},  // 228 unused
    {{0x838A, 0x8387, 0x0000}, 45, 5},  // 229 リョ
    {{0x834E, 0x8340, 0x0000}, 46, 1},  // 230 クァ
    {{0x834E, 0x8342, 0x0000}, 46, 2},  // 231 クィ
    {{0, 0, 0}, 0, 0},  // 232 unused
    {{0x834E, 0x8346, 0x0000}, 46, 4},  // 233 クェ
    {{0x834E, 0x8348, 0x0000}, 46, 5},  // 234 クォ
    {{0x834F, 0x8340, 0x0000}, 47, 1},  // 235 グァ
    {{0, 0, 0}, 0, 0},  // 236 unused
    {{0, 0, 0}, 0, 0},  // 237 unused
    {{0, 0, 0}, 0, 0},  // 238 unused
    {{0, 0, 0}, 0, 0},  // 239 unused
    {{0, 0, 0}, 0, 0},  // 240 unused
    {{0x82A2, 0x0000, 0x0000}, 48, 2},  // 241 い
    {{0x82A4, 0x0000, 0x0000}, 48, 3},  // 242 う
    {{0, 0, 0}, 0, 0},  // 243 unused
    {{0x82A8, 0x0000, 0x0000}, 48, 5},  // 244 お
};

constexpr int TextLength(const MoraEntry& e) {
  return e.text[0] == 0 ? 0 : e.text[1] == 0 ? 1 : e.text[2] == 0 ? 2 : 3;
}

// Mora code of each single katakana 0x8340..0x8396 (0 where the kana is read
// through another one: ヮ ヵ ヶ).
constexpr std::array<uint8_t, kKatakanaLast - kKatakanaFirst + 1> kSingleKatakana = [] {
  std::array<uint8_t, kKatakanaLast - kKatakanaFirst + 1> table{};
  for (int code = 1; code < kFirstMark - 7; ++code) {  // 1..239: katakana rows only
    const MoraEntry& e = kMoraTable[code];
    if (TextLength(e) == 1 && e.text[0] >= kKatakanaFirst && e.text[0] <= kKatakanaLast)
      table[e.text[0] - kKatakanaFirst] = static_cast<uint8_t>(code);
  }
  return table;
}();

// Code of a two- or three-character combination, 0 when the table has none.
uint8_t CombinationCode(uint16_t a, uint16_t b, uint16_t c) {
  for (int code = 1; code < 240; ++code) {
    const MoraEntry& e = kMoraTable[code];
    if (e.text[0] == a && e.text[1] == b && e.text[2] == c && b != 0) return static_cast<uint8_t>(code);
  }
  return 0;
}

uint8_t SingleKanaCode(uint16_t kana) {
  if (kana == kLongVowelSign) return kMoraLong;
  if (kana < kKatakanaFirst || kana > kKatakanaLast) return 0;
  return kSingleKatakana[kana - kKatakanaFirst];
}

// Lookahead characters are compared in katakana.
uint16_t AsKatakana(uint16_t c) { return IsHiragana(c) ? HiraganaToKatakana(c) : c; }

bool IsSmallVowel(uint16_t k) {
  return k == 0x8340 || k == 0x8342 || k == 0x8344 || k == 0x8346 || k == 0x8348;
}
bool IsSmallYoon(uint16_t k) { return k == kSmallYa || k == kSmallYu || k == kSmallYo; }

constexpr uint16_t kApostrophe = 0x8166;  // ’
constexpr uint16_t kSlash = 0x815E;       // ／
constexpr uint16_t kBar = 0x8162;         // ｜
constexpr uint16_t kNasalMark = 0x814B;   // ゜
constexpr uint16_t kDevoiceMark = 0x8184; // ＞

// Mora code for the kana at text[0] (already katakana) and how many characters it takes.
uint8_t ReadKana(uint16_t kana, const uint16_t* text, int* consumed) {
  if (kana == 0x838E) kana = 0x838F;        // ヮ → ワ
  else if (kana == 0x8395) kana = 0x834A;   // ヵ → カ
  else if (kana == 0x8396) kana = 0x8350;   // ヶ → ケ
  const uint16_t next = text[1] == 0 ? 0 : AsKatakana(text[1]);
  const uint16_t after = (next == 0 || text[2] == 0) ? 0 : AsKatakana(text[2]);
  uint8_t code = 0;
  if (next == kNasalMark) {
    if (IsSmallYoon(after) && (code = CombinationCode(kana, next, after)) != 0) {
      *consumed = 3;
      return code;
    }
    code = CombinationCode(kana, next, 0);
  } else if (next == kDevoiceMark || IsSmallVowel(next)) {
    code = CombinationCode(kana, next, 0);
  } else if (IsSmallYoon(next)) {
    if (next == kSmallYu && after == kDevoiceMark && (code = CombinationCode(kana, next, after)) != 0) {
      *consumed = 3;
      return code;
    }
    code = CombinationCode(kana, next, 0);
  }
  if (code != 0) {
    *consumed = 2;
    return code;
  }
  *consumed = 1;
  return SingleKanaCode(kana);
}

}  // namespace

const uint16_t* MoraText(uint8_t code, int* length) {
  if (code >= 245) {
    *length = 0;
    return kMoraTable[0].text;
  }
  *length = TextLength(kMoraTable[code]);
  return kMoraTable[code].text;
}

bool IsMora(uint8_t code) { return code >= 1 && code < 245 && kMoraTable[code].text[0] != 0; }

int MoraConsonant(uint8_t code) { return code < 245 ? kMoraTable[code].consonant : 0; }
int MoraVowel(uint8_t code) { return code < 245 ? kMoraTable[code].vowel : 0; }

uint8_t MoraFromConsonantVowel(int consonant, int vowel) {
  if (vowel == 0) return 0;
  for (int code = 1; code < 245; ++code) {
    const MoraEntry& e = kMoraTable[code];
    if (e.text[0] != 0 && e.consonant == consonant && e.vowel == vowel) return static_cast<uint8_t>(code);
  }
  return 0;
}

int KanaToMora(bool hiraganaVowels, const uint16_t* text, int maxBytes, uint8_t* out,
               int* accentPosition) {
  const int capacity = maxBytes - 1;
  if (capacity < 0) return -9;
  if (accentPosition) *accentPosition = 0;
  bool accentSeen = false;
  int used = 0;
  int pos = 0;
  while (text[pos] != 0) {
    const uint16_t c = text[pos];
    const bool isKana = IsHiragana(c) || IsKatakana(c);
    const bool isMark = accentPosition && (c == kApostrophe || c == kSlash || c == kBar);
    if (!isKana && !isMark && c != kLongVowelSign) break;
    if (used >= capacity) {
      if (isKana || isMark) return -9;
      break;
    }
    if (isMark) {
      if (c == kApostrophe) {
        if (!accentSeen && used < 128) *accentPosition = used;
        accentSeen = true;
        out[used++] = kMarkAccent;
      } else {
        out[used++] = c == kSlash ? kMarkBoundary : kMarkPause;
        *accentPosition = 129;
      }
      ++pos;
      continue;
    }
    if (hiraganaVowels && (c == 0x82A2 || c == 0x82A4 || c == 0x82A8)) {
      out[used++] = c == 0x82A2 ? kMoraHiraganaI : c == 0x82A4 ? kMoraHiraganaU : kMoraHiraganaO;
      ++pos;
      continue;
    }
    int consumed = 1;
    const uint8_t code = ReadKana(AsKatakana(c), text + pos, &consumed);
    if (code == 0) break;
    out[used++] = code;
    pos += consumed;
  }
  out[used] = 0;
  // A recorded accent position replaces the inline nucleus marks.
  if (accentPosition && *accentPosition >= 1 && *accentPosition <= 127) {
    int kept = 0;
    for (int i = 0; i < used; ++i)
      if (out[i] != kMarkAccent) out[kept++] = out[i];
    out[kept] = 0;
  }
  return pos;
}

bool LengthensVowel(uint8_t previous, uint8_t next) {
  const int vowel = previous < 5 ? -1 : previous % 5;  // 0 a, 1 i, 2 u, 3 e, 4 o
  switch (next) {
    case 6: return vowel == 1 || vowel == 3;            // イ after i, e
    case 7: case 12: return vowel == 2 || vowel == 4;   // ウ ゥ after u, o
    case 8: case 13: return vowel == 3;                 // エ ェ after e
    case 9: case 14: return vowel == 4;                 // オ ォ after o
    case 11: return vowel == 1;                         // ィ after i
    case 5: case 10: return vowel == 0;                 // ア ァ after a
    default: return false;
  }

}

void LengthenVowels(uint8_t* reading) {
  if (reading[0] == 0) return;
  for (int i = 1; reading[i] != 0; ++i) {
    const uint8_t p = reading[i - 1];
    const uint8_t n = reading[i];
    if (p == kMoraLong || p >= kFirstMark || n >= kFirstMark || reading[i + 1] == kMoraLong) continue;
    if (LengthensVowel(p, n)) reading[i] = kMoraLong;
  }
}

namespace {

// Rows of five codes and the rows of their voiced forms; the devoiced rows
// (キ＞ ク＞ ...) voice like their plain rows.
struct VoicingRow {
  uint8_t from, to;
};
constexpr VoicingRow kVoicingRows[] = {
    {15, 25}, {20, 25}, {35, 45}, {40, 45}, {50, 60}, {55, 60}, {70, 80}, {75, 80},  // カ サ タ ハ
    {135, 140}, {150, 160}, {155, 160}, {165, 170}, {205, 210}, {230, 235},          // キャ シャ チャ ヒャ クァ
    {180, 185}, {190, 195},                                                          // ティ テュ, トゥ
};

}  // namespace

uint8_t VoicedMora(uint8_t code) {
  for (const VoicingRow& row : kVoicingRows) {
    if (code < row.from || code >= row.from + 5) continue;
    const uint8_t voiced = static_cast<uint8_t>(row.to + (code - row.from));
    return IsMora(code) && IsMora(voiced) ? voiced : code;
  }
  return code;
}

uint8_t NasalMora(uint8_t code) {
  if (code >= 25 && code <= 29) return static_cast<uint8_t>(code + 5);            // ガ..ゴ → カ゜..コ゜
  if (code == 140 || code == 142 || code == 144) return static_cast<uint8_t>(code + 5);  // ギャ ギュ ギョ
  return code;
}

}  // namespace pelorin::analysis
