// Parts of speech as the word-list stages test them: the numbers that the
// phrase and accent rules name one by one, the ranges they test together, and
// the accent classes (byte 0 of the part-of-speech table) they compare.
// The numbering is the dictionary's; part_of_speech_names.cpp has the names.
#pragma once

namespace pelorin::analysis {

enum PartOfSpeechNumber : int {
    kPosCommonNoun = 0,        // 普通名詞
    kPosSahenNoun = 1,         // さ変名詞
    kPosTitleNoun = 3,         // 呼称名詞
    kPosProperNoun = 4,        // 固有名詞
    kPosFamilyName = 5,        // 固有名詞姓地
    kPosGivenName = 6,         // 固有名詞名
    kPosAdjectiveI = 7,        // 形容詞い
    kPosAdjectiveShii = 8,     // 形容詞しい
    kPosConjunction = 13,      // 接続詞
    kPosIchidanVerb = 15,      // 一段動詞 (its stem is also its continuative form)
    kPosFormalNounMono = 28,   // 形式名詞もの
    kPosFormalNounYou = 29,    // 形式名詞よう
    kPosNumeral = 30,          // 数詞
    kPosNumeralSingly = 31,    // 数詞棒読み
    kPosPastAdnominal = 43,    // 過去助動詞た連体
    kPosVolitionalU = 49,      // 推量助動詞う連体
    kPosCopulaDe = 53,         // 断定助動詞だ連用で
    kPosCopulaAdnominal = 55,  // 断定助動詞だ連体 (な)
    kPosDesuIrrealis = 57,     // 断定助動詞です未然
    kPosFirstPotential = 93,   // 補助動詞可能ける .. 可能える
    kPosLastPotential = 101,
    kPosSouda = 107,  // 補助形容動詞そうだ
    kPosCaseKara = 110,
    kPosCaseGa = 111,
    kPosCaseDe = 112,
    kPosCaseTo = 113,
    kPosCaseNi = 114,
    kPosCaseNite = 115,
    kPosCaseNo = 116,
    kPosCaseHe = 117,
    kPosCaseYori = 118,
    kPosCaseWo = 119,
    kPosBindingDemo = 124,
    kPosTopicWa = 125,        // 係助詞は
    kPosTopicMo = 126,        // 係助詞も
    kPosConjunctiveTe = 138,  // 接続助詞て
    kPosConjunctiveDe = 139,  // 接続助詞で
    kPosQuoteTo = 145,        // 引用助詞と
    kPosAdverbialKa = 146,    // 副助詞か
    kPosAdverbialNado = 153,
    kPosAdverbialBakari = 155,
    kPosAdverbialHodo = 156,
    kPosAdverbialMade = 157,
    kPosRaIrrealisRa = 168,       // ら行五段語尾未然ら
    kPosRaContinuative = 193,     // ら行五段語尾連用り
    kPosSahenContinuative = 196,  // さ変語尾連用
    kPosAdjContinuativeKu = 257,  // 形容詞語尾連用く
    kPosAdjAdnominalI = 259,      // 形容詞語尾連体い
    kPosAdjAdnominalKi = 260,     // 形容詞語尾連体き
    kPosNaContinuativeDe = 266,   // 形容動詞語尾連用で
    kPosNaContinuativeNi = 268,   // 形容動詞語尾連用に
    kPosNaAdnominalTaru = 270,
    kPosNaAdnominalNa = 271,
    kPosCommonPrefix = 274,     // 普通名詞接頭語
    kPosPolitePrefix = 275,     // 丁寧接頭語 (お, ご)
    kPosCommonSuffix = 277,     // 普通名詞接尾語
    kPosNameSuffix = 278,       // 姓名接尾語 (さん)
    kPosPlaceSuffix = 279,      // 地名接尾語
    kPosSahenSuffix = 280,      // さ変化接尾語 (..化)
    kPosAdjStemSuffix = 281,    // 形容詞語幹接尾語
    kPosNaSuffix = 282,         // 形容動詞化接尾語
    kPosTitleSuffix = 283,      // 呼称名詞化接尾語
    kPosCounter = 284,          // 後置助数詞
    kPosCurrencyUnit = 285,     // 通貨単位 (円, ドル, ￥)
    kPosPlaceWord = 288,        // 桁数詞 (十, 百, 千)
    kPosNumeralSuffix = 289,    // 数詞接尾語
    kPosPunctuation = 292,      // 句読点
    kPosTransparentSign = 293,  // 透明記号: skipped for connection (brackets, quotes)
    kPosSign = 294,             // 記号
    kPosSingleCharacter = 295,  // 単漢字: a character read by itself
    kPosPhrase = 296,           // フレーズ: an entry of dictionary 11
};

constexpr bool InRange(int pos, int first, int last) { return pos >= first && pos <= last; }

constexpr bool IsNounPos(int pos) { return InRange(pos, 0, 6); }
constexpr bool IsVerbPos(int pos) { return InRange(pos, 15, 27); }
constexpr bool IsAdjectivePos(int pos) { return pos == kPosAdjectiveI || pos == kPosAdjectiveShii; }
constexpr bool IsPrefixPos(int pos) { return InRange(pos, 274, 276); }
// Auxiliaries, particles, endings, suffixes, counters and signs.
constexpr bool IsFunctionPos(int pos) { return InRange(pos, 32, 273) || InRange(pos, 277, 295); }
// Nouns, verbs, adjectives, adverbs ... and the phrase and independent entries (296, 297).
constexpr bool IsContentPos(int pos) { return pos < 32 || pos > 295; }
// Words that a numeral run holds together: 数詞, 数詞棒読み, 桁数詞.
constexpr bool IsNumeralRunPos(int pos) {
    return pos == kPosNumeral || pos == kPosNumeralSingly || pos == kPosPlaceWord;
}
// The endings of する (さ変), which make a verb of the noun before them.
constexpr bool IsSahenEndingPos(int pos) {
    return InRange(pos, 172, 174) || pos == 196 || pos == 208 || pos == 221 || pos == 235 || pos == 249 || pos == 250;
}
// The endings of 来る (か変).
constexpr bool IsKahenEndingPos(int pos) { return pos == 171 || pos == 195 || pos == 220 || pos == 234 || pos == 248; }
// A verb in its continuative form: an 一段 stem, an auxiliary verb or
// potential ending, or a continuative inflection ending.
constexpr bool IsContinuativePos(int pos) {
    return pos == kPosIchidanVerb || InRange(pos, 83, 101) || InRange(pos, 186, 198);
}
// Auxiliary verbs and potential endings (補助動詞).
constexpr bool IsAuxiliaryVerbPos(int pos) { return InRange(pos, 71, kPosLastPotential); }
// Suffixes and counters (普通名詞接尾語 .. 形容詞化接尾語).
constexpr bool IsSuffixOrCounterPos(int pos) { return InRange(pos, kPosCommonSuffix, 291); }
// Case, binding, final and parallel particles (not the conjunctive ones).
constexpr bool IsParticlePos(int pos) { return InRange(pos, 110, 131) || InRange(pos, 145, 160); }
constexpr bool IsConjunctiveParticlePos(int pos) { return InRange(pos, 132, 144); }

// The part of speech of a noun as the suffix after it makes it: a title noun
// before a common suffix (先生方) is a common noun, a noun before a name or
// place suffix (山田さん, 横浜市) a family or place name, before さ変化接尾語
// (..化) a さ変 noun, before 呼称名詞化接尾語 a title noun. Other words keep
// their part of speech.
constexpr int AdjustedPartOfSpeech(int pos, int nextPos) {
    if (!IsNounPos(pos)) return pos;
    switch (nextPos) {
        case kPosCommonSuffix: return pos == kPosTitleNoun ? kPosCommonNoun : pos;
        case kPosNameSuffix:
        case kPosPlaceSuffix: return pos <= kPosTitleNoun ? kPosFamilyName : pos;
        case kPosSahenSuffix: return kPosSahenNoun;
        case kPosTitleSuffix: return kPosTitleNoun;
        default: return pos;
    }
}

// Accent classes: byte 0 of the part-of-speech table, and the class of a
// phrase, which starts as its head's and is changed by the phrase rules.
enum AccentClassNumber : int {
    kAccentNone = 0,
    kAccentNoun = 1,
    kAccentFormalNoun = 2,
    kAccentVerb = 3,
    kAccentAdjective = 4,
    kAccentAdnominalForm = 5,  // a phrase ending in an adnominal form (な, たる, で)
    kAccentAdverbial = 6,      // a noun or numeral phrase used as an adverb
    kAccentAdnominal = 7,      // 連体詞
    kAccentParticle = 10,
    kAccentAuxiliary = 11,
    kAccentVerbEnding = 12,
    kAccentAdjectiveEnding = 13,
    kAccentNaEnding = 14,
    kAccentPrefix = 15,
    kAccentAuxiliaryAdjective = 16,
    kAccentCounter = 17,  // counters and place words
    kAccentNumeral = 19,
    kAccentAdverb = 20,
};

}  // namespace pelorin::analysis
