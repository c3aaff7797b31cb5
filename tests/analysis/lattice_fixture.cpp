/*
 * Builds a synthetic dictionary image from whatever a test registered (words, characters, names,
 * phrases and cost adjustments), loads it with an optional user dictionary, lays out a work area,
 * runs the lattice over a text and flattens the resulting word chain for comparison. SetUp resets
 * the grammar tables and empties every list. A test then adds words and characters and calls Load;
 * only after Load may it use IdOf, Build, Collect or Words. Tests that loop over cases call
 * TearDown and SetUp themselves so each case starts from an unloaded state. chunk_ points into
 * chars16_ and classes_, so those vectors must outlive every use of the chunk.
 */
#include "analysis/lattice_fixture.h"

#include <algorithm>

#include "analysis/analysis_options.h"
#include "analysis/dictionary.h"
#include "analysis/kana.h"
#include "analysis/lattice.h"
#include "analysis/mora.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using testing::PartOfSpeechSpec;

// Matrix codes: 0 not connectable, 1 cost 0, 2 cost 10, 3 cost 50.
std::vector<std::vector<int>> DefaultMatrix() {
    // An 8 by 8 table indexed by row class, then column class, matching the TestClass values 0..7.
    // Every pair not set below stays 0, so kNone never connects in either direction.
    std::vector<std::vector<int>> m(8, std::vector<int>(8, 0));
    m[kContent][kContent] = 2;
    m[kContent][kParticle] = 1;
    m[kContent][kPunctuation] = 1;
    m[kContent][kSuffix] = 1;
    m[kParticle][kContent] = 1;
    m[kParticle][kParticle] = 3;
    m[kParticle][kPunctuation] = 1;
    m[kPunctuation][kContent] = 1;
    m[kPunctuation][kPunctuation] = 1;
    m[kAdjective][kAdjective] = 1;
    m[kVerb][kVerb] = 1;
    m[kPotential][kVerb] = 1;
    return m;
}

std::vector<PartOfSpeechSpec> DefaultParts() {
    std::vector<PartOfSpeechSpec> p(298);  // unlisted parts connect to nothing
    // Fills the inclusive range first..last; for example set(7, 8, ...) writes p[7] and p[8]. No
    // two ranges below overlap, so the order of the calls does not matter.
    auto set = [&](int first, int last, PartOfSpeechSpec entry) {
        for (int i = first; i <= last; ++i) p[i] = entry;
    };
    set(0, 6, {1, kContent, kContent, 40});    // nouns
    set(7, 8, {4, kAdjective, kContent, 30});  // adjective stems
    set(9, 14, {1, kContent, kContent, 40});
    set(15, 27, {3, kVerb, kContent, 30});          // verb stems
    set(93, 101, {12, kPotential, kVerb, 10});      // potential endings
    set(110, 160, {10, kParticle, kParticle, 10});  // particles
    set(161, 253, {12, kContent, kVerb, 0});        // inflection endings
    set(254, 263, {13, kContent, kAdjective, 0});   // adjective endings
    set(277, 291, {19, kContent, kSuffix, 40});     // suffixes and counters
    set(292, 292, {0, kPunctuation, kPunctuation, 0});
    set(293, 293, {0, kContent, kContent, 0});
    set(295, 295, {1, kContent, kContent, 120});  // single characters
    set(297, 297, {1, kContent, kContent, 40});
    return p;
}

}  // namespace

testing::Morae Kana(const std::string& utf8) {
    const testing::Units text = testing::Codes0(utf8);
    uint8_t out[256];
    // The text from Codes0 is one unit longer than the text, so a return value other than size() -
    // 1 means KanaToMora did not read every character.
    EXPECT_EQ(KanaToMora(false, text.data(), sizeof out, out, nullptr), static_cast<int>(text.size()) - 1) << utf8;
    testing::Morae m;
    // Copies mora codes up to the first zero byte that KanaToMora wrote.
    for (int i = 0; out[i] != 0; ++i) m.push_back(out[i]);
    return m;
}

void LatticeFixture::SetUp() {
    ResetAnalysisOptions();
    parts = DefaultParts();
    matrix = DefaultMatrix();
    nameChars.clear();
    names.clear();
    latinTables = false;
    phrases.clear();
    // Clears all 11 lists: dictionaries 0..5 and index 10, the user dictionary.
    for (auto& list : words_) list.clear();
    adjustments_.clear();
    chars_.clear();
    user_.clear();
}

void LatticeFixture::TearDown() {
    ForgetWorkArea();
    UnloadDictionaries();
    ResetAnalysisOptions();
}

// Returns a reference so the caller can set fields such as flags. The next AddWord to the same
// dictionary may reallocate the list and leave that reference dangling.
testing::WordSpec& LatticeFixture::AddWord(int dictionary, const std::string& surface, testing::Morae reading,
                                           int partOfSpeech) {
    testing::WordSpec w;
    w.surface = testing::Codes(surface);
    w.reading = std::move(reading);
    w.partOfSpeech = partOfSpeech;
    auto& list = words_[dictionary];
    list.push_back(w);
    return list.back();
}

uint32_t LatticeFixture::IdOf(int dictionary, int n) const {
    // n is the insertion order; recordOf maps it to the record number in the built dictionary.
    // at() throws if Load has not built that dictionary or n is out of range.
    return MakeWordId(dictionary, built_.at(dictionary).recordOf.at(n));
}

void LatticeFixture::AddCharacter(const std::string& character, const std::string& katakanaReading, int attribute) {
    testing::CharSpec c;
    c.code = testing::Codes(character).at(0);
    c.reading = Kana(katakanaReading);
    c.attribute = attribute;
    chars_.push_back(c);
}

