// Readings as the user dictionary takes and gives them: full-width katakana
// and "ー", with "’" standing after the mora that carries the accent fall, and
// in phrases the boundary marks "／" and "｜".  The dictionary keeps a
// reading without its accent mark and the accent as a count of morae:
// 「キョ’ウト」 is kept as 「キョウト」 with accent 1.
#ifndef PELORIN_USERDIC_READING_H
#define PELORIN_USERDIC_READING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelorin::userdic {

inline constexpr std::uint16_t kAccentMark = 0x8166;     // ’
inline constexpr std::uint16_t kBoundaryMark = 0x815E;   // ／
inline constexpr std::uint16_t kPauseMark = 0x8162;      // ｜
inline constexpr std::uint16_t kLongVowelMark = 0x815B;  // ー
inline constexpr std::uint16_t kNoReadingMark = 0x824F;  // ０ first: the word has no reading of its own
inline constexpr std::uint16_t kFirstKatakana = 0x8340;  // ァ
inline constexpr std::uint16_t kLastKatakana = 0x8396;   // ヶ

// A reading argument of the registration functions: 1 to 32 bytes of
// katakana, "ー", "’", "／" and "｜"; at 32 bytes exactly one "’" and no
// "／" or "｜", so that 30 bytes remain once the mark is taken out.  It must
// also hold at least one kana or "ー", and a reading without "／" or "｜"
// (never a phrase) at most one "’": the dictionary keeps such a reading
// without its first mark, and neither an empty reading nor a second mark can
// be kept.  False for null.
bool ValidReading(const char* reading);

// The reading holds "／" or "｜", the marks of a phrase.
bool HoldsPhraseMark(std::string_view reading);

// Morae of a text of double-byte characters: every character except the
// small ァ ィ ゥ ェ ォ ャ ュ ョ, which join the kana before them (「キョウ」
// has two).  "ッ", "ー" and "ヮ" count.
int MoraCount(std::string_view text);

// The reading without its first "’" into `out` (which holds reading.size()
// + 1 bytes), and the accent: the morae before that mark, 0 without one.
int SplitAccentMark(std::string_view reading, char* out);

// The reading with "’" after the longest prefix of whole characters whose
// mora count is `accent` (「キョウト」, 1 → 「キョ’ウト」); unchanged for
// accent 0 or when no prefix has that count.  `out` holds outSize bytes; the
// result is cut to fit (callers give room for reading.size() + 3).
void InsertAccentMark(std::string_view reading, int accent, char* out, std::size_t outSize);

// The last double-byte character of a text, 0 for an empty one.
std::uint16_t LastCharacter(std::string_view text);

}  // namespace pelorin::userdic

#endif
