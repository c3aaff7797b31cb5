// The analysis options (numbers 0..18), the values behind the reading
// parameters. Each accepts a small set of byte values; a value outside it is
// refused with -1 and leaves the option unchanged.
#pragma once

namespace pelorin::analysis {

inline constexpr int kOptionCount = 19;
inline constexpr int kOptionLongVowelStyle = 0;
inline constexpr int kOptionReadAllSigns = 4;
inline constexpr int kOptionReadAlpha = 10;

// Restores every option to its default (option 4 back to 0 unlocks the signs).
void ResetAnalysisOptions();
// 0 on success, -1 for an unknown option or a refused value.
int SetAnalysisOption(int option, int value);
// The stored value (option 9 is stored as 0, 1, 2); -1 for an unknown option.
int AnalysisOption(int option);

// Called by the dictionary loader: without the Latin pronunciation tables,
// ReadAlpha is forced to 9 (no pronunciation table).
void ApplyDictionaryToOptions(bool hasLatinTables);

}  // namespace pelorin::analysis
