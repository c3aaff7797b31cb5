// Voice and reading parameters: the 333-value block of a channel, its
// defaults and ranges, the named fields behind the getter and setter exports,
// and the process-wide level tables.
#ifndef PELORIN_FRAME_PARAMS_H
#define PELORIN_FRAME_PARAMS_H

#include <cstdint>

namespace pelorin {

inline constexpr int kParamCount = 333;
inline constexpr int kSignCount = 302;
inline constexpr int kDelimiterCount = 8;

// Positions of the fields in a block.
enum ParamIndex : int {
    kYomiType = 0,
    kKind = 1,
    kSpeed = 2,
    kPitch = 3,
    kVolume = 4,
    kFormat = 5,
    kEmotion = 6,
    kEffect = 7,
    kIntonation = 8,
    kFilter = 9,
    kEndPause = 10,
    kUnvoice = 11,
    kReadTime = 12,
    kReadDate = 13,
    kReadTel = 14,
    kReadMDate = 15,
    kReadDay = 16,
    kReadAlpha = 17,
    kReadNum = 18,
    kReadSignFirst = 19,
    kDelimiterFirst = 321,
    kNasal = 329,
    kCommand = 330,
    kFurigana = 331,
    kFurigana2 = 332,
};

struct ParamBlock {
    std::int32_t value[kParamCount];
};

// A single named field: its settings key (and export name), position, range,
// default, and the word that names it in a getter's exit text.
struct NamedParam {
    const char* name;
    int index;
    int min;
    int max;
    int defaultValue;
    const char* outName;
};

// The 23 named fields, in settings-file order.
inline constexpr int kNamedParamCount = 23;
extern const NamedParam kNamedParams[kNamedParamCount];
const NamedParam* FindNamedParam(const char* name);

// A block holding every default.
const ParamBlock& DefaultParams();

// Process-wide level tables (not reset by sizing).
struct LevelTables {
    int endPause[10];
    int cmdPause[10];
    int effectDelay[2];  // Effect 1 and 2
    int effectRatio[2];
};
LevelTables& Levels();

inline constexpr int kPauseMax = 20000;
inline constexpr int kSpeedTableOffset = 172;  // in the loaded voice header
inline constexpr int kSpeedValueMin = -20;
inline constexpr int kSpeedValueMax = 150;

}  // namespace pelorin

#endif
