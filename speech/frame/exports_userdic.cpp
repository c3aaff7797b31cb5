// The user dictionary exports: one-line trampolines into the word operations
// of speech/userdic, each reporting its call by the export convention with
// an empty label and the exit text "rtn=%d".  They work without PLInitLib.
#include "frame/export_call.h"
#include "pelorin.h"
#include "userdic/dictionary_operations.h"

using namespace pelorin;

extern "C" {

// These exports take no EngineUse, so they make no initialisation check and check no argument.
// Each argument goes to the userdic operation exactly as given, and that operation's result goes
// through call.Return.
PL_API int PLDicOpen(const char* folder) {
    ExportCall call("PLDicOpen", "in=0x%08x", PtrArg(folder));
    return call.Return(userdic::OpenDictionary(folder));
}

// mode is passed to CloseDictionary unchanged. Its meaning is decided there.
PL_API int PLDicClose(int mode) {
    ExportCall call("PLDicClose", "in=%d", mode);
    return call.Return(userdic::CloseDictionary(mode));
}

// This is the flag form of registration. PLDicRegWordEx passes a kind and an attribute record to
// RegisterWordEx instead.
PL_API int PLDicRegWord(const char* headword, const char* reading, int wordFlag1, int wordFlag2) {
    ExportCall call("PLDicRegWord", "in=0x%08x 0x%08x %d %d", PtrArg(headword), PtrArg(reading), wordFlag1, wordFlag2);
    return call.Return(userdic::RegisterWord(headword, reading, wordFlag1, wordFlag2));
}

PL_API int PLDicRegWordEx(const char* headword, const char* reading, int kind, const UserWordAttributes* attributes) {
    ExportCall call("PLDicRegWordEx", "in=0x%08x 0x%08x %d 0x%08x", PtrArg(headword), PtrArg(reading), kind,
                    PtrArg(attributes));
    return call.Return(userdic::RegisterWordEx(headword, reading, kind, attributes));
}

PL_API int PLDicDelWord(const char* headword) {
    ExportCall call("PLDicDelWord", "in=0x%08x", PtrArg(headword));
    return call.Return(userdic::DeleteWord(headword));
}

// reading, wordFlag1 and wordFlag2 are outputs filled by GetWord. The log records only their
// addresses, never their contents.
PL_API int PLDicGetWord(const char* headword, char* reading, int* wordFlag1, int* wordFlag2) {
    ExportCall call("PLDicGetWord", "in=0x%08x 0x%08x 0x%08x 0x%08x", PtrArg(headword), PtrArg(reading),
                    PtrArg(wordFlag1), PtrArg(wordFlag2));
    return call.Return(userdic::GetWord(headword, reading, wordFlag1, wordFlag2));
}

// index goes to ListWord as given. The output pointers are logged as addresses only.
PL_API int PLDicListWord(int index, char* headword, char* reading, int* wordFlag1, int* wordFlag2) {
    ExportCall call("PLDicListWord", "in=%d 0x%08x 0x%08x 0x%08x 0x%08x", index, PtrArg(headword), PtrArg(reading),
                    PtrArg(wordFlag1), PtrArg(wordFlag2));
    return call.Return(userdic::ListWord(index, headword, reading, wordFlag1, wordFlag2));
}

PL_API int PLDicListWordEx(int index, char* headword, char* reading, int* kind, UserWordAttributes* attributes) {
    ExportCall call("PLDicListWordEx", "in=%d 0x%08x 0x%08x 0x%08x 0x%08x", index, PtrArg(headword), PtrArg(reading),
                    PtrArg(kind), PtrArg(attributes));
    return call.Return(userdic::ListWordEx(index, headword, reading, kind, attributes));
}

// count is an output pointer filled by GetCount.
PL_API int PLDicGetCount(int* count) {
    ExportCall call("PLDicGetCount", "in=0x%08x", PtrArg(count));
    return call.Return(userdic::GetCount(count));
}

}  // extern "C"
