/*
 * Keeps the analysis options, the breath-group limit and the annotation brackets as file-scope
 * state, and ResetAnalysisOptions restores all of them together. SetAnalysisOption checks each
 * option number against its own accepted set. Options 0 and 9 are stored translated, and option 4
 * also locks or unlocks sign reading. ApplyDictionaryToOptions can override option 10, and a later
 * reset puts it back to its default of 1.
 */
#include "analysis/analysis_options.h"

#include "analysis/char_table.h"
#include "analysis/dictionary.h"

namespace pelorin::analysis {
namespace {

//                                  0  1  2  3  4  5  6  7  8  9  10 11 12 13 14 15 16 17 18
constexpr int kDefaults[kOptionCount] = {1, 1, 1, 1, 0, 6, 0, 0, 7, 0, 1, 7, 7, 1, 1, 7, 1, 0, 0};

// Starts equal to kDefaults so the options hold valid values before the first reset; the two lists
// must be kept in step.
int g_options[kOptionCount] = {1, 1, 1, 1, 0, 6, 0, 0, 7, 0, 1, 7, 7, 1, 1, 7, 1, 0, 0};

int g_phraseLimit = kDefaultPhraseLimit;
constexpr uint16_t kDefaultFuriganaOpen = 0x8179;   // 【
constexpr uint16_t kDefaultFuriganaClose = 0x817A;  // 】
uint16_t g_furiganaOpen = kDefaultFuriganaOpen;
uint16_t g_furiganaClose = kDefaultFuriganaClose;

bool IsBinary(int value) { return value == 0 || value == 1; }
bool IsRecognition(int value) { return value == 0 || value == 1 || value == 7; }

}  // namespace

void ResetAnalysisOptions() {
    for (int i = 0; i < kOptionCount; ++i) g_options[i] = kDefaults[i];
    g_phraseLimit = kDefaultPhraseLimit;
    g_furiganaOpen = kDefaultFuriganaOpen;
    g_furiganaClose = kDefaultFuriganaClose;
    LockAllSignsRead(false);
}

int SetAnalysisOption(int option, int value) {
    switch (option) {
        case 0:  // 2 sets long-vowel style on, 3 off
            if (value != 2 && value != 3) return -1;
            // Value 2 is stored as 1 and value 3 as 0, so AnalysisOption(0) never returns the
            // value that was passed.
            g_options[0] = value == 2 ? 1 : 0;
            return 0;
        case 4:
            if (!IsBinary(value)) return -1;
            g_options[4] = value;
            LockAllSignsRead(value == 1);
            return 0;
        case 5:
            if (value < 4 || value > 6) return -1;
            break;
        case 7:  // accepted, never stored
            return IsBinary(value) ? 0 : -1;
        case 8:
        case 11:
        case 12:
        case 15:
            if (!IsRecognition(value)) return -1;
            break;
        case 9:
            if (value < 10 || value > 12) return -1;
            // For example, value 11 is stored as 1.
            g_options[9] = value - 10;
            return 0;
        case 10:  // spelling letter by letter (0) needs no pronunciation tables
            // Value 1 is accepted only when the Latin tables are loaded; without them it gets -1,
            // as do 2..7 and anything above 9.
            if (value == 0 || value == 8 || value == 9 || (value == 1 && HasLatinTables())) break;
            return -1;
        case 1:
        case 2:
        case 3:
        case 6:
        case 13:
        case 14:
        case 16:
        case 17:
        case 18:
            if (!IsBinary(value)) return -1;
            break;
        default: return -1;
    }
    // Reached only through a case's break after its check passed, so a refused value never changes
    // g_options.
    g_options[option] = value;
    return 0;
}

int AnalysisOption(int option) { return option >= 0 && option < kOptionCount ? g_options[option] : -1; }

int PhraseLimit() { return g_phraseLimit; }

int SetPhraseLimitValue(int morae) {
    // For example, 5 is refused and 6 is accepted; there is no upper bound.
    if (morae <= 5) return -1;
    g_phraseLimit = morae;
    return 0;
}

uint16_t FuriganaOpenChar() { return g_furiganaOpen; }
uint16_t FuriganaCloseChar() { return g_furiganaClose; }
void SetFuriganaChars(uint16_t open, uint16_t close) {
    g_furiganaOpen = open;
    g_furiganaClose = close;
}

void ApplyDictionaryToOptions(bool hasLatinTables) {
    if (!hasLatinTables) g_options[kOptionReadAlpha] = 9;
}

}  // namespace pelorin::analysis
