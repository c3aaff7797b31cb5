#include "frame/delimiters.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/text_convert.h"
#include "pelorin.h"

namespace pelorin {

namespace {

// Built-in delimiters 0..7: 。、？！，． one line feed, two line feeds.
constexpr const char* kBuiltInText[kDelimiterCount] = {"\x81\x42", "\x81\x41", "\x81\x48", "\x81\x49",
                                                       "\x81\x43", "\x81\x44", "\xFC\xFC", "\xFC\xFC\xFC\xFC"};
constexpr bool kBuiltInKeep[kDelimiterCount] = {true, true, true, true, true, true, false, false};

}  // namespace

bool DelimiterTable::Add(const char* text, int emotion, bool keep) {
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(entries_[i].text, text) == 0) return true;
    }
    const std::size_t length = std::strlen(text);
    // An empty text would match at every position without moving the cursor.
    if (count_ >= kCapacity || length == 0 || length >= sizeof entries_[0].text) return false;
    DelimiterEntry& e = entries_[count_++];
    std::memcpy(e.text, text, length + 1);
    e.emotion = emotion;
    e.keep = keep;
    // Equal lengths keep the order in which they were added.
    std::stable_sort(entries_, entries_ + count_, [](const DelimiterEntry& a, const DelimiterEntry& b) {
        return std::strlen(a.text) > std::strlen(b.text);
    });
    return true;
}

void DelimiterTable::Remove(const char* text) {
    for (int i = 0; i < count_; ++i) {
        if (std::strcmp(entries_[i].text, text) == 0) {
            std::copy(entries_ + i + 1, entries_ + count_, entries_ + i);
            --count_;
            return;
        }
    }
}

bool DelimiterTable::SwitchBuiltIn(int index, bool on) {
    if (!on) {
        Remove(kBuiltInText[index]);
        return true;
    }
    return Add(kBuiltInText[index], -1, kBuiltInKeep[index]);
}

int DelimiterTable::ApplyFlags(const ParamBlock& block) {
    int result = PL_OK;
    for (int i = 0; i < kDelimiterCount; ++i) {
        if (!SwitchBuiltIn(i, block.value[kDelimiterFirst + i] == 1)) result = PL_ERR_SETTING_REJECTED;
    }
    return result;
}

const DelimiterEntry* DelimiterTable::Match(const char* p) const {
    for (int i = 0; i < count_; ++i) {
        const DelimiterEntry& e = entries_[i];
        const std::size_t length = std::strlen(e.text);
        if (length > 0 && std::strncmp(p, e.text, length) == 0) return &e;
    }
    return nullptr;
}

int EmotionByName(const char* name) {
    static constexpr const char* kNames[] = {"COMPOSURE", "ANGER", "JOY", "SORROW"};
    for (int i = 0; i < 4; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) return i;
    }
    return -1;  // "NONE" and any other word
}

void DelimiterTable::ReadFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        // Tabs, carriage returns and line feeds separate fields; runs count as one.
        char* fields[3] = {};
        int found = 0;
        char* save = nullptr;
        for (char* field = strtok_r(line, "\t\r\n", &save); field && found < 3;
             field = strtok_r(nullptr, "\t\r\n", &save)) {
            fields[found++] = field;
        }
        if (found < 3) break;
        char converted[2 * sizeof line + 1];
        // A text that converts to nothing (control characters only) ends the
        // file like one that is too long.
        const int length = ConvertInputText(fields[0], converted);
        if (length == 0 || length > kMaxFileTextBytes) break;
        const bool keep = std::atoi(fields[2]) != 0;
        if (!Add(converted, EmotionByName(fields[1]), keep)) break;
    }
    std::fclose(f);
}

}  // namespace pelorin
