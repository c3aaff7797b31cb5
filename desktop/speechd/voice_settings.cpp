/*
 * Reads the "name=value" lines of a SET block into VoiceSettings and maps those settings onto the
 * library. Levels go from -100..100 to 0..9, punctuation modes become the ten sign groups, and the
 * settings with the engine's voices pick a speaker kind.
 */
#include "speechd/voice_settings.h"

#include <algorithm>
#include <charconv>

namespace pelorin::speechd {

namespace {

bool ParseLevel(std::string_view value, int* out) {
    int number = 0;
    const char* end = value.data() + value.size();
    // from_chars must use up the whole value, so "", "5x" and "+5" fail. A failed value leaves the
    // setting as it was.
    const auto [ptr, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || ptr != end || number < -100 || number > 100) return false;
    *out = number;
    return true;
}

bool ParseOnOff(std::string_view value, bool* out) {
    // Only the exact lowercase words are taken.
    if (value != "on" && value != "off") return false;
    *out = value == "on";
    return true;
}

bool ParsePunctuation(std::string_view value, Punctuation* out) {
    struct Mode {
        std::string_view name;
        Punctuation mode;
    };
    static constexpr Mode kModes[] = {{"none", Punctuation::None},
                                      {"some", Punctuation::Some},
                                      {"most", Punctuation::Most},
                                      {"all", Punctuation::All}};
    for (const Mode& mode : kModes) {
        if (value == mode.name) {
            *out = mode.mode;
            return true;
        }
    }
    return false;
}

}  // namespace

bool ApplySetting(std::string_view name, std::string_view value, VoiceSettings* settings) {
    if (name == "rate") return ParseLevel(value, &settings->rate);
    if (name == "pitch") return ParseLevel(value, &settings->pitch);
    if (name == "pitch_range") return ParseLevel(value, &settings->pitchRange);
    if (name == "volume") return ParseLevel(value, &settings->volume);
    if (name == "punctuation_mode") return ParsePunctuation(value, &settings->punctuation);
    if (name == "spelling_mode") return ParseOnOff(value, &settings->spelling);
    if (name == "voice") {
        // Stored unchecked; an unknown type is handled later, when KindFor falls back.
        settings->voiceType = value;
        return true;
    }
    if (name == "synthesis_voice") {
        // "NULL" clears the choice, so KindFor goes by the voice type.
        settings->synthesisVoice = value == "NULL" ? "" : value;
        return true;
    }
    return true;
}

int LevelFromSpeechd(int value) {
    // Adding 50 before the division rounds half up. 50 => 5 + 250/100 = 7, -50 => 5 - 300/100 = 2,
    // 12 => 5 and 13 => 6.
    value = std::clamp(value, -100, 100);
    // Rounded to the nearest level on either side of the middle: five
    // levels below it and four above.
    if (value >= 0) return 5 + (value * 4 + 50) / 100;
    return 5 - (-value * 5 + 50) / 100;
}

std::array<bool, 10> SignGroupsRead(Punctuation mode) {
    switch (mode) {
        case Punctuation::None: return {};
        case Punctuation::Some:
            // Signs that carry meaning of their own: units and currency, era
            // and abbreviation signs, ＃＆＊＠※ and arrows.
            return {false, false, true, true, true, false, false, false, true, false};
        case Punctuation::Most:
            // All but box drawing and plain punctuation.
            return {true, true, true, true, true, false, true, true, true, false};
        case Punctuation::All: return {true, true, true, true, true, true, true, true, true, true};
    }
    // Reached only for a value outside the enumerators, which reads no group.
    return {};
}

int KindFor(const VoiceSettings& settings, const std::vector<Voice>& voices, const std::vector<VoiceType>& types) {
    if (voices.empty()) return -1;
    const auto available = [&](int kind) {
        return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.kind == kind; });
    };
    for (const Voice& voice : voices) {
        // The first voice whose name matches exactly wins; an empty choice never matches.
        if (!settings.synthesisVoice.empty() && voice.name == settings.synthesisVoice) return voice.kind;
    }
    for (const VoiceType& type : types) {
        // The first entry of the type whose kind has a voice wins. An entry whose kind is missing
        // is passed over for later ones.
        if (type.type == settings.voiceType && available(type.kind)) return type.kind;
    }
    return voices.front().kind;
}

}  // namespace pelorin::speechd
