// The correspondence between the single-byte characters of Shift-JIS
// (printable ASCII and half-width katakana) and their full-width forms, used
// by the frame's text conversion, by text analysis (input conversion) and by
// the symbol builder (read backwards, for the half-width output).
//
// The ASCII choices: '"' "”", '\'' "’", '\\' "￥", '`' "‘", '~' "￣",
// '-' "－".
#ifndef PELORIN_COMMON_WIDTH_TABLES_H
#define PELORIN_COMMON_WIDTH_TABLES_H

#include <cstdint>

namespace pelorin {

// Full-width forms of the printable ASCII characters 0x20..0x7E.
inline constexpr std::uint16_t kWideAscii[95] = {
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

// Full-width forms of the half-width characters 0xA1..0xDD.
inline constexpr std::uint16_t kWideKana[61] = {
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
};

inline constexpr std::uint16_t kVoicedMark = 0x814A;      // ゛
inline constexpr std::uint16_t kSemiVoicedMark = 0x814B;  // ゜
inline constexpr std::uint16_t kKatakanaU = 0x8345;       // ウ
inline constexpr std::uint16_t kKatakanaVu = 0x8394;      // ヴ

// The voiced (semiVoiced false) or semi-voiced form of a full-width katakana
// that takes one: カ..ト (ッ excepted) and ハ..ホ take the voiced mark, ハ..ホ
// the semi-voiced one, ウ gives ヴ. 0 when the kana takes no such mark.
constexpr std::uint16_t MarkedKana(std::uint16_t kana, bool semiVoiced) {
    constexpr std::uint16_t kVoiceable[20] = {0x834A, 0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356,
                                              0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365,
                                              0x8367, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A};
    constexpr int kFirstSemiVoiceable = 15;  // ハ
    if (!semiVoiced && kana == kKatakanaU) return kKatakanaVu;
    for (int i = semiVoiced ? kFirstSemiVoiceable : 0; i < 20; ++i) {
        if (kVoiceable[i] == kana) return static_cast<std::uint16_t>(kana + (semiVoiced ? 2 : 1));
    }
    return 0;
}

}  // namespace pelorin

#endif
