// Names for the part-of-speech numbers (0..297) that the word-list stages
// test, and the ranges they test them by. The full list of names is in
// part_of_speech_names.cpp; the dictionary's part-of-speech table follows the
// same numbering.
#pragma once

namespace pelorin::analysis {

enum PartOfSpeech : int {
  kPosCommonNoun = 0,       // 普通名詞
  kPosSahenNoun = 1,        // さ変名詞 (a noun that takes する)
  kPosTitleNoun = 3,        // 呼称名詞
  kPosProperNoun = 4,       // 固有名詞
  kPosFamilyOrPlace = 5,    // 固有名詞姓地
  kPosGivenName = 6,        // 固有名詞名
  kPosAdjectiveI = 7,       // 形容詞い
  kPosAdjectiveShii = 8,    // 形容詞しい
  kPosConjunction = 13,     // 接続詞
  kPosFirstVerb = 15,       // 一段動詞 .. ざ変動詞 (27)
  kPosLastVerb = 27,
  kPosFormalNounMono = 28,  // 形式名詞もの
  kPosFormalNounYou = 29,   // 形式名詞よう
  kPosNumeral = 30,         // 数詞
  kPosNumeralSingly = 31,   // 数詞棒読み
  kPosFirstFunction = 32,   // first auxiliary
  kPosVolitionalU = 49,     // 推量助動詞う連体
  kPosFirstAuxiliaryVerb = 71,
  kPosFirstPotential = 93,  // 補助動詞可能ける .. 可能える (101)
  kPosLastPotential = 101,
  kPosFirstParticle = 110,
  kPosDirectionParticle = 117,  // 格助詞へ
  kPosObjectParticle = 119,     // 格助詞を
  kPosTopicParticle = 125,      // 係助詞は
  kPosLastFinalParticle = 131,
  kPosQuotingParticle = 145,    // 引用助詞と
  kPosLastParticle = 160,
  kPosFirstEnding = 161,        // inflection endings 161..273
  kPosLastEnding = 273,
  kPosNounPrefix = 274,         // 普通名詞接頭語
  kPosPolitePrefix = 275,       // 丁寧接頭語
  kPosCounterPrefix = 276,      // 前置助数詞
  kPosNounSuffix = 277,         // 普通名詞接尾語
  kPosNameSuffix = 278,         // 姓名接尾語
  kPosPlaceSuffix = 279,        // 地名接尾語
  kPosSahenSuffix = 280,        // さ変化接尾語
  kPosTitleSuffix = 283,        // 呼称名詞化接尾語
  kPosPlaceNumeral = 288,       // 桁数詞
  kPosLastSuffix = 291,
  kPosTransparentSign = 293,    // 透明記号: skipped for connection
  kPosSign = 294,               // 記号
  kPosSingleCharacter = 295,    // 単漢字: a character read by itself
  kPosPhrase = 296,             // フレーズ: an entry of dictionary 11
};

constexpr bool IsNoun(int pos) { return pos >= kPosCommonNoun && pos <= kPosGivenName; }
constexpr bool IsVerb(int pos) { return pos >= kPosFirstVerb && pos <= kPosLastVerb; }
constexpr bool IsAdjective(int pos) { return pos == kPosAdjectiveI || pos == kPosAdjectiveShii; }
constexpr bool IsPrefix(int pos) { return pos >= kPosNounPrefix && pos <= kPosCounterPrefix; }
constexpr bool IsSuffixOrCounter(int pos) { return pos >= kPosNounSuffix && pos <= kPosLastSuffix; }
constexpr bool IsInflectionEnding(int pos) { return pos >= kPosFirstEnding && pos <= kPosLastEnding; }
// Particles other than the conjunctive ones (110..131 and 145..160).
constexpr bool IsNonConjunctiveParticle(int pos) {
  return (pos >= kPosFirstParticle && pos <= kPosLastFinalParticle) ||
         (pos >= kPosQuotingParticle && pos <= kPosLastParticle);
}
// Function words: auxiliaries, particles, endings, suffixes, counters and
// punctuation (32..273, 277..293).
constexpr bool IsFunctionWord(int pos) {
  return (pos >= kPosFirstFunction && pos <= kPosLastEnding) ||
         (pos >= kPosNounSuffix && pos <= kPosTransparentSign);
}
// Endings of する (さ変) and 来る (か変).
constexpr bool IsSahenEnding(int pos) {
  return (pos >= 172 && pos <= 174) || pos == 196 || pos == 208 || pos == 221 || pos == 235 || pos == 249 ||
         pos == 250;
}
constexpr bool IsKahenEnding(int pos) {
  return pos == 171 || pos == 195 || pos == 220 || pos == 234 || pos == 248;
}

// The part of speech of a noun as the suffix after it makes it: a title noun
// before a common suffix (先生方) is a common noun, a noun before a name or
// place suffix (山田さん, 横浜市) a family or place name, before さ変化接尾語
// (..化) a さ変 noun, before 呼称名詞化接尾語 a title noun. Other words keep
// their part of speech.
constexpr int AdjustedPartOfSpeech(int pos, int nextPos) {
  if (!IsNoun(pos)) return pos;
  switch (nextPos) {
    case kPosNounSuffix: return pos == kPosTitleNoun ? kPosCommonNoun : pos;
    case kPosNameSuffix:
    case kPosPlaceSuffix: return pos <= kPosTitleNoun ? kPosFamilyOrPlace : pos;
    case kPosSahenSuffix: return kPosSahenNoun;
    case kPosTitleSuffix: return kPosTitleNoun;
    default: return pos;
  }
}

}  // namespace pelorin::analysis
