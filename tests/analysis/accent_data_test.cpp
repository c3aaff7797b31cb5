// Accents over the built dictionary: what the dictionary's accent data and
// the accent rules give together for words a reader meets every day.
#include <gtest/gtest.h>

#include <string>

#include "analysis/built_analysis.h"
#include "support/sjis.h"

namespace pelorin::analysis {
namespace {

using testing::BuiltAnalysis;

class AccentOverBuiltDictionary : public testing::BuiltAnalysisSuite {};

TEST_F(AccentOverBuiltDictionary, WordsTakeTheAccentTheirDataGives) {
    struct Case {
        const char* text;
        const char* symbols;  // a nucleus on the last mora is written only before another mora
    } const cases[] = {
        // A verb whose continuative is a flat noun: the noun form is flat, not ヨビダ'シ.
        {"呼び出し", "ﾖﾋﾞﾀﾞｼ."},
        {"呼び出しを", "ﾖﾋﾞﾀﾞｼｵ."},
        // A する verb's nucleus in its ending, not on the stem (ｶ'ﾝｽﾙ).
        {"関する", "ｶﾝｽ'ﾙ."},
        // A noun accented on its last mora shows it before a particle.
        {"次が", "ﾂｷﾞ'ｶﾞ."},
        // 時間 after a noun is the noun of a compound; after a numeral the counter.
        {"応答時間", "ｵｰﾄｰｼﾞ'ｶﾝ."},
        {"３時間", "ｻ'ﾝｼﾞｶﾝ."},
        {"秒", "ﾋﾞｮ'ｰ."},
        {"３秒", "ｻ'ﾝﾋﾞｮｰ."},
        // 時 after a noun or a verb form is ジ, the last part of a compound;
        // elsewhere トキ.
        {"実行時", "ｼﾞｯｺ'ｰｼﾞ."},
        {"書き込み時に", "ｶｷｺﾐ'ｼﾞﾆ."},
        {"その時", "ｿﾉﾄｷ."},
        // A noun that also stands as an adverb ends a run of nouns.
        {"すべて選択", "ｽ'ﾍﾞﾃ/ｾﾝﾀｸ."},
    };
    for (const Case& c : cases) EXPECT_EQ(pelorin::testing::Utf8(engine_->Symbols(c.text)), c.symbols) << c.text;
}

}  // namespace
}  // namespace pelorin::analysis
