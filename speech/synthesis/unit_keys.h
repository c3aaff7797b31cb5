// Unit keys and types: how unit selection asks the voice for a unit, and how
// the voice builder files the units it cuts, so that both sides name a unit
// the same way.  The key says which mora or vowel transition a unit covers,
// the type which part of it.
//
//   the mora's own unit, code c       c when it opens its breath group, else
//                                     c + 1200 (ｯ always c)
//   vowel v into the next vowel n     v * 1000 + n        (ｱ into ｲ: 1002)
//   vowel v into consonant c          v * 1000 + 500 + c  (ｱ into k: 1509)
//   vowel v into the pause            v * 1000 + 999      (ｱ at the end: 1999)
//
// Codes are those of the notation (notation.h), vowels and consonants its
// phoneme numbers.
#ifndef PELORIN_SYNTHESIS_UNIT_KEYS_H
#define PELORIN_SYNTHESIS_UNIT_KEYS_H

#include "notation.h"

namespace pelorin::synthesis {

enum UnitType : int {
    kTypeVowel = 10,         // vowel or ﾝ, to the middle of the vowel
    kTypeVowelToNext = 11,   // second half of a vowel before a consonant or the pause
    kTypeRaw = 20,           // ｯ or a devoiced mora, copied unchanged
    kTypeVoicedCv = 31,      // voiced consonant and the first half of its vowel
    kTypeVoicelessCv = 32,   // voiceless consonant and the first half of its vowel
    kTypeVowelToVowel = 51,  // second half of a vowel into the first half of the next
};

inline constexpr int kLaterPositionShift = 1200;  // own units of morae that do not open their group

constexpr int OwnKey(int code, bool first) {
    return first || code == kMoraGeminate ? code : code + kLaterPositionShift;
}
// The same own unit in the other position.
constexpr int OtherPositionKey(int key) { return key >= 1000 ? key - kLaterPositionShift : key + kLaterPositionShift; }
// The mora code of an own key in either position.
constexpr int OwnKeyCode(int key) { return key >= kLaterPositionShift ? key - kLaterPositionShift : key; }
// Key modulo 200: the mora code of an own key in either position (1200 is a
// multiple of 200).  The context rules of unit selection read every target's
// key this way.
constexpr int KeyModulo200(int key) { return key % 200; }

inline constexpr int kFollowerPause = 999;
constexpr int ConsonantFollower(int consonant) { return 500 + consonant; }

constexpr int VowelToVowelKey(int vowel, int nextCode) { return vowel * 1000 + nextCode; }
constexpr int VowelToConsonantKey(int vowel, int consonant) { return vowel * 1000 + ConsonantFollower(consonant); }
constexpr int VowelToPauseKey(int vowel) { return vowel * 1000 + kFollowerPause; }

// The parts of a transition key: its vowel (key / 1000), and what follows
// the vowel (key modulo 1000: the next code, 500 + consonant, or 999 for the
// pause).  The context rules also read own keys modulo 1000.
constexpr int TransitionVowel(int key) { return key / 1000; }
constexpr int TransitionFollower(int key) { return key % 1000; }
constexpr bool IsVowelToConsonantKey(int key) {
    return TransitionFollower(key) >= ConsonantFollower(0) && TransitionFollower(key) < kFollowerPause;
}
constexpr int TransitionConsonant(int key) { return TransitionFollower(key) - ConsonantFollower(0); }

}  // namespace pelorin::synthesis

#endif
