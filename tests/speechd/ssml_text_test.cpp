/*
 * Tests ParseSsml, which splits SSML into text, spelled, mark and break parts in reading order,
 * and BreakTimeMs, which reads break durations. Each part list is rendered by Describe as one
 * string and compared with the expected string.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "speechd/ssml_text.h"

namespace pelorin::speechd {
namespace {

using Kind = MessagePart::Kind;

// Prefixes each part with T, S, M or B, followed by its text or, for a break, its pause in
// milliseconds; parts are joined by " | ", and no parts give "".
std::string Describe(const std::vector<MessagePart>& parts) {
    std::string out;
    for (const MessagePart& part : parts) {
        if (!out.empty()) out += " | ";
        switch (part.kind) {
            case Kind::Text: out += "T:" + part.text; break;
            case Kind::Spelled: out += "S:" + part.text; break;
            case Kind::Mark: out += "M:" + part.text; break;
            case Kind::Break: out += "B:" + std::to_string(part.pauseMs); break;
        }
    }
    return out;
}

// An SSML input and the Describe string expected from its parts.
struct SsmlCase {
    const char* ssml;
    const char* parts;
};

// What speech-dispatcher sends, and what clients such as Orca put inside.
const SsmlCase kCases[] = {
    {"<speak>今日は&lt;b&gt;&amp;十二月</speak>", "T:今日は<b>&十二月"},
    {"plain text, no tags", "T:plain text, no tags"},
    {"<speak>今日は<mark name=\"m1\"/>です</speak>", "T:今日は | M:m1 | T:です"},
    {"<speak><mark name='a'/><mark name=\"b\" /></speak>", "M:a | M:b"},
    {"<speak>a<mark/>b</speak>", "T:ab"},  // a mark without a name reports nothing
    {"<speak>一<break time=\"250ms\"/>二<break time=\"1.5s\"/>三</speak>", "T:一 | B:250 | T:二 | B:1500 | T:三"},
    {"<speak>a<break strength=\"strong\"/>b<break/>c<break time=\"soon\"/></speak>",
     "T:a | B:700 | T:b | B:400 | T:c | B:400"},
    {"<speak>番号<say-as interpret-as=\"characters\">AB1</say-as>です</speak>", "T:番号 | S:AB1 | T:です"},
    {"<speak><say-as interpret-as=\"date\">12/15</say-as></speak>", "T:12/15"},
    {"<speak><sub alias=\"ワールドワイドウェブ\">WWW</sub>を</speak>", "T:ワールドワイドウェブを"},
    {"<speak><prosody rate=\"fast\"><voice>声</voice></prosody><p><s>文</s></p></speak>", "T:声文"},
    {"<?xml version=\"1.0\"?><!DOCTYPE speak><speak>a<!-- <mark name=\"x\"/> -->b</speak>", "T:ab"},
    {"&#x3042;&#12356;&#0;&#xD800;&bogus;&amp", "T:あい&#0;&#xD800;&bogus;&amp"},
    {"<speak>a &lt; b <unclosed", "T:a < b "},
    {"<speak><mark name=\"x>y\"/>a</speak>", "M:x>y | T:a"},
    {"", ""},
};

TEST(ParseSsml, PartsInReadingOrder) {
    for (const SsmlCase& c : kCases) {
        EXPECT_EQ(Describe(ParseSsml(c.ssml)), c.parts) << c.ssml;
    }
}

// "&amp;lt;" must come out as "&lt;", not "<": entities in attribute values are decoded only once.
TEST(ParseSsml, AttributeValuesAreDecodedOnce) {
    EXPECT_EQ(Describe(ParseSsml("<mark name=\"a&amp;lt;b\"/><sub alias=\"x&amp;lt;\">y</sub>")), "M:a&lt;b | T:x&lt;");
}

TEST(BreakTimeMs, SecondsAndMilliseconds) {
    EXPECT_EQ(BreakTimeMs("500ms"), 500);
    EXPECT_EQ(BreakTimeMs(" 2s "), 2000);
    EXPECT_EQ(BreakTimeMs("0.25s"), 250);
    // A bare number, a negative value, a unit without a number and a value too large all give -1.
    EXPECT_EQ(BreakTimeMs("500"), -1);
    EXPECT_EQ(BreakTimeMs("-1s"), -1);
    EXPECT_EQ(BreakTimeMs("ms"), -1);
    EXPECT_EQ(BreakTimeMs("100000s"), -1);
}

}  // namespace
}  // namespace pelorin::speechd
