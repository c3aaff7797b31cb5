// The six files of a speaker kind's voice in the data folder, shared by the
// library, which loads them, and the voice builder, which writes them.
//
// Kinds 0 and 1 are named by a letter, the others by their number, and the
// header of a numbered kind is "shn" rather than "22k":
//   kind 0   plf22k.dat plfdur.dat plff0.dat plfext.dat plfswd.dat plfdiff.dat
//   kind 1   plm22k.dat plmdur.dat ...
//   kind 12  pl12shn.dat pl12dur.dat pl12f0.dat pl12ext.dat pl12swd.dat pl12diff.dat
#ifndef PELORIN_COMMON_VOICE_FILES_H
#define PELORIN_COMMON_VOICE_FILES_H

#include <string>

namespace pelorin {

enum VoiceFile : int {
    kVoiceHeaderFile,    // pauses, speed and pitch tables, long vowels, the unit index
    kVoiceDurationFile,  // the duration model
    kVoicePitchFile,     // the pitch model
    kVoiceFeatureFile,   // unit features, selection settings, the join-cost directory
    kVoiceWaveformFile,  // the unit waveforms, masked sample by sample
    kVoiceJoinCostFile,  // the join-cost matrices
    kVoiceFileCount,
};

inline std::string VoiceFileName(int kind, VoiceFile file) {
    static const char* const kSuffix[kVoiceFileCount] = {"22k", "dur", "f0", "ext", "swd", "diff"};
    if (kind == 0 || kind == 1) return std::string("pl") + (kind == 0 ? "f" : "m") + kSuffix[file] + ".dat";
    return "pl" + std::to_string(kind) + (file == kVoiceHeaderFile ? "shn" : kSuffix[file]) + ".dat";
}

// The four files the library reads whole into its work buffer; they are
// scrambled (common/scramble.h).  The waveforms and the join costs stay in
// their files and are read piece by piece.
inline bool IsReadWhole(VoiceFile file) { return file != kVoiceWaveformFile && file != kVoiceJoinCostFile; }

}  // namespace pelorin

#endif
