/*
 * Turns one protocol message into an Utterance for the engine. BuildUtterance reads Text messages
 * as SSML parts and Character and Key messages as one text, and feeds them to an UtteranceBuilder.
 * The builder converts UTF-8 to code page 932, cuts it with CutCp932 so no piece passes the
 * engine's limit, and hangs marks and pauses on the last piece. Sound icons add nothing, so their
 * utterance has no pieces.
 */
#include "speechd/utterance.h"

#include "speechd/speech_text.h"
#include "speechd/ssml_text.h"

namespace pelorin::speechd {

namespace {

// In code page 932 these bytes open a two-byte character; any other byte is a character of its
// own.
bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

constexpr std::string_view kFullStop = "\x81\x42";  // "。" in code page 932

class UtteranceBuilder {
public:
    explicit UtteranceBuilder(std::size_t maxPieceBytes) : maxPieceBytes_(maxPieceBytes) {}

    // UTF-8 text; read as characters, it holds one character or key name
    // a line.
    void AddText(std::string_view utf8, Reading reading) {
        // Every cut piece keeps the same reading and starts with no pause and no mark.
        for (std::string& piece : CutCp932(Utf8ToCp932(utf8), maxPieceBytes_)) {
            utterance_.pieces.push_back({std::move(piece), reading, 0, std::nullopt});
        }
    }

    void AddMark(std::string name) {
        UtterancePiece* last = Last();
        // A piece holds one mark, and a mark that follows a pause gets an empty piece of its own
        // rather than sharing the pausing piece.
        if (!last || last->markAfter || last->pauseAfterMs > 0) {
            utterance_.pieces.push_back({});
            last = Last();
        }
        last->markAfter = std::move(name);
    }

    void AddPause(int ms) {
        UtterancePiece* last = Last();
        // Breaks in a row add up: 200 then 300 ms give one pause of 500. A piece that already
        // carries a mark takes no pause, so an empty piece is added for it.
        if (!last || last->markAfter) {
            utterance_.pieces.push_back({});
            last = Last();
        }
        last->pauseAfterMs += ms;
    }

    Utterance Take() { return std::move(utterance_); }

private:
    UtterancePiece* Last() { return utterance_.pieces.empty() ? nullptr : &utterance_.pieces.back(); }

    std::size_t maxPieceBytes_;
    Utterance utterance_;
};

}  // namespace

std::vector<std::string> CutCp932(std::string_view text, std::size_t maxBytes) {
    std::vector<std::string> pieces;
    while (!text.empty()) {
        if (text.size() <= maxBytes) {
            pieces.emplace_back(text);
            break;
        }
        // Walk whole characters up to the limit, remembering the last place
        // after a line or a sentence.
        std::size_t i = 0;
        std::size_t lastWhole = 0;
        std::size_t lastBreak = 0;
        while (i < text.size()) {
            // A lead byte at the very end of the text counts as one byte, so the walk never reads
            // past the text.
            const std::size_t width = IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
            // The character that would cross the limit is left whole for the next piece.
            if (i + width > maxBytes) break;
            const bool sentenceEnd = width == 2 && text.substr(i, 2) == kFullStop;
            i += width;
            lastWhole = i;
            if (sentenceEnd || text[i - 1] == '\n') lastBreak = i;
        }
        // With maxBytes 6 and "ab。cdef" (8 bytes), the walk stops before "e" with lastBreak 4, so
        // the pieces are "ab。" and "cdef". Without a break the cut falls at lastWhole, 6.
        const std::size_t cut = lastBreak > 0 ? lastBreak : lastWhole;
        pieces.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    return pieces;
}

Utterance BuildUtterance(MessageType type, std::string_view data, const VoiceSettings& settings,
                         std::size_t maxPieceBytes) {
    UtteranceBuilder builder(maxPieceBytes);
    switch (type) {
        case MessageType::Text:
            for (const MessagePart& part : ParseSsml(data)) {
                switch (part.kind) {
                    case MessagePart::Kind::Text:
                        // Spelling mode reads ordinary text character by character as well.
                        if (settings.spelling) builder.AddText(SpelledText(part.text), Reading::Characters);
                        else builder.AddText(part.text, Reading::Text);
                        break;
                    case MessagePart::Kind::Spelled:
                        builder.AddText(SpelledText(part.text), Reading::Characters);
                        break;
                    case MessagePart::Kind::Mark: builder.AddMark(part.text); break;
                    case MessagePart::Kind::Break: builder.AddPause(part.pauseMs); break;
                }
            }
            break;
        case MessageType::Character:
            // The server sends the space character as the word "space".
            builder.AddText(CharacterText(data == "space" ? " " : data), Reading::Characters);
            break;
        case MessageType::Key: builder.AddText(KeyText(data), Reading::Characters); break;
        // Nothing is added, so the utterance has no pieces.
        case MessageType::SoundIcon: break;
    }
    return builder.Take();
}

}  // namespace pelorin::speechd
