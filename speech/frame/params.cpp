/*
 * Holds the named parameter table, the block of defaults built from it, and the shared level
 * tables. FindNamedParam looks a field up by its settings key. DefaultParams builds its block once
 * from the table and the delimiter defaults. Levels hands out one mutable table set for the whole
 * process.
 */
#include "frame/params.h"

#include <cstring>

namespace pelorin {

// Each row gives key, block position, min, max, default and exit-text word. Row order follows the
// settings file, not the positions: Unvoice (11) comes before EndPause (10).
const NamedParam kNamedParams[kNamedParamCount] = {
    {"YomiType", kYomiType, 0, 1, 0, "type"},
    {"Kind", kKind, 0, 99, 0, "kind"},
    {"Speed", kSpeed, 0, 9, 5, "speed"},
    {"Pitch", kPitch, 0, 9, 5, "pitch"},
    {"Volume", kVolume, 0, 9, 5, "volume"},
    {"Format", kFormat, 0, 14, 9, "formatid"},
    {"Emotion", kEmotion, 0, 3, 0, "emotion"},
    {"Effect", kEffect, 0, 2, 0, "effect"},
    {"Intonation", kIntonation, 0, 9, 5, "into"},
    {"Filter", kFilter, 0, 1, 0, "filter"},
    {"Unvoice", kUnvoice, 0, 1, 1, "type"},
    {"EndPause", kEndPause, 0, 9, 4, "pause"},
    {"Nasal", kNasal, 0, 1, 1, "nasal"},
    {"ReadTime", kReadTime, 0, 1, 1, "type"},
    {"ReadDate", kReadDate, 0, 1, 1, "type"},
    {"ReadTel", kReadTel, 0, 1, 1, "type"},
    {"ReadMDate", kReadMDate, 0, 1, 1, "type"},
    {"ReadDay", kReadDay, 0, 1, 1, "type"},
    {"ReadAlpha", kReadAlpha, 0, 2, 0, "type"},
    {"ReadNum", kReadNum, 0, 2, 0, "type"},
    {"Command", kCommand, 0, 1, 1, "command"},
    {"Furigana", kFurigana, 0, 1, 1, "furigana"},
    {"Furigana2", kFurigana2, 0, 1, 1, "furigana"},
};

// A linear strcmp over all 23 rows; an unknown name gives nullptr.
const NamedParam* FindNamedParam(const char* name) {
    for (const NamedParam& p : kNamedParams) {
        if (std::strcmp(p.name, name) == 0) return &p;
    }
    return nullptr;
}

namespace {

// The defaults of Delimiter0 to Delimiter7, kept at kDelimiterFirst + i.
constexpr int kDelimiterDefaults[kDelimiterCount] = {1, 0, 1, 1, 0, 0, 0, 0};

// Positions not named and not delimiters, the ReadSign flags, stay at the zero of the
// value-initialised block.
ParamBlock MakeDefaults() {
    ParamBlock block{};  // every ReadSign flag defaults to 0
    for (const NamedParam& p : kNamedParams) block.value[p.index] = p.defaultValue;
    for (int i = 0; i < kDelimiterCount; ++i) block.value[kDelimiterFirst + i] = kDelimiterDefaults[i];
    return block;
}

}  // namespace

const ParamBlock& DefaultParams() {
    // Built on first use; every later call returns the same block.
    static const ParamBlock defaults = MakeDefaults();
    return defaults;
}

LevelTables& Levels() {
    // The rows are endPause, cmdPause, effectDelay and effectRatio, each indexed by level. The
    // table is set up once and then shared and writable by all callers.
    static LevelTables tables = {
        {100, 200, 300, 400, 600, 800, 1000, 1500, 2000, 2500},
        {100, 200, 300, 400, 600, 800, 1000, 1500, 2000, 2500},
        {120, 20},
        {50, 80},
    };
    return tables;
}

}  // namespace pelorin
