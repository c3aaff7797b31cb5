// The phonetic symbol notation: mora inventory, phoneme numbers and the
// parser that turns one symbol string into the sentence model.
#ifndef PELORIN_SYNTHESIS_NOTATION_H
#define PELORIN_SYNTHESIS_NOTATION_H

#include <cstdint>

#include "synthesis.h"

namespace pelorin::synthesis {

// Phoneme numbers shared with the duration model and the voice files.
enum Phoneme : int {
    kPhA = 1,
    kPhI = 2,
    kPhU = 3,
    kPhE = 4,
    kPhO = 5,
    kPhN = 6,
    kPhP = 7,
    kPhT = 8,
    kPhK = 9,
    kPhTs = 10,
    kPhCh = 11,
    kPhB = 12,
    kPhD = 13,
    kPhG = 14,
    kPhZ = 15,
    kPhM = 16,
    kPhNn = 17,
    kPhS = 18,
    kPhSh = 19,
    kPhH = 20,
    kPhF = 21,
    kPhR = 22,
    kPhW = 23,
    kPhY = 24,
    kPhJ = 25,
    kPhV = 26,
    kPhMy = 27,
    kPhKy = 28,
    kPhBy = 29,
    kPhGy = 30,
    kPhNy = 31,
    kPhHy = 32,
    kPhRy = 33,
    kPhPy = 34,
    kPhDy = 35,
    kPhKw = 36,
    kPhNg = 37,
    kPhTy = 38,
    kPhFy = 39,
    kPhGw = 40,
    kPhNgy = 41,
    kPhQ = 42,
    kPhShortPause = 43,
    kPhFinalPause = 46,
    kPhLongA = 58,  // long vowels 58-62 follow the order a i u e o
};

// Mora codes of the notation with a role of their own.  They are not text
// analysis's reading codes (common/mora_codes.h says where the two meet).
enum MoraCode : int {
    kMoraI = 2,
    kMoraU = 3,
    kMoraHa = 28,
    kMoraHo = 32,
    kMoraLongMark = 150,  // "ｰ" before it is resolved
    kMoraGeminate = 151,  // ｯ
    kMoraNasal = 152,     // ﾝ
    kMoraFirstDevoiced = 171,
    kMoraLastDevoiced = 181,
};

// Consonant and vowel phoneme of a mora code (0 for none or an unassigned code).
int MoraConsonant(int code);
int MoraVowel(int code);
// Class of a consonant phoneme: 0 vowel, 1 voiced, 2 voiceless, 3 pause.
int ConsonantClass(int phoneme);
// Devoiced code of a mora code, or 0 when it has none.
int DevoicedCode(int code);
inline bool IsDevoicedCode(int code) { return code >= kMoraFirstDevoiced && code <= kMoraLastDevoiced; }

// Parses one symbol string into the sentence model; "ｰ" takes its code from
// the loaded voice's long-vowel table.  Returns kOk or a ParseError
// (synthesis.h).
int ParseNotation(const char* symbols);

}  // namespace pelorin::synthesis

#endif
