// The engine's entry points: start-up and shut-down, the options, and
// TextToSymbols, which converts the input, splits it into chunks, analyses
// each one and joins their symbol strings.
#include <cstring>

#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/chunk_analysis.h"
#include "analysis/dictionary.h"
#include "analysis/input_conversion.h"
#include "analysis/symbol_finish.h"
#include "analysis/temporary_words.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

// Set only once the dictionaries are loaded and the work area is laid out; every entry point but
// InitTextAnalysis returns kNotInitialised while it is false.
bool g_initialised = false;

// True when the low two bits are clear, i.e. 4-byte aligned; a null pointer also passes, so an
// absent user dictionary is caught only by the pointer/length pairing check.
bool Aligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3) == 0; }

bool IsSingleByteCharacter(uint16_t c) { return (c >= 0x20 && c <= 0x7F) || (c >= 0xA1 && c <= 0xDF); }

// Splits the converted text into runs of single-byte characters (copied as
// they are) and chunks of double-byte characters (analysed), and closes the
// string. After input conversion the whole text is one chunk; the single-byte
// path serves callers that pass converted text directly.
int SplitAndAnalyse(uint16_t* text, int length) {
    int i = 0;
    while (i < length) {
        // Codes below 0x100 are single-byte; those outside 0x20..0x7F and 0xA1..0xDF are skipped
        // with no output.
        if (text[i] < 0x100) {
            const char c = static_cast<char>(text[i++]);
            if (IsSingleByteCharacter(static_cast<uint8_t>(c)) && AppendOutput(&c, 1) != 0) return kStorageExhausted;
            continue;
        }
        const int start = i;
        while (i < length && text[i] >= 0x100) ++i;
        // The loop above stops at the first code below 0x100 or at the end, and at least one code
        // was taken, so text[i - 1] is the chunk's last character.
        const ChunkEnding ending = EndingOf(text[i - 1]);
        // Marks where this chunk's symbols begin, so the ending is written over only this chunk's
        // output.
        const int before = OutputLength();
        const int rc = AnalyzeChunk(text + start, i - start);
        if (rc != kOk) return rc;
        int room = 0;
        OutputEnd(&room);
        if (room < 1) return kStorageExhausted;
        const int written = WriteChunkEnding(OutputText() + before, OutputLength() - before, ending,
                                             AnalysisOption(kOptionPauseStyle) == 1);
        // The written length replaces the chunk's raw length, so whatever WriteChunkEnding
        // shortened or lengthened is what stays.
        SetOutputLength(before + written);
    }
    int room = 0;
    OutputEnd(&room);
    if (room < 1) return kStorageExhausted;
    SetOutputLength(FinishSymbolString(OutputText(), OutputLength()));
    return kOk;
}

}  // namespace

int InitTextAnalysis(const uint8_t* dictionary, uint32_t dictionaryLength, const uint8_t* userDictionary,
                     uint32_t userDictionaryLength, uint8_t* workArea, uint32_t workAreaSize) {
    // The user dictionary pointer and length must be both absent (null, 0) or both present; the
    // main dictionary and the work area are required.
    if (!dictionary || !workArea || !Aligned(dictionary) || !Aligned(workArea) || !Aligned(userDictionary) ||
        (userDictionary == nullptr) != (userDictionaryLength == 0))
        return kBadArgument;
    // Drops any earlier state first, so a failure on the steps below leaves the engine
    // uninitialised rather than half-loaded.
    TermTextAnalysis();
    ResetAnalysisOptions();
    if (LoadSystemDictionary(dictionary, dictionaryLength, userDictionary, userDictionaryLength) != 0)
        return kMalformedDictionary;
    // Needs LongestWord and LongestReading of the loaded dictionaries, so it must follow the load;
    // its own error code is returned unchanged.
    const int rc = LayoutWorkArea(workArea, workAreaSize, LongestWord(), LongestReading());
    if (rc != 0) {
        UnloadDictionaries();
        return rc;
    }
    g_initialised = true;
    return kOk;
}

