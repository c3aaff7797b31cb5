// The nine user dictionary operations behind the PLDic exports, on one
// process-wide word list.  Each returns a result code of pelorin.h and makes
// its checks in the order the exports document; every refusal leaves the
// list as it was.  They need no initialised library and take no lock: the
// caller runs them one at a time.
//
//   OpenDictionary(folder)  reads folder/pldicusr.src into the list
//   RegisterWord...         add words (the list is then unsorted)
//   DeleteWord              removes one
//   GetWord, ListWord...    look up, by headword or by position in headword order
//   CloseDictionary(1)      sorts, writes the source file and compiles the image
//   CloseDictionary(0)      forgets the changes
#ifndef PELORIN_USERDIC_DICTIONARY_OPERATIONS_H
#define PELORIN_USERDIC_DICTIONARY_OPERATIONS_H

#include "pelorin.h"
#include "userdic/dictionary_files.h"
#include "userdic/source_file.h"

namespace pelorin::userdic {

enum CloseMode : int { kDiscard = 0, kSave = 1 };

int OpenDictionary(const char* folder);
int CloseDictionary(int mode);
int RegisterWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2);
int RegisterWordEx(const char* headword, const char* reading, int kind, const UserWordAttributes* attributes);
int DeleteWord(const char* headword);
int GetWord(const char* headword, char* reading, int* wordFlag1, int* wordFlag2);
int ListWord(int index, char* headword, char* reading, int* wordFlag1, int* wordFlag2);
int ListWordEx(int index, char* headword, char* reading, int* kind, UserWordAttributes* attributes);
int GetCount(int* count);

// Why the last OpenDictionary or CloseDictionary(kSave) failed, for messages.
struct LastFailure {
    SourceError source = SourceError::kNone;  // open: the source text
    int sourceLine = 0;
    SaveResult save;  // save: the step, and the compile result
};
const LastFailure& LastDictionaryFailure();

}  // namespace pelorin::userdic

#endif
