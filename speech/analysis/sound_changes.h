// Sound changes on single mora codes and short readings beside those of
// mora.h (VoicedMora): semi-voicing (ホ → ポ, 一本 イッポン), small kana
// merged into the mora before them (キ + ャ → キャ), and a small fixed-size
// reading buffer for the stages that rewrite readings of numerals, counters
// and signs.
#pragma once

#include <cstdint>

namespace pelorin::analysis {

// The semi-voiced counterpart of a ハ-row or ヒャ-row mora (ハ → パ, フ＞ →
// プ＞, ヒャ → ピャ) and of ワ (→ パ); the code itself for any other mora.
uint8_t SemiVoicedMora(uint8_t code);

// Small vowels ァ..ォ and small ャ ュ ョ.
bool IsSmallMora(uint8_t code);
// The full-size mora of a small one (ァ → ア, ャ → ヤ); the code itself otherwise.
uint8_t FullSizeMora(uint8_t code);
// The one mora that `last` followed by the small mora spells (キ + ャ → キャ,
// フ + ァ → ファ, テ + ィ → ティ), 0 when the pair is not one mora.
uint8_t CombineSmallMora(uint8_t last, uint8_t small);
// The mora that lengthens `mora`: ー while long vowels are written as the
// long mark (option 0 on), else its own vowel repeated (ニ → ニイ, ゴ → ゴオ,
// レ → レエ); ー for a mora without a vowel.
uint8_t LengtheningMora(uint8_t mora, bool longVowels);

// The reading of a run of kana (16-bit codes, 0-terminated) as the
// dictionary would hold it: mora codes with the long-vowel rule applied
// (とうきょう → トーキョー), 0-terminated in out[0..size). Returns its length,
// or -1 when the kana do not all convert or do not fit.
int KanaReading(const uint16_t* kana, uint8_t* out, int size);

// A short reading being rewritten: at most kCapacity mora codes.
struct ShortReading {
    static constexpr int kCapacity = 40;
    uint8_t codes[kCapacity + 1] = {};
    int length = 0;

    // Replaces the contents; false (and left empty) when the codes do not fit.
    bool Assign(const uint8_t* source, int count);
    // Copies a 0-terminated reading; false when it does not fit.
    bool AssignTerminated(const uint8_t* source);
    bool Append(uint8_t code);
    bool AppendAll(const ShortReading& other);
    // Drops the last mora (keeps at least one).
    void DropLast();
    uint8_t Last() const { return length > 0 ? codes[length - 1] : 0; }
};

}  // namespace pelorin::analysis
