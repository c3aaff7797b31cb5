/*
 * Supplies the costs and bans the lattice applies to candidate groups. ConnectionOf gathers the
 * part of a group's connection that does not depend on the node before it, StartConnectionCost
 * prices a group with nothing before it, GroupWordCost adds per-dictionary penalties to a part of
 * speech's base cost, and SuffixPenalty charges suffixes at breaks. ForbiddenContextAt reads the
 * text at a position once, ForbiddenGroupIn turns that into a verdict for each group, and
 * IsForbiddenAfter then weighs it against the two preceding words; IsForbiddenIn and IsForbidden
 * chain these steps for callers that hold less.
 */
#include "analysis/lattice_costs.h"

#include "analysis/char_table.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"

namespace pelorin::analysis {
namespace {

constexpr int kPartOfSpeechNoun = 0;
constexpr int kPartOfSpeechVerbalNoun = 1;
constexpr int kPartOfSpeechIchidanVerb = 15;
constexpr int kPartOfSpeechNameSuffix = 278;
constexpr int kPartOfSpeechPunctuation = 292;

// Costs for a group that opens a chunk, chosen by what its left column accepts; see
// StartConnectionCost.
constexpr int kStartAfterPunctuationCost = 50;
constexpr int kStartSuffixCost = 10;
constexpr int kStartOtherCost = 100;
constexpr int kSingleCharacterKanaCost = 50;

constexpr int kUserWordCost = 5;
// Temporary words pay 40 per character less 60 on top of the base cost: a one-character word gets
// -20, a three-character word +60.
constexpr int kTemporaryCostPerChar = 40;
constexpr int kTemporaryCostBase = -60;
constexpr int kNameNumeralCost = 50;
constexpr int kNameUjiCost = 50;
constexpr int kNameThreeKanjiCost = 100;
constexpr int kNameLongKanjiCost = 200;
constexpr int kOneCharIchidanCost = 55;
constexpr int kNotUsuallyWrittenSoCost = 75;
constexpr int kSuffixPenaltyCost = 75;

constexpr uint16_t kUji = 0x8E81;  // 氏
// 一 二 三 四 五 六 七 八 九 十 何 数: numerals that make a given name unlikely.
constexpr uint16_t kNumeralKanji[] = {0x88EA, 0x93F1, 0x8E4F, 0x8E6C, 0x8CDC, 0x985A,
                                      0x8EB5, 0x94AA, 0x8BE3, 0x8F5C, 0x89BD, 0x9094};

// info starts zeroed before the lookup fills it.
PartOfSpeechInfo Info(int partOfSpeech) {
    PartOfSpeechInfo info{};
    GetPartOfSpeechInfo(partOfSpeech, &info);
    return info;
}

// Parts of speech seen from the left and from the right; a phrase of
// dictionary 11 looks like its first and its last component.
void ConnectingParts(const CandidateGroup& group, int* left, int* right) {
    *left = *right = group.partOfSpeech;
    if (group.partOfSpeech != kPartOfSpeechPhrase) return;
    // A phrase without components, or a component whose part of speech is negative, keeps the
    // phrase's own part on that side.
    const int count = PhraseComponentCount(group.ids[0]);
    if (count <= 0) return;
    const int first = WordPos(PhraseComponent(group.ids[0], 0));
    const int last = WordPos(PhraseComponent(group.ids[0], count - 1));
    if (first >= 0) *left = first;
    if (last >= 0) *right = last;
}

bool IsNumeralKanji(uint16_t c) {
    for (uint16_t k : kNumeralKanji)
        if (c == k) return true;
    return false;
}

// The dictionary marks the word as usually written the way the text has it
// (kana-written words found by reading, for instance).
bool HasCostAttribute(uint32_t id) {
    // Dictionaries up to 2 keep the attribute among the word flags. Of the others, only dictionary
    // 3 has it, in its counter fields, and a failed lookup counts as unmarked.
    const int kind = DictionaryOf(id);
    if (kind <= 2) return (WordFlags(id) & kFlagCostAttribute) != 0;
    CounterWordFields fields{};
    return kind == kDictionary3 && CounterFields(id, &fields) && fields.costAttribute;
}

// Each numeral kanji adds 50 and each 氏 adds 50 plus the name-suffix base cost. A name starting
// with a kanji adds 100 at three characters and 200 at four or five, so a three-kanji name holding
// one numeral costs 150.
int GivenNameCost(const Chunk& chunk, int position, int length) {
    int cost = 0;
    for (int i = position; i < position + length; ++i) {
        if (IsNumeralKanji(chunk.chars[i])) cost += kNameNumeralCost;
        if (chunk.chars[i] == kUji) cost += kNameUjiCost + Info(kPartOfSpeechNameSuffix).baseCost;
    }
    if (IsKanji(chunk.chars[position])) {
        if (length == 3) cost += kNameThreeKanjiCost;
        if (length == 4 || length == 5) cost += kNameLongKanjiCost;
    }
    return cost;
}

bool IsNoun(int pos) { return pos >= 0 && pos <= 6; }
bool IsSuffixOrCounter(int pos) { return pos >= 277 && pos <= 291; }

bool TextAt(const Chunk& chunk, int position, const uint16_t* text, int n) {
    // A window starting before the chunk or running past its end never matches, so
    // ForbiddenContextAt may test position - 1 at position 0.
    if (position < 0 || position + n > chunk.length) return false;
    for (int i = 0; i < n; ++i)
        if (chunk.chars[position + i] != text[i]) return false;
    return true;
}

// で と に は へ も や を: characters that are mostly particles between other words.
bool IsParticleCharacter(uint16_t c) {
    switch (c) {
        case 0x82C5:
        case 0x82C6:
        case 0x82C9:
        case 0x82CD:
        case 0x82D6:
        case 0x82E0:
        case 0x82E2:
        case 0x82F0: return true;
        default: return false;
    }
}

bool IsSignOrHiragana(const Chunk& chunk, int i) {
    // The low four bits of a class entry hold the character class; 0, 1 and 4 are sign, box and
    // hiragana.
    const int cls = chunk.classes[i] & 0x0F;
    return cls == 0 || cls == 1 || cls == 4;
}

}  // namespace

GroupConnection ConnectionOf(const Chunk& chunk, int position, const CandidateGroup& group) {
    GroupConnection c;
    c.partOfSpeech = group.partOfSpeech;
    // A transparent sign keeps the class of the node it is linked from, so it needs no class or
    // column of its own.
    if (c.partOfSpeech == kPartOfSpeechTransparentSign) {
        c.keepsClass = true;
        return c;
    }
    int left = c.partOfSpeech, right = c.partOfSpeech;
    ConnectingParts(group, &left, &right);
    c.toClass = Info(right).rightClass;
    // On its left, a single character connects as a noun; a kana one also carries a fixed 50.
    if (c.partOfSpeech == kPartOfSpeechSingleCharacter) {  // a kanji as a noun; kana on their own
        const uint16_t ch = chunk.chars[position];
        if (IsHiragana(ch) || IsKatakana(ch)) c.fixedCost = kSingleCharacterKanaCost;
        c.column = ConnectionColumnOf(Info(kPartOfSpeechNoun).leftClass);
    } else {
        c.column = ConnectionColumnOf(Info(left).leftClass);
    }
    return c;
}

int StartConnectionCost(const GroupConnection& c) {
    // A single character opens a chunk at the kana cost, whatever its column says.
    if (c.partOfSpeech == kPartOfSpeechSingleCharacter) return kSingleCharacterKanaCost;
    // A group whose column accepts neither a noun nor a verbal noun on its left cannot start a
    // chunk. One that accepts punctuation costs 50, parts 277..283 cost 10, and the rest cost 100.
    if (c.column.CostFrom(Info(kPartOfSpeechNoun).rightClass) < 0 &&
        c.column.CostFrom(Info(kPartOfSpeechVerbalNoun).rightClass) < 0)
        return kNotConnectable;
    if (c.column.CostFrom(Info(kPartOfSpeechPunctuation).rightClass) >= 0) return kStartAfterPunctuationCost;
    return c.partOfSpeech >= 277 && c.partOfSpeech <= 283 ? kStartSuffixCost : kStartOtherCost;
}

int GroupConnectionCost(const Chunk& chunk, int position, const CandidateGroup& group, int fromClass, int* toClass) {
    return ConnectionCostFrom(ConnectionOf(chunk, position, group), fromClass, toClass);
}

int GroupWordCost(const Chunk& chunk, int position, const CandidateGroup& group) {
    const uint32_t id = group.ids[0];
    const int kind = DictionaryOf(id);
    // User-dictionary words cost a flat 5, with no base cost and no adjustment.
    if (kind == kUserDictionary) return kUserWordCost;
    int cost = Info(group.partOfSpeech).baseCost;
    if (kind == kTemporaryWords) cost += kTemporaryCostPerChar * group.length + kTemporaryCostBase;
    if (kind == kGivenNames) cost += GivenNameCost(chunk, position, group.length);
    // A one-character ichidan verb pays 55 more.
    if (group.length == 1 && group.partOfSpeech == kPartOfSpeechIchidanVerb) cost += kOneCharIchidanCost;
    // A group found through a dictionary search pays 75 unless the dictionary marks the word as
    // usually written so.
    if (group.afterDictionarySearch && !HasCostAttribute(id)) cost += kNotUsuallyWrittenSoCost;
    return cost + WordCostAdjustment(id);
}

bool FollowsMarkedSign(const Chunk& chunk, const PrecedingWord& before) {
    // The start check keeps the character lookup inside the chunk.
    return before.partOfSpeech == kPartOfSpeechTransparentSign && before.start < chunk.length &&
           CharAttribute(chunk.chars[before.start]) != 0;
}

int SuffixPenalty(const Chunk& chunk, int position, const CandidateGroup& group, const PrecedingWord& before) {
    if (!IsSuffixOrCounter(group.partOfSpeech)) return 0;
    // Only parts 277..291 pay, and only at a split point or right after a transparent sign whose
    // character has an attribute.
    const bool splitPoint = (chunk.classes[position] & kClassSplitPoint) != 0;
    return splitPoint || FollowsMarkedSign(chunk, before) ? kSuffixPenaltyCost : 0;
}

ForbiddenContext ForbiddenContextAt(const Chunk& chunk, int position) {
    // 「ました」 is the polite past: no adjectival noun まし, no word at its し.
    static constexpr uint16_t kMashita[] = {0x82DC, 0x82B5, 0x82BD};
    ForbiddenContext c;
    // atMashita holds when ました starts here; insideMashita holds when it started one character
    // earlier, that is, when this is its し.
    c.atMashita = TextAt(chunk, position, kMashita, 3);
    c.insideMashita = TextAt(chunk, position - 1, kMashita, 3);
    // The particle character needs a neighbour on both sides, and neither may be a sign, box
    // character or hiragana.
    c.particleBetween = IsParticleCharacter(chunk.chars[position]) && position > 0 && position + 1 < chunk.length &&
                        !IsSignOrHiragana(chunk, position - 1) && !IsSignOrHiragana(chunk, position + 1);
    return c;
}

bool ForbiddenAfterSingleCharacter(const PrecedingWord& before, const PrecedingWord& beforeThat) {
    // A one-character noun, verb stem or suffix after a one-character noun-like
    // word: two single characters are rarely two words of their own.
    const int b = before.partOfSpeech;
    // The ban applies only after a one-character word of a noun part, part 12, part 274 or a
    // single character. A noun or part 146..157 before that word lifts it.
    if (before.length != 1 || !(IsNoun(b) || b == 12 || b == 274 || b == kPartOfSpeechSingleCharacter)) return false;
    const int bb = beforeThat.partOfSpeech;
    return !(IsNoun(bb) || (bb >= 146 && bb <= 157));
}

GroupForbidden ForbiddenGroupIn(const ForbiddenContext& context, const CandidateGroup& group) {
    const int pos = group.partOfSpeech;
    GroupForbidden f;
    // Only one-character candidates of a noun part, an ichidan verb, part 277 or parts 279..291
    // can be banned after a single character.
    f.afterSingleCharacter = group.length == 1 && (IsNoun(pos) || pos == kPartOfSpeechIchidanVerb || pos == 277 ||
                                                   (pos >= 279 && pos <= 291));
    // No word at the し of ました, no adjectival noun まし before it; a particle
    // character between two non-kana words is a particle.
    f.byText = context.insideMashita || (pos == 9 && context.atMashita) ||
               (context.particleBetween && !(pos >= 110 && pos <= 160) && !(pos >= 264 && pos <= 273));
    // The text ban spares parts 110..160 and 264..273 from the particle rule only; part 9 alone is
    // barred at ました.
    return f;
}

bool IsForbiddenIn(const ForbiddenContext& context, const CandidateGroup& group, const PrecedingWord& before,
                   const PrecedingWord& beforeThat) {
    // Gives the same verdict the lattice reaches, for callers holding a context but no precomputed
    // group verdict.
    return IsForbiddenAfter(ForbiddenGroupIn(context, group), before, beforeThat);
}

bool IsForbidden(const Chunk& chunk, int position, const CandidateGroup& group, const PrecedingWord& before,
                 const PrecedingWord& beforeThat) {
    // Builds the context from the text at the position; callers that link many groups at one
    // position compute it once instead.
    return IsForbiddenIn(ForbiddenContextAt(chunk, position), group, before, beforeThat);
}

}  // namespace pelorin::analysis
