// Sizing, start-up, shut-down and version exports.
#include <cstdio>
#include <new>

#include "analysis/analysis.h"
#include "common/scramble.h"
#include "frame/apply_params.h"
#include "frame/beep_cache.h"
#include "frame/data_files.h"
#include "frame/engine_lock.h"
#include "frame/engine_state.h"
#include "frame/engine_use.h"
#include "frame/export_call.h"
#include "frame/log.h"
#include "frame/param_settings.h"
#include "frame/settings_file.h"
#include "frame/version.h"
#include "frame/voice_loader.h"
#include "frame/work_buffer.h"
#include "pelorin.h"

namespace pelorin {

void FormatVersion(char out[10]) { std::snprintf(out, 10, "VER.%02d.%02d", kVersionMajor, kVersionMinor); }

namespace {

bool ValidSizingArguments(int channels, int textCapacity, const int* size) {
    return channels >= 1 && channels <= kMaxChannels && textCapacity >= 1 && textCapacity <= kMaxTextCapacity &&
           size != nullptr;
}

// Indexes the system image in its region and the given user image for text
// analysis in its 128 KiB work area, then hands it channel 0's parameters.
int StartTextAnalysis(const std::uint8_t* userImage, int userBytes) {
    EngineState& e = Engine();
    const int rc = analysis::InitTextAnalysis(e.region[kRegionSystemDic], static_cast<std::uint32_t>(e.systemDicBytes),
                                              userImage, static_cast<std::uint32_t>(userBytes),
                                              e.region[kRegionDictionaryWork], analysis::kFrameWorkAreaSize);
    if (rc != analysis::kOk) return PL_ERR_DIC_INIT;
    ApplyToAnalysis(e.master[0]);
    analysis::SetPhraseLimit(analysis::kFramePhraseLimit);
    return PL_OK;
}

// Reads the system dictionary and, when present, the user dictionary, and
// starts text analysis on them.  The previous user-dictionary block is
// released only once text analysis holds the new images; when the user
// dictionary cannot be read, analysis restarts on the new system image and
// the previous user block, so that it never indexes bytes that changed.
int LoadDictionaries() {
    EngineState& e = Engine();
    const long long systemBytes = ReadWholeFile(DataFilePath("pldicsys.dat"), e.region[kRegionSystemDic],
                                                static_cast<std::size_t>(e.regionSize[kRegionSystemDic]));
    if (systemBytes < 0) {
        // The region may hold part of a file now: nothing may read it.
        analysis::TermTextAnalysis();
        return PL_ERR_NO_SYSTEM_DIC;
    }
    ScrambleBytes(e.region[kRegionSystemDic], static_cast<std::size_t>(systemBytes));
    e.systemDicBytes = static_cast<int>(systemBytes);

    std::unique_ptr<std::uint8_t[]> block;
    long long userBytes = 0;
    int rc = PL_OK;
    const std::string userPath = DataFilePath("pldicusr.dat");
    const long long userLength = FileLength(userPath);
    if (userLength > 0) {
        const int blockSize = AlignUp4(userLength);
        block.reset(new (std::nothrow) std::uint8_t[blockSize]());
        if (!block) {
            rc = PL_ERR_MEMORY;
        } else {
            userBytes = ReadWholeFile(userPath, block.get(), static_cast<std::size_t>(blockSize));
            if (userBytes < 0) rc = PL_ERR_USER_DIC_UNREADABLE;
            else ScrambleBytes(block.get(), static_cast<std::size_t>(userBytes));
        }
    }
    if (rc != PL_OK) {
        StartTextAnalysis(e.userDicImage.get(), e.userDicImageSize);
        return rc;
    }
    rc = StartTextAnalysis(block.get(), static_cast<int>(userBytes));
    e.userDicImage = std::move(block);
    e.userDicImageSize = static_cast<int>(userBytes);
    return rc;
}

// Loads the configured kind, else the first kind 0..99 that loads, which
// then becomes every channel's kind.
int LoadStartupVoice() {
    EngineState& e = Engine();
    int rc = LoadVoiceSet(e.master[0].value[kKind]);
    for (int kind = 0; rc != PL_OK && kind <= kMaxKind; ++kind) {
        rc = LoadVoiceSet(kind);
        if (rc == PL_OK) {
            for (int ch = 0; ch < e.channelCount; ++ch) e.master[ch].value[kKind] = kind;
        }
    }
    if (rc == PL_OK) ApplyToSynthesisEngine(e.master[0]);
    return rc;
}

// True while the library is initialised, or while requests of a terminated
// run that never ended still use its regions: sizing and start-up would
// change them underneath.
bool EngineRunning() { return Engine().initialised || EngineInUse(); }

// Releases what a start-up created and forgets where the caller's buffer
// lies, so that nothing reads it once the caller has freed it.  A failed
// start-up releases too, so that a retry starts clean and no file stays open.
void ReleaseEngineResources() {
    EngineState& e = Engine();
    analysis::TermTextAnalysis();
    e.userDicImage.reset();
    e.userDicImageSize = 0;
    UnloadVoiceSet();
    e.engineLock.reset();
    e.deviceLock.reset();
    for (ChannelRecord& c : e.channel) {
        c.inputText = nullptr;
        c.convertedText = nullptr;
        c.cursor = nullptr;
    }
    for (std::uint8_t*& region : e.region) region = nullptr;
}

}  // namespace

}  // namespace pelorin

