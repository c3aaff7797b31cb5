/*
 * Builds the word-frequency tables from a tab-separated list. Read hands each non-empty line,
 * minus a trailing carriage return, to AddLine. AddLine splits the line into four fields, parses
 * the count and adds it to one of three maps. Latin-letter words are keyed by their spelling in
 * small letters. Every other word is keyed by lemma id, spelling and reading joined with tabs, and
 * a katakana spelling also raises a per-lemma maximum. The lookups read these maps and return 0
 * for anything unseen.
 */
#include "frequency.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "encoding.h"

namespace dicbuild {

namespace {

constexpr std::string_view kLatin = "latin";  // the lemma id of words in Latin letters

}  // namespace

std::string WordFrequency::Key(std::string_view lemmaId, std::string_view orthBase, std::string_view formBase) {
    std::string key;
    key.reserve(lemmaId.size() + orthBase.size() + formBase.size() + 2);
    key.append(lemmaId).append(1, '\t').append(orthBase).append(1, '\t').append(formBase);
    return key;
}

bool WordFrequency::AddLine(std::string_view line) {
    std::string_view fields[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth field runs to the end of the line, so a tab inside it stops the count parse
        // short and the line is rejected.
        std::size_t end = i < 3 ? line.find('\t', start) : line.size();
        if (end == std::string_view::npos) return false;
        fields[i] = line.substr(start, end - start);
        start = end + 1;
    }
    // Only the lemma id and the count must be present; an empty spelling or reading is accepted.
    if (fields[0].empty() || fields[3].empty()) return false;
    int count = 0;
    // from_chars fails on a value outside int, and the rest check rejects trailing characters such
    // as "12x".
    auto [rest, error] = std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), count);
    if (error != std::errc() || rest != fields[3].data() + fields[3].size() || count < 0) return false;
    // A word listed twice adds up; a count past the int range stays at its top.
    if (fields[0] == kLatin) {
        // Latin words are keyed by spelling alone and the reading field is ignored, so Linux and
        // LINUX share one total.
        int& total = latin_[AsciiLower(fields[1])];
        total = count > std::numeric_limits<int>::max() - total ? std::numeric_limits<int>::max() : total + count;
        return true;
    }
    int& total = counts_[Key(fields[0], fields[1], fields[2])];
    total = count > std::numeric_limits<int>::max() - total ? std::numeric_limits<int>::max() : total + count;
    if (IsKatakana(fields[1])) {
        // The per-lemma figure is the largest running total among its katakana keys. A spelling
        // listed twice with 30 and 20 sets it to 50, even if another katakana spelling reached 40.
        int& most = katakana_[std::string(fields[0])];
        most = std::max(most, total);
    }
    return true;
}

int WordFrequency::LatinCount(std::string_view spelling) const {
    auto it = latin_.find(AsciiLower(spelling));
    return it == latin_.end() ? 0 : it->second;
}

int WordFrequency::KatakanaCount(std::string_view lemmaId) const {
    auto it = katakana_.find(std::string(lemmaId));
    return it == katakana_.end() ? 0 : it->second;
}

int WordFrequency::Count(std::string_view lemmaId, std::string_view orthBase, std::string_view formBase) const {
    auto it = counts_.find(Key(lemmaId, orthBase, formBase));
    return it == counts_.end() ? 0 : it->second;
}

WordFrequency WordFrequency::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    WordFrequency frequency;
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (!frequency.AddLine(line))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not lemma, spelling, reading, count");
    }
    // Reaching the end of the file only sets eof and fail, which end the loop; bad() means a real
    // read failure.
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return frequency;
}

}  // namespace dicbuild
