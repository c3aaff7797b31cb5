// The English pronouncer: sounds assembled into morae, the rule tree walked
// by the letters around each letter, words refused, and tables that are
// broken read safely.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/english_pronouncer.h"
#include "analysis/mora_readings.h"
#include "common/english_phonemes.h"

namespace pelorin::analysis {
namespace {

namespace ep = english_phonemes;
using ep::Sound;

// The katakana of sounds assembled into morae.
std::string Assembled(const std::vector<Sound>& sounds) {
    uint8_t out[64];
    const int n = ep::AssembleMorae(sounds.data(), static_cast<int>(sounds.size()), out, sizeof out);
    return n < 0 ? "(too long)" : testing::ReadingText(out, n);
}

TEST(EnglishPronouncer, AssemblesSoundsIntoMorae) {
    struct Case {
        std::vector<Sound> sounds;
        const char* kana;
    };
    using namespace ep;
    const Case cases[] = {
        // c o m p u t e r
        {{kK, kO, kMoraicN, kP, kY, kU, kLong, kT, kA, kLong}, "コンピューター"},
        {{kT, kI, kS, kSh, kU}, "ティスシュ"},       // t before i is ティ; s and sh alone take u
        {{kT, kU, kD, kI, kD, kU}, "トゥディドゥ"},  // not ツ, ヂ, ヅ
        {{kT}, "ト"},                                // t and d alone take o
        {{kCh, kJ}, "チジ"},                         // ch and j alone take i
        {{kB, kO, kSokuon, kK, kS}, "ボックス"},
        {{kK, kW, kO, kT, kS, kU}, "クォトス"},  // k w and a vowel: the クァ row
        {{kK, kW, kU}, "クウ"},                  // ... but not before u
        {{kF, kU, kF, kA, kH, kU}, "フファフ"},
        {{kW, kI, kMoraicN, kD, kO, kU}, "ウィンドウ"},
        {{kN, kA, kN}, "ナヌ"},  // the consonant n, not ン
        {{kY, kE, kS}, "イェス"},
        {{kD, kY, kU, kD, kY, kA}, "デュドヤ"},  // d has no palatal ya: ド and ヤ
        {{kN, kY, kU, kS, kU}, "ニュス"},
        {{kV, kI, kV, kA}, "ヴィヴァ"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Assembled(c.sounds), c.kana) << c.kana;
}

TEST(EnglishPronouncer, AssemblyRefusesAFullBuffer) {
    const Sound sounds[] = {ep::kA, ep::kI, ep::kU};
    uint8_t out[3];
    EXPECT_EQ(ep::AssembleMorae(sounds, 3, out, sizeof out), -1);
    EXPECT_EQ(ep::AssembleMorae(sounds, 2, out, sizeof out), 2);
}

// A small rule tree in the section's layout, written children first.
class TreeBytes {
public:
    struct Entry {
        int key;
        bool leaf;
        int value;  // the phoneme of a leaf, else the offset of the child node
    };
    // Appends a node; returns its offset.
    int Node(const std::vector<Entry>& entries) {
        const int here = static_cast<int>(data.size());
        data.push_back(static_cast<uint8_t>(entries.size()));
        for (const Entry& e : entries) {
            const uint32_t value = e.leaf ? ep::LeafValue(e.value) : static_cast<uint32_t>(here - e.value);
            const uint32_t v = static_cast<uint32_t>(e.key) | value << 6;
            data.push_back(v & 0xFF);
            data.push_back(v >> 8 & 0xFF);
            data.push_back(v >> 16 & 0xFF);
        }
        return here;
    }
    // The root: every letter a leaf of its default phoneme unless given.
    void Root(const std::vector<Entry>& given) {
        std::vector<Entry> entries;
        for (int letter = 0; letter < 26; ++letter) {
            Entry e{letter, true, ep::kDefaultOther[letter]};
            for (const Entry& g : given)
                if (g.key == letter) e = g;
            entries.push_back(e);
        }
        Node(entries);
    }
    LatinTables Tables() const {
        LatinTables t;
        t.data = data.data();
        t.dataSize = static_cast<uint32_t>(data.size());
        t.tableA = clusters3.data();
        t.countA = static_cast<uint32_t>(clusters3.size() / 3);
        t.tableB = clusters4.data();
        t.countB = static_cast<uint32_t>(clusters4.size() / 4);
        return t;
    }

    std::vector<uint8_t> data;
    std::vector<uint8_t> clusters3, clusters4;
};

std::vector<uint8_t> Letters(const std::string& ascii) {
    std::vector<uint8_t> out;
    for (char c : ascii) out.push_back(static_cast<uint8_t>(c - 'a'));
    return out;
}

constexpr int kC = 'c' - 'a', kE = 'e' - 'a', kH = 'h' - 'a', kI = 'i' - 'a', kS = 's' - 'a';
constexpr int kPhonemeK = 15, kPhonemeS = 17, kPhonemeCh = 31, kPhonemeSh = 29, kPhonemeA = 1;

// c: before h ch, before e s, before i s unless an s is left of it (sci: sh);
// everything else by the default tables.
TreeBytes CTree() {
    TreeBytes t;
    const int leftOfI = t.Node({{kS, true, kPhonemeSh}});
    const int right = t.Node({{kH, true, kPhonemeCh}, {kE, true, kPhonemeS}, {kI, false, leftOfI}});
    t.Root({{kC, false, right}});
    return t;
}

TEST(EnglishPronouncer, AsksTheLettersRightThenLeft) {
    const TreeBytes tree = CTree();
    const LatinTables tables = tree.Tables();
    struct Case {
        const char* word;
        int index;
        int phoneme;
    };
    const Case cases[] = {
        {"chat", 0, kPhonemeCh},
        {"ace", 1, kPhonemeS},
        {"cat", 0, kPhonemeK},               // no entry for a: the default
        {"acid", 1, ep::kDefaultOther[kC]},  // c before i with no s left of it: no leaf, the default
        {"scion", 1, kPhonemeSh},
        {"bac", 2, kPhonemeK},           // c last: the boundary has no entry
        {"a", 0, ep::kDefaultOther[0]},  // a root leaf
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> word = Letters(c.word);
        EXPECT_EQ(EnglishPhoneme(tables, word.data(), static_cast<int>(word.size()), c.index), c.phoneme)
            << c.word << " " << c.index;
    }
}

TEST(EnglishPronouncer, FirstLettersTakeTheirOwnDefault) {
    const LatinTables empty;  // no tree at all: every letter by the defaults
    const std::vector<uint8_t> word = Letters("nun");
    EXPECT_EQ(EnglishPhoneme(empty, word.data(), 3, 0), ep::kDefaultFirst['n' - 'a']);
    EXPECT_EQ(EnglishPhoneme(empty, word.data(), 3, 2), ep::kDefaultOther['n' - 'a']);
}

TEST(EnglishPronouncer, ReadsAWordWithTheTree) {
    const TreeBytes tree = CTree();
    const LatinTables tables = tree.Tables();
    uint8_t out[32];
    // c h a t → ch a t: チャト (t alone takes o).
    const std::vector<uint16_t> chat = {0x8283, 0x8288, 0x8281, 0x8294};
    const int n = PronounceEnglish(tables, chat.data(), 4, sizeof out, out);
    ASSERT_GT(n, 0);
    EXPECT_EQ(testing::ReadingText(out, n), "チャト");
    // Capitals and other characters are not read here.
    const std::vector<uint16_t> capital = {0x8262, 0x8281, 0x8294};
    EXPECT_EQ(PronounceEnglish(tables, capital.data(), 3, sizeof out, out), 0);
    EXPECT_EQ(PronounceEnglish(tables, chat.data(), 4, 2, out), -1);  // too small for チャト and its end
}

TEST(EnglishPronouncer, RefusesStringsThatAreNoWord) {
    TreeBytes tree;
    tree.clusters3 = {17, 19, 26};      // s t r (before a vowel)
    tree.clusters4 = {39, 15, 17, 19};  // ン k s t
    const LatinTables tables = tree.Tables();
    struct Case {
        std::vector<uint8_t> phonemes;
        bool accepted;
    };
    const Case cases[] = {
        {{24, 20, 27}, false},             // p d f: no vowel
        {{17, 19, 26, 2, 16}, true},       // s t r i g: listed cluster
        {{24, 26, 19, 2}, false},          // p r t i: three before a vowel, not listed
        {{2, 24, 26, 19}, true},           // i p r t: three at the end are not checked
        {{2, 39, 15, 17, 19}, true},       // four listed
        {{2, 39, 15, 17, 20}, false},      // four not listed
        {{2, 39, 15, 17, 19, 26}, false},  // five in a row
        {{39, 15, 2}, false},              // ン before a consonant first
        {{43, 2}, true},                   // ー before a vowel
        {{kPhonemeA}, true},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptablePhonemes(tables, c.phonemes.data(), static_cast<int>(c.phonemes.size())), c.accepted)
            << ::testing::PrintToString(c.phonemes);
}

TEST(EnglishPronouncer, BrokenTreesFallBackToTheDefaults) {
    const std::vector<uint8_t> word = Letters("chat");
    auto phonemeOfC = [&](const std::vector<uint8_t>& data) {
        LatinTables t;
        t.data = data.data();
        t.dataSize = static_cast<uint32_t>(data.size());
        return EnglishPhoneme(t, word.data(), 4, 0);
    };
    const int fallback = ep::kDefaultFirst[kC];
    const std::vector<uint8_t> good = CTree().data;
    ASSERT_EQ(phonemeOfC(good), kPhonemeCh);

    std::vector<uint8_t> shortBlock(good.end() - 40, good.end());  // the root cut short
    EXPECT_EQ(phonemeOfC(shortBlock), fallback);
    std::vector<uint8_t> wrongCount = good;
    wrongCount[wrongCount.size() - 79] = 25;  // a root must list 26 letters
    EXPECT_EQ(phonemeOfC(wrongCount), fallback);
    // The root alone: c's child lies before the start of the block.
    std::vector<uint8_t> rootOnly(good.end() - 79, good.end());
    EXPECT_EQ(phonemeOfC(rootOnly), fallback);
    // A child whose entries run past the end of the block.
    TreeBytes t;
    const int child = t.Node({{kH, true, kPhonemeCh}});
    t.data[child] = 200;
    t.Root({{kC, false, child}});
    EXPECT_EQ(phonemeOfC(t.data), fallback);
}

}  // namespace
}  // namespace pelorin::analysis
