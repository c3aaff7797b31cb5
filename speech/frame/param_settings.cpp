#include "frame/param_settings.h"

#include <cstdio>
#include <cstring>

#include "frame/engine_state.h"
#include "frame/settings_file.h"
#include "frame/sign_table.h"

namespace pelorin {

namespace {

constexpr int kValueSize = 260;

// Every master block is written, not only the configured channels': the
// channel count of a sizing becomes the engine's only once the sizing has
// succeeded, after the parameters are read.
void SetForAllChannels(int index, int value) {
    for (ParamBlock& block : Engine().master) block.value[index] = value;
}

// Looks a key up and converts its leading number; false when the value is
// missing or empty.
bool LookupNumber(const char* path, const char* key, int* number) {
    char value[kValueSize];
    LookupSetting(path, kSettingsSection, key, "", value, sizeof value);
    if (value[0] == '\0') return false;
    *number = LeadingNumber(value);
    return true;
}

void ApplyNamed(const char* path, const char* name) {
    const NamedParam* p = FindNamedParam(name);
    int value = 0;
    if (LookupNumber(path, p->name, &value) && value >= p->min && value <= p->max) {
        SetForAllChannels(p->index, value);
    }
}

void SwitchSignOn(int signIndex) { SetForAllChannels(kReadSignFirst + signIndex, 1); }

}  // namespace

void ResetMasterParams() {
    for (ParamBlock& block : Engine().master) block = DefaultParams();
}

void ApplyParamSettings(const char* path) {
    static const char* const kLeadingKeys[] = {"YomiType", "Kind",      "Speed",   "Pitch",      "Volume",
                                               "Format",   "Emotion",   "Effect",  "Intonation", "Filter",
                                               "Unvoice",  "EndPause",  "Nasal",   "ReadTime",   "ReadDate",
                                               "ReadTel",  "ReadMDate", "ReadDay", "ReadAlpha",  "ReadNum"};
    for (const char* key : kLeadingKeys) ApplyNamed(path, key);

    // "ReadSign0".."ReadSign9" switch a whole group.
    for (int group = 0; group < kSignGroupCount; ++group) {
        char key[16];
        std::snprintf(key, sizeof key, "ReadSign%d", group);
        int value = 0;
        if (!LookupNumber(path, key, &value) || value < 0 || value > 1) continue;
        for (int i = 0; i < kSignCount; ++i) {
            if (kSigns[i].group == group) SetForAllChannels(kReadSignFirst + i, value);
        }
    }

    // "ReadSignStr" lists sign codes as byte pairs; it only switches signs on.
    char codes[kValueSize];
    LookupSetting(path, kSettingsSection, "ReadSignStr", "", codes, sizeof codes);
    const std::size_t length = std::strlen(codes);
    for (std::size_t i = 0; i + 1 < length; i += 2) {
        const int code = static_cast<unsigned char>(codes[i]) * 256 + static_cast<unsigned char>(codes[i + 1]);
        for (int s = 0; s < kSignCount; ++s) {
            if (kSigns[s].code == code) SwitchSignOn(s);
        }
    }

    for (int d = 0; d < kDelimiterCount; ++d) {
        char key[16];
        std::snprintf(key, sizeof key, "Delimiter%d", d);
        int value = 0;
        if (LookupNumber(path, key, &value) && value >= 0 && value <= 1) SetForAllChannels(kDelimiterFirst + d, value);
    }

    for (const char* key : {"Command", "Furigana", "Furigana2"}) ApplyNamed(path, key);
}

}  // namespace pelorin