using namespace pelorin;

extern "C" {

PL_API int PLWorkBufSize(const char* dicPath, int channels, int textCapacity, int* size) {
    ExportCall call("PLWorkBufSize", "in=0x%08x %d %d 0x%08x", PtrArg(dicPath), channels, textCapacity, PtrArg(size));
    // The running engine was carved by the sizing in force: a new one would
    // change the channel count, the text capacity and the data folder under
    // its regions.
    if (EngineRunning()) return call.Return(PL_ERR_BUSY);
    if (!dicPath || !ValidSizingArguments(channels, textCapacity, size)) return call.Return(PL_ERR_ARGUMENT);
    ResetMasterParams();
    WorkBufferPlan plan;
    const int rc = PlanWorkBuffer(dicPath, channels, textCapacity, &plan);
    if (rc != PL_OK) return call.Return(rc);
    AdoptWorkBufferPlan(plan);
    *size = static_cast<int>(plan.workBufSize);
    return call.Succeed("rtn=%d (out)workbufsize=%d", *size);
}

PL_API int PLWorkBufSizeEx(const char* settingsPath, int channels, int textCapacity, int* size) {
    ExportCall call("PLWorkBufSizeEx", "in=0x%08x %d %d 0x%08x", PtrArg(settingsPath), channels, textCapacity,
                    PtrArg(size));
    if (EngineRunning()) return call.Return(PL_ERR_BUSY);
    if (!settingsPath) return call.Return(PL_ERR_ARGUMENT);
    char dicPath[kPathCapacity];
    LookupSetting(settingsPath, kSettingsSection, "DicPath", "", dicPath, sizeof dicPath);
    if (dicPath[0] == '\0') return call.Return(PL_ERR_SETTINGS_FILE);

    logs::CloseLogs();
    int rc = ValidSizingArguments(channels, textCapacity, size) ? PL_OK : PL_ERR_ARGUMENT;
    if (rc == PL_OK) rc = logs::ReadLogSettings(settingsPath);
    WorkBufferPlan plan;
    if (rc == PL_OK) {
        ResetMasterParams();
        ApplyParamSettings(settingsPath);
        rc = PlanWorkBuffer(dicPath, channels, textCapacity, &plan);
    }
    // Whatever the outcome, the logs run again with the configuration held now.
    logs::OpenLogs();
    if (rc != PL_OK) return call.Return(rc);
    AdoptWorkBufferPlan(plan);
    *size = static_cast<int>(plan.workBufSize);
    return call.Succeed("rtn=%d (out)workbufsize=%d", *size);
}

PL_API int PLInitLib(void* workBuf) {
    ExportCall call("PLInitLib", "in=0x%08x", PtrArg(workBuf));
    EngineState& e = Engine();
    if (EngineRunning()) return call.Return(PL_ERR_BUSY);
    if (!workBuf) return call.Return(PL_ERR_ARGUMENT);
    if (e.workBufSize == 0) return call.Return(PL_ERR_NOT_SIZED);

    CarveWorkBuffer(workBuf);
    e.loadedKind = -1;  // the voice regions were just cleared
    e.engineLock.emplace(1);
    e.deviceLock.emplace(1);

    int rc = LoadDictionaries();
    if (rc == PL_OK) rc = LoadStartupVoice();
    if (rc != PL_OK) {
        ReleaseEngineResources();
        return call.Return(rc);
    }
    for (ChannelRecord& c : e.channel) {
        c.talk.Clear();
        c.file.Clear();
    }
    // Built-in delimiters first, so an active built-in text keeps its entry
    // even when the delimiter file lists it too.
    e.delimiters.Clear();
    e.delimiters.ApplyFlags(e.master[0]);
    e.delimiters.ReadFile(DataFilePath("pldeli.txt"));
    ResetBeepCache();
    e.initialised = true;
    return call.Return(PL_OK);
}

PL_API void PLTermLib(void) {
    ExportCall call("PLTermLib", "in=nothing");
    EngineState& e = Engine();
    if (e.initialised) {
        // Running requests are aborted and waited for; a request that does
        // not end within the engine-lock wait keeps what it uses (its voice
        // files and locks) rather than finding them gone.
        if (StopEngineUse(kEngineLockWait)) ReleaseEngineResources();
        e.workBufSize = 0;
    }
    call.ReturnNothing("rtn=nothing");
}

PL_API int PLUpdateUserDic(void) {
    ExportCall call("PLUpdateUserDic", "in=nothing");
    if (!Engine().initialised) return call.Return(PL_ERR_NOT_INITIALISED);
    return call.Return(LoadDictionaries());
}

PL_API int PLVersion(char* out) {
    ExportCall call("PLVersion", "in=0x%08x", PtrArg(out));
    if (!out) return call.Return(PL_ERR_ARGUMENT);
    FormatVersion(out);
    return call.Succeed("rtn=%d (out)version=%s", out);
}

}  // extern "C"
