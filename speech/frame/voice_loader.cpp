#include "frame/voice_loader.h"

#include "common/scramble.h"
#include "frame/data_files.h"
#include "frame/engine_state.h"
#include "frame/npm_store.h"
#include "pelorin.h"
#include "synthesis/synthesis.h"

namespace pelorin {

namespace {

// The four voice files read whole, with their regions, in loading order.
struct RegionFile {
    VoiceFile file;
    Region region;
};
constexpr RegionFile kRegionFiles[] = {
    {kVoiceHeaderFile, kRegionVoiceHeader},
    {kVoiceDurationFile, kRegionVoiceDuration},
    {kVoicePitchFile, kRegionVoicePitch},
    {kVoiceFeatureFile, kRegionVoiceFeatures},
};

std::string VoicePath(int kind, VoiceFile file) { return DataFilePath(VoiceFileName(kind, file)); }

// Tests every file of the kind before anything is read, so that a kind with
// a missing or oversized file leaves the loaded voice as it was.  Codes in
// loading order: header, duration, pitch, features, waveforms, join costs.
int CheckLoadable(int kind) {
    const EngineState& e = Engine();
    for (const RegionFile& f : kRegionFiles) {
        const long long length = FileLength(VoicePath(kind, f.file));
        if (length < 0 || length > e.regionSize[f.region]) return MissingVoiceFileCode(f.file);
    }
    for (VoiceFile file : {kVoiceWaveformFile, kVoiceJoinCostFile}) {
        if (FileLength(VoicePath(kind, file)) < 0) return MissingVoiceFileCode(file);
    }
    return PL_OK;
}

OpenFile OpenVoiceFile(int kind, VoiceFile file) { return OpenFile(std::fopen(VoicePath(kind, file).c_str(), "rb")); }

// The shelving filter that suits each recorded speaker; other kinds keep
// whatever filter was designed last.
void DesignFilterFor(int kind) {
    if (kind == 0 || kind == 2) synthesis::DesignShelvingFilter(2000, 0, 5);
    if (kind == 1 || kind == 3) synthesis::DesignShelvingFilter(1000, 0, 5);
}

}  // namespace

int LoadVoiceSet(int kind) {
    EngineState& e = Engine();
    if (e.loadedKind == kind) return PL_OK;
    int rc = CheckLoadable(kind);
    if (rc != PL_OK) return rc;

    // The regions are about to be overwritten: nothing is loaded until the
    // engine has taken the new images.
    synthesis::UnloadVoice();
    synthesis::UnloadTemplates();
    e.loadedKind = -1;
    int bytes[std::size(kRegionFiles)] = {};
    for (std::size_t i = 0; i < std::size(kRegionFiles); ++i) {
        const RegionFile& f = kRegionFiles[i];
        const long long length = ReadWholeFile(VoicePath(kind, f.file), e.region[f.region],
                                               static_cast<std::size_t>(e.regionSize[f.region]));
        if (length < 0) return MissingVoiceFileCode(f.file);
        ScrambleBytes(e.region[f.region], static_cast<std::size_t>(length));
        bytes[i] = static_cast<int>(length);
    }
    OpenFile waveforms = OpenVoiceFile(kind, kVoiceWaveformFile);
    if (!waveforms) return PL_ERR_NO_VOICE_WAVEFORMS;
    e.waveformFile = std::move(waveforms);
    OpenFile joinCosts = OpenVoiceFile(kind, kVoiceJoinCostFile);
    if (!joinCosts) return PL_ERR_NO_VOICE_JOIN_COSTS;
    e.joinCostFile = std::move(joinCosts);

    if (synthesis::LoadVoice(e.region[kRegionVoiceHeader], bytes[0], bytes[1], e.region[kRegionVoiceDuration],
                             e.region[kRegionVoicePitch], bytes[2], kind) != synthesis::kOk) {
        return PL_ERR_VOICE_INIT;
    }
    if (synthesis::UnitIndexSize() > static_cast<std::size_t>(kSynthesisWorkSize)) {
        synthesis::UnloadVoice();
        return PL_ERR_MEMORY;
    }
    synthesis::SetWaveformsInMemory(0);
    if (synthesis::BuildUnitIndex(e.region[kRegionSynthesisWork], kSynthesisWorkSize, e.region[kRegionVoiceFeatures],
                                  bytes[3], e.waveformFile.get(), e.joinCostFile.get()) != synthesis::kOk) {
        synthesis::UnloadVoice();
        return PL_ERR_VOICE_INIT;
    }
    DesignFilterFor(kind);
    // The templates are read again with every kind: their pitches are
    // halved for a male voice.
    rc = LoadNpmFiles(kind);
    if (rc != PL_OK) {
        synthesis::UnloadVoice();
        return rc;
    }
    e.loadedHeaderBytes = bytes[0];
    e.loadedKind = kind;
    return PL_OK;
}

void UnloadVoiceSet() {
    EngineState& e = Engine();
    synthesis::UnloadVoice();
    synthesis::UnloadTemplates();
    ResetNpmStore();
    e.waveformFile.reset();
    e.joinCostFile.reset();
    e.loadedKind = -1;
    e.loadedHeaderBytes = 0;
}

int CheckVoiceFiles(int kind) {
    static constexpr VoiceFile kOrder[] = {kVoiceHeaderFile,   kVoiceFeatureFile, kVoiceWaveformFile,
                                           kVoiceJoinCostFile, kVoicePitchFile,   kVoiceDurationFile};
    for (VoiceFile file : kOrder) {
        if (FileLength(VoicePath(kind, file)) < 0) return MissingVoiceFileCode(file);
    }
    return PL_OK;
}

}  // namespace pelorin
