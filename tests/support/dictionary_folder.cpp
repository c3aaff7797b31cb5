/*
 * Reads and writes the files of a user dictionary in a temporary folder, either as raw bytes or
 * through ScrambleBytes. The write path and the read path both apply ScrambleBytes to the whole
 * content. SourceLines reads the scrambled source file back as a list of lines.
 */
#include "support/dictionary_folder.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/scramble.h"

namespace pelorin::testing {

namespace fs = std::filesystem;

// The text is taken by value, so the scrambling works on a copy and the caller's string is left
// unchanged.
void DictionaryFolder::WriteScrambled(const std::string& name, std::string text) {
    ScrambleBytes(text.data(), text.size());
    WritePlain(name, text);
}

void DictionaryFolder::WritePlain(const std::string& name, const std::string& bytes) {
    // Any earlier file of that name is truncated, not appended to.
    std::ofstream out(folder_.Path() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DictionaryFolder::ReadPlain(const std::string& name) const {
    std::ifstream in(folder_.Path() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string DictionaryFolder::ReadScrambled(const std::string& name) const {
    std::string text = ReadPlain(name);
    ScrambleBytes(text.data(), text.size());
    return text;
}

std::set<std::string> DictionaryFolder::Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.insert(entry.path().filename().string());
    return names;
}

std::vector<std::string> DictionaryFolder::SourceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadScrambled("pldicusr.src"));
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is dropped, so "a\r\nb\r\n" and "a\nb\n" both give {"a",
        // "b"}; a final line end adds no empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace pelorin::testing
