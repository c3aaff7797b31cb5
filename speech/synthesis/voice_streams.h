// The two voice files that stay open while a voice is loaded, read piece by
// piece: unit waveforms through two alternating buffers (a unit and its
// neighbour are often read in turn), join costs through a 32 KB stream
// buffer that moves forward through a matrix in storage order.
#ifndef PELORIN_SYNTHESIS_VOICE_STREAMS_H
#define PELORIN_SYNTHESIS_VOICE_STREAMS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "voice_data.h"

namespace pelorin::synthesis::voice {

// Flag of a matrix location in the join-cost directory: the matrix lies in
// the feature image (at the offset below the flag past its matrix area), not
// in the join-cost file.
inline constexpr std::uint32_t kInFileMatrix = 0x40000000u;
inline constexpr std::size_t kDirectoryEntrySize = 16;

// The join-cost directory of the feature image: entries ordered by
// (previous key, previous type, key, type).
struct JoinDirectory {
    const std::uint8_t* features = nullptr;  // the feature image
    std::size_t directory = 0;               // offset of the directory's byte count
    int count = 0;                           // entries
    std::size_t inFileMatrices = 0;          // offset of the matrix area in the image
};

// Reads from these files from now on, with empty buffers.
void OpenStreams(std::FILE* waveforms, std::FILE* joinCosts, const JoinDirectory& directory);
// Forgets the files (the frame closes them) and the buffers.
void CloseStreams();
// Forgets what the buffers hold; the files stay.
void ResetStreams();

// Waveforms: the unit's samples, still masked, as little-endian bytes; null
// when the read fails (the engine status is set).
const std::uint8_t* ReadWaveform(const UnitView& unit);
void ClearWaveformCache();
// Unmasked sample i of a unit's waveform read by ReadWaveform; 0 outside it.
int WaveSample(const std::uint8_t* raw, int sampleCount, int i);

// Join costs: selects the matrix for the pair of groups; false when the
// directory has none.  ReadJoinCost then reads one byte of it (0 and the
// engine status when it cannot).
bool SelectJoinMatrix(int prevKey, int prevType, int key, int type);
int ReadJoinCost(int prevIndex, int index);

}  // namespace pelorin::synthesis::voice

#endif
