// The builder's own steps: source parsing and stems, CP932 conversion, mora
// codes, front coding, pool offset fits, name alignment, accent joining.
#include <gtest/gtest.h>

#include <random>

#include "analysis/mora.h"
#include "chartable.h"
#include "connection.h"
#include "encoding.h"
#include "image.h"
#include "mora.h"
#include "names.h"
#include "rules.h"
#include "unidic.h"

namespace dicbuild {
namespace {

LexRow Row(const std::string& surface, const std::string& pos1, const std::string& cType, const std::string& cForm,
           const std::string& kana, const std::string& lemma = "") {
    LexRow r;
    r.surface = surface;
    r.pos1 = pos1;
    r.cType = cType;
    r.cForm = cForm;
    r.kana = kana;
    r.lemma = lemma;
    return r;
}

TEST(StemSplit, VerbsAndAdjectivesSplitIntoStemAndRow) {
    struct Case {
        LexRow row;
        const char* stem;
        const char* stemKana;
        int pos;
    } cases[] = {
        {Row("書く", "動詞", "五段-カ行", "終止形-一般", "カク"), "書", "カ", 16},
        {Row("行く", "動詞", "五段-カ行", "終止形-一般", "イク", "行く"), "行", "イ", 17},
        {Row("泳ぐ", "動詞", "五段-ガ行", "終止形-一般", "オヨグ"), "泳", "オヨ", 18},
        {Row("思う", "動詞", "五段-ワア行", "終止形-一般", "オモウ"), "思", "オモ", 25},
        {Row("下さる", "動詞", "五段-ラ行", "終止形-一般", "クダサル", "下さる"), "下さ", "クダサ", 75},
        {Row("下る", "動詞", "五段-ラ行", "終止形-一般", "クダル", "下る"), "下", "クダ", 24},
        {Row("食べる", "動詞", "下一段-バ行", "終止形-一般", "タベル"), "食べ", "タベ", 15},
        {Row("見る", "動詞", "上一段-マ行", "終止形-一般", "ミル"), "見", "ミ", 15},
        {Row("愛する", "動詞", "サ行変格", "終止形-一般", "アイスル"), "愛", "アイ", 26},
        {Row("信ずる", "動詞", "サ行変格", "終止形-一般", "シンズル"), "信", "シン", 27},
        {Row("高い", "形容詞", "形容詞", "終止形-一般", "タカイ"), "高", "タカ", 7},
        {Row("美しい", "形容詞", "形容詞", "終止形-一般", "ウツクシイ"), "美し", "ウツクシ", 8},
    };
    for (const Case& c : cases) {
        StemSplit s = SplitInflecting(c.row);
        EXPECT_EQ(s.pos, c.pos) << c.row.surface;
        EXPECT_EQ(s.stem, c.stem) << c.row.surface;
        EXPECT_EQ(s.stemKana, c.stemKana) << c.row.surface;
    }
}

TEST(StemSplit, OtherFormsAndWholeWordsAreNotSplit) {
    EXPECT_EQ(SplitInflecting(Row("書か", "動詞", "五段-カ行", "未然形-一般", "カカ")).pos, -1);
    EXPECT_EQ(SplitInflecting(Row("する", "動詞", "サ行変格", "終止形-一般", "スル")).pos, -1);  // no stem left
    EXPECT_EQ(SplitInflecting(Row("来る", "動詞", "カ行変格", "終止形-一般", "クル")).pos, -1);
    EXPECT_EQ(SplitInflecting(Row("学校", "名詞", "*", "*", "ガッコウ")).pos, -1);
}

TEST(LexLine, QuotedFieldsKeepTheirCommas) {
    LexRow r;
    ASSERT_TRUE(
        ParseLexLine("は,8081,10537,-904,助詞,係助詞,*,*,*,*,ハ,は,は,ワ,は,ワ,和,*,*,*,*,*,*,係助,ハ,ハ,ハ,ハ,*,"
                     "\"動詞%F2@0,名詞%F1,形容詞%F2@-1\",*,8059703733133824,29321",
                     r));
    EXPECT_EQ(r.surface, "は");
    EXPECT_EQ(r.cost, -904);
    EXPECT_EQ(r.aConType, "動詞%F2@0,名詞%F1,形容詞%F2@-1");
    // The key of the word's corpus count: lemma id, base spelling and reading.
    EXPECT_EQ(r.lemmaId, "29321");
    EXPECT_EQ(r.orthBase, "は");
    EXPECT_EQ(r.formBase, "ハ");
    EXPECT_FALSE(ParseLexLine("too,few,fields", r));
}

TEST(LexLine, ParticlesInsideAWordAreReadAsSpoken) {
    struct Case {
        const char *kana, *pron, *reading;
    } cases[] = {
        {"モシクハ", "モシクワ", "モシクワ"},
        {"コンニチハ", "コンニチワ", "コンニチワ"},
        {"ハハ", "ハハ", "ハハ"},                          // no particle: as written
        {"トウキョウヘ", "トーキョーエ", "トウキョウエ"},  // long vowels stay as the reading has them
        {"ヲ", "オ", "オ"},
        {"ハナシ", "ハナ", "ハナシ"},  // lengths differ: the reading unchanged
    };
    for (const Case& c : cases) EXPECT_EQ(SpokenParticles(c.kana, c.pron), c.reading) << c.kana;
}

TEST(Joining, AccentConnectionFieldsMapToJoiningKinds) {
    struct Case {
        const char* field;
        int joining;
        int offset;
        bool hasOffset;
    } cases[] = {
        {"動詞%F2@0,名詞%F1,形容詞%F2@-1", 0, 0, false},  // the noun form wins
        {"動詞%F4@1", 4, 1, true},
        {"名詞%F2@1", 5, 1, true},
        {"F3@0", 3, 0, true},
        {"名詞%F5", 1, 0, false},
        {"*", 0, 0, false},
    };
    for (const Case& c : cases) {
        std::uint8_t joining = 9;
        std::int8_t offset = 9;
        bool hasOffset = true;
        JoiningOf(c.field, joining, offset, hasOffset);
        EXPECT_EQ(joining, c.joining) << c.field;
        EXPECT_EQ(offset, c.offset) << c.field;
        EXPECT_EQ(hasOffset, c.hasOffset) << c.field;
    }
}

TEST(SequentialVoicing, VoicedAndMixedInitialChangesTakeIt) {
    struct Case {
        const char* iType;
        bool voiced;
    };
    const Case cases[] = {{"カ濁", true},    {"ヒ混合", true}, {"ハ混合", true},
                          {"基本形", false}, {"*", false},     {"", false}};
    for (const Case& c : cases) EXPECT_EQ(TakesSequentialVoicing(c.iType), c.voiced) << c.iType;
}

TEST(Accent, FirstNumberAndLongNucleiFlat) {
    EXPECT_EQ(AccentOf("1"), 1);
    EXPECT_EQ(AccentOf("0,2"), 0);
    EXPECT_EQ(AccentOf("12"), 0);
    EXPECT_EQ(AccentOf("*"), kNoAccent);
}

TEST(Encoding, Cp932KeepsDoubleByteTextAndDropsTheRest) {
    SjisEncoder enc;
    CodeString out;
    ASSERT_TRUE(enc.Encode("東京", out));
    EXPECT_EQ(out, (CodeString{0x938C, 0x8B9E}));
    ASSERT_TRUE(enc.Encode("AB1", out));  // ASCII folds to full width
    EXPECT_EQ(out, (CodeString{0x8260, 0x8261, 0x8250}));
    EXPECT_FALSE(enc.Encode("\U00020BB7野", out));  // outside CP932
    EXPECT_FALSE(enc.Encode("ｱ", out));             // half-width katakana is single-byte
    EXPECT_FALSE(enc.Encode("", out));
    EXPECT_EQ(enc.Decode(0x82A0), "あ");
}

TEST(Encoding, JisRowCellToShiftJis) {
    EXPECT_EQ(JisToSjis(0x3021), 0x889F);  // 亜
    EXPECT_EQ(JisToSjis(0x7426), 0xEAA4);  // 熙, the last kanji
    EXPECT_EQ(JisToSjis(0x2422), 0x82A0);  // あ
}

TEST(Mora, KanaConvertsLongestMatchFirst) {
    struct Case {
        const char* kana;
        Reading codes;
    } cases[] = {
        {"キャッ", {135, 2}},         {"ティー", {181, 1}}, {"ヴァイオリン", {130, 6, 9, 111, 3}},
        {"がっこう", {25, 2, 19, 7}}, {"シェ", {153}},      {"ヵヶヮ", {15, 18, 115}},
        {"キェ", {16, 13}},           {"ウォ", {124}},
    };
    for (const Case& c : cases) {
        Reading r;
        ASSERT_TRUE(KanaToMora(c.kana, r)) << c.kana;
        EXPECT_EQ(r, c.codes) << c.kana;
    }
    Reading r;
    EXPECT_FALSE(KanaToMora("カ漢", r));
    EXPECT_EQ(VoicedMora(15), 25);    // カ -> ガ
    EXPECT_EQ(VoicedMora(150), 160);  // シャ -> ジャ
    EXPECT_EQ(VoicedMora(5), 0);      // ア has none
}

// The builder spells a code as the library's reader reads it back: both take
// the spellings from the one table, and the reader parses the builder's kana
// into the very code it was written from.
TEST(Mora, EveryPlainCodeReadsBackAsItselfInTheLibrary) {
    SjisEncoder encoder;
    int spelled = 0;
    for (int code = 1; code < pelorin::mora_codes::kMoraCodeCount; ++code) {
        const std::string kana = MoraText(static_cast<std::uint8_t>(code));
        if (kana.empty()) continue;
        ++spelled;
        Reading built;
        ASSERT_TRUE(KanaToMora(kana, built)) << code;
        EXPECT_EQ(built, Reading{static_cast<std::uint8_t>(code)}) << kana;
        CodeString text;
        ASSERT_TRUE(encoder.Encode(kana, text)) << kana;
        text.push_back(0);
        std::uint8_t read[4] = {};
        pelorin::analysis::KanaToMora(false, text.data(), sizeof read, read, nullptr);
        EXPECT_EQ(read[0], code) << kana;
        EXPECT_EQ(read[1], 0) << kana;
    }
    EXPECT_EQ(spelled, 156);  // every code but the devoiced, nasal and hiragana ones
}

TEST(FrontCoding, SurfacesShareTheirPrefix) {
    EXPECT_EQ(FrontCodeSurface({}, {0x938C}), (Bytes{0x01, 0x8C, 0x93}));
    EXPECT_EQ(FrontCodeSurface({0x938C}, {0x938C, 0x8B9E}), (Bytes{0x11, 0x9E, 0x8B}));
    EXPECT_EQ(FrontCodeSurface({0x938C, 0x8B9E}, {0x938C, 0x8B9E}), (Bytes{0x20}));  // homograph
    CodeString sixteen(16, 0x8260);
    EXPECT_THROW(FrontCodeSurface({}, sixteen), std::runtime_error);
    // A long common prefix is capped at 15 shared units.
    CodeString a(20, 0x8260), b(22, 0x8260);
    EXPECT_EQ(FrontCodeSurface(a, b)[0], 0xF7);
}

TEST(FrontCoding, ReadingsKeepTheFirstMoraImplicit) {
    // First of its bucket: the implicit first mora counts as shared.
    EXPECT_EQ(FrontCodeReading({}, {50, 7, 15}), (Bytes{0x12, 7, 15}));
    EXPECT_EQ(FrontCodeReading({25, 2}, {50, 7, 15}), (Bytes{0x12, 7, 15}));
    EXPECT_EQ(FrontCodeReading({50, 7, 15}, {50, 7, 16}), (Bytes{0x21, 16}));
    EXPECT_EQ(FrontCodeReading({50, 7}, {50, 7}), (Bytes{0x20}));
    EXPECT_EQ(FrontCodeReading({}, {50}), (Bytes{0x10}));
    Reading seventeen(17, 5);
    EXPECT_THROW(FrontCodeReading({}, seventeen), std::runtime_error);
}

TEST(PoolFit, EveryEntryStartsWithinItsCorrectionWindow) {
    std::mt19937 random(7);
    for (bool split : {false, true}) {
        std::vector<std::uint32_t> sizes;
        // Runs of short entries, then long ones: the shape that needs padding or two segments.
        for (int i = 0; i < 3000; ++i) sizes.push_back(1 + random() % 5);
        for (int i = 0; i < 2000; ++i) sizes.push_back(10 + random() % 21);
        PoolLayout layout = FitPool(sizes, split);
        std::uint32_t end = 0;
        for (std::uint32_t k = 0; k < sizes.size(); ++k) {
            const OffsetFit& fit = k < layout.split ? layout.a : layout.b;
            std::int64_t predicted = PredictOffset(fit, k);
            ASSERT_GE(static_cast<std::int64_t>(layout.offsets[k]), predicted) << k;
            ASSERT_LE(layout.offsets[k] - predicted, 127) << k;
            ASSERT_GE(layout.offsets[k], end) << "entries overlap at " << k;
            end = layout.offsets[k] + sizes[k];
        }
        EXPECT_EQ(layout.poolSize, end);
        if (split) {
            EXPECT_LT(layout.split, sizes.size());
        }
    }
}

TEST(PoolFit, StepKeepsWholeBytesLowAndFractionHigh) {
    OffsetFit fit;
    fit.step = 0x80000003;  // 3.5 bytes per entry
    fit.base = -2;
    EXPECT_EQ(PredictOffset(fit, 0), -2);
    EXPECT_EQ(PredictOffset(fit, 10), 33);
    EXPECT_EQ(PredictOffset(fit, 11), 36);
}

TEST(CharacterIndex, RangesAndHoles) {
    struct Case {
        Code code;
        int index;
    } cases[] = {
        {0x8140, 0},   {0x81FC, 188}, {0x824C, 189},  {0x82F1, 354},  {0x8340, 355},  {0x8440, 506},  {0x8740, 633},
        {0x889F, 723}, {0x8940, 817}, {0x9FFC, 5163}, {0xE040, 5164}, {0xEA40, 7054}, {0xEAA4, 7154}, {0x817F, -1},
        {0x8540, -1},  {0x82F2, -1},  {0x889E, -1},   {0xEAA5, -1},   {0xED40, -1},   {0xFA40, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CharacterIndex(c.code), c.index) << std::hex << c.code;
}

TEST(KanjiReading, OnReadingFirstElseKun) {
    KanjiReadings withOn{{{50, 9}}, {{71, 29, 36}}, {}};
    KanjiReadings kunOnly{{}, {{70, 50, 19}}, {}};
    Reading r;
    ASSERT_TRUE(ChooseKanjiReading(withOn, r));
    EXPECT_EQ(r, (Reading{50, 9}));
    ASSERT_TRUE(ChooseKanjiReading(kunOnly, r));
    EXPECT_EQ(r, (Reading{70, 50, 19}));
    EXPECT_FALSE(ChooseKanjiReading(KanjiReadings{}, r));
}

TEST(NameAlignment, ReadingSplitsAcrossCharacters) {
    Reading ken{18, 3}, ta{50}, tai{50, 6}, ichi{6, 51};
    std::vector<std::vector<Reading>> candidates{{ken}, {tai, ta}};
    auto aligned = AlignReading(candidates, Reading{18, 3, 50});
    ASSERT_TRUE(aligned);
    EXPECT_EQ((*aligned)[1], ta);
    EXPECT_FALSE(AlignReading(candidates, Reading{18, 3, 50, 6, 5}));
    // A kanji's fragments include the voiced form and a final ッ.
    KanjiReadings one{{ichi}, {}, {}};
    auto fragments = NameFragments(one);
    EXPECT_NE(std::find(fragments.begin(), fragments.end(), Reading{6, 2}), fragments.end());
    KanjiReadings ta2{{{50}}, {}, {}};
    fragments = NameFragments(ta2);
    EXPECT_NE(std::find(fragments.begin(), fragments.end(), Reading{60}), fragments.end());
}

TEST(Connections, StemsTakeOnlyTheEndingsOfTheirRow) {
    struct Case {
        int previous, next, code;
    } cases[] = {
        {16, 161, 1},                 // 書 + か
        {16, 168, 0},                 // 書 + ら: another row
        {24, 168, 1},                 // 取 + ら
        {15, 103, 1},                 // 食べ + ない
        {15, 210, 1},                 // 食べ + る
        {16, 210, 0},  {186, 63, 1},  // 書き + ます
        {199, 43, 1},                 // 書い + た
        {203, 47, 1},                 // 読ん + だ
        {203, 43, 0},                 // 読ん + た
        {199, 47, 0},                 // 書い + だ
        {201, 47, 1},                 // 泳い + だ
        {0, 125, 1},                  // noun + は
        {0, 277, 1},                  // 起動 + 時 (suffix)
        {0, 0, 2},                    // 起動 + 時 (noun): possible, a little dearer
        {0, 161, 0},                  // noun + ending
        {1, 221, 1},                  // 勉強 + する
        {7, 259, 1},                  // 高 + い
        {7, 210, 0},   {9, 271, 1},   // 静か + な
        {232, 144, 1},                // 取れ + ば
        {16, 292, 0},                 // a stem never ends a sentence
    };
    for (const Case& c : cases) EXPECT_EQ(ConnectionCode(c.previous, c.next), c.code) << c.previous << " " << c.next;
}

TEST(Connections, NumeralsPreferCountersToNouns) {
    struct Case {
        int previous, next, code;
    } cases[] = {
        {30, 284, 1},  // ３ + 本 (counter)
        {30, 288, 1},  // ３ + 万
        {30, 285, 1},  // ５ + ドル
        {30, 30, 1},   // １ + ２
        {31, 31, 1},   // digits read one by one
        {30, 125, 1},  // ３ + は
        {30, 292, 1},  // ３ + 。
        {30, 0, 3},    // ３ + 本 (noun): possible, but dear
        {0, 30, 1},    // 第 ... a noun before a numeral
        {288, 30, 1},  // 万 + ５
        {292, 30, 1},  // 、 + ３
        {125, 30, 1},  // は + ３
    };
    for (const Case& c : cases) EXPECT_EQ(ConnectionCode(c.previous, c.next), c.code) << c.previous << " " << c.next;
}

TEST(Connections, SectionPacksFourCodesPerByteFirstColumnHigh) {
    Bytes section = ConnectionSection({{0x10000002, 3}, {0x00000005, -2}});
    ASSERT_EQ(section[0], 2);  // two cost entries, sorted by id, adjustment in bits 16..23
    EXPECT_EQ((Bytes{section.begin() + 4, section.begin() + 12}),
              (Bytes{0x05, 0x00, 0xFE, 0x00, 0x02, 0x00, 0x03, 0x10}));
    std::size_t at = 12;
    ASSERT_EQ(section[at] | section[at + 1] << 8, kPartsOfSpeech);
    at += 2 + 4 * kPartsOfSpeech;
    const int columns = section[at] | section[at + 1] << 8, rows = section[at + 2] | section[at + 3] << 8;
    const std::uint8_t* matrix = section.data() + at + 4;
    ASSERT_EQ(section.size(), at + 4 + static_cast<std::size_t>(rows * columns));
    for (int previous : {0, 15, 16, 186, 199, 232}) {
        for (int next : {43, 63, 103, 125, 144, 161, 210, 292}) {
            PartOfSpeechInfo p = PartOfSpeech(previous), n = PartOfSpeech(next);
            int code = matrix[p.rightClass * columns + n.leftClass / 4] >> (6 - 2 * (n.leftClass % 4)) & 3;
            EXPECT_EQ(code, ConnectionCode(previous, next)) << previous << " " << next;
        }
    }
}

TEST(Connections, CostAdjustmentCentresOnTheGroupMedianAndKeepsWordsCostly) {
    struct Case {
        int relativeCost, count, units;
    } cases[] = {{0, 0, 0},       {999, 0, 0},    {-999, 0, 0},   {1000, 0, 1},     {-2500, 0, -2},   {-4000, 0, -4},
                 {-30000, 0, -4}, {14999, 0, 14}, {90000, 0, 14}, {0, 3, 0},        {0, 4, -1},       {0, 31, -1},
                 {0, 32, -2},     {0, 2047, -3},  {0, 2048, -4},  {0, 1 << 30, -4}, {3000, 4096, -1}, {-2000, 64, -4}};
    for (const Case& c : cases)
        EXPECT_EQ(CostAdjustment(c.relativeCost, c.count), c.units) << c.relativeCost << " " << c.count;
}

TEST(RuleSections, BoundaryRulesGroupByKeyAndMasksSortHighByteFirst) {
    Bytes boundary = BoundarySection({{0x0500, {7}, {}}, {0x0100, {3}, {4}}, {0x0500, {8}, {}}});
    // K = 2; keys 0x0100 (pool 0) and 0x0500 (pool 4); pool size in bytes; the rules.
    EXPECT_EQ(boundary, (Bytes{2, 0, 0,    0,    0x00, 0x01, 0,    0,    0x00, 0x05, 4, 0, 18,
                               0, 0, 0,    1,    0,    0x01, 0x01, 3,    0,    4,    0,  // one rule: 1 before, 1 after
                               2, 0, 0x00, 0x01, 7,    0,    0x00, 0x01, 8,    0}));     // two rules of one word before
    Bytes masks = ParticleMaskSection({{0x1234, 0xFF}, {0x0102, 0x89}});
    EXPECT_EQ(masks, (Bytes{2, 0, 0x01, 0x02, 0x89, 0x12, 0x34, 0xFF}));
}

TEST(RuleSections, HomographWordsWithSeveralRulesUseTheRuleList) {
    UnifiedBases bases = NumberDictionaries(10, 4, 3, 2, 1, 6);
    EXPECT_EQ(bases.base[1], 10u);  // dictionary 2 follows dictionary 0
    EXPECT_EQ(bases.base[6], 20u);  // given names after dictionaries 2..5
    EXPECT_EQ(bases.base[0], 26u);  // dictionary 1 last
    Bytes section =
        HomographSection(bases, {{9, true, 1, {65238 + 15, 9}}, {2, false, 0, {5}}, {9, true, 1, {65238 + 186, 9}}});
    // 8 bases, then 2 words: word 2 with its rule at pool 0, word 9 with 2 rules from rule-list index 0.
    const std::size_t words = 2 + 16;
    ASSERT_GT(section.size(), words + 14);
    EXPECT_EQ(section[words], 2);
    EXPECT_EQ((Bytes{section.begin() + words + 2, section.begin() + words + 14}),
              (Bytes{2, 0, 1, 0, 0, 0, 9, 0, 2, 0, 0, 0}));
    // Rule list: word 9's rules at pool 2 and 5; pool of 8 items (headers: item count, anchor
    // from bit 7, sequence bit 14); no tail.
    EXPECT_EQ((Bytes{section.begin() + words + 14, section.end()}),
              (Bytes{2,    0,    2,    0, 5, 0,    8,    0,    0x01, 0x00, 5, 0, 0x82,
                     0x40, 0xE5, 0xFE, 9, 0, 0x82, 0x40, 0x90, 0xFF, 9,    0, 0, 0}));
}

}  // namespace
}  // namespace dicbuild
