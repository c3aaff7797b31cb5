/*
 * Builds a dictionary image from exactly the words, fixed entries, characters, homograph rules,
 * phrases and connection data a case has added, loads it as the system dictionary and lays out a
 * static work area, then lets the case build a chunk's word list by hand and read it back. The
 * order of calls matters: every Add and Set call comes before Load, because Load is where each
 * added word gets its record number (recordOf_), which Id, the rule items and the phrase
 * components all need. SetText and Append come after Load, since Append takes its words from the
 * work area that Load lays out. TearDown forgets the work area and unloads the dictionaries.
 */
#include "analysis/refine_fixture.h"

#include <algorithm>
#include <set>

#include "analysis/analysis.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/mora.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::testing {
namespace {

using analysis::Word;

// Unified word numbers: dictionary 0 from 0, then the bases of dictionaries
// 1, 2, 3, 4, 5, 11, 9 and of the part-of-speech patterns.
const std::vector<uint16_t> kBases = {10000, 20000, 30000, 40000, 50000, 60000, 61000, 62000};

// Gives the base of a dictionary's unified word numbers: 0 for dictionary 0, kBases[5] (60000) for
// 11, and kBases[d - 1] for dictionaries 1 to 5. Dictionary 3's record 7, for example, becomes
// 30007.
uint16_t UnifiedBase(int dictionary) {
    switch (dictionary) {
        case 0: return 0;
        case 11: return kBases[5];
        default: return kBases[dictionary - 1];
    }
}

// Shared by every case and aligned to 8; Load lays it out again and clears its records each time.
alignas(8) uint8_t g_workArea[analysis::kFrameWorkAreaSize];

}  // namespace

// KanaToMora writes into a zero-filled buffer, so the codes are read up to the first zero byte.
Morae Kana(const std::string& katakana) {
    const Units units = Codes0(katakana);
    uint8_t out[256] = {};
    analysis::KanaToMora(false, units.data(), sizeof out, out, nullptr);
    Morae m;
    for (int i = 0; out[i] != 0; ++i) m.push_back(out[i]);
    return m;
}

// The returned index counts only the words added to that dictionary, not record numbers; Id maps
// it to a record after Load. An empty reading stores no morae.
Entry RefineFixture::AddWord(int dictionary, const std::string& surface, const std::string& reading, int partOfSpeech,
                             int accent, int flags) {
    WordSpec w;
    w.surface = Codes(surface);
    w.reading = reading.empty() ? Morae{} : Kana(reading);
    w.partOfSpeech = partOfSpeech;
    w.accent = accent;
    w.flags = flags;
    words_[dictionary].push_back(w);
    return Entry{dictionary, static_cast<int>(words_[dictionary].size()) - 1};
}

// Growing the list fills every new slot with this entry, so SetFixed(3, 5, x) on an empty list
// gives six slots, all naming x. Later calls overwrite one slot each, which is why the tests fill
// a whole range first and then override single places.
void RefineFixture::SetFixed(int dictionary, int n, Entry e) {
    std::vector<int>& fixed = fixed_[dictionary];
    if (static_cast<int>(fixed.size()) <= n) fixed.resize(n + 1, e.index);
    fixed[n] = e.index;
}

// Only the first code of the character string is kept; at(0) throws on an empty string.
void RefineFixture::AddChar(const std::string& character, const std::string& reading, int attribute, bool silent) {
    CharSpec c;
    c.code = Codes(character).at(0);
    c.reading = Kana(reading);
    c.attribute = attribute;
    c.silent = silent;
    chars_.push_back(c);
}

void RefineFixture::AddRule(Entry word, bool sequence, int anchor, std::vector<RuleItem> items) {
    rules_.push_back({word, sequence, anchor, std::move(items)});
}

// The components stay Entries until Load, which turns them into word ids once the record numbers
// exist.
Entry RefineFixture::AddPhrase(const std::string& surface, std::vector<Entry> components) {
    phrases_.emplace_back(surface, std::move(components));
    return Entry{analysis::kPhraseDictionary, static_cast<int>(phrases_.size()) - 1};
}

void RefineFixture::SetPartOfSpeech(int pos, PartOfSpeechSpec entry) {
    if (static_cast<int>(parts_.size()) <= pos) parts_.resize(pos + 1);
    parts_[pos] = entry;
}

