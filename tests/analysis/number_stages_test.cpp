// The number, sign and counter stages on word lists built by hand over a
// small dictionary that holds just the fixed entries the stages name: what
// each stage makes of the words, the edges of the list (a pattern cut off
// at its end, a mark at its start) and an exhausted work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/counters.h"
#include "analysis/mora_readings.h"
#include "analysis/numbers.h"
#include "analysis/refine.h"
#include "analysis/refine_fixture.h"
#include "analysis/signs.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

using testing::Entry;
using testing::ReadingText;
using testing::RefineFixture;

class NumberStages : public RefineFixture {
protected:
    void SetUp() override {
        // Every fixed entry first names a word no stage looks for.
        const Entry none0 = AddWord(0, "花", "ハナ", 0);
        const Entry none3 = AddWord(3, "花", "ハナ", 277);
        const Entry none4 = AddWord(4, "花", "ハナ", 14);
        const Entry none5 = AddWord(5, "花", "ハナ", 14);
        for (int n = 0; n <= 41; ++n) SetFixed(0, n, none0);
        for (int n = 0; n <= 44; ++n) SetFixed(3, n, none3);
        for (int n = 0; n <= 4; ++n) SetFixed(4, n, none4);
        for (int n = 0; n <= 34; ++n) SetFixed(5, n, none5);

        static const char* const kDigits[] = {"ゼロ", "イチ", "ニ",   "サン", "ヨン",
                                              "ゴ",   "ロク", "ナナ", "ハチ", "キュウ"};
        static const int kAccents[] = {1, 2, 1, 0, 1, 1, 2, 1, 2, 1};
        for (int d = 0; d < 10; ++d) {
            std::string text = "０";
            text[2] = static_cast<char>(text[2] + d);  // ０..９ differ in the last byte of their UTF-8
            SetFixed(5, 1 + d, AddWord(5, text, kDigits[d], 30, kAccents[d]));
        }
        SetFixed(5, 11, AddWord(5, "一", "イチ", 30, 2));
        SetFixed(5, 27, AddWord(5, "二", "ニ", 30, 1));
        SetFixed(5, 18, AddWord(5, "三", "サン", 30, 0));
        SetFixed(5, 24, AddWord(5, "十", "ジュウ", 30, 1));
        SetFixed(5, 30, AddWord(5, "百", "ヒャク", 30, 2));
        SetFixed(5, 26, AddWord(5, "千", "セン", 30, 1));

        Counter(0, "点", "テン", 284, 4);
        Counter(1, "円", "エン", 285, 13);
        Counter(2, "人", "ニン", 284, 20, 7);
        Counter(3, "億", "オク", 288);
        Counter(4, "京", "ケイ", 288, 4);
        Counter(5, "月", "ガツ", 284, 8, 0, 1);
        Counter(9, "時", "ジ", 284, 11);
        Counter(11, "十", "ジュウ", 288);
        Counter(12, "本", "ホン", 284, 6, 2);
        Counter(13, "千", "セン", 288, 4, 3);
        Counter(14, "対", "タイ", 284);
        Counter(15, "兆", "チョウ", 288, 4);
        Counter(16, "日", "ニチ", 284, 22, 6);
        Counter(17, "年", "ネン", 284, 13);
        Counter(18, "百", "ヒャク", 288, 6, 2);
        Counter(19, "秒", "ビョウ", 284);
        Counter(20, "分", "フン", 284, 6, 1);
        Counter(21, "分", "ブン", 284);
        Counter(23, "万", "マン", 288);
        Counter(24, "垓", "ガイ", 288);
        Counter(29, "第", "ダイ", 276);
        Counter(30, "－", "ノ", 294);
        Counter(31, "日", "ニチ", 284);
        Counter(32, "本", "ホン", 284);
        Counter(43, "日", "ニチ", 284, 19, 6);
        Counter(44, "の", "ノ", 294);
        yen_ = AddWord(3, "￥", "エン", 285);
        Classes(yen_, 13, 0, 0);

        SetFixed(4, 0, AddWord(4, "，", "", 292));
        SetFixed(4, 1, AddWord(4, "．", "", 292));
        question_ = AddWord(3, "？", "", 292);
        comma_ = AddWord(3, "、", "", 292);
        period_ = AddWord(3, "。", "", 292);
        SetFixed(4, 3, AddWord(4, "から", "", 110));
        SetFixed(4, 4, AddWord(4, "の", "", 116));

        for (const char* sign : {"：", "／", "．", "，", "、", "。", "？", "～", "（", "々"})
            AddChar(sign, "テン", 0, true);
        AddChar("）", "テン", 1, true);
        AddChar("ー", "ー", 0, true);
        AddChar("ァ", "ァ");
        AddChar("フ", "フ");
        AddChar("ッ", "ッ");
        AddChar("人", "ヒト", 1);
        AddChar("￥", "エン");  // a sign that is read
        AddChar("日", "ニチ", 1);
        Load();
    }

