/*
 * Builds a small test dictionary and hand-made word lists for tests of the stages after
 * refinement. LoadDictionary unloads whatever is loaded and resets the options. It then assembles
 * a dictionary image: a part-of-speech table whose compare classes come from TestAccentClass,
 * verb-stem and affix dictionaries with fixed entries, and rule sections 9 to 11. It loads that
 * image and lays out a fresh work area. Build turns W specs into linked Word records held in
 * deques, so word and reading pointers stay valid as more are added, and points chunk_ at them.
 * The accessors only walk chunk_, and TearDown undoes the loading.
 */
#include "analysis/word_list_fixture.h"

#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/mora.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::testing {

using analysis::Phrase;
using analysis::Word;

namespace {

// Inclusive on both ends.
bool In(int pos, int first, int last) { return pos >= first && pos <= last; }

// Parts of speech 32 to 295 count as function words or affixes; anything outside that range counts
// as content, so 16 is content and 277 is not.
bool IsContent(int pos) { return pos < 32 || pos > 295; }
bool IsPrefix(int pos) { return In(pos, 274, 276); }

// Only the surface is filled; the reading stays empty.
WordSpec Stem(const std::string& kana, int pos, int accent) {
    WordSpec w;
    w.surface = Codes(kana);
    w.partOfSpeech = pos;
    w.accent = accent;
    return w;
}

// Layout: a count of 8, eight u16 bases (the second is kBaseDictionary2, the last kPosBase), then
// four zero counts.
Bytes Section9Bases() {
    ByteWriter w;
    w.U16(8);
    const uint16_t bases[8] = {10000, kBaseDictionary2, 30000, 40000, 45000, 50000, 55000, kPosBase};
    for (uint16_t b : bases) w.U16(b);
    for (int i = 0; i < 4; ++i) w.U16(0);  // no words, rule lists, rules or tail entries
    return w.bytes();
}

// Layout: a u32 rule count, then per rule its key and its u16 offset into a pool. Each pool entry
// is 1, then (before count << 8 | after count), then the before numbers, then the after numbers;
// the pool follows with its size in bytes. For example, a first rule with before {a, b} and after
// {c} adds 1, 0x0201, a, b, c, so the next rule's offset is 5.
Bytes Section10(const std::vector<BoundaryRuleSpec>& rules) {
    // One key per rule, keys ascending (the cases give them in order).
    std::vector<uint16_t> pool;
    ByteWriter w;
    w.U32(static_cast<uint32_t>(rules.size()));
    for (const BoundaryRuleSpec& r : rules) {
        w.U16(r.key);
        w.U16(static_cast<uint32_t>(pool.size()));
        pool.push_back(1);
        pool.push_back(static_cast<uint16_t>(r.before.size() << 8 | r.after.size()));
        pool.insert(pool.end(), r.before.begin(), r.before.end());
        pool.insert(pool.end(), r.after.begin(), r.after.end());
    }
    w.U32(static_cast<uint32_t>(pool.size() * 2));
    for (uint16_t v : pool) w.U16(v);
    return w.bytes();
}

// Layout: a u16 count, then three bytes per mask: the word number high byte first, then the mask.
Bytes Section11(const std::vector<ParticleMaskSpec>& masks) {
    ByteWriter w;
    w.U16(static_cast<uint32_t>(masks.size()));
    for (const ParticleMaskSpec& m : masks) {
        w.U8(m.word >> 8);
        w.U8(m.word & 0xFF);
        w.U8(m.mask);
    }
    return w.bytes();
}

}  // namespace

// Ranges are tested in order and the first match wins: 5 gives 1, 8 gives 4, 280 gives 1, 288
// gives 17, and 296 or 297 fall through to 21.
int TestAccentClass(int pos) {
    if (pos <= 6 || pos == 9 || pos == 10) return 1;
    if (pos == 7 || pos == 8) return 4;
    if (pos == 11) return 20;
    if (pos == 12) return 7;
    if (pos == 13 || pos == 14) return 21;
    if (In(pos, 15, 27)) return 3;
    if (pos == 28 || pos == 29) return 2;
    if (pos == 30 || pos == 31) return 19;
    if (In(pos, 32, 70)) return 11;
    if (In(pos, 71, 101)) return 12;
    if (In(pos, 102, 109)) return 16;
    if (In(pos, 110, 160)) return 10;
    if (In(pos, 161, 253)) return 12;
    if (In(pos, 254, 263)) return 13;
    if (In(pos, 264, 273)) return 14;
    if (In(pos, 274, 276)) return 15;
    if (In(pos, 277, 283) || pos == 291) return 1;
    if (In(pos, 284, 290)) return 17;
    return 21;
}

