// Parameter getters and setters, sign and delimiter flags, level tables.
//
// Every named parameter has four exports (all channels / one channel, get /
// set).  They are generated from one list and share four bodies that look the
// field up by name, so the checks and log texts exist once.
#include <cstdio>
#include <cstring>

#include "frame/engine_state.h"
#include "frame/engine_use.h"
#include "frame/export_call.h"
#include "frame/sign_table.h"
#include "frame/voice_loader.h"
#include "pelorin.h"

namespace pelorin {

namespace {

// Writes the value into the master block of every channel from 0 to channelCount-1. Only master
// blocks change: a channel's working block is copied from its master at the next text preset, so a
// request already preset keeps its old values.
void SetAllChannels(int index, int value) {
    EngineState& e = Engine();
    for (int ch = 0; ch < e.channelCount; ++ch) e.master[ch].value[index] = value;
}

// Checks beyond the range that a value must pass before it is written.
int SpecialSetterCheck(const NamedParam& p, int value) {
    // Engine state is only read here; nothing is written before the caller has passed this check.
    const EngineState& e = Engine();
    // Kind values go to CheckVoiceFiles, and its code is returned unchanged, so any result other
    // than PL_OK rejects the set.
    if (p.index == kKind) return CheckVoiceFiles(value);
    // YomiType 1 needs both NPM regions loaded, meaning both region sizes are non-zero. Any other
    // in-range YomiType passes without this test.
    if (p.index == kYomiType && value == 1 &&
        (e.regionSize[kRegionNpmData] == 0 || e.regionSize[kRegionNpmList] == 0)) {
        return PL_ERR_SETTING_REJECTED;
    }
    return PL_OK;
}

// In the all-channel form ch is 0, so the all-channel getter reports channel 0's master value.
int GetNamed(const char* exportName, const char* paramName, int* value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=0x%08x %d" : "in=0x%08x", PtrArg(value), ch);
    if (oneChannel) call.OnChannel(ch);
    // The initialisation check comes before the argument checks, so an uninitialised engine
    // reports PL_ERR_NOT_INITIALISED even when value is null.
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!value || (oneChannel && !ValidChannel(ch))) return call.Return(PL_ERR_ARGUMENT);
    // paramName is the stringized name from the export macro, and it is looked up in the named
    // parameter list to get the index, bounds and log name.
    const NamedParam& p = *FindNamedParam(paramName);
    *value = Engine().master[ch].value[p.index];
    // The exit text is built at run time from the parameter's outName. "%%d" turns into "%d" in
    // the built format, which gives "rtn=%d (out)<outName>=%d". snprintf cuts the text off at 48
    // bytes.
    char exitFormat[48];
    std::snprintf(exitFormat, sizeof exitFormat, "rtn=%%d (out)%s=%%d", p.outName);
    return call.Succeed(exitFormat, *value);
}

// Checks run in this order: initialisation, then inclusive range and channel, then
// SpecialSetterCheck, then the write. A failure at any step leaves every master block unchanged.
int SetNamed(const char* exportName, const char* paramName, int value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=%d %d" : "in=%d", value, ch);
    if (oneChannel) call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    const NamedParam& p = *FindNamedParam(paramName);
    // Bounds are inclusive: with min 0 and max 9, both 0 and 9 are accepted and 10 gives
    // PL_ERR_ARGUMENT.
    if (value < p.min || value > p.max || (oneChannel && !ValidChannel(ch))) return call.Return(PL_ERR_ARGUMENT);
    // Runs only on in-range values, so CheckVoiceFiles never sees a Kind outside the parameter's
    // bounds.
    const int rc = SpecialSetterCheck(p, value);
    if (rc != PL_OK) return call.Return(rc);
    if (oneChannel) {
        Engine().master[ch].value[p.index] = value;
    } else {
        SetAllChannels(p.index, value);
    }
    return call.Return(PL_OK);
}

// sign is either a single sign code or a group code, and value must be 0 or 1. The all-channel
// form writes every channel, and the Ex form writes only ch.
int SetReadSign(const char* exportName, int sign, int value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=0x%04x %d %d" : "in=0x%04x %d", sign, value, ch);
    if (oneChannel) call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!IsSignArgument(sign) || value < 0 || value > 1 || (oneChannel && !ValidChannel(ch))) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    // single is -1 for a group, otherwise the sign's index in kSigns. A single sign that
    // IsSignArgument accepts but FindSign cannot find is refused with PL_ERR_SETTING_REJECTED,
    // while the getter reports the same case as PL_ERR_SIGN_NOT_FOUND.
    const int single = IsSignGroup(sign) ? -1 : FindSign(sign);
    if (!IsSignGroup(sign) && single < 0) return call.Return(PL_ERR_SETTING_REJECTED);
    EngineState& e = Engine();
    // The channel span is [ch, ch] for one channel and [0, channelCount-1] for all channels.
    const int first = oneChannel ? ch : 0;
    const int last = oneChannel ? ch : e.channelCount - 1;
    for (int c = first; c <= last; ++c) {
        for (int i = 0; i < kSignCount; ++i) {
            // For a single sign only entry single matches. For a group, every kSigns entry whose
            // group equals sign matches: with members at indices 3 and 7, flags kReadSignFirst+3
            // and kReadSignFirst+7 are written.
            if (i == single || (single < 0 && kSigns[i].group == sign)) e.master[c].value[kReadSignFirst + i] = value;
        }
    }
    return call.Return(PL_OK);
}

