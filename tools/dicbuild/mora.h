// Mora codes: the one-byte units in which every reading of the image is held
// (common/mora_codes.h, shared with the library's reader).  The builder only
// ever writes plain (not devoiced, not nasal) morae.
#ifndef DICBUILD_MORA_H
#define DICBUILD_MORA_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/mora_codes.h"

namespace dicbuild {

using Reading = std::vector<std::uint8_t>;

using pelorin::mora_codes::kMoraLong;    // ー
using pelorin::mora_codes::kMoraN;       // ン
using pelorin::mora_codes::kMoraSokuon;  // ッ

// Converts katakana or hiragana (UTF-8) to mora codes, longest match first
// (キャ before キ).  Returns false when a character is not kana or "ー".
bool KanaToMora(std::string_view kana, Reading& out);

// The katakana spelling of one mora code ("" for an unused code).
std::string MoraText(std::uint8_t code);
std::string ReadingText(const Reading& reading);

// The voiced counterpart of a mora (カ -> ガ, ハ -> バ, キャ -> ギャ), or 0.
std::uint8_t VoicedMora(std::uint8_t code);

}  // namespace dicbuild

#endif
