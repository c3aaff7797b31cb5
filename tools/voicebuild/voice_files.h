// The six files of a voice (named in common/voice_files.h): the images the
// builder writes, and the join-cost directory with its matrices.
#ifndef PELORIN_VOICEBUILD_VOICE_FILES_H
#define PELORIN_VOICEBUILD_VOICE_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "common/voice_files.h"
#include "units.h"

namespace pelorin::voicebuild {

// Tables of the voice header.
struct VoiceHeader {
    std::int32_t pauseMs[10] = {};
    std::int32_t vowelOffsetMs[10] = {};
    float basePitch[10] = {};
    std::uint8_t longVowel[182] = {};  // indexed by mora code
};

// Feature-file settings that steer unit selection and rendering.
struct SelectionSettings {
    float modificationThreshold = 0;
    float exclusionThreshold = 0;
    float ratioLimit = 0;
    bool lastUnitNeverModified = false;
    bool keepVoicedPlosivePeriods = false;
};

// One join-cost matrix: rows = units of the previous group, columns = units of this group.
struct JoinMatrix {
    int prevKey, prevType, rows;
    int key, type, columns;
    std::uint32_t offset;  // in the join-cost file
};

struct JoinCosts {
    std::vector<JoinMatrix> directory;  // ascending (prevKey, prevType, key, type)
    std::vector<std::uint8_t> bytes;    // the join-cost file
    float scale = 0;                    // byte = distance x scale, capped at 255
};

// Matrices for every pair of groups that can follow each other in a breath
// group.  `units` must be ordered by group (LimitAndOrder).
JoinCosts BuildJoinCosts(const std::vector<Unit>& units);

struct VoiceImages {
    std::vector<std::uint8_t> files[kVoiceFileCount];  // unscrambled contents
};

// Lays out the header (with the unit index), feature and waveform images.
// Fails with a message when the units break a limit of the format.
bool BuildUnitImages(const VoiceHeader& header, int rate, const std::vector<Unit>& units, const JoinCosts& joins,
                     const SelectionSettings& settings, VoiceImages* images, std::string* error);

// Writes the six files into `folder` (ending with a separator), scrambling
// the four that the library reads whole.
bool WriteVoiceFiles(const std::string& folder, int kind, const VoiceImages& images, std::string* error);

// Bytes the engine's derived unit tables take: 8 per unit and 12 per group.
std::size_t DerivedTableSize(std::size_t units, std::size_t groups);

}  // namespace pelorin::voicebuild

#endif