int GetReadSign(const char* exportName, int sign, int* value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=0x%04x 0x%08x %d" : "in=0x%04x 0x%08x", sign, PtrArg(value), ch);
    if (oneChannel) call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (!IsSignArgument(sign) || !value || (oneChannel && !ValidChannel(ch))) return call.Return(PL_ERR_ARGUMENT);
    const ParamBlock& block = Engine().master[ch];
    if (IsSignGroup(sign)) {
        // A group reads as 1 only when all of its member flags are non-zero; one member at 0 makes
        // it 0. A group with no members in kSigns reads as 1.
        int allOn = 1;
        for (int i = 0; i < kSignCount; ++i) {
            if (kSigns[i].group == sign && block.value[kReadSignFirst + i] == 0) allOn = 0;
        }
        *value = allOn;
    } else {
        const int index = FindSign(sign);
        if (index < 0) return call.Return(PL_ERR_SIGN_NOT_FOUND);
        *value = block.value[kReadSignFirst + index];
    }
    return call.Succeed("rtn=%d (out)type=%d", *value);
}

// Delimiter flags are stored at kDelimiterFirst+index, where index is 0 to kDelimiterCount-1 and
// value is 0 or 1.
int SetDelimiter(const char* exportName, int index, int value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=%d %d %d" : "in=%d %d", index, value, ch);
    if (oneChannel) call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (index < 0 || index >= kDelimiterCount || value < 0 || value > 1 || (oneChannel && !ValidChannel(ch))) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    if (oneChannel) {
        Engine().master[ch].value[kDelimiterFirst + index] = value;
    } else {
        SetAllChannels(kDelimiterFirst + index, value);
    }
    return call.Return(PL_OK);
}

// As with the other getters, the all-channel form reads channel 0.
int GetDelimiter(const char* exportName, int index, int* value, int ch, bool oneChannel) {
    EngineUse use;
    ExportCall call(exportName, oneChannel ? "in=%d 0x%08x %d" : "in=%d 0x%08x", index, PtrArg(value), ch);
    if (oneChannel) call.OnChannel(ch);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (index < 0 || index >= kDelimiterCount || !value || (oneChannel && !ValidChannel(ch))) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    *value = Engine().master[ch].value[kDelimiterFirst + index];
    return call.Succeed("rtn=%d (out)type=%d", *value);
}

// A level table entry: the speed table lives in the loaded voice header, the
// pause tables in the process-wide tables.
enum class LevelTable { Speed, EndPause, CmdPause };

// The speed table's entry for `level`, or null when the loaded header file is
// too short to hold the table.
std::uint8_t* SpeedEntry(int level) {
    // Each level has a 4-byte entry starting at kSpeedTableOffset. Level 9 needs
    // kSpeedTableOffset+40 bytes of loaded header, and a shorter header gives null.
    const EngineState& e = Engine();
    const int offset = kSpeedTableOffset + 4 * level;
    if (offset + 4 > e.loadedHeaderBytes) return nullptr;
    return e.region[kRegionVoiceHeader] + offset;
}