    void Counter(int n, const std::string& surface, const std::string& reading, int pos, int finalChange = 0,
                 int initialChange = 0, int accentRule = 0) {
        const Entry e = AddWord(3, surface, reading, pos);
        Classes(e, finalChange, initialChange, accentRule);
        SetFixed(3, n, e);
    }
    void Classes(Entry e, int finalChange, int initialChange, int accentRule) {
        uint16_t* bits = EntryOf(e).counterBits;
        bits[0] |= static_cast<uint16_t>(finalChange << 11);
        bits[1] |= static_cast<uint16_t>((EntryOf(e).partOfSpeech >= 284 ? 4 : 0) << 10 | 1 << 13);  // joined, offset 0
        bits[2] |= static_cast<uint16_t>(initialChange << 5 | accentRule << 10);
    }

    // The text, cut into words: one id per character unless a length is given.
    struct Piece {
        uint32_t id;
        int length = 1;
    };
    void Words(const std::string& text, std::vector<Piece> pieces) {
        SetText(text);
        int at = 0;
        for (const Piece& p : pieces) {
            Append(at, p.length, {p.id});
            at += p.length;
        }
        ASSERT_EQ(at, chunk_.length) << text;
        ASSERT_EQ(RefineWordList(chunk_), kOk);
    }
    uint32_t Digit(int d) const { return FixedId(5, 1 + d); }
    uint32_t Fixed(int dictionary, int n) const { return FixedId(dictionary, n); }
    uint32_t Char(const std::string& c) const { return CharId(testing::Codes(c).at(0)); }

    // The stages in the driver's order.
    int RunStages() {
        int rc = ReadNumbers(chunk_);
        if (rc == 0) rc = ReadSigns(chunk_);
        if (rc == 0) rc = ApplyCounterSoundChanges(chunk_);
        ExpectLinked();
        return rc;
    }
    // The readings of the words, a space between words.
    std::string Said() const {
        std::string out;
        for (const Word* w : ListWords()) {
            if (!out.empty()) out += ' ';
            out += ReadingText(w->reading);
        }
        return out;
    }
    std::vector<int> Marks() const {
        std::vector<int> marks;
        for (const Word* w : ListWords()) marks.push_back(w->phraseMark);
        return marks;
    }

    Entry yen_, question_, comma_, period_;
};