void TermTextAnalysis() {
    // Options are reset even when the engine was never initialised.
    ResetAnalysisOptions();
    if (g_initialised) {
        UnloadDictionaries();
        ForgetWorkArea();
    }
    g_initialised = false;
}

bool TextAnalysisInitialised() { return g_initialised; }

int ReloadUserDictionary(const uint8_t* userDictionary, uint32_t userDictionaryLength) {
    if (!g_initialised) return kNotInitialised;
    if (!Aligned(userDictionary) || (userDictionary == nullptr) != (userDictionaryLength == 0)) return kBadArgument;
    return LoadUserDictionary(userDictionary, userDictionaryLength) == 0 ? kOk : kMalformedDictionary;
}

int SetAnalysisOptionChecked(int option, int value) {
    if (!g_initialised) return kNotInitialised;
    return SetAnalysisOption(option, value) == 0 ? kOk : kRefused;
}

int SetSignReadChecked(int code, int read) {
    if (!g_initialised) return kNotInitialised;
    return SetSignRead(static_cast<uint16_t>(code), read) == 0 ? kOk : kRefused;
}

int SetFuriganaOpen(int code) {
    if (!g_initialised) return kNotInitialised;
    if (code < 0 || code > 0xFFFF || !CharHasRecord(static_cast<uint16_t>(code))) return kRefused;
    // Only the opening character changes; the current closing one is kept.
    SetFuriganaChars(static_cast<uint16_t>(code), FuriganaCloseChar());
    return kOk;
}

int SetFuriganaClose(int code) {
    if (!g_initialised) return kNotInitialised;
    if (code < 0 || code > 0xFFFF || !CharHasRecord(static_cast<uint16_t>(code))) return kRefused;
    SetFuriganaChars(FuriganaOpenChar(), static_cast<uint16_t>(code));
    return kOk;
}

int SetPhraseLimit(int morae) {
    if (!g_initialised) return kNotInitialised;
    return SetPhraseLimitValue(morae) == 0 ? kOk : kRefused;
}

int TextToSymbols(const char* text, int outputSize, char* output, int reserved1, int reserved2) {
    if (!g_initialised) return kNotInitialised;
    // output may be null only together with outputSize 0; the result is then reached through
    // LastSymbols.
    if (text == nullptr || (outputSize == 0) != (output == nullptr) || outputSize < 0 || reserved1 != 0 ||
        reserved2 != 0)
        return kBadArgument;
    const size_t length = std::strlen(text);
    // Text whose length is at least a quarter of the buffer is refused; with a 4096-byte buffer,
    // up to 1023 bytes are accepted.
    if (length >= TextBufferSize() / 4) return kTextTooLong;

    // The converted text sits at the start of the text buffer; records follow it.
    auto* converted = reinterpret_cast<uint16_t*>(TextBuffer());
    const int characters = ConvertInput(text, converted);
    // Forced to 2 on every call, overriding any value set through SetAnalysisOptionChecked.
    SetAnalysisOption(kOptionLongVowelStyle, 2);
    ClearTemporaryWords();
    // Records start past the converted text plus one unit: 10 characters put them at byte 22.
    ClearRecords(static_cast<uint32_t>(characters + 1) * sizeof(uint16_t));
    ClearOutput();

    int rc = SplitAndAnalyse(converted, characters);
    if (rc != kOk) {
        // A failed call still leaves "." as its result.
        ClearOutput();
        AppendOutput(".", 1);
        // The "." and its terminator are copied only when outputSize is at least 2; otherwise
        // nothing is copied.
        if (output) std::memcpy(output, ".", outputSize >= 2 ? 2 : 0);
        return rc;
    }
    if (output == nullptr) return kOk;
    // The terminator needs one more byte: 5 symbols need outputSize 6; when it is short, output is
    // left as it was.
    if (OutputLength() + 1 > outputSize) return kOutputTooSmall;
    std::memcpy(output, OutputText(), static_cast<size_t>(OutputLength()) + 1);
    return kOk;
}

const char* LastSymbols() { return g_initialised ? OutputText() : ""; }

}  // namespace pelorin::analysis
