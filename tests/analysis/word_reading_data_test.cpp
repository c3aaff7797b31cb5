// Readings of everyday words over the built dictionary, where the dictionary
// builder's connection classes and word attributes decide them: sequential
// voicing in compounds (and none after a polite prefix), and which of two
// words of one spelling follows a noun.
#include <gtest/gtest.h>

#include <string>

#include "analysis/built_analysis.h"

namespace pelorin::analysis {
namespace {

using testing::BuiltAnalysis;

class WordReadingOverBuiltDictionary : public testing::BuiltAnalysisSuite {};

TEST_F(WordReadingOverBuiltDictionary, CompoundsAndSuffixes) {
    struct Case {
        const char* text;
        const char* reading;
    };
    const Case cases[] = {
        // Voiced in a compound: 版 and 箱 are は-row words UniDic marks as
        // voiced or made p.
        {"安定版", "アンテーバン"},
        {"ゴミ箱", "ゴミバコ"},
        // A polite prefix is no compound's first part.
        {"お使いのブラウザー", "オツカイノブラウザー"},
        // 様 after a noun is the suffix サマ; the formal noun よう follows の.
        {"皆様", "ミナサマ"},
        {"お客様", "オキャクサマ"},
        {"次のように", "ツギノヨーニ"},
        // A counter follows a number, not the start of a sentence: 重 and い
        // are counters too.
        {"重いファイル", "オモイファイル"},
        // The linking ヵ, in any spelling, takes the counter that needs it;
        // か that is no link is a particle before です.
        {"3か月前", "サンカゲツマエ"},
        {"1ヶ月", "イッカゲツ"},
        {"5か所", "ゴカショ"},
        {"3カ国", "サンカコク"},
        {"いずれかです", "イズレカデス"},
        // A continuative that ends a clause: the stem of a one-row verb (or
        // of れる) before a comma.
        {"処理が行われ、終了する", "ショリガオコナワレシューリョースル"},
        {"画面が開かれ、", "ガメンガヒラカレ"},
        // 下さる in kanji takes い as くださる does.
        {"確認して下さい", "カクニンシテクダサイ"},
        // 中 after a verb form read as a noun is チュー, elsewhere alone ナカ.
        {"書き込み中の箱の中", "カキコミチューノハコノナカ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine_->Reading(c.text), c.reading) << c.text << " (symbols " << engine_->Symbols(c.text) << ")";
}

}  // namespace
}  // namespace pelorin::analysis