TEST_F(NumberStages, QuantitiesAreReadWithPlaceAndGroupWords) {
    Words("１２３４", {{Digit(1)}, {Digit(2)}, {Digit(3)}, {Digit(4)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "セン ニ ヒャク サン ジュー ヨン");

    Words("３００本", {{Digit(3)}, {Digit(0)}, {Digit(0)}, {Fixed(3, 12)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "サン ビャッ ポン");

    // The separators of 1,234 go; the number stays one accent phrase.
    Words("１，２３４", {{Digit(1)}, {Fixed(4, 0)}, {Digit(2)}, {Digit(3)}, {Digit(4)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "セン ニ ヒャク サン ジュー ヨン");
    const std::vector<int> marks = Marks();
    for (size_t i = 0; i + 1 < marks.size(); ++i) EXPECT_EQ(marks[i], kPhraseJoined) << i;

    // A group word pauses briefly before the rest of the number: 一万｜二千 ...
    Words("１２３４５", {{Digit(1)}, {Digit(2)}, {Digit(3)}, {Digit(4)}, {Digit(5)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "イチ マン ニ セン サン ビャク ヨン ジュー ゴ");
    EXPECT_EQ(Marks()[1], kPhrasePause0);
}

TEST_F(NumberStages, LeadingZerosFollowReadNum) {
    Words("０１２３", {{Digit(0)}, {Digit(1)}, {Digit(2)}, {Digit(3)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ゼロ イチ ニー サン");
    // Read one by one in pairs: flat, then accented on its first mora.
    std::vector<int> accents;
    for (const Word* w : ListWords()) accents.push_back(w->accent);
    EXPECT_EQ(accents, (std::vector<int>{0, 1, 0, 1}));

    ASSERT_EQ(SetAnalysisOption(kOptionReadNum, 1), 0);
    Words("０１２３", {{Digit(0)}, {Digit(1)}, {Digit(2)}, {Digit(3)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ヒャク ニ ジュー サン");
    ResetAnalysisOptions();
}

TEST_F(NumberStages, PatternsCutOffAtTheEndOfTheListAreLeftAlone) {
    // A colon, a slash, a decimal point or a currency sign with nothing after it.
    struct Case {
        const char* text;
        std::vector<Piece> pieces;
        const char* said;
    };
    const Case cases[] = {
        {"１２：", {{Digit(1)}, {Digit(2)}, {Char("：")}}, "ジュー ニ"},
        {"：３０", {{Char("：")}, {Digit(3)}, {Digit(0)}}, "サン ジュー"},
        {"１２／", {{Digit(1)}, {Digit(2)}, {Char("／")}}, "ジュー ニ"},
        {"３．", {{Digit(3)}, {Fixed(4, 1)}}, "サン"},
        {"￥", {{Id(yen_)}}, "エン"},
        {"１２：３０：",
         {{Digit(1)}, {Digit(2)}, {Char("：")}, {Digit(3)}, {Digit(0)}, {Char("：")}},
         "ジュー ニ ジ サン ジュッ プン"},
    };
    for (const Case& c : cases) {
        Words(c.text, c.pieces);
        ASSERT_EQ(RunStages(), 0) << c.text;
        EXPECT_EQ(Said(), c.said) << c.text;
    }
}

TEST_F(NumberStages, TimesDatesAndDecimals) {
    struct Case {
        const char* text;
        std::vector<Piece> pieces;
        const char* said;
    };
    const Case cases[] = {
        {"１２：００", {{Digit(1)}, {Digit(2)}, {Char("：")}, {Digit(0)}, {Digit(0)}}, "ジュー ニ ジ"},
        {"９：０５", {{Digit(9)}, {Char("：")}, {Digit(0)}, {Digit(5)}}, "ク ジ ゴ フン"},
        {"３：７２", {{Digit(3)}, {Char("：")}, {Digit(7)}, {Digit(2)}}, "サン タイ ナナ ジュー ニ"},
        {"１２／２５",
         {{Digit(1)}, {Digit(2)}, {Char("／")}, {Digit(2)}, {Digit(5)}},
         "ジュー ニ ガツ ニ ジュー ゴ ニチ"},
        {"１２／１", {{Digit(1)}, {Digit(2)}, {Char("／")}, {Digit(1)}}, "ジュー ニ ガツ ツイタチ"},
        {"２／３０", {{Digit(2)}, {Char("／")}, {Digit(3)}, {Digit(0)}}, "サン ジュー ブン ノ ニ"},
        {"３．１４", {{Digit(3)}, {Fixed(4, 1)}, {Digit(1)}, {Digit(4)}}, "サン テン イチ ヨン"},
        {"２．０５日", {{Digit(2)}, {Fixed(4, 1)}, {Digit(0)}, {Digit(5)}, {Fixed(3, 16)}}, "ニ テン レー ゴ ニチ"},
        {"￥５", {{Id(yen_)}, {Digit(5)}}, "ゴ エン"},
    };
    for (const Case& c : cases) {
        Words(c.text, c.pieces);
        ASSERT_EQ(RunStages(), 0) << c.text;
        EXPECT_EQ(Said(), c.said) << c.text;
    }
}

TEST_F(NumberStages, TelephoneNumbersReadInTheirGroups) {
    std::vector<Piece> pieces;
    for (char c : std::string("09012345678")) pieces.push_back({Digit(c - '0')});
    Words("０９０１２３４５６７８", pieces);
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ゼロ キュー ゼロ イチ ニー サン ヨン ゴー ロク ナナ ハチ");
    const std::vector<int> marks = Marks();
    EXPECT_EQ(marks[2], kPhrasePause);  // 090 |
    EXPECT_EQ(marks[6], kPhrasePause);  // 1234 |
    EXPECT_EQ(marks[0], kPhraseJoined);
    for (const Word* w : ListWords()) EXPECT_EQ(w->partOfSpeech, 31);
}

TEST_F(NumberStages, CountersMergeWithTheirNumerals) {
    // 二十日: the two and the ten are one word ハツ, the day カ.
    Words("２０日", {{Digit(2)}, {Digit(0)}, {Fixed(3, 16)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ハツ カ");
    // 一日 after a month: one word ツイタチ over both characters.
    Words("１２月１日", {{Digit(1)}, {Digit(2)}, {Fixed(3, 5)}, {Digit(1)}, {Fixed(3, 16)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ジュー ニ ガツ ツイタチ");
    const Word* last = ListWords().back();
    EXPECT_EQ(last->length, 2);
    EXPECT_EQ(last->partOfSpeech, 0);
    // 二、三日: the pause goes with the comma, the pair is one word.
    Words("二、三日", {{Fixed(5, 27)}, {Id(comma_)}, {Fixed(5, 18)}, {Fixed(3, 16)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ニサン ニチ");
}

TEST_F(NumberStages, SignsMergeOrPause) {
    struct Case {
        const char* text;
        std::vector<Piece> pieces;
        const char* said;
    };
    const Case cases[] = {
        {"ァ", {{Char("ァ")}}, "ア"},                    // a small kana alone at the start
        {"ファ", {{Char("フ")}, {Char("ァ")}}, "ファ"},  // merged into the mora before
        {"フー", {{Char("フ")}, {Char("ー")}}, "フー"},
        {"フッ", {{Char("フ")}, {Char("ッ")}}, "フッ"},
        {"人々", {{Char("人")}, {Char("々")}}, "ヒトビト"},
        {"々人", {{Char("々")}, {Char("人")}}, "ヒト"},                  // a silent 々 at the start goes
        {"（日）", {{Char("（")}, {Char("日")}, {Char("）")}}, "ニチ"},  // silent signs as characters
    };
    for (const Case& c : cases) {
        Words(c.text, c.pieces);
        ASSERT_EQ(RunStages(), 0) << c.text;
        EXPECT_EQ(Said(), c.said) << c.text;
    }
    Words("人々", {{Char("人")}, {Char("々")}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(ListWords().front()->accent, 2);  // ヒト'ビト
}

TEST_F(NumberStages, SentenceTypeAndNothingToSay) {
    Words("人？", {{Char("人")}, {Id(question_)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(chunk_.sentenceType, kSentenceQuestion);
    EXPECT_EQ(Marks().back(), kPhrasePause);
    Words("、。", {{Id(comma_)}, {Id(period_)}});
    EXPECT_EQ(RunStages(), kNothingToSay);
    EXPECT_EQ(chunk_.words, nullptr);
    // A sign word that is not read leaves a pause; read, it stays a word. The
    // currency sign is a word of its own and read whatever its sign flag.
    Words("１－２", {{Digit(1)}, {Fixed(3, 30)}, {Digit(2)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "イチ ニ");
    EXPECT_EQ(Marks().front(), kPhrasePause);
    ASSERT_EQ(SetSignRead(testing::Codes("－").at(0), 1), 0);
    Words("１－２", {{Digit(1)}, {Fixed(3, 30)}, {Digit(2)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "イチ ノ ニ");
    ASSERT_EQ(SetSignRead(testing::Codes("￥").at(0), 0), 0);
    Words("￥５", {{Id(yen_)}, {Digit(5)}});
    ASSERT_EQ(RunStages(), 0);
    EXPECT_EQ(Said(), "ゴ エン");
    ResetSignDefaults();
}

TEST_F(NumberStages, ExhaustedWorkAreaIsReported) {
    Words("１２：３０", {{Digit(1)}, {Digit(2)}, {Char("：")}, {Digit(3)}, {Digit(0)}});
    while (TakeRecord(256) != nullptr) {}
    while (TakeRecord(8) != nullptr) {}
    EXPECT_EQ(ReadNumbers(chunk_), kStorageExhausted);
    ExpectLinked();
}

}  // namespace
}  // namespace pelorin::analysis
