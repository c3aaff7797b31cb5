// The mora inventory of the symbol notation (synthesis/mora_inventory.h) as
// the voice builder needs it: consonant and vowel phoneme of every mora code,
// consonant classes, the devoiced codes, and the names that Open JTalk's
// labels use for phonemes.
#ifndef PELORIN_VOICEBUILD_INVENTORY_H
#define PELORIN_VOICEBUILD_INVENTORY_H

#include <string>
#include <vector>

#include "synthesis/notation.h"

namespace pelorin::voicebuild {

// Phoneme numbers and mora codes of the notation (synthesis/notation.h) as
// the builder names them.
enum : int {
    kPhN = synthesis::kPhN,  // moraic nasal (the "vowel" of ﾝ)
    kPhH = synthesis::kPhH,
    kPhQ = synthesis::kPhQ,               // geminate closure
    kPhPause = synthesis::kPhShortPause,  // short pause
    kPhFinalPause = synthesis::kPhFinalPause,
    kPhFirstDevoiced = 47,               // 47-57 devoiced syllables
    kPhFirstLong = synthesis::kPhLongA,  // 58-62 long vowels a i u e o
    kPhNone = 255,                       // empty context slot
};

enum : int {
    kCodeGeminate = synthesis::kMoraGeminate,
    kCodeNasal = synthesis::kMoraNasal,
    kCodeFirstDevoiced = synthesis::kMoraFirstDevoiced,
    kCodeLastDevoiced = synthesis::kMoraLastDevoiced,
    kCodeCount = kCodeLastDevoiced + 1,  // codes 0-181
};

// 0 when the code has no consonant (vowels, ﾝ) or is not assigned.
int MoraConsonant(int code);
// 0 when the code has no vowel (ｯ) or is not assigned; ﾝ has vowel 6.
int MoraVowel(int code);
bool IsAssigned(int code);
// 0 vowel, 1 voiced, 2 voiceless (and Q), 3 pause.
int ConsonantClass(int phoneme);
// Devoiced code (171-181) of a mora code, or 0.
int DevoicedCode(int code);
// The base code of a devoiced code, or the code itself.
int VoicedBase(int code);
// Devoiced syllable phoneme (47-57) of a devoiced code, or 0.
int DevoicedPhoneme(int code);
inline bool IsDevoiced(int code) { return code >= kCodeFirstDevoiced && code <= kCodeLastDevoiced; }
inline bool IsVowelCode(int code) { return (code >= 1 && code <= 5) || code == kCodeNasal; }

// The mora code for a consonant (0 = none) and a vowel phoneme as Open JTalk
// pronounces it; 0 when the inventory has no such mora.  "f u" is ﾌ (30).
int CodeFor(int consonant, int vowel);

// Phoneme number of an Open JTalk label phoneme ("a", "ky", "cl", "N",
// devoiced "I"); 0 for pauses and names the inventory does not know.
int LabelPhoneme(const std::string& name);
bool IsLabelPause(const std::string& name);
bool IsLabelDevoicedVowel(const std::string& name);

// Every mora code that the notation can produce after parsing (1-181
// without the unassigned ones and 150), in ascending order.
const std::vector<int>& InventoryCodes();
// Half-width katakana of a code in UTF-8, for messages ("ｷﾞｬ").
const char* CodeName(int code);

}  // namespace pelorin::voicebuild

#endif
