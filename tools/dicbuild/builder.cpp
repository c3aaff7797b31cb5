#include "builder.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "chartable.h"
#include "connection.h"
#include "inventory.h"
#include "latin_words.h"
#include "names.h"
#include "rules.h"
#include "selection.h"
#include "unidic.h"

namespace dicbuild {

namespace {

constexpr std::size_t kMaxRecords = 0xFFFF;

void AddCostEntries(const WordList& words, std::uint32_t dictionary, std::vector<CostEntry>& costs) {
    for (std::size_t r = 0; r < words.size(); ++r)
        if (words[r].costAdjust != 0)
            costs.push_back({dictionary << 28 | static_cast<std::uint32_t>(r), words[r].costAdjust});
}

void SetCostAdjustments(WordList& words) {
    for (Word& w : words)
        if (w.fixedSlots.empty())
            w.costAdjust = CostedAsLatin(w) ? LatinCostAdjustment(w.count)
                                            : CostAdjustment(w.common ? std::min(w.cost, 0) : w.cost, w.count);
}

// Verbs of saying and thinking also take a と-phrase as a dependent.
std::vector<ParticleMask> QuotingVerbMasks(SjisEncoder& encoder, const WordList& inflecting, std::uint32_t base) {
    const char* const stems[] = {"言", "い", "思", "おも", "考え", "かんがえ", "感じ", "呼", "述べ", "答え",
                                 "話", "書", "聞", "信じ", "申",   "語",       "叫",   "呟", "記"};
    std::set<CodeString> wanted;
    for (const char* s : stems) {
        CodeString c;
        if (encoder.Encode(s, c)) wanted.insert(c);
    }
    std::vector<ParticleMask> masks;
    for (std::size_t r = 0; r < inflecting.size(); ++r) {
        const Word& w = inflecting[r];
        if (w.pos < 15 || w.pos > 27 || !wanted.count(w.surface)) continue;
        if (w.pos == 15 && w.surface.size() == 1 && w.reading.size() == 1) continue;  // い of いる
        masks.push_back({static_cast<std::uint16_t>(base + r), 0xFF});
    }
    return masks;
}

// Record number of a word by surface, reading (none: any) and part of speech; -1 when absent.
int FindRecord(SjisEncoder& encoder, const WordList& words, const char* surface, const char* kana, int pos) {
    CodeString s;
    Reading r;
    if (!encoder.Encode(surface, s) || !KanaToMora(kana, r)) return -1;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i].surface == s && (r.empty() || words[i].reading == r) && words[i].pos == pos)
            return static_cast<int>(i);
    return -1;
}

// Readings that homograph rules give a noun read otherwise alone, by what
// comes before it: after a verb's continuative form (書き方 カタ, 読み込み中
// チュウ, not ナカ; after a noun the suffix of that reading is found anyway,
// 処理中), and for some also after a common or さ変 noun or a noun suffix
// (実行時 ジッコージ, 終了時, 書き込み時: the counter of the same spelling
// then yields to the noun, YieldCountersToNouns).
struct ReadingInContext {
    const char* surface;
    const char* kana;
    bool afterNouns;
};
constexpr ReadingInContext kReadingsInContext[] = {{"方", "カタ", false}, {"時", "ジ", true}, {"中", "チュウ", false}};

// The homograph rules: a sequence of the part of speech before and the word.
std::vector<HomographRule> HomographRules(SjisEncoder& encoder, const WordList& common, const UnifiedBases& bases) {
    std::vector<HomographRule> rules;
    auto after = [&](std::uint16_t word, int pos) {
        rules.push_back({word, true, 1, {static_cast<std::uint16_t>(bases.base[7] + pos), word}});
    };
    for (const ReadingInContext& r : kReadingsInContext) {
        const int record = FindRecord(encoder, common, r.surface, r.kana, 0);
        if (record < 0) continue;
        const auto word = static_cast<std::uint16_t>(record);
        if (r.afterNouns)
            for (int pos : {0, 1, 277, 278, 279, 280}) after(word, pos);
        after(word, 15);  // a one-row stem is its continuative form
        for (int pos = 186; pos <= 198; ++pos) after(word, pos);
    }
    return rules;
}