void WordListTest::LoadDictionary(const std::vector<BoundaryRuleSpec>& rules,
                                  const std::vector<ParticleMaskSpec>& masks) {
    analysis::UnloadDictionaries();
    analysis::ResetAnalysisOptions();
    // One spec per part of speech 0 to 297; only compareClass is set.
    std::vector<PartOfSpeechSpec> parts(298);
    for (int pos = 0; pos < 298; ++pos) parts[pos].compareClass = static_cast<uint8_t>(TestAccentClass(pos));

    // The verb stems the joining rules name: (2, 0) つ (について) ... (2, 8) でき.
    const std::vector<WordSpec> stems = {
        Stem("つ", 16, 0),   Stem("い", 25, 0), Stem("デキ", 15, 2), Stem("あ", 24, 1),   Stem("な", 24, 1),
        Stem("いる", 15, 0), Stem("よ", 24, 0), Stem("お", 16, 0),   Stem("でき", 15, 2),
    };
    WordDictionaryOptions stemOptions;
    // Fixed entry n of dictionary 2 is stem n.
    stemOptions.fixedEntries = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // The honorific prefixes (3, 6) ご, (3, 7) お, (3, 8) み.
    const std::vector<WordSpec> affixes = {Stem("ご", 275, 0), Stem("お", 275, 0), Stem("み", 275, 0)};
    WordDictionaryOptions affixOptions;
    // Fixed entries 6, 7 and 8 of dictionary 3 are ご, お and み; the lower slots all point at entry
    // 0.
    affixOptions.fixedEntries = {0, 0, 0, 0, 0, 0, 0, 1, 2};

    DictionaryImage image = DictionaryImage::Minimal();
    image.Set(0, BuildConnections({}, parts, {{1}}))
        .Set(3, BuildIndexedDictionary(2, stems, stemOptions).body)
        .Set(4, BuildIndexedDictionary(3, affixes, affixOptions).body)
        .Set(9, Section9Bases())
        .Set(10, Section10(rules))
        .Set(11, Section11(masks));
    // The built bytes are kept in image_ for the lifetime of the fixture.
    image_ = image.Build();
    ASSERT_EQ(analysis::LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()), nullptr, 0), 0);
    area_.assign(0x20000, 0);
    ASSERT_EQ(analysis::LayoutWorkArea(area_.data(), static_cast<uint32_t>(area_.size()), 16, 16), 0);
}

// Temporary words and the work area are released before the dictionaries are unloaded.
void WordListTest::TearDown() {
    analysis::ClearTemporaryWords();
    analysis::ForgetWorkArea();
    analysis::UnloadDictionaries();
    analysis::ResetAnalysisOptions();
}

uint32_t WordListTest::Fixed(int dictionary, int n) { return analysis::FixedEntryId(dictionary, n); }

Morae WordListTest::Reading(const std::string& katakana) {
    const Units text = Codes0(katakana);
    uint8_t out[128] = {};
    // The buffer starts zeroed, and the loop below stops at the first zero byte.
    analysis::KanaToMora(false, text.data(), sizeof out, out, nullptr);
    Morae reading;
    for (int i = 0; out[i] != 0; ++i) reading.push_back(out[i]);
    return reading;
}

