// What each result code of the library means, in words for the command line.
#ifndef PELORIN_CLI_RESULT_MESSAGES_H
#define PELORIN_CLI_RESULT_MESSAGES_H

namespace pelorin::cli {

// A sentence that says what went wrong (or "success" for 0).
const char* ResultMessage(int result);

}  // namespace pelorin::cli

#endif