// Boundary rules of thumb: an auxiliary-like verb after て/で (ている, ておく) or
// after the quoting と (という) stays in its phrase group and never becomes a pause.
std::vector<BoundaryRule> BoundaryRules(SjisEncoder& encoder, const WordList& inflecting, const WordList& functions,
                                        const UnifiedBases& bases) {
    auto number = [&](const WordList& words, std::uint32_t base, const char* surface, const char* kana, int pos) {
        int record = FindRecord(encoder, words, surface, kana, pos);
        return record < 0 ? -1 : static_cast<int>(base + static_cast<std::uint32_t>(record));
    };
    const std::uint32_t verbs = bases.base[1], functionWords = bases.base[3];
    const int iru = number(inflecting, verbs, "い", "イ", 15);
    const int oku = number(inflecting, verbs, "お", "オ", 16);
    const int iu = number(inflecting, verbs, "い", "イ", 25);
    const int te = number(functions, functionWords, "て", "", 138);
    const int de = number(functions, functionWords, "で", "", 139);
    const int to = number(functions, functionWords, "と", "", 145);
    const int tte = number(functions, functionWords, "って", "", 145);
    std::vector<BoundaryRule> rules;
    auto add = [&](int key, int before) {
        if (key >= 0 && before >= 0)
            rules.push_back({static_cast<std::uint16_t>(key), {static_cast<std::uint16_t>(before)}, {}});
    };
    for (int verb : {iru, oku}) {
        add(verb, te);
        add(verb, de);
    }
    add(iu, to);
    add(iu, tte);
    return rules;
}

// A counter costs this much more (units of 5) than its table gives when a
// noun of the same spelling and reading is at hand: a tie after a noun
// (noun + noun costs 10, noun + counter 0), which the noun, found first, wins.
constexpr int kCounterBehindNoun = 2;

// 時 ジ, 度 ド, 回 カイ, 時間 ジカン, 秒 ビョー are counters after a numeral and
// nouns elsewhere: after a noun the counter would win by its free connection
// (実行時 read as 実行 + the counter 時, which keeps 実行's flat accent, where
// the compound ジッコ'ージ is meant), and alone by its lower cost. The extra
// cost makes the noun win there; after a numeral the counter still wins by
// the numeral's connections (a noun after a numeral costs 50). The reading
// is the same either way: only the accent and the phrases change. Only the
// noun's first reading counts, or the reading a homograph rule gives after a
// noun: 時 the noun is first トキ, and 実行時 must not become ジッコードキ.
void YieldCountersToNouns(SjisEncoder& encoder, const WordList& common, const WordList& proper, WordList& affixes) {
    std::map<CodeString, Reading> firstReading;  // of the nouns of each spelling, most useful first
    for (const ReadingInContext& r : kReadingsInContext) {
        if (!r.afterNouns) continue;
        CodeString s;
        Reading k;
        if (encoder.Encode(r.surface, s) && KanaToMora(r.kana, k)) firstReading.emplace(s, k);
    }
    for (const WordList* d : {&common, &proper})
        for (const Word& w : *d)
            if (w.pos <= 1) firstReading.emplace(w.surface, w.reading);
    for (Word& w : affixes) {
        const bool counter = w.pos >= 284 && w.pos <= 290 && w.pos != 288;
        auto it = firstReading.find(w.surface);
        if (counter && it != firstReading.end() && it->second == w.reading) w.costAdjust += kCounterBehindNoun;
    }
}

}  // namespace

std::size_t BuildResult::Words() const {
    std::size_t n = names;
    for (std::size_t d : dictionaryWords) n += d;
    return n;
}

