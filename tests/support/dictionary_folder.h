// A throw-away folder for a user dictionary, with its files read and
// written as the library keeps them (scrambled) or as plain bytes.
#ifndef PELORIN_TESTS_SUPPORT_DICTIONARY_FOLDER_H
#define PELORIN_TESTS_SUPPORT_DICTIONARY_FOLDER_H

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace pelorin::testing {

class DictionaryFolder {
public:
    std::string Path() const { return folder_.Path().string(); }
    std::string FilePath(const std::string& name) const { return folder_.File(name); }

    // An empty dictionary: "pldicusr.src" of 0 bytes.
    void CreateEmpty() { WriteScrambled("pldicusr.src", ""); }
    void WriteScrambled(const std::string& name, std::string text);
    void WritePlain(const std::string& name, const std::string& bytes);
    // The file's bytes, unscrambled; empty when missing.
    std::string ReadScrambled(const std::string& name) const;
    std::string ReadPlain(const std::string& name) const;
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.Path() / name); }
    // The names of the files in the folder.
    std::set<std::string> Names() const;
    // The lines of the source text, without their ends.
    std::vector<std::string> SourceLines() const;

private:
    TempFolder folder_;
};

}  // namespace pelorin::testing

#endif
