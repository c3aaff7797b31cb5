/*
 * Starts the text analysis engine on a system image read from the data folder, inside an
 * 8-byte-aligned work area, and turns UTF-8 text into readings. Symbols converts the text to Shift
 * JIS and asks the engine for its symbol string. Katakana then picks the half-width katakana out
 * of that string and widens them through the engine's own input conversion. The constructor must
 * succeed (ok_) before the other calls give results, and the destructor always ends the engine.
 */
#include "analysis/built_analysis.h"

#include <cstdio>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/data_image.h"
#include "analysis/input_conversion.h"
#include "common/scramble.h"
#include "support/sjis.h"

namespace pelorin::testing {

BuiltAnalysis::BuiltAnalysis(const std::string& dataDir) {
    uint32_t size = 0;
    image_ = ReadSystemImage(dataDir, &size);
    if (image_.empty()) return;
    area_.assign(analysis::kFrameWorkAreaSize / 8, 0);
    ok_ = analysis::InitTextAnalysis(reinterpret_cast<const uint8_t*>(image_.data()), static_cast<uint32_t>(size),
                                     nullptr, 0, reinterpret_cast<uint8_t*>(area_.data()),
                                     analysis::kFrameWorkAreaSize) == 0;
    if (ok_) ResetOptions();
}

// Runs even when the image was empty or initialisation failed.
BuiltAnalysis::~BuiltAnalysis() { analysis::TermTextAnalysis(); }

void BuiltAnalysis::ResetOptions() {
    analysis::ResetAnalysisOptions();
    analysis::SetAnalysisOptionChecked(analysis::kOptionNasal, 0);
    analysis::SetAnalysisOptionChecked(analysis::kOptionUnvoice, 0);
    analysis::SetAnalysisOptionChecked(analysis::kOptionUnvoiceAtEnd, 0);
    analysis::SetPhraseLimit(analysis::kFramePhraseLimit);
}

std::string BuiltAnalysis::Symbols(const std::string& utf8, int* rc) {
    const std::string sjis = Sjis(utf8);
    std::string out(4096, '\0');
    // A nonzero code means failure, and the caller gets an empty string.
    const int code = analysis::TextToSymbols(sjis.c_str(), static_cast<int>(out.size()), out.data(), 0, 0);
    if (rc) *rc = code;
    if (code != 0) return "";
    // The engine writes a NUL-terminated string, so the padding after it is cut.
    out.resize(out.find('\0'));
    return out;
}

std::string BuiltAnalysis::Katakana(const std::string& symbols, bool keepPauses) {
    // The half-width katakana of the symbol string, made full width by the
    // engine's own input conversion; marks and pause digits dropped.
    std::string kana, result;
    // Converts the current katakana run as a whole and empties it.
    auto flush = [&]() {
        if (kana.empty()) return;
        std::vector<uint16_t> wide(kana.size() + 1);
        const int n = analysis::ConvertInput(kana.c_str(), wide.data());
        std::string sjis;
        for (int i = 0; i < n; ++i) {
            // Each converted unit is a two-byte Shift JIS code, written high byte first.
            sjis += static_cast<char>(wide[i] >> 8);
            sjis += static_cast<char>(wide[i] & 0xFF);
        }
        result += Utf8(sjis);
        kana.clear();
    };
    for (size_t i = 0; i < symbols.size(); ++i) {
        const auto c = static_cast<unsigned char>(symbols[i]);
        // Bytes 0xA1 to 0xDF are Shift JIS half-width katakana. Any other byte ends a run, and
        // only '|' survives, when keepPauses is set.
        if (c >= 0xA1 && c <= 0xDF) {
            kana += static_cast<char>(c);
            continue;
        }
        flush();
        if (c == '|' && keepPauses) result += '|';
    }
    // Converts a run that reaches the end of the string.
    flush();
    return result;
}

std::string BuiltAnalysis::Reading(const std::string& utf8) { return Katakana(Symbols(utf8), false); }
std::string BuiltAnalysis::ReadingWithPauses(const std::string& utf8) { return Katakana(Symbols(utf8), true); }

}  // namespace pelorin::testing