void LatticeFixture::Load(uint32_t workAreaSize) {
    using testing::DictionaryImage;
    // Resizing to 11 empty entries drops dictionaries built by an earlier Load.
    built_.assign(11, {});
    DictionaryImage image = DictionaryImage::Minimal();
    // Dictionaries 0..3 are built as indexed dictionaries into sections 1..4. Dictionaries 4 and 5
    // are built as short dictionaries into sections 5 and 6.
    for (int d = 0; d <= 3; ++d) {
        built_[d] = testing::BuildIndexedDictionary(d, words_[d]);
        image.Set(d + 1, built_[d].body);
    }
    std::vector<testing::WordSpec> dic4 = words_[4];
    for (const auto& w : testing::RepresentativeWords()) dic4.push_back(w);
    built_[4] = testing::BuildShortDictionary(4, dic4);
    image.Set(5, built_[4].body);
    built_[5] = testing::BuildShortDictionary(5, words_[5]);
    image.Set(6, built_[5].body);
    std::vector<std::pair<uint32_t, int>> costs;
    // Adjustments are turned into word ids only here, after built_ exists, which is why AdjustCost
    // stores indices.
    for (const Adjustment& a : adjustments_) costs.emplace_back(IdOf(a.dictionary, a.n), a.units);
    image.Set(0, testing::BuildConnections(costs, parts, matrix));
    image.Set(7, testing::BuildCharTable(chars_));
    image.Set(8, testing::BuildGivenNames(nameChars, names));
    if (latinTables) image.Set(13, testing::Bytes(8, 0));
    if (!phrases.empty()) image.Set(16, testing::BuildPhraseDictionary(phrases).body);
    image_ = image.Build();
    // The user dictionary is not part of the system image; it is passed separately to
    // LoadSystemDictionary, or as null when no user words exist.
    if (!words_[kUserDictionary].empty()) {
        built_[kUserDictionary] = testing::BuildIndexedDictionary(kUserDictionary, words_[kUserDictionary]);
        user_ = testing::UserDictionaryImage(built_[kUserDictionary].body);
    }
    ASSERT_EQ(LoadSystemDictionary(image_.data(), static_cast<uint32_t>(image_.size()),
                                   user_.empty() ? nullptr : user_.data(), static_cast<uint32_t>(user_.size())),
              0);
    // Using uint64_t elements keeps the area 8-byte aligned. workAreaSize / 8 + 1 elements cover
    // every byte; 0x20000 gives 16385 elements.
    area_.assign(workAreaSize / 8 + 1, 0);
    // The longest word and the longest reading passed to the layout are never less than 8.
    ASSERT_EQ(LayoutWorkArea(reinterpret_cast<uint8_t*>(area_.data()), workAreaSize, std::max(LongestWord(), 8),
                             std::max(LongestReading(), 8)),
              0);
    ClearRecords(0);
    ClearTemporaryWords();
}

void LatticeFixture::SetText(const std::string& text, const std::vector<int>& splitPoints) {
    chars16_ = testing::Codes0(text);
    classes_.clear();
    // One class for each unit, the terminator included, so classes_ lines up with chars16_.
    for (uint16_t c : chars16_) classes_.push_back(static_cast<uint16_t>(CharClass(c)));
    // Split points OR a flag into the class. at() throws for a position past the terminator.
    for (int p : splitPoints) classes_.at(p) |= kClassSplitPoint;
    chunk_ = Chunk{};
    chunk_.chars = chars16_.data();
    chunk_.classes = classes_.data();
    // The length leaves out the terminating unit.
    chunk_.length = static_cast<int>(chars16_.size()) - 1;
}

int LatticeFixture::Build(const std::string& text, const std::vector<int>& splitPoints) {
    SetText(text, splitPoints);
    return BuildWordList(chunk_);
}

int LatticeFixture::Collect(const std::string& text, int position, CandidateSet* set) {
    SetText(text);
    return CollectCandidates(chunk_, position, set);
}

std::vector<ListedWord> LatticeFixture::Words() const {
    std::vector<ListedWord> out;
    const Word* prev = nullptr;
    // Walks the forward links and checks that each back link points to the node visited just
    // before it.
    for (const Word* w = chunk_.words; w != nullptr; prev = w, w = w->next) {
        EXPECT_EQ(w->prev, prev) << "broken back link at " << w->start;
        ListedWord l;
        l.start = w->start;
        l.length = w->length;
        l.id = w->id;
        l.partOfSpeech = w->partOfSpeech;
        l.flags = w->flags;
        // A word without an alternatives array must count as one alternative, itself. A word with
        // an array must repeat its own id and part of speech in entry 0.
        if (w->alternatives == nullptr) {
            EXPECT_EQ(w->alternativeCount, 1);
            l.alternatives.push_back(w->id);
        } else {
            EXPECT_EQ(w->alternatives[0].id, w->id);
            EXPECT_EQ(w->alternatives[0].partOfSpeech, w->partOfSpeech);
            for (int i = 0; i < w->alternativeCount; ++i) l.alternatives.push_back(w->alternatives[i].id);
        }
        out.push_back(l);
    }
    return out;
}

std::vector<std::string> LatticeFixture::WordSpans() const {
    std::vector<std::string> out;
    // A word starting at 1 with length 2 becomes "1+2".
    for (const ListedWord& w : Words()) out.push_back(std::to_string(w.start) + "+" + std::to_string(w.length));
    return out;
}

}  // namespace pelorin::analysis