// All three tables take levels 0 to 9. Speed entries are read out of the loaded voice header, and
// pause entries come from Levels(), which no channel owns.
int GetLevel(const char* exportName, LevelTable table, int level, int* value) {
    EngineUse use;
    ExportCall call(exportName, "in=%d 0x%08x", level, PtrArg(value));
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (level < 0 || level > 9 || !value) return call.Return(PL_ERR_ARGUMENT);
    if (table == LevelTable::Speed) {
        const std::uint8_t* entry = SpeedEntry(level);
        // A header too short for the entry is reported as PL_ERR_ARGUMENT, the same code as a bad
        // level.
        if (!entry) return call.Return(PL_ERR_ARGUMENT);
        std::int32_t stored;
        // memcpy reads the 32-bit value in host byte order with no alignment requirement on the
        // header bytes.
        std::memcpy(&stored, entry, sizeof stored);
        *value = stored;
    } else {
        *value = table == LevelTable::EndPause ? Levels().endPause[level] : Levels().cmdPause[level];
    }
    return call.Succeed("rtn=%d (out)param=%d", *value);
}

// Speed values must lie within kSpeedValueMin..kSpeedValueMax, and pause values within
// 0..kPauseMax, both inclusive.
int SetLevel(const char* exportName, LevelTable table, int level, int value) {
    EngineUse use;
    ExportCall call(exportName, "in=%d %d", level, value);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    const bool speed = table == LevelTable::Speed;
    const int min = speed ? kSpeedValueMin : 0;
    const int max = speed ? kSpeedValueMax : kPauseMax;
    if (level < 0 || level > 9 || value < min || value > max) return call.Return(PL_ERR_ARGUMENT);
    if (speed) {
        std::uint8_t* entry = SpeedEntry(level);
        if (!entry) return call.Return(PL_ERR_ARGUMENT);
        const std::int32_t stored = value;
        // Writes into the voice header in memory, so the new speed entry is used by later reads of
        // the loaded header.
        std::memcpy(entry, &stored, sizeof stored);
    } else {
        (table == LevelTable::EndPause ? Levels().endPause : Levels().cmdPause)[level] = value;
    }
    return call.Return(PL_OK);
}

}  // namespace

}  // namespace pelorin

using namespace pelorin;

// For X = Speed this expands into PLGetSpeed, PLSetSpeed, PLGetSpeedEx and PLSetSpeedEx. The
// string "Speed" is both the name in the log and the key that FindNamedParam looks up. The non-Ex
// forms pass channel 0 and false.
#define PELORIN_NAMED_PARAM_EXPORTS(X)                                                                     \
    PL_API int PLGet##X(int* value) { return GetNamed("PLGet" #X, #X, value, 0, false); }                  \
    PL_API int PLSet##X(int value) { return SetNamed("PLSet" #X, #X, value, 0, false); }                   \
    PL_API int PLGet##X##Ex(int* value, int ch) { return GetNamed("PLGet" #X "Ex", #X, value, ch, true); } \
    PL_API int PLSet##X##Ex(int value, int ch) { return SetNamed("PLSet" #X "Ex", #X, value, ch, true); }