// recordOf_ is filled only by Load, so calling this earlier, or with an index never added, throws
// from at().
uint32_t RefineFixture::Id(Entry e) const {
    return analysis::MakeWordId(e.dictionary, recordOf_[e.dictionary].at(e.index));
}

uint32_t RefineFixture::FixedId(int dictionary, int n) const { return analysis::FixedEntryId(dictionary, n); }

void RefineFixture::Load() {
    DictionaryImage image = DictionaryImage::Minimal();
    // Dictionaries 0 to 3 are built as indexed dictionaries and go into image slots 1 to 4.
    for (int d = 0; d <= 3; ++d) {
        WordDictionaryOptions options;
        options.fixedEntries = fixed_[d];
        const BuiltDictionary built = BuildIndexedDictionary(d, words_[d], options);
        recordOf_[d] = built.recordOf;
        image.Set(d + 1, built.body);
    }
    // Dictionary 4 keeps a representative word for every ending the test does
    // not bring itself; the test's own words follow them.
    std::set<int> ownPos;
    for (const WordSpec& w : words_[4]) ownPos.insert(w.partOfSpeech);
    std::vector<WordSpec> four;
    for (const WordSpec& w : RepresentativeWords())
        if (!ownPos.count(w.partOfSpeech)) four.push_back(w);
    // The kept representatives come first, so the test's words and fixed entries are shifted by
    // offset. recordOf_[4] then drops those first offset records, so that Entry index 0 still
    // names the test's first word. With 10 representatives kept, for instance, that word is
    // builtFour.recordOf[10].
    const int offset = static_cast<int>(four.size());
    four.insert(four.end(), words_[4].begin(), words_[4].end());
    WordDictionaryOptions fourOptions;
    for (int n : fixed_[4]) fourOptions.fixedEntries.push_back(n + offset);
    const BuiltDictionary builtFour = BuildShortDictionary(4, four, fourOptions);
    recordOf_[4].assign(builtFour.recordOf.begin() + offset, builtFour.recordOf.end());
    image.Set(5, builtFour.body);
    WordDictionaryOptions fiveOptions;
    fiveOptions.fixedEntries = fixed_[5];
    const BuiltDictionary builtFive = BuildShortDictionary(5, words_[5], fiveOptions);
    recordOf_[5] = builtFive.recordOf;
    image.Set(6, builtFive.body);

    // The phrase dictionary goes in only when a case added phrases. Its components are turned into
    // ids through Id, so dictionaries 0 to 5 must already have their record numbers filled.
    if (!phrases_.empty()) {
        std::vector<WordSpec> phrases;
        for (const auto& [surface, components] : phrases_) {
            WordSpec w;
            w.surface = Codes(surface);
            for (const Entry& c : components) w.components.push_back(Id(c));
            phrases.push_back(w);
        }
        const BuiltDictionary built = BuildPhraseDictionary(phrases);
        recordOf_[analysis::kPhraseDictionary] = built.recordOf;
        image.Set(16, built.body);
    }

    // Rule words and word items become unified numbers (base plus record). Part-of-speech items
    // are numbered from kBases.back(), so pos 16 becomes 62016, and any-word items are 0xFFFF.
    std::vector<HomographRuleSpec> rules;
    for (const PendingRule& r : rules_) {
        HomographRuleSpec entry;
        entry.word =
            static_cast<uint16_t>(UnifiedBase(r.word.dictionary) + recordOf_[r.word.dictionary].at(r.word.index));
        entry.sequence = r.sequence;
        entry.anchor = r.anchor;
        for (const RuleItem& item : r.items) {
            switch (item.kind) {
                case RuleItem::kWord:
                    entry.items.push_back(static_cast<uint16_t>(UnifiedBase(item.entry.dictionary) +
                                                                recordOf_[item.entry.dictionary].at(item.entry.index)));
                    break;
                case RuleItem::kPartOfSpeech:
                    entry.items.push_back(static_cast<uint16_t>(kBases.back() + item.partOfSpeech));
                    break;
                case RuleItem::kAny: entry.items.push_back(0xFFFF); break;
            }
        }
        rules.push_back(entry);
    }
    image.Set(9, BuildHomographRules(kBases, rules));
    image.Set(7, BuildCharTable(chars_));
    image.Set(0, BuildConnections({}, parts_, matrix_));

    image_ = image.Build();
    ASSERT_EQ(analysis::LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()), nullptr, 0), 0);
    ASSERT_EQ(analysis::LayoutWorkArea(g_workArea, sizeof g_workArea, 32, 32), 0);
    // A case starts with no records and no temporary words from an earlier load.
    analysis::ClearRecords(0);
    analysis::ClearTemporaryWords();
}

