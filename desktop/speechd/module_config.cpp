/*
 * Parses the module's configuration text line by line into a ModuleConfig that normally starts
 * from DefaultModuleConfig's values. ReadModuleConfig splits each line into words with SplitWords.
 * It matches the first word against the three keys without regard to ASCII case using SameKey, and
 * checks speaker kinds with ParseKind. Each accepted line changes the config at once, so after an
 * error the caller still holds the changes from the lines before it.
 */
#include "speechd/module_config.h"

#include <charconv>
#include <optional>

namespace pelorin::speechd {

namespace {

// The words of a line: runs of non-blank characters, or quoted strings
// ("a b" is one word).  Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // Carriage return counts as a blank so that files with CRLF line ends parse, because lines
        // are split on LF alone.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '"') {
            // A quoted word runs to the next quote, blanks included. The quotes are dropped, there
            // is no escape, and "" gives an empty word.
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            words.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII A..Z are lowered; every other byte must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool ParseKind(const std::string& text, int* kind) {
    // from_chars must consume the whole text and yield 0..99. For example "07" gives 7, while
    // "1x", "+1", "-1" and "100" fail.
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), *kind);
    return error == std::errc() && ptr == text.data() + text.size() && *kind >= 0 && *kind <= 99;
}

}  // namespace

ModuleConfig DefaultModuleConfig(std::string dataFolder) {
    ModuleConfig config;
    config.dataFolder = std::move(dataFolder);
    config.voiceNames = {{"female-0", 0}, {"male-1", 1}, {"female-2", 2}};
    config.voiceTypes = {{"male1", 1},   {"male2", 1},   {"male3", 1},   {"child_male", 1},
                         {"female1", 0}, {"female2", 2}, {"female3", 0}, {"child_female", 2}};
    return config;
}

bool ReadModuleConfig(std::string_view text, ModuleConfig* config, std::string* error) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Stepping past the end stops the loop, so a final line without a newline is still read,
        // and a trailing newline adds no empty line.
        start = end + 1;
        ++lineNumber;

        const std::optional<std::vector<std::string>> words = SplitWords(line);
        const auto fail = [&](const std::string& what) {
            *error = "line " + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        if (!words) return fail("a quotation mark is not closed");
        // Blank lines and lines whose first word starts with # are skipped. An empty quoted first
        // word reads its terminating null here and is then reported as an unknown key.
        if (words->empty() || (*words)[0][0] == '#') continue;
        const std::string& key = (*words)[0];
        int kind = 0;
        if (SameKey(key, "PelorinDataFolder")) {
            // A folder containing blanks must be quoted, since it has to arrive as exactly one
            // non-empty word.
            if (words->size() != 2 || (*words)[1].empty()) return fail("PelorinDataFolder takes one folder");
            config->dataFolder = (*words)[1];
        } else if (SameKey(key, "PelorinVoice")) {
            if (words->size() != 3 || (*words)[1].empty() || !ParseKind((*words)[2], &kind))
                return fail("PelorinVoice takes a name and a speaker kind 0..99");
            // Drops any earlier entry with the same kind or the same name, so each kind keeps one
            // name and each name one kind. For example, PelorinVoice "alto" 1 over the defaults
            // removes male-1 and lists alto for kind 1.
            std::erase_if(config->voiceNames, [&](const Voice& v) { return v.kind == kind || v.name == (*words)[1]; });
            config->voiceNames.push_back({(*words)[1], kind});
        } else if (SameKey(key, "PelorinVoiceType")) {
            if (words->size() != 3 || !ParseKind((*words)[2], &kind))
                return fail("PelorinVoiceType takes a voice type and a speaker kind 0..99");
            // Only an entry for the same type is replaced; several types may share one kind.
            std::erase_if(config->voiceTypes, [&](const VoiceType& t) { return t.type == (*words)[1]; });
            config->voiceTypes.push_back({(*words)[1], kind});
        } else {
            return fail("unknown key " + key);
        }
    }
    return true;
}

}  // namespace pelorin::speechd
