// The sounds of the English pronouncer, shared by text analysis, which reads
// a Latin word the dictionary lacks ("ubuntu" → ウブントゥ), and by the
// dictionary builder, which learns from UniDic's loanwords (コンピューター
// paired with "computer") which letter in which company makes which sound.
//
// A word is read in three steps.  Every letter gets one English phoneme (a
// number 1..54, or kSilent) from the rule tree of the dictionary's Latin
// section; each phoneme stands for up to three Japanese sounds (kPhonemes);
// the sounds are assembled into mora codes (AssembleMorae), a consonant that
// no vowel follows getting the vowel Japanese puts after it (ト after t and
// d, チ ジ after ch and j, ウ-row otherwise):
//
//   c o m p u t e r  →  k o N p yu: t a: (silent)  →  コ ン ピュ ー タ ー
//
// The phonemes are Japanese-shaped on purpose: the builder learns them from
// katakana, and what the pronouncer must produce is katakana.
#ifndef PELORIN_COMMON_ENGLISH_PHONEMES_H
#define PELORIN_COMMON_ENGLISH_PHONEMES_H

#include <cstdint>

#include "common/mora_codes.h"

namespace pelorin::english_phonemes {

// ---- Japanese sounds ---------------------------------------------------------

enum Sound : std::uint8_t {
    kNoSound = 0,
    // Vowels, numbered as the vowels of the mora table (1..5 for a..o).
    kA = 1,
    kI = 2,
    kU = 3,
    kE = 4,
    kO = 5,
    // Morae of their own.
    kMoraicN = 6,  // ン
    kSokuon = 7,   // ッ
    kLong = 8,     // ー
    // Consonants.
    kK = 9,
    kG,
    kS,
    kZ,
    kT,
    kD,
    kN,
    kH,
    kB,
    kP,
    kM,
    kY,
    kR,
    kW,
    kF,
    kV,
    kSh,
    kJ,
    kCh,
    kTs,
    kSoundCount,
    // Stands for the consonant of the letter the phoneme came from
    // (kLetterConsonants): ッ + it is the doubled consonant of "bb", "ck", "tt".
    kLetterConsonant = 0x40,
};

constexpr bool IsVowel(int sound) { return sound >= kA && sound <= kO; }
constexpr bool IsConsonant(int sound) { return sound >= kK && sound < kSoundCount; }

// How a consonant meets each vowel: the consonant numbers (mora-table rows)
// it takes before a, i, u, e, o; the row of its palatal form before ya yu yo
// (0: none, the consonant then stands alone); the vowel it takes when no
// vowel follows.  t before i is ティ (row 36), not チ; f before u is フ (row 14).
struct ConsonantRow {
    std::uint8_t rows[5];
    std::uint8_t palatal;
    Sound epenthetic;
};

inline constexpr ConsonantRow kConsonantRows[kSoundCount] = {
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // (no sound)
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // a
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // i
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // u
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // e
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // o
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // ン
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // ッ
    {{0, 0, 0, 0, 0}, 0, kNoSound},  // ー
    {{3, 3, 3, 3, 3}, 27, kU},       // k  カ キ ク ケ コ, キャ
    {{5, 5, 5, 5, 5}, 28, kU},       // g  ガ, ギャ
    {{7, 7, 7, 7, 7}, 30, kU},       // s  サ シ ス セ ソ, シャ
    {{9, 9, 9, 9, 9}, 32, kU},       // z  ザ ジ ズ ゼ ゾ, ジャ
    {{10, 36, 38, 10, 10}, 33, kO},  // t  タ ティ トゥ テ ト, チャ
    {{12, 37, 39, 12, 12}, 37, kO},  // d  ダ ディ ドゥ デ ド, デュ
    {{13, 13, 13, 13, 13}, 40, kU},  // n  ナ, ニャ
    {{14, 14, 14, 14, 14}, 41, kU},  // h  ハ, ヒャ
    {{16, 16, 16, 16, 16}, 42, kU},  // b  バ, ビャ
    {{17, 17, 17, 17, 17}, 43, kU},  // p  パ, ピャ
    {{19, 19, 19, 19, 19}, 44, kU},  // m  マ, ミャ
    {{20, 1, 20, 20, 20}, 0, kU},    // y  ヤ イ ユ イェ ヨ
    {{22, 22, 22, 22, 22}, 45, kU},  // r  ラ, リャ
    {{23, 24, 1, 24, 24}, 0, kU},    // w  ワ ウィ ウ ウェ ウォ
    {{25, 25, 14, 25, 25}, 0, kU},   // f  ファ フィ フ フェ フォ
    {{26, 26, 26, 26, 26}, 42, kU},  // v  ヴァ ヴィ ヴ ヴェ ヴォ, ビュ
    {{30, 7, 30, 30, 30}, 30, kU},   // sh シャ シ シュ シェ ショ
    {{32, 9, 32, 32, 32}, 32, kI},   // j  ジャ ジ ジュ ジェ ジョ
    {{33, 10, 33, 33, 33}, 33, kI},  // ch チャ チ チュ チェ チョ
    {{35, 35, 10, 35, 35}, 0, kU},   // ts ツァ ツィ ツ ツェ ツォ
};
// k and g before w and a vowel: クァ クィ クェ クォ, グァ.
inline constexpr std::uint8_t kLabialRowK = 46;
inline constexpr std::uint8_t kLabialRowG = 47;

// ---- English phonemes --------------------------------------------------------

inline constexpr int kPhonemeCount = 55;  // 1..54 are phonemes
inline constexpr std::uint8_t kSilent = 55;
inline constexpr int kMaxSoundsPerPhoneme = 3;

// The phonemes a word may not start with before a consonant phoneme (ン ッ ー).
inline constexpr std::uint8_t kPhonemeMoraicN = 39;
inline constexpr std::uint8_t kPhonemeSokuon = 41;
inline constexpr std::uint8_t kPhonemeLong = 43;

struct Phoneme {
    Sound sounds[kMaxSoundsPerPhoneme];  // kNoSound-padded
};

// Index = phoneme number; 50..54 are unused and sound like nothing.
inline constexpr Phoneme kPhonemes[kPhonemeCount] = {
    {{kNoSound, kNoSound, kNoSound}},         // 0 (none)
    {{kA, kNoSound, kNoSound}},               // 1 a
    {{kI, kNoSound, kNoSound}},               // 2 i
    {{kU, kNoSound, kNoSound}},               // 3 u
    {{kE, kNoSound, kNoSound}},               // 4 e
    {{kO, kNoSound, kNoSound}},               // 5 o
    {{kA, kLong, kNoSound}},                  // 6 aー
    {{kI, kLong, kNoSound}},                  // 7 iー
    {{kU, kLong, kNoSound}},                  // 8 uー
    {{kE, kLong, kNoSound}},                  // 9 eー
    {{kO, kLong, kNoSound}},                  // 10 oー
    {{kA, kI, kNoSound}},                     // 11 ai
    {{kE, kI, kNoSound}},                     // 12 ei
    {{kA, kU, kNoSound}},                     // 13 au
    {{kO, kI, kNoSound}},                     // 14 oi
    {{kK, kNoSound, kNoSound}},               // 15 k
    {{kG, kNoSound, kNoSound}},               // 16 g
    {{kS, kNoSound, kNoSound}},               // 17 s
    {{kZ, kNoSound, kNoSound}},               // 18 z
    {{kT, kNoSound, kNoSound}},               // 19 t
    {{kD, kNoSound, kNoSound}},               // 20 d
    {{kN, kNoSound, kNoSound}},               // 21 n
    {{kH, kNoSound, kNoSound}},               // 22 h
    {{kB, kNoSound, kNoSound}},               // 23 b
    {{kP, kNoSound, kNoSound}},               // 24 p
    {{kM, kNoSound, kNoSound}},               // 25 m
    {{kR, kNoSound, kNoSound}},               // 26 r
    {{kF, kNoSound, kNoSound}},               // 27 f
    {{kV, kNoSound, kNoSound}},               // 28 v
    {{kSh, kNoSound, kNoSound}},              // 29 sh
    {{kJ, kNoSound, kNoSound}},               // 30 j
    {{kCh, kNoSound, kNoSound}},              // 31 ch
    {{kTs, kNoSound, kNoSound}},              // 32 ts
    {{kY, kU, kNoSound}},                     // 33 yu
    {{kY, kU, kLong}},                        // 34 yuー
    {{kY, kA, kNoSound}},                     // 35 ya
    {{kY, kO, kNoSound}},                     // 36 yo
    {{kW, kA, kNoSound}},                     // 37 wa
    {{kW, kI, kNoSound}},                     // 38 wi
    {{kMoraicN, kNoSound, kNoSound}},         // 39 ン
    {{kW, kE, kNoSound}},                     // 40 we
    {{kSokuon, kNoSound, kNoSound}},          // 41 ッ
    {{kW, kO, kNoSound}},                     // 42 wo
    {{kLong, kNoSound, kNoSound}},            // 43 ー
    {{kSokuon, kLetterConsonant, kNoSound}},  // 44 ッ + the letter's consonant
    {{kK, kS, kNoSound}},                     // 45 ks
    {{kK, kI, kS}},                           // 46 kis (テキスト)
    {{kY, kE, kNoSound}},                     // 47 ye
    {{kR, kU, kNoSound}},                     // 48 ru
    {{kK, kW, kNoSound}},                     // 49 kw
    {{kNoSound, kNoSound, kNoSound}},         // 50
    {{kNoSound, kNoSound, kNoSound}},         // 51
    {{kNoSound, kNoSound, kNoSound}},         // 52
    {{kNoSound, kNoSound, kNoSound}},         // 53
    {{kNoSound, kNoSound, kNoSound}},         // 54
};
inline constexpr int kUsedPhonemes = 49;  // 1..49 carry sounds
inline constexpr std::uint8_t kPhonemeLetterConsonant = 44;

// The consonant a letter doubles after ッ (phoneme 44): "tt" ッt, "ck" ッk,
// "ss" ッsh (ミッション), "x" ッks (ボックス); vowels and w, y have none.
inline constexpr Sound kLetterConsonants[26][2] = {
    {kNoSound, kNoSound}, {kB, kNoSound}, {kK, kNoSound},       {kD, kNoSound},   // a b c d
    {kNoSound, kNoSound}, {kF, kNoSound}, {kG, kNoSound},       {kSh, kNoSound},  // e f g h
    {kNoSound, kNoSound}, {kJ, kNoSound}, {kK, kNoSound},       {kR, kNoSound},   // i j k l
    {kM, kNoSound},       {kN, kNoSound}, {kNoSound, kNoSound}, {kP, kNoSound},   // m n o p
    {kK, kNoSound},       {kR, kNoSound}, {kSh, kNoSound},      {kT, kNoSound},   // q r s t
    {kNoSound, kNoSound}, {kB, kNoSound}, {kNoSound, kNoSound}, {kK, kS},         // u v w x
    {kNoSound, kNoSound}, {kZ, kNoSound},                                         // y z
};

// The phoneme a letter takes when the rule tree gives it none: one table for
// the first letter of a word, one for the others (the sound a letter most
// often makes in the loanwords).
inline constexpr std::uint8_t kDefaultFirst[26] = {
    1,  23, 15, 20, 4,  27, 16, 22, 2,  30, 15, 26, 25,  // a..m
    21, 5,  24, 15, 26, 17, 19, 1,  23, 37, 46, 2,  18,  // n..z
};
inline constexpr std::uint8_t kDefaultOther[26] = {
    1,  23, 15, 20, 4,  27, 16, kSilent, 2,  30, 15, 26, 25,  // a..m
    39, 5,  24, 15, 26, 17, 19, 3,       23, 3,  46, 2,  18,  // n..z
};

// A phoneme whose sounds hold a vowel (a syllable of its own).
constexpr bool IsVowelPhoneme(int phoneme) {
    if (phoneme <= 0 || phoneme >= kPhonemeCount) return false;
    for (Sound s : kPhonemes[phoneme].sounds)
        if (IsVowel(s)) return true;
    return false;
}
// Any other phoneme that sounds (silent and unused ones do not).
constexpr bool IsConsonantPhoneme(int phoneme) {
    return phoneme > 0 && phoneme < kPhonemeCount && kPhonemes[phoneme].sounds[0] != kNoSound &&
           !IsVowelPhoneme(phoneme);
}

// The sounds of one phoneme of `letter` (0..25) into out (at least 3 places);
// returns their number.
inline int PhonemeSounds(int phoneme, int letter, Sound* out) {
    int n = 0;
    if (phoneme <= 0 || phoneme >= kPhonemeCount) return 0;
    for (Sound s : kPhonemes[phoneme].sounds) {
        if (s == kNoSound) break;
        if (s != kLetterConsonant) {
            out[n++] = s;
            continue;
        }
        if (letter < 0 || letter >= 26) continue;
        for (Sound c : kLetterConsonants[letter])
            if (c != kNoSound && n < kMaxSoundsPerPhoneme) out[n++] = c;
    }
    return n;
}

// ---- Assembly into mora codes --------------------------------------------------

// The mora codes by consonant number (mora-table row) and vowel number 1..5.
struct MoraGrid {
    std::uint8_t codes[50][6];
};
constexpr MoraGrid MakeMoraGrid() {
    MoraGrid grid{};
    for (int code = mora_codes::kMoraHiraganaI - 1; code >= 1; --code) {
        const mora_codes::MoraEntry& e = mora_codes::kMoraTable[code];
        if (e.text[0] != 0 && e.consonant < 50 && e.vowel >= 1 && e.vowel <= 5)
            grid.codes[e.consonant][e.vowel] = static_cast<std::uint8_t>(code);
    }
    return grid;
}
inline constexpr MoraGrid kMoraGrid = MakeMoraGrid();

// The mora code of a consonant number and vowel number of the mora table; 0
// when the table has none.
constexpr std::uint8_t MoraOf(int consonant, int vowel) {
    return consonant >= 0 && consonant < 50 && vowel >= 1 && vowel <= 5 ? kMoraGrid.codes[consonant][vowel] : 0;
}

// The first mora of a run of sounds: a vowel or ン ッ ー alone; a consonant
// with the vowel after it, before y and a, u, o in its palatal row (p yu →
// ピュ), k and g before w and a vowel in the クァ row, and otherwise alone
// with its own vowel.  Writes the code (0 for a sound that says nothing) and
// returns the number of sounds used; 0 when the mora depends on sounds that
// are not there yet (`complete` false: more may follow).
inline int NextMora(const Sound* sounds, int count, bool complete, std::uint8_t* code) {
    *code = 0;
    if (count <= 0) return 0;
    const Sound s = sounds[0];
    if (IsVowel(s)) {
        *code = MoraOf(1, s);
        return 1;
    }
    if (s == kMoraicN || s == kSokuon || s == kLong) {
        *code = s == kMoraicN ? mora_codes::kMoraN : s == kSokuon ? mora_codes::kMoraSokuon : mora_codes::kMoraLong;
        return 1;
    }
    if (!IsConsonant(s)) return 1;
    if (count < 2 && !complete) return 0;
    const ConsonantRow& row = kConsonantRows[s];
    const Sound next = count > 1 ? sounds[1] : kNoSound;
    const bool palatal = next == kY && row.palatal != 0;
    const bool labial = next == kW && (s == kK || s == kG);
    if ((palatal || labial) && count < 3 && !complete) return 0;
    const Sound after = count > 2 ? sounds[2] : kNoSound;
    if (IsVowel(next)) *code = MoraOf(row.rows[next - 1], next);
    if (*code != 0) return 2;
    if (palatal && (after == kA || after == kU || after == kO)) *code = MoraOf(row.palatal, after);
    if (labial && IsVowel(after) && after != kU) *code = MoraOf(s == kK ? kLabialRowK : kLabialRowG, after);
    if (*code != 0) return 3;
    *code = MoraOf(row.rows[row.epenthetic - 1], row.epenthetic);  // alone: the consonant's own vowel
    return 1;
}

// Assembles sounds into mora codes (NextMora over the whole run).  Writes at
// most outSize - 1 codes and a terminating 0; returns their number, -1 when
// out is too small.
inline int AssembleMorae(const Sound* sounds, int count, std::uint8_t* out, int outSize) {
    if (outSize < 1) return -1;
    int n = 0;
    for (int i = 0; i < count;) {
        std::uint8_t code = 0;
        i += NextMora(sounds + i, count - i, true, &code);
        if (code == 0) continue;
        if (n + 1 >= outSize) return -1;
        out[n++] = code;
    }
    out[n] = 0;
    return n;
}

// ---- The rule tree of the dictionary's Latin section ---------------------------
//
// A node is a count byte and that many 3-byte entries (little-endian 24-bit
// values, sorted by key): the low 6 bits are the key, a letter 0..25 or
// kBoundary; the other 18 bits are the distance from the start of this node
// back to the start of the child node, or, at kLeaf and above, a leaf whose
// low byte, inverted, is the phoneme.  Children lie before their parents; the
// root, whose keys are the letters themselves, is the last node of the block.
// Below the root the keys are the letters right and left of the letter read,
// alternately: one to the right, one to the left, two to the right, two to
// the left ...; past either end of the word the key is kBoundary.

inline constexpr int kBoundary = 26;
inline constexpr std::uint32_t kLeaf = 0x3FF00;
inline constexpr int kEntryBytes = 3;

constexpr std::uint32_t LeafValue(int phoneme) { return kLeaf | (~static_cast<std::uint32_t>(phoneme) & 0xFF); }
constexpr int LeafPhoneme(std::uint32_t value) { return static_cast<int>(~value & 0xFF); }

}  // namespace pelorin::english_phonemes

#endif
