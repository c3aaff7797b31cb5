// Test helper: Shift-JIS (code page 932) text from UTF-8 literals, and back.
#ifndef PELORIN_TESTS_SUPPORT_SJIS_H
#define PELORIN_TESTS_SUPPORT_SJIS_H

#include <string>

namespace pelorin::testing {

std::string Sjis(const std::string& utf8);
std::string Utf8(const std::string& sjis);

}  // namespace pelorin::testing

#endif
