// The two files of a user dictionary in its folder, "pldicusr.src" (the
// source text) and "pldicusr.dat" (the image), both scrambled on disk, and
// how a save replaces them as a pair.
//
// A save never touches the files in place.  It writes the new pair beside
// them as "pldicusr.src.new" and "pldicusr.dat.new", compiling the image from
// the source as read back from disk.  Only when both are complete does it
// swap them in: the old files become ".old", the new ones take their names,
// and the ".old" ones go.  A failure on the way (a full disk, a file in the
// way, a name that cannot be taken) undoes what was done, so the previous
// pair stays in place; a crash on the way leaves files from which
// RecoverInterruptedSave, run before every open and save, restores the
// previous pair, or completes the new one once both were complete.
#ifndef PELORIN_USERDIC_DICTIONARY_FILES_H
#define PELORIN_USERDIC_DICTIONARY_FILES_H

#include <string>
#include <string_view>

#include "userdic/file_access.h"
#include "userdic/image_compiler.h"
#include "userdic/image_header.h"

namespace pelorin::userdic {

inline constexpr char kSourceFileName[] = "pldicusr.src";
inline constexpr char kImageFileName[] = "pldicusr.dat";
inline constexpr char kNewSuffix[] = ".new";
inline constexpr char kOldSuffix[] = ".old";

// The folder with a separator at its end ("dic" → "dic/").
std::string FolderWithSeparator(std::string_view folder);

// Puts back what a save interrupted by a crash left (folder ends with a separator).
void RecoverInterruptedSave(FileAccess& files, const std::string& folder);

// The unscrambled source text of the dictionary in `folder`; false when it
// cannot be read.
bool ReadSourceText(FileAccess& files, const std::string& folder, std::string* text);

enum class SaveStep {
    kDone,
    kWriteSource,  // writing "pldicusr.src.new"
    kReadBack,     // reading it back
    kCompile,      // compiling the image (compile says why)
    kWriteImage,   // writing "pldicusr.dat.new"
    kReplace,      // swapping the new pair in
};

struct SaveResult {
    SaveStep failedAt = SaveStep::kDone;
    CompileResult compile;
    bool ok() const { return failedAt == SaveStep::kDone; }
};

// Writes `sourceText` (unscrambled) and the image compiled from it as the
// dictionary's pair of files.  On failure the previous files are in place.
SaveResult SaveDictionaryFiles(FileAccess& files, const std::string& folder, std::string_view sourceText,
                               const BuildTime& time);

}  // namespace pelorin::userdic

#endif