extern "C" {

// Every name in this list must also be in the list that FindNamedParam searches, under exactly the
// same spelling.
PELORIN_NAMED_PARAM_EXPORTS(YomiType)
PELORIN_NAMED_PARAM_EXPORTS(Kind)
PELORIN_NAMED_PARAM_EXPORTS(Speed)
PELORIN_NAMED_PARAM_EXPORTS(Pitch)
PELORIN_NAMED_PARAM_EXPORTS(Volume)
PELORIN_NAMED_PARAM_EXPORTS(Format)
PELORIN_NAMED_PARAM_EXPORTS(Emotion)
PELORIN_NAMED_PARAM_EXPORTS(Effect)
PELORIN_NAMED_PARAM_EXPORTS(Intonation)
PELORIN_NAMED_PARAM_EXPORTS(Unvoice)
PELORIN_NAMED_PARAM_EXPORTS(EndPause)
PELORIN_NAMED_PARAM_EXPORTS(ReadTime)
PELORIN_NAMED_PARAM_EXPORTS(ReadDate)
PELORIN_NAMED_PARAM_EXPORTS(ReadTel)
PELORIN_NAMED_PARAM_EXPORTS(ReadMDate)
PELORIN_NAMED_PARAM_EXPORTS(ReadDay)
PELORIN_NAMED_PARAM_EXPORTS(ReadAlpha)
PELORIN_NAMED_PARAM_EXPORTS(ReadNum)
PELORIN_NAMED_PARAM_EXPORTS(Filter)
PELORIN_NAMED_PARAM_EXPORTS(Nasal)
PELORIN_NAMED_PARAM_EXPORTS(Command)
PELORIN_NAMED_PARAM_EXPORTS(Furigana)
PELORIN_NAMED_PARAM_EXPORTS(Furigana2)

PL_API int PLSetReadSign(int sign, int value) { return SetReadSign("PLSetReadSign", sign, value, 0, false); }
PL_API int PLGetReadSign(int sign, int* value) { return GetReadSign("PLGetReadSign", sign, value, 0, false); }
// The Ex forms check ch and read or write only that channel. The plain forms write all channels
// and read channel 0.
PL_API int PLSetReadSignEx(int sign, int value, int ch) {
    return SetReadSign("PLSetReadSignEx", sign, value, ch, true);
}
PL_API int PLGetReadSignEx(int sign, int* value, int ch) {
    return GetReadSign("PLGetReadSignEx", sign, value, ch, true);
}

// Same split as the read-sign exports: the plain setter covers all channels, and the plain getter
// reads channel 0.
PL_API int PLSetDelimiter(int index, int value) { return SetDelimiter("PLSetDelimiter", index, value, 0, false); }
PL_API int PLGetDelimiter(int index, int* value) { return GetDelimiter("PLGetDelimiter", index, value, 0, false); }
PL_API int PLSetDelimiterEx(int index, int value, int ch) {
    return SetDelimiter("PLSetDelimiterEx", index, value, ch, true);
}
PL_API int PLGetDelimiterEx(int index, int* value, int ch) {
    return GetDelimiter("PLGetDelimiterEx", index, value, ch, true);
}

// Level tables take no channel, so a change here reaches every channel.
PL_API int PLGetSpeedParam(int level, int* value) {
    return GetLevel("PLGetSpeedParam", LevelTable::Speed, level, value);
}
PL_API int PLSetSpeedParam(int level, int value) {
    return SetLevel("PLSetSpeedParam", LevelTable::Speed, level, value);
}
PL_API int PLGetEndPauseParam(int level, int* value) {
    return GetLevel("PLGetEndPauseParam", LevelTable::EndPause, level, value);
}
PL_API int PLSetEndPauseParam(int level, int value) {
    return SetLevel("PLSetEndPauseParam", LevelTable::EndPause, level, value);
}
PL_API int PLGetCmdPauseParam(int level, int* value) {
    return GetLevel("PLGetCmdPauseParam", LevelTable::CmdPause, level, value);
}
PL_API int PLSetCmdPauseParam(int level, int value) {
    return SetLevel("PLSetCmdPauseParam", LevelTable::CmdPause, level, value);
}

// effect 1 or 2 selects entry 0 or 1 of the effect tables.
PL_API int PLGetEffectParam(int effect, int* delay, int* ratio) {
    EngineUse use;
    ExportCall call("PLGetEffectParam", "in=%d 0x%08x 0x%08x", effect, PtrArg(delay), PtrArg(ratio));
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    if (effect < 1 || effect > 2 || !delay || !ratio) return call.Return(PL_ERR_ARGUMENT);
    *delay = Levels().effectDelay[effect - 1];
    *ratio = Levels().effectRatio[effect - 1];
    return call.Succeed("rtn=%d (out)delay=%d ratio=%d", *delay, *ratio);
}

PL_API int PLSetEffectParam(int effect, int delay, int ratio) {
    EngineUse use;
    ExportCall call("PLSetEffectParam", "in=%d %d %d", effect, delay, ratio);
    if (!use.Entered()) return call.Return(PL_ERR_NOT_INITIALISED);
    // Both values are checked before either is stored, so a rejected call changes neither delay
    // nor ratio.
    if (effect < 1 || effect > 2 || delay < 1 || delay > 190 || ratio < 0 || ratio > 100) {
        return call.Return(PL_ERR_ARGUMENT);
    }
    Levels().effectDelay[effect - 1] = delay;
    Levels().effectRatio[effect - 1] = ratio;
    return call.Return(PL_OK);
}

}  // extern "C"
