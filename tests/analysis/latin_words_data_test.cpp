// Latin words read by the whole analysis over the built dictionary: words the
// dictionary spells in Latin letters whatever their case, compounds of them,
// capitals spelled out, and the other words read by the English pronouncer.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/built_analysis.h"

namespace pelorin::analysis {
namespace {

using testing::BuiltAnalysis;

class LatinWordsOverBuiltDictionary : public testing::BuiltAnalysisSuite {};

TEST_F(LatinWordsOverBuiltDictionary, LoanwordsAreFoundByTheirEnglishSpelling) {
    struct Case {
        const char* text;
        const char* reading;
    };
    const Case cases[] = {
        {"file", "ファイル"},      {"File", "ファイル"},
        {"FILE", "ファイル"},  // capitals folded
        {"Linux", "リナックス"},   {"LAN", "ラン"},
        {"USB", "ユーエスビー"},  // capitals spelled
        {"toolbar", "ツールバー"}, {"Wi-Fi", "ワイファイ"},
        {"teams", "チームズ"},     {"PDFファイル", "ピーディーエフファイル"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine_->Reading(c.text), c.reading) << c.text << " (symbols " << engine_->Symbols(c.text) << ")";
}

TEST_F(LatinWordsOverBuiltDictionary, OtherWordsAreReadWholeUnlessTheyCannotBeWords) {
    // A made-up word is one word of the English pronouncer, far shorter than
    // its letters spelled (ビーエルオーアールピーイーエックス).
    const std::string blorpex = engine_->Reading("blorpex");
    EXPECT_FALSE(blorpex.empty());
    EXPECT_LT(blorpex.size(), std::string("ビーエルオーアールピーイーエックス").size() / 2) << blorpex;
    // No vowel: spelled.
    EXPECT_EQ(engine_->Reading("xkcd"), "エックスケーシーディー");
    // ReadAlpha 0 reads every letter by itself.
    ASSERT_EQ(SetAnalysisOptionChecked(kOptionReadAlpha, 0), 0);
    EXPECT_EQ(engine_->Reading("file"), "エフアイエルイー");
}

TEST_F(LatinWordsOverBuiltDictionary, KanaTextNeverBecomesALatinWord) {
    // たい reads タイ as "tie" and "Thai" do: found by its reading it would
    // cut a verb from its ending with a pause (トリモドシ|タイ).
    for (const char* text : {"取り戻したい", "見たいです"})
        EXPECT_EQ(engine_->ReadingWithPauses(text).find('|'), std::string::npos) << engine_->ReadingWithPauses(text);
}

}  // namespace
}  // namespace pelorin::analysis