Word* WordListTest::Build(const std::vector<W>& specs) {
    // Resets the engine's records and temporary words, so each list starts from an empty store.
    analysis::ClearRecords(0);
    analysis::ClearTemporaryWords();
    chars_.clear();
    words_.clear();
    readings_.clear();
    for (size_t i = 0; i < specs.size(); ++i) {
        const W& s = specs[i];
        const Units surface = Codes(s.text);
        Word& w = words_.emplace_back();
        // Starts are offsets into chars_, the surfaces written one after another.
        w.start = static_cast<uint16_t>(chars_.size());
        w.length = static_cast<uint8_t>(surface.size());
        chars_.insert(chars_.end(), surface.begin(), surface.end());
        Morae& reading = readings_.emplace_back(Reading(s.reading));
        // Counted before the terminating 0 is appended.
        w.moraCount = static_cast<uint8_t>(reading.size());
        reading.push_back(0);
        w.reading = reading.data();
        w.partOfSpeech = static_cast<uint16_t>(s.pos);
        w.accentClass = static_cast<uint8_t>(TestAccentClass(s.pos));
        w.accent = static_cast<uint8_t>(s.accent);
        w.joiningKind = static_cast<uint8_t>(s.joining);
        w.accentOffset = static_cast<int8_t>(s.offset);
        w.offsetFlag = s.offsetFlag;
        w.attributes = static_cast<uint8_t>(s.attributes);
        // With no id given, word i is numbered i + 1 in dictionary 0.
        w.id = s.id ? s.id : analysis::MakeWordId(0, static_cast<uint32_t>(i + 1));
    }
    // Linking waits for a second pass so every neighbour exists first.
    for (size_t i = 0; i < words_.size(); ++i) {
        Word& w = words_[i];
        w.prev = i > 0 ? &words_[i - 1] : nullptr;
        w.next = i + 1 < words_.size() ? &words_[i + 1] : nullptr;
        int mark = specs[i].mark;
        // Example: a noun (0) before a particle (110) is joined, because 110 is neither content
        // nor prefix; a prefix (275) is always joined to what follows it.
        if (mark == kAutoMark) {
            if (w.next == nullptr) mark = analysis::kPhrasePause;
            else if (IsPrefix(w.partOfSpeech)) mark = analysis::kPhraseJoined;
            else if (IsContent(w.next->partOfSpeech) || IsPrefix(w.next->partOfSpeech))
                mark = analysis::kPhraseBoundary;
            else mark = analysis::kPhraseJoined;
        }
        w.phraseMark = static_cast<uint8_t>(mark);
    }
    // The terminator is not counted in chunk_.length.
    chars_.push_back(0);
    chunk_ = analysis::Chunk{};
    chunk_.chars = chars_.data();
    chunk_.length = static_cast<int>(chars_.size()) - 1;
    chunk_.words = words_.empty() ? nullptr : &words_[0];
    return chunk_.words;
}

Word* WordListTest::WordAt(int i) const {
    Word* w = chunk_.words;
    while (w && i-- > 0) w = w->next;
    return w;
}

std::vector<Phrase*> WordListTest::Phrases() const {
    std::vector<Phrase*> phrases;
    for (Phrase* p = chunk_.phrases; p; p = p->next) phrases.push_back(p);
    return phrases;
}

Units WordListTest::SurfaceOf(const Word& w) const {
    return Units(chunk_.chars + w.start, chunk_.chars + w.start + w.length);
}

std::vector<Units> WordListTest::PhraseSurfaces() const {
    std::vector<Units> out;
    for (const Phrase* p : Phrases()) {
        // Takes the phrase's first word's start and its last word's end, so the words between must
        // lie in a row.
        const int start = p->first->start, end = p->last->start + p->last->length;
        out.emplace_back(chunk_.chars + start, chunk_.chars + end);
    }
    return out;
}

std::vector<int> WordListTest::PhraseMarks() const {
    std::vector<int> marks;
    // A phrase's mark is the mark of its last word.
    for (const Phrase* p : Phrases()) marks.push_back(p->last->phraseMark);
    return marks;
}

std::vector<Units> WordListTest::Surfaces(const std::vector<std::string>& utf8) {
    std::vector<Units> out;
    for (const std::string& s : utf8) out.push_back(Codes(s));
    return out;
}

// Uses moraCount, so the terminating 0 is left out.
Morae WordListTest::ReadingOf(const Word& w) { return Morae(w.reading, w.reading + w.moraCount); }

}  // namespace pelorin::testing
