// pelorin dic: the user dictionary from a shell.
//
//   pelorin dic open                 create the dictionary if there is none; show its word count
//   pelorin dic add 京都 キョ’ウト    register a common noun (a reading with ／ or ｜: a phrase)
//   pelorin dic add-ex 見る ミル verb --ichidan
//   pelorin dic delete 京都
//   pelorin dic get 京都
//   pelorin dic list [--ex]
//   pelorin dic count
//
// The dictionary is the one in the data folder (--data DIR) unless --dic DIR
// names another folder.  Changes are saved at once; text is UTF-8 both ways.
#ifndef PELORIN_CLI_DIC_COMMAND_H
#define PELORIN_CLI_DIC_COMMAND_H

#include <span>
#include <string>

namespace pelorin::cli {

// Runs "pelorin dic" with the arguments after "dic"; `dataFolder` is the data
// folder when no option names one.  Returns the command's exit code: 0
// success, 1 the library refused, 2 bad usage.
int RunDic(std::span<char* const> args, const std::string& dataFolder);

// The usage lines of "pelorin dic".
extern const char* const kDicHelp;

}  // namespace pelorin::cli

#endif
