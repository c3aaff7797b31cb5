// The romaji reader: a run of Latin letters read as Japanese written in
// romaji, into mora codes: "konnichiha" → コンニチハ, "kyouto" → キョウト,
// "matcha" → マッチャ, "shinbun" → シンブン.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// Spelling styles, option 9 as stored (0, 1, 2).
enum RomajiStyle : int {
    // Hepburn: shi chi tsu fu ji, sha/cha/ja rows; no si ti tu hu zi wo, no
    // sy zy ty, f only in fu.
    kRomajiHepburn = 0,
    // Hepburn and kunrei-shiki together: si ti tu hu zi di du, sya zya tya dya,
    // kwa gwa; f only in fu.
    kRomajiKunrei = 1,
    // Hepburn with the spellings of foreign sounds: l as r, v (ヴァ row), fa fi
    // fe fo, wi we, she je che.
    kRomajiForeign = 2,
};

// Number of "n" letters in the run (case-insensitive): the highest choice.
int RomajiChoiceCount(const uint16_t* letters, int length);

// Reads `length` full-width Latin letters. choice 0 gives the plain reading;
// choice k (1..RomajiChoiceCount) reads the k-th "n" of the run as ン when a
// vowel or "y" follows it, that vowel (or the ヤ row) then standing alone:
// "kinen" gives キネン with choice 0 and キンエン with choice 1.
// Writes 0-terminated mora codes into out and returns their number; -1 when
// the letters are not romaji in that style (q, x, a stray consonant, a
// doubled consonant at the start ...) or out is too small.
int ReadRomaji(const uint16_t* letters, int length, int style, int choice, int outSize, uint8_t* out);

}  // namespace pelorin::analysis