void RefineFixture::TearDown() {
    analysis::ForgetWorkArea();
    analysis::UnloadDictionaries();
}

// Codes0 leaves a terminating zero that gets a class of its own but is left out of chunk length.
// Resetting chunk_ drops the old word list, but the records it used are not given back; only Load
// clears them.
void RefineFixture::SetText(const std::string& utf8) {
    text_ = Codes0(utf8);
    classes_.clear();
    for (uint16_t c : text_) classes_.push_back(static_cast<uint16_t>(analysis::CharClass(c)));
    chunk_ = analysis::Chunk();
    chunk_.chars = text_.data();
    chunk_.classes = classes_.data();
    chunk_.length = static_cast<int>(text_.size()) - 1;
}

// The first id becomes the word's id, and each part of speech comes from the id with its
// folded-ending bits removed. An alternatives array is made only when there is more than one id.
// If the work area runs out, the test fails and nullptr is returned.
Word* RefineFixture::Append(int start, int length, std::vector<uint32_t> ids) {
    Word* w = analysis::NewRecord<Word>();
    EXPECT_NE(w, nullptr);
    if (w == nullptr) return nullptr;
    w->start = static_cast<uint16_t>(start);
    w->length = static_cast<uint8_t>(length);
    w->id = ids.at(0);
    w->partOfSpeech = static_cast<uint16_t>(analysis::WordPos(analysis::WithoutFoldedEndings(ids[0])));
    if (ids.size() > 1) {
        w->alternatives = analysis::NewArray<analysis::Alternative>(ids.size());
        w->alternativeCount = static_cast<uint8_t>(ids.size());
        for (size_t k = 0; k < ids.size(); ++k)
            w->alternatives[k] = {ids[k],
                                  static_cast<uint16_t>(analysis::WordPos(analysis::WithoutFoldedEndings(ids[k])))};
    }
    // Walks from the head to link the new word at the tail, setting prev so the list is linked
    // both ways as the lattice leaves it.
    Word* last = chunk_.words;
    while (last && last->next) last = last->next;
    w->prev = last;
    if (last) last->next = w;
    else chunk_.words = w;
    return w;
}

// Overrides the dictionary's part of speech. The tests use this for stems carrying folded-ending
// bits and for nouns given a chosen class.
Word* RefineFixture::Append(int start, int length, uint32_t id, int partOfSpeech) {
    Word* w = Append(start, length, std::vector<uint32_t>{id});
    if (w) w->partOfSpeech = static_cast<uint16_t>(partOfSpeech);
    return w;
}

std::vector<Word*> RefineFixture::ListWords() const {
    std::vector<Word*> list;
    for (Word* w = chunk_.words; w; w = w->next) list.push_back(w);
    return list;
}

std::vector<RefineFixture::Span> RefineFixture::Spans() const {
    std::vector<Span> spans;
    for (const Word* w : ListWords()) spans.emplace_back(w->start, w->length, w->partOfSpeech);
    return spans;
}

std::vector<Morae> RefineFixture::Readings() const {
    std::vector<Morae> readings;
    for (const Word* w : ListWords()) {
        Morae m;
        // A word's reading ends at its first zero mora; a word with no reading gives an empty
        // Morae.
        for (int i = 0; w->reading && w->reading[i] != 0; ++i) m.push_back(w->reading[i]);
        readings.push_back(m);
    }
    return readings;
}

std::vector<uint32_t> RefineFixture::Ids() const {
    std::vector<uint32_t> ids;
    for (const Word* w : ListWords()) ids.push_back(w->id);
    return ids;
}

// Walks forward through next and checks that each word's prev is the word visited before it, with
// nullptr for the head.
void RefineFixture::ExpectLinked() const {
    const Word* prev = nullptr;
    for (const Word* w = chunk_.words; w; w = w->next) {
        EXPECT_EQ(w->prev, prev) << "word at " << w->start;
        prev = w;
    }
}

}  // namespace pelorin::testing
