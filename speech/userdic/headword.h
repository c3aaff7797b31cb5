// Headwords: what registration accepts and the normal form in which the
// dictionary keeps them, so that 「廻る」 and 「回る」 are one word.
#ifndef PELORIN_USERDIC_HEADWORD_H
#define PELORIN_USERDIC_HEADWORD_H

#include <string_view>

#include "userdic/user_word.h"

namespace pelorin::userdic {

// 1 to 30 bytes of double-byte characters; false for null.
bool ValidHeadword(const char* headword);

// The headword with every variant character of kVariantTable replaced by its
// standard form (「嶋」 → 「島」, 「ヶ」 → 「ケ」); other bytes stay.  The text
// is taken two bytes at a time.  `out` receives headword.size() bytes and a NUL
// and must hold them.
void NormalizeHeadword(std::string_view headword, char* out);

// The standard form of one double-byte character, the code itself when it
// is not a variant.
std::uint16_t StandardForm(std::uint16_t code);

}  // namespace pelorin::userdic

#endif
