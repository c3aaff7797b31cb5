// Reading the label corpus of the prosody sentences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prosody_corpus.h"

namespace pelorin::voicebuild {
namespace {

// A blank line between sentences ends the first one's labels, and the trailing blank lines after
// the last sentence are accepted rather than read as an empty sentence.
TEST(ProsodyCorpus, SentencesWithTheirLabels) {
    const std::string text =
        "# 今日は晴れ。\nxx^xx-sil+k=y/A:xx\nxx^sil-k+y=o/A:-1\n\n"
        "# 雨ですか？\nxx^xx-sil+a=m/A:xx\n\n\n";
    std::vector<LabelledSentence> sentences;
    std::string error;
    // The parser's message is streamed into the failure output, so a failed parse shows its own
    // reason.
    ASSERT_TRUE(ParseLabelCorpus(text, &sentences, &error)) << error;
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0].text, "今日は晴れ。");
    EXPECT_EQ(sentences[0].labels, (std::vector<std::string>{"xx^xx-sil+k=y/A:xx", "xx^sil-k+y=o/A:-1"}));
    EXPECT_EQ(sentences[1].text, "雨ですか？");
    EXPECT_EQ(sentences[1].labels.size(), 1u);
}

// Each case checks the exact message, with its 1-based line number, and checks that a failed parse
// leaves the output vector empty.
TEST(ProsodyCorpus, MalformedCorporaNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"xx^xx-sil+k=y/A:xx\n# 文。\nlabel\n", "line 1: a label before any sentence"},
        {"# 一つ目。\n\n# 二つ目。\nlabel\n", "line 3: the sentence \"一つ目。\" has no labels"},
        {"# 文。\nlabel\n# 最後。\n", "line 3: the sentence \"最後。\" has no labels"},
    };
    for (const Case& c : cases) {
        std::vector<LabelledSentence> sentences;
        std::string error;
        EXPECT_FALSE(ParseLabelCorpus(c.text, &sentences, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(sentences.empty());
    }
}

}  // namespace
}  // namespace pelorin::voicebuild
