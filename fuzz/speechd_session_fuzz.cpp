// Any bytes as what speech-dispatcher writes to sd_pelorin after INIT: the
// session reads them as commands and blocks, and every message it would
// speak is built into an utterance.  Nothing may crash or read out of
// bounds, and every piece must fit the engine and hold whole characters.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "speechd/module_session.h"

namespace {

using namespace pelorin::speechd;

bool IsLeadByte(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

class CheckingSynthesizer final : public Synthesizer {
public:
    bool Start(std::string* status) override {
        *status = "fuzz";
        return true;
    }
    std::vector<Voice> Voices() override { return {{"female-0", 0}}; }
    std::size_t MaxPieceBytes() const override { return 64; }
    void Speak(Utterance utterance, const VoiceSettings&, SpeechEvents* events) override {
        events->Begin();
        for (const UtterancePiece& piece : utterance.pieces) {
            if (piece.text.size() > MaxPieceBytes()) std::abort();
            // Converted text holds whole characters only, and a cut never
            // parts the two bytes of one.
            for (std::size_t i = 0; i < piece.text.size(); ++i) {
                if (!IsLeadByte(static_cast<unsigned char>(piece.text[i]))) continue;
                if (++i >= piece.text.size()) std::abort();
            }
            if (piece.markAfter) events->IndexMark(*piece.markAfter);
        }
        events->End();
    }
    void Stop() override {}
    void Pause() override {}
    void Close() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input = "INIT\n";
    input.append(reinterpret_cast<const char*>(data), size);
    std::FILE* in = fmemopen(input.data(), input.size(), "r");
    std::FILE* out = std::fopen("/dev/null", "w");
    if (!in || !out) std::abort();
    CheckingSynthesizer synthesizer;
    ModuleSession(in, out, &synthesizer).Run();
    std::fclose(in);
    std::fclose(out);
    return 0;
}
