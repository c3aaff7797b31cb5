#include "frame/voice_loader.h"

#include "common/scramble.h"
#include "frame/data_files.h"
#include "frame/engine_state.h"
#include "pelorin.h"

namespace pelorin {

namespace {

// Reads one whole voice file into its region and descrambles it.  A file
// that grew beyond its region since sizing is refused like a missing one:
// reading it would run past the region.
int ReadVoiceRegion(int kind, VoicePart part, Region region, int* bytesRead = nullptr) {
    EngineState& e = Engine();
    const long long length = ReadWholeFile(DataFilePath(VoiceFileName(kind, part)), e.region[region],
                                           static_cast<std::size_t>(e.regionSize[region]));
    if (length < 0) return MissingVoicePartCode(part);
    ScrambleBytes(e.region[region], static_cast<std::size_t>(length));
    if (bytesRead) *bytesRead = static_cast<int>(length);
    return PL_OK;
}

OpenFile OpenVoiceFile(int kind, VoicePart part) {
    return OpenFile(std::fopen(DataFilePath(VoiceFileName(kind, part)).c_str(), "rb"));
}

}  // namespace

int LoadVoiceSet(int kind) {
    EngineState& e = Engine();
    if (e.loadedKind == kind) return PL_OK;
    // The regions are about to be overwritten: whatever was loaded is gone.
    e.loadedKind = -1;
    int headerBytes = 0;
    int rc = ReadVoiceRegion(kind, VoicePart::Header, kRegionVoiceHeader, &headerBytes);
    if (rc == PL_OK) rc = ReadVoiceRegion(kind, VoicePart::Duration, kRegionVoiceDuration);
    if (rc == PL_OK) rc = ReadVoiceRegion(kind, VoicePart::Pitch, kRegionVoicePitch);
    if (rc == PL_OK) rc = ReadVoiceRegion(kind, VoicePart::Features, kRegionVoiceFeatures);
    if (rc != PL_OK) return rc;

    OpenFile waveforms = OpenVoiceFile(kind, VoicePart::Waveforms);
    if (!waveforms) return PL_ERR_NO_VOICE_WAVEFORMS;
    e.swdFile = std::move(waveforms);
    OpenFile joinCosts = OpenVoiceFile(kind, VoicePart::JoinCosts);
    if (!joinCosts) return PL_ERR_NO_VOICE_JOIN_COSTS;
    e.diffFile = std::move(joinCosts);

    e.loadedHeaderBytes = headerBytes;
    e.loadedKind = kind;
    return PL_OK;
}

void UnloadVoiceSet() {
    EngineState& e = Engine();
    e.swdFile.reset();
    e.diffFile.reset();
    e.loadedKind = -1;
    e.loadedHeaderBytes = 0;
}

int CheckVoiceFiles(int kind) {
    static constexpr VoicePart kOrder[] = {VoicePart::Header, VoicePart::Features, VoicePart::Waveforms,
                                           VoicePart::JoinCosts, VoicePart::Pitch, VoicePart::Duration};
    for (VoicePart part : kOrder) {
        if (FileLength(DataFilePath(VoiceFileName(kind, part))) < 0) return MissingVoicePartCode(part);
    }
    return PL_OK;
}

}  // namespace pelorin
