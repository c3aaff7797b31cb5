// Reading a built voice back: the unit index, groups and join-cost
// directory, for the inspector and the checks of built voices.
#ifndef PELORIN_VOICEBUILD_VOICE_READER_H
#define PELORIN_VOICEBUILD_VOICE_READER_H

#include <cstdint>
#include <string>
#include <vector>

#include "voice_files.h"

namespace pelorin::voicebuild {

struct IndexedUnit {
    int key = 0, type = 0;
    int samples = 0, storedLength = 0;
    int segStart = 0, segEnd = 0;
    std::uint32_t waveOffset = 0;
    std::vector<int> marks;
};

struct VoiceSummary {
    int rate = 0;
    std::vector<IndexedUnit> units;
    std::vector<std::pair<int, int>> groups;  // (key, type) in index order
    int joinMatrices = 0;
    std::size_t fileSizes[kVoiceFileCount] = {};
    VoiceHeader header;
};

// Reads the six files of speaker kind `kind` from `folder` (ending with a
// separator), those the library reads whole descrambled.
bool ReadVoiceImages(const std::string& folder, int kind, VoiceImages* images, std::string* error);

// Reads the six files and checks that their parts fit each other.
bool ReadVoice(const std::string& folder, int kind, VoiceSummary* out, std::string* error);

// Parses unscrambled images (the header with its unit index, the features).
bool ParseVoiceImages(const VoiceImages& images, VoiceSummary* out, std::string* error);

// The (key, type) groups that the engine asks for when it speaks each mora
// of the inventory, first and later in a group: own units, and the
// transition out of every vowel to every consonant, vowel, ﾝ and the pause.
std::vector<std::pair<int, int>> ExpectedGroups();

// Expected groups that the voice lacks: `missing` when the engine finds no
// unit at all, `fallbackOnly` when it takes the other position variant
// (a mora's first-position unit for a later one, or the reverse).
void FindMissingGroups(const VoiceSummary& voice, std::vector<std::pair<int, int>>* missing,
                       std::vector<std::pair<int, int>>* fallbackOnly);

}  // namespace pelorin::voicebuild

#endif
