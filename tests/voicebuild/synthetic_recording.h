// A small recording made without the HTS tools: timed labels written here,
// a pulse train at a fixed pitch for voiced phonemes, noise for voiceless
// ones and silence for closures and pauses.
#ifndef PELORIN_TESTS_VOICEBUILD_SYNTHETIC_RECORDING_H
#define PELORIN_TESTS_VOICEBUILD_SYNTHETIC_RECORDING_H

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "recording.h"

namespace pelorin::voicebuild::testing {

struct Phone {
    const char* name;
    int ms;
    int phrase = 1;  // accent phrase in its breath group, from 1
    int accent = 0;
};

inline bool IsVoicelessName(const std::string& n) {
    return n == "k" || n == "t" || n == "s" || n == "sh" || n == "ch" || n == "ts" || n == "h" || n == "f" ||
           n == "p" || n == "I" || n == "U";
}
inline bool IsSilentName(const std::string& n) { return n == "sil" || n == "pau" || n == "cl"; }

// Timed label lines in the form hts_engine writes with -od (100 ns units).
inline std::string LabelText(const std::vector<Phone>& phones) {
    std::string text;
    long long t = 0;
    int group = 1;
    for (std::size_t i = 0; i < phones.size(); ++i) {
        const Phone& p = phones[i];
        const std::string name = p.name;
        long long end = t + p.ms * 10000LL;
        std::string label = "xx^xx-" + name + "+xx=xx/A:0+1+1";
        if (name == "sil" || name == "pau") {
            label += "/F:xx_xx#xx_xx@xx_xx|xx_xx/I:xx-xx@xx+xx";
            if (i > 0) ++group;
        } else {
            int morae = 0;
            for (const Phone& q : phones)
                if (q.phrase == p.phrase) ++morae;
            label += "/F:" + std::to_string(morae) + "_" + std::to_string(p.accent) + "#0_xx@" +
                     std::to_string(p.phrase) + "_1|1_1/I:1-1@" + std::to_string(group) + "+1&1-1";
        }
        text += std::to_string(t) + " " + std::to_string(end) + " " + label + "\n";
        t = end;
    }
    return text;
}

// Builds the recording at `rate` with a pitch of `f0` Hz in voiced phonemes.
inline Recording MakeRecording(const std::vector<Phone>& phones, int rate = 22050, float f0 = 200,
                               bool mergeGlides = false) {
    Recording rec;
    rec.rate = rate;
    rec.framePeriod = rate * 0.005;
    std::uint32_t noise = 12345;
    const int period = static_cast<int>(rate / f0);
    for (const Phone& p : phones) {
        const int count = p.ms * rate / 1000;
        const std::string n = p.name;
        for (int i = 0; i < count; ++i) {
            const int at = static_cast<int>(rec.samples.size());
            double v = 0;
            if (IsVoicelessName(n)) {
                noise = noise * 1664525u + 1013904223u;
                v = static_cast<int>(noise >> 20) - 2048;
            } else if (!IsSilentName(n)) {
                int phase = at % period;  // a decaying resonance after every pulse
                v = 8000 * std::exp(-phase / 20.0) * std::cos(2 * 3.14159265 * 700 * phase / rate);
            }
            rec.samples.push_back(static_cast<std::int16_t>(v));
        }
    }
    // F0 per frame: voiced wherever the frame's centre lies in a voiced phoneme.
    std::vector<bool> voiced(rec.samples.size(), false);
    int at = 0;
    for (const Phone& p : phones) {
        const int count = p.ms * rate / 1000;
        const bool v = !IsVoicelessName(p.name) && !IsSilentName(p.name);
        for (int i = 0; i < count; ++i) voiced[static_cast<std::size_t>(at + i)] = v;
        at += count;
    }
    for (double c = rec.framePeriod / 2; c < static_cast<double>(rec.samples.size()); c += rec.framePeriod)
        rec.f0.push_back(voiced[static_cast<std::size_t>(c)] ? f0 : 0.0f);
    std::string error;
    std::vector<LabelPhone> labels;
    ParseTimedLabels(LabelText(phones), &labels, &error);
    BuildMorae(labels, rate, MoraOptions{mergeGlides}, &rec);
    return rec;
}

}  // namespace pelorin::voicebuild::testing

#endif
