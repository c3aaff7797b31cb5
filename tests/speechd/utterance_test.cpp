/*
 * Tests BuildUtterance and CutCp932. BuildUtterance turns a message of a given type into cp932
 * pieces, each read as text or as characters, with a mark or pause attached after a piece.
 * CutCp932 splits cp932 text under a byte limit without splitting a two-byte character. Describe
 * renders the pieces, converting a few known words back to UTF-8 so that expectations stay
 * readable.
 */
#include <gtest/gtest.h>

#include <string>

#include "speechd/speech_text.h"
#include "speechd/utterance.h"

namespace pelorin::speechd {
namespace {

// Large enough that no test text here is cut, so the pieces reflect only marks, breaks and reading
// kind.
constexpr std::size_t kRoomy = 16384;

// Pieces as "<reading>:<text in UTF-8>[>mark][+pause]", joined by " | ".
std::string Describe(const Utterance& utterance) {
    std::string out;
    for (const UtterancePiece& piece : utterance.pieces) {
        if (!out.empty()) out += " | ";
        // Any reading other than Reading::Text is shown as C.
        out += piece.reading == Reading::Text ? "T:" : "C:";
        std::string text = piece.text;
        // Back to UTF-8 for reading the failure: the pieces here are ASCII
        // or one of a few Japanese words.
        const std::pair<std::string, std::string> words[] = {{Utf8ToCp932("今日は"), "今日は"},
                                                             {Utf8ToCp932("です"), "です"},
                                                             {Utf8ToCp932("スペース"), "スペース"},
                                                             {Utf8ToCp932("シフト"), "シフト"},
                                                             {Utf8ToCp932("マル"), "マル"}};
        for (const auto& [cp932, utf8] : words) {
            // The search resumes after the inserted UTF-8, so a replacement is never matched
            // again.
            for (std::size_t at = text.find(cp932); at != std::string::npos; at = text.find(cp932, at + utf8.size()))
                text.replace(at, cp932.size(), utf8);
        }
        out += text;
        if (piece.markAfter) out += ">" + *piece.markAfter;
        // A zero pause is left out of the description.
        if (piece.pauseAfterMs) out += "+" + std::to_string(piece.pauseAfterMs);
    }
    return out;
}

// Uses default settings apart from spelling, with the roomy limit.
std::string Build(MessageType type, const char* data, bool spelling = false) {
    VoiceSettings settings;
    settings.spelling = spelling;
    return Describe(BuildUtterance(type, data, settings, kRoomy));
}

TEST(BuildUtterance, MarksEndPiecesAndAreReportedAfterWhatPrecedesThem) {
    EXPECT_EQ(Build(MessageType::Text, "<speak>今日は<mark name=\"1\"/>です<mark name=\"2\"/></speak>"),
              "T:今日は>1 | T:です>2");
    // A mark before any text, and two marks in a row, get pieces of their own.
    EXPECT_EQ(
        Build(MessageType::Text, "<speak><mark name=\"0\"/>今日は<mark name=\"1\"/><mark name=\"2\"/>です</speak>"),
        "T:>0 | T:今日は>1 | T:>2 | T:です");
}

TEST(BuildUtterance, BreaksBecomePausesAfterTheTextBeforeThem) {
    // Consecutive breaks add up: 300 + 200 gives a 500 ms pause on the piece before them.
    EXPECT_EQ(Build(MessageType::Text, "<speak>今日は<break time=\"300ms\"/><break time=\"200ms\"/>です</speak>"),
              "T:今日は+500 | T:です");
    // A mark already ends its piece, so the break after it goes on a new empty piece.
    EXPECT_EQ(Build(MessageType::Text, "<speak>a<mark name=\"m\"/><break time=\"1s\"/>b</speak>"),
              "T:a>m | T:+1000 | T:b");
}

TEST(BuildUtterance, SpellingReadsEveryCharacterOnALineOfItsOwn) {
    EXPECT_EQ(Build(MessageType::Text, "<speak>ab c</speak>", true), "C:a\nb\nスペース\nc");
    EXPECT_EQ(Build(MessageType::Text, "<speak>今日は<say-as interpret-as=\"characters\">AB</say-as></speak>"),
              "T:今日は | C:A\nB");
}

TEST(BuildUtterance, CharactersAndKeysAreReadAsSuch) {
    EXPECT_EQ(Build(MessageType::Character, "。"), "C:マル");
    EXPECT_EQ(Build(MessageType::Character, "space"), "C:スペース");
    EXPECT_EQ(Build(MessageType::Character, "<"), "C:<");  // not SSML
    EXPECT_EQ(Build(MessageType::Key, "shift_a"), "C:シフト a");
    EXPECT_EQ(Build(MessageType::SoundIcon, "message"), "");
}

TEST(BuildUtterance, LongTextIsCutIntoPiecesTheLibraryTakes) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "今日は。";  // 8 bytes a sentence
    VoiceSettings settings;
    // Each sentence is 8 bytes, so 12 sentences (96 bytes) fit under the limit of 100 and 13 (104)
    // do not; 30 sentences give pieces of 12, 12 and 6, which is 3 pieces.
    const Utterance utterance = BuildUtterance(MessageType::Text, text, settings, 100);
    std::string joined;
    for (const UtterancePiece& piece : utterance.pieces) {
        EXPECT_LE(piece.text.size(), 100u);
        // Each piece must end on a sentence boundary.
        EXPECT_EQ(piece.text.size() % 8, 0u) << "cut inside a sentence";
        joined += piece.text;
    }
    EXPECT_EQ(joined, Utf8ToCp932(text));
    EXPECT_EQ(utterance.pieces.size(), 3u);
}

TEST(CutCp932, NeverInsideACharacter) {
    // "aあ" repeated: widths 1 and 2 alternate, so a blind cut would split "あ".
    std::string text;
    for (int i = 0; i < 50; ++i) text += "a\x82\xa0";
    // Limits run from 2, the smallest that holds a two-byte character, up to 12.
    for (std::size_t limit = 2; limit <= 12; ++limit) {
        std::string joined;
        for (const std::string& piece : CutCp932(text, limit)) {
            EXPECT_LE(piece.size(), limit);
            EXPECT_FALSE(piece.empty());
            // 0x82 is the lead byte of "あ", so a piece ending in it would have split that
            // character.
            EXPECT_NE(static_cast<unsigned char>(piece.back()), 0x82) << "limit " << limit;
            joined += piece;
        }
        EXPECT_EQ(joined, text) << "limit " << limit;
    }
    // A line feed or a full stop is the preferred place.
    EXPECT_EQ(CutCp932("abc\ndefgh", 6), (std::vector<std::string>{"abc\n", "defgh"}));
    // The cut falls right after the two-byte full stop, at 3 bytes, even though the limit of 5
    // would also fit "bc".
    EXPECT_EQ(CutCp932("a\x81\x42"
                       "bcdef",
                       5),
              (std::vector<std::string>{"a\x81\x42", "bcdef"}));
    // A lead byte at the very end counts as one byte.
    EXPECT_EQ(CutCp932("ab\x82", 2), (std::vector<std::string>{"ab", "\x82"}));
}

}  // namespace
}  // namespace pelorin::speechd