BuildResult BuildSystemDictionary(const BuildOptions& options) {
    SjisEncoder encoder;
    BuildResult result;
    WordFrequency frequency;
    if (!options.frequencyPath.empty()) frequency = WordFrequency::Read(options.frequencyPath);
    result.corpusWords = frequency.Words();
    Edict everyday;
    if (!options.commonWordsPath.empty()) everyday = Edict::Read(options.commonWordsPath);
    result.commonWords = everyday.Size();
    Lexicon lex = ReadUniDic(options.lexiconPath, encoder, &frequency, &everyday);
    result.lexiconRows = lex.rows;
    result.droppedRows = lex.dropped;
    std::map<Code, KanjiReadings> kanji = ReadKanjidic(options.kanjidicPath);

    // The closed classes and the smaller dictionaries first: their sizes set
    // how many words dictionary 0 can number.
    WordList inflecting = std::move(lex.inflecting);
    AddInflectingFixedEntries(encoder, inflecting);
    RemoveDuplicates(inflecting);
    GroupLimit groups;
    TakeMostUseful(inflecting, options.inflectingWords, groups);
    WordList affixes = AffixWords(encoder, std::move(lex.affixes), options.affixWords);
    RemoveDuplicates(affixes);
    KeepFitting(affixes, groups);
    WordList functions = FunctionWords(encoder, lex.functionJoining);
    WordList numerals = NumeralWords(encoder);
    for (const WordList* d : {&functions, &numerals})
        for (const Word& w : *d) groups.Add(w);
    NameSection names = BuildNameSection(encoder, lex.givenNames, kanji);

    const std::size_t numbered = inflecting.size() + affixes.size() + functions.size() + numerals.size() + names.names;
    if (numbered >= UnifiedBases::kPatternBase) throw std::runtime_error("small dictionaries too large");
    WordList common = std::move(lex.common);
    AddCommonFixedEntries(encoder, common);
    RemoveDuplicates(common);
    PreferEverydayReadings(encoder, common);
    WordList overflow = TakeMostUseful(common, std::min(kMaxRecords, UnifiedBases::kPatternBase - numbered), groups);

    // Dictionary 1: proper nouns, then the next most frequent common words.
    WordList proper = std::move(lex.proper);
    RemoveDuplicates(proper);
    proper.insert(proper.end(), std::make_move_iterator(overflow.begin()), std::make_move_iterator(overflow.end()));
    PreferEverydayReadings(encoder, proper);
    TakeMostUseful(proper, kMaxRecords, groups, NamesAfterCommonWords);

    for (WordList* d : {&common, &proper, &inflecting}) {
        SetCostAdjustments(*d);
        SortBySurface(*d);
    }
    // The affix table's costs only order it: its words count as at the median.
    // A counter's corpus count is mostly its character's other uses (重 in
    // 重い, 羽 in 羽根), so counters take none.
    for (Word& w : affixes) {
        const bool counter = w.pos >= 284 && w.pos <= 290;
        if (w.fixedSlots.empty()) w.costAdjust = CostAdjustment(w.fromTable ? 0 : w.cost, counter ? 0 : w.count);
    }
    YieldCountersToNouns(encoder, common, proper, affixes);
    SortBySurface(affixes, true);
    for (WordList* d : {&functions, &numerals}) SortBySurface(*d);

    UnifiedBases bases = NumberDictionaries(common.size(), inflecting.size(), affixes.size(), functions.size(),
                                            numerals.size(), names.names);
    std::vector<CostEntry> costs;
    AddCostEntries(common, 0, costs);
    AddCostEntries(proper, 1, costs);
    AddCostEntries(inflecting, 2, costs);
    AddCostEntries(affixes, 3, costs);

    CharTable chars = BuildCharTable(encoder, kanji);
    result.characterRecords = chars.records.size();
    result.kanjiWithReading = chars.kanjiWithReading;

    std::vector<std::pair<std::uint32_t, Bytes>> sections;
    sections.emplace_back(0, ConnectionSection(std::move(costs)));
    sections.emplace_back(1, WordDictionarySection(common, 0));
    sections.emplace_back(2, WordDictionarySection(proper, 1));
    sections.emplace_back(3, WordDictionarySection(inflecting, 2));
    sections.emplace_back(4, WordDictionarySection(affixes, 3));
    sections.emplace_back(5, ShortDictionarySection(functions, false));
    sections.emplace_back(6, ShortDictionarySection(numerals, true));
    sections.emplace_back(7, CharTableSection(chars));
    sections.emplace_back(8, std::move(names.data));
    sections.emplace_back(9, HomographSection(bases, HomographRules(encoder, common, bases)));
    sections.emplace_back(10, BoundarySection(BoundaryRules(encoder, inflecting, functions, bases)));
    sections.emplace_back(11, ParticleMaskSection(QuotingVerbMasks(encoder, inflecting, bases.base[1])));
    sections.emplace_back(12, LoanwordEndingSection());
    EnglishRuleLearner english(std::move(lex.spellings));
    english.Align();
    result.english = english.Build();
    sections.emplace_back(13, std::move(result.english.section));
    result.image = AssembleImage(sections);

    const WordList* dictionaries[6] = {&common, &proper, &inflecting, &affixes, &functions, &numerals};
    for (int d = 0; d < 6; ++d) result.dictionaryWords[d] = dictionaries[d]->size();
    result.names = names.names;
    result.alignedNames = names.aligned;
    result.nameCharacters = names.characters;
    return result;
}

}  // namespace dicbuild
