// UTF-8 on the command line, Shift-JIS (code page 932) at the library.
#ifndef PELORIN_CLI_TEXT_ENCODING_H
#define PELORIN_CLI_TEXT_ENCODING_H

#include <optional>
#include <string>

namespace pelorin::cli {

// Nothing when the text holds a character that code page 932 lacks or is not
// valid UTF-8.
std::optional<std::string> Utf8ToCp932(const std::string& utf8);
std::optional<std::string> Cp932ToUtf8(const std::string& cp932);

}  // namespace pelorin::cli

#endif
