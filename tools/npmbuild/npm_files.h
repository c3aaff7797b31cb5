// Writing the two template files, plnpm.dat (the recorded prosody of each
// template) and plnpm.lst (the patterns the library matches), in the layout
// of common/npm_format.h.  The images are returned plain; the caller
// scrambles them when it stores them.
#ifndef PELORIN_NPMBUILD_NPM_FILES_H
#define PELORIN_NPMBUILD_NPM_FILES_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::npmbuild {

// One phoneme entry: a code byte of the format (a vowel phoneme 1..6, a
// consonant phoneme followed by its vowel's entry, a pause, a group start or
// a slot) with its duration in ms and pitch in Hz.
struct Entry {
    std::uint8_t code = 0;
    int durationMs = 0;
    int pitchHz = 0;
};

// The entries of a slot's fixed morae in one variant: durations[i] and
// pitches[i + 1] belong to entry i; pitches[0] is the pitch where they start.
struct SlotVariant {
    std::vector<int> durations;  // m + 1 values, the last not used
    std::vector<int> pitches;    // m + 1 values
};

struct SlotDescriptor {
    std::vector<std::uint8_t> codes;      // m code bytes
    std::array<SlotVariant, 3> variants;  // slot accent 0, 1, other
};

struct TemplateProsody {
    int id = 0;
    std::vector<Entry> entries;
    std::vector<SlotDescriptor> slots;  // in the order of the slot entries
};

// plnpm.dat.  False with a message when a value does not fit its field.
bool DataImage(const std::vector<TemplateProsody>& templates, std::vector<std::uint8_t>* out, std::string* error);

// A list record: its pattern and its slots' context strings and cut markers,
// all Shift-JIS.  An empty context leaves the slot's part to be analysed alone.
struct ListSlot {
    std::string context;
    std::string cut;
};
struct ListRecord {
    int number = 0;
    int id = 0;
    std::string pattern;  // "*" for each open slot
    std::vector<ListSlot> slots;
};

// plnpm.lst.  False with a message when the list does not fit 16-bit offsets.
bool ListImage(const std::vector<ListRecord>& records, std::vector<std::uint8_t>* out, std::string* error);

}  // namespace pelorin::npmbuild

#endif
