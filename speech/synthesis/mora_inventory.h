// The morae of the phonetic symbol notation: the half-width kana the parser
// reads, the code it gives each, and their consonant and vowel phonemes.
// The parser builds its tables from this list, and the voice builder records
// a unit for every code in it, so that both know the same morae.
//
// A code may have more than one spelling (ｼﾞ and ﾁﾞ are both 54); the first
// spelling in the list is the code's own name.  ｰ (150) stands for the long
// vowel until the parser resolves it and has no phonemes of its own.  The
// devoiced codes 171-181 are the morae of kDevoiceable, in that order.
#ifndef PELORIN_SYNTHESIS_MORA_INVENTORY_H
#define PELORIN_SYNTHESIS_MORA_INVENTORY_H

#include <cstdint>

#include "notation.h"

namespace pelorin::synthesis {

struct InventoryMora {
    const char* kana;  // half-width katakana in UTF-8
    std::uint8_t code;
    std::uint8_t consonant;  // phoneme, 0 for none
    std::uint8_t vowel;      // phoneme, 0 for none (ﾝ's is kPhN)
};

inline constexpr InventoryMora kMoraInventory[] = {
    {"ｱ", 1, 0, kPhA},          {"ｲ", 2, 0, kPhI},         {"ｲｪ", 40, kPhY, kPhE},     {"ｳ", 3, 0, kPhU},
    {"ｳｨ", 135, kPhW, kPhI},    {"ｳｪ", 136, kPhW, kPhE},   {"ｳｫ", 137, kPhW, kPhO},    {"ｳﾞ", 163, kPhV, kPhU},
    {"ｳﾞｧ", 161, kPhV, kPhA},   {"ｳﾞｨ", 162, kPhV, kPhI},  {"ｳﾞｪ", 164, kPhV, kPhE},   {"ｳﾞｫ", 165, kPhV, kPhO},
    {"ｴ", 4, 0, kPhE},          {"ｵ", 5, 0, kPhO},         {"ｶ", 6, kPhK, kPhA},       {"ｶﾞ", 48, kPhG, kPhA},
    {"ｶﾟ", 153, kPhNg, kPhA},   {"ｷ", 7, kPhK, kPhI},      {"ｷｬ", 77, kPhKy, kPhA},    {"ｷｭ", 78, kPhKy, kPhU},
    {"ｷｮ", 80, kPhKy, kPhO},    {"ｷﾞ", 49, kPhG, kPhI},    {"ｷﾞｬ", 109, kPhGy, kPhA},  {"ｷﾞｭ", 110, kPhGy, kPhU},
    {"ｷﾞｮ", 112, kPhGy, kPhO},  {"ｷﾟ", 154, kPhNg, kPhI},  {"ｷﾟｬ", 158, kPhNgy, kPhA}, {"ｷﾟｭ", 159, kPhNgy, kPhU},
    {"ｷﾟｮ", 160, kPhNgy, kPhO}, {"ｸ", 8, kPhK, kPhU},      {"ｸｧ", 166, kPhKw, kPhA},   {"ｸｨ", 143, kPhKw, kPhI},
    {"ｸｪ", 167, kPhKw, kPhE},   {"ｸｫ", 144, kPhKw, kPhO},  {"ｸﾞ", 50, kPhG, kPhU},     {"ｸﾞｧ", 168, kPhGw, kPhA},
    {"ｸﾟ", 155, kPhNg, kPhU},   {"ｹ", 9, kPhK, kPhE},      {"ｹﾞ", 51, kPhG, kPhE},     {"ｹﾟ", 156, kPhNg, kPhE},
    {"ｺ", 10, kPhK, kPhO},      {"ｺﾞ", 52, kPhG, kPhO},    {"ｺﾟ", 157, kPhNg, kPhO},   {"ｻ", 11, kPhS, kPhA},
    {"ｻﾞ", 53, kPhZ, kPhA},     {"ｼ", 12, kPhSh, kPhI},    {"ｼｬ", 81, kPhSh, kPhA},    {"ｼｭ", 82, kPhSh, kPhU},
    {"ｼｪ", 83, kPhSh, kPhE},    {"ｼｮ", 84, kPhSh, kPhO},   {"ｼﾞ", 54, kPhJ, kPhI},     {"ｼﾞｬ", 113, kPhJ, kPhA},
    {"ｼﾞｭ", 114, kPhJ, kPhU},   {"ｼﾞｪ", 115, kPhJ, kPhE},  {"ｼﾞｮ", 116, kPhJ, kPhO},   {"ｽ", 13, kPhS, kPhU},
    {"ｽｨ", 145, kPhS, kPhI},    {"ｽﾞ", 55, kPhZ, kPhU},    {"ｽﾞｨ", 170, kPhZ, kPhI},   {"ｾ", 14, kPhS, kPhE},
    {"ｾﾞ", 56, kPhZ, kPhE},     {"ｿ", 15, kPhS, kPhO},     {"ｿﾞ", 57, kPhZ, kPhO},     {"ﾀ", 16, kPhT, kPhA},
    {"ﾀﾞ", 58, kPhD, kPhA},     {"ﾁ", 17, kPhCh, kPhI},    {"ﾁｬ", 85, kPhCh, kPhA},    {"ﾁｭ", 86, kPhCh, kPhU},
    {"ﾁｪ", 87, kPhCh, kPhE},    {"ﾁｮ", 88, kPhCh, kPhO},   {"ﾁﾞ", 54, kPhJ, kPhI},     {"ﾂ", 18, kPhTs, kPhU},
    {"ﾂｧ", 139, kPhTs, kPhA},   {"ﾂｨ", 140, kPhTs, kPhI},  {"ﾂｪ", 141, kPhTs, kPhE},   {"ﾂｫ", 142, kPhTs, kPhO},
    {"ﾂﾞ", 55, kPhZ, kPhU},     {"ﾃ", 19, kPhT, kPhE},     {"ﾃｨ", 21, kPhT, kPhI},     {"ﾃｭ", 146, kPhTy, kPhU},
    {"ﾃﾞ", 61, kPhD, kPhE},     {"ﾃﾞｨ", 59, kPhD, kPhI},   {"ﾃﾞｭ", 169, kPhDy, kPhU},  {"ﾄ", 20, kPhT, kPhO},
    {"ﾄｩ", 22, kPhT, kPhU},     {"ﾄﾞ", 62, kPhD, kPhO},    {"ﾄﾞｩ", 60, kPhD, kPhU},    {"ﾅ", 23, kPhNn, kPhA},
    {"ﾆ", 24, kPhNn, kPhI},     {"ﾆｬ", 93, kPhNy, kPhA},   {"ﾆｭ", 94, kPhNy, kPhU},    {"ﾆｮ", 96, kPhNy, kPhO},
    {"ﾇ", 25, kPhNn, kPhU},     {"ﾈ", 26, kPhNn, kPhE},    {"ﾉ", 27, kPhNn, kPhO},     {"ﾊ", 28, kPhH, kPhA},
    {"ﾊﾞ", 63, kPhB, kPhA},     {"ﾊﾟ", 68, kPhP, kPhA},    {"ﾋ", 29, kPhH, kPhI},      {"ﾋｬ", 97, kPhHy, kPhA},
    {"ﾋｭ", 98, kPhHy, kPhU},    {"ﾋｪ", 99, kPhHy, kPhE},   {"ﾋｮ", 100, kPhHy, kPhO},   {"ﾋﾞ", 64, kPhB, kPhI},
    {"ﾋﾞｬ", 121, kPhBy, kPhA},  {"ﾋﾞｭ", 122, kPhBy, kPhU}, {"ﾋﾞｮ", 124, kPhBy, kPhO},  {"ﾋﾟ", 69, kPhP, kPhI},
    {"ﾋﾟｬ", 125, kPhPy, kPhA},  {"ﾋﾟｭ", 126, kPhPy, kPhU}, {"ﾋﾟｮ", 128, kPhPy, kPhO},  {"ﾌ", 30, kPhH, kPhU},
    {"ﾌｧ", 73, kPhF, kPhA},     {"ﾌｨ", 74, kPhF, kPhI},    {"ﾌｪ", 75, kPhF, kPhE},     {"ﾌｫ", 76, kPhF, kPhO},
    {"ﾌｭ", 148, kPhFy, kPhU},   {"ﾌﾞ", 65, kPhB, kPhU},    {"ﾌﾟ", 70, kPhP, kPhU},     {"ﾍ", 31, kPhH, kPhE},
    {"ﾍﾞ", 66, kPhB, kPhE},     {"ﾍﾟ", 71, kPhP, kPhE},    {"ﾎ", 32, kPhH, kPhO},      {"ﾎﾞ", 67, kPhB, kPhO},
    {"ﾎﾟ", 72, kPhP, kPhO},     {"ﾏ", 33, kPhM, kPhA},     {"ﾐ", 34, kPhM, kPhI},      {"ﾐｬ", 101, kPhMy, kPhA},
    {"ﾐｭ", 102, kPhMy, kPhU},   {"ﾐｮ", 104, kPhMy, kPhO},  {"ﾑ", 35, kPhM, kPhU},      {"ﾒ", 36, kPhM, kPhE},
    {"ﾓ", 37, kPhM, kPhO},      {"ﾔ", 38, kPhY, kPhA},     {"ﾕ", 39, kPhY, kPhU},      {"ﾖ", 41, kPhY, kPhO},
    {"ﾗ", 42, kPhR, kPhA},      {"ﾘ", 43, kPhR, kPhI},     {"ﾘｬ", 105, kPhRy, kPhA},   {"ﾘｭ", 106, kPhRy, kPhU},
    {"ﾘｮ", 108, kPhRy, kPhO},   {"ﾙ", 44, kPhR, kPhU},     {"ﾚ", 45, kPhR, kPhE},      {"ﾛ", 46, kPhR, kPhO},
    {"ﾜ", 47, kPhW, kPhA},      {"ｦ", 137, kPhW, kPhO},    {"ｯ", 151, kPhQ, 0},        {"ﾝ", 152, 0, kPhN},
    {"ｰ", 150, 0, 0},
};

// The codes that have a devoiced form, in the order of the devoiced codes
// 171-181: ki ku shi su chi tsu hi hu pi pu shu.
inline constexpr std::uint8_t kDevoiceable[] = {7, 8, 12, 13, 17, 18, 29, 30, 69, 70, 82};

}  // namespace pelorin::synthesis

#endif
