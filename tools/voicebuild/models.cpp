#include "models.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "common/little_endian.h"
#include "inventory.h"

namespace pelorin::voicebuild {
namespace {

enum : int {
    kFlagBeforeBoundary = 1,
    kFlagBeforeGroupEnd = 2,
    kFlagLookAhead = 4,
    kFlagAfterPause = 8,
};

constexpr int kLengthFactors = 16;  // factor = mora count, up to 15
// A key gets a slope over the phrase length when it has this many
// observations, spread over phrase lengths with at least this variance
// (morae squared); the slope is at most this many ms per mora.
constexpr std::size_t kMinSlopeObservations = 8;
constexpr double kMinLengthVariance = 1.0;
constexpr double kMaxSlopeMs = 6.0;

int Ms(int samples, int rate) { return static_cast<int>(static_cast<long long>(samples) * 1000 / rate); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

std::vector<TimedPhoneme> PhrasePhonemes(const Recording& rec, int phraseIndex, int* left) {
    const RecordedPhrase& ph = rec.phrases[phraseIndex];
    const RecordedGroup& g = rec.groups[ph.group];
    std::vector<TimedPhoneme> list;
    list.push_back({*left, 0, 0});
    for (int j = ph.firstMora; j < ph.firstMora + ph.moraCount; ++j) {
        const RecordedMora& m = rec.morae[j];
        if (m.longVowel && list.size() > 1 && list.back().phoneme >= 1 && list.back().phoneme <= 5) {
            list.back().phoneme += kPhFirstLong - 1;
            list.back().durationMs += Ms(m.end - m.vowelStart, rec.rate);
            continue;
        }
        int consonant = MoraConsonant(m.code), vowel = MoraVowel(m.code);
        if (consonant != 0) list.push_back({consonant, 0, Ms(m.vowelStart - m.consonantStart, rec.rate)});
        if (IsDevoiced(m.code)) {
            list.back().phoneme = DevoicedPhoneme(m.code);
        } else if (vowel != 0) {
            list.push_back({vowel, 0, Ms(m.end - m.vowelStart, rec.rate)});
        }
    }
    const std::size_t n = list.size() - 1;
    const bool groupFinal = phraseIndex == g.firstPhrase + g.phraseCount - 1;
    const bool lastGroup = ph.group == static_cast<int>(rec.groups.size()) - 1;
    const int pause = lastGroup ? kPhFinalPause : kPhPause;
    if (groupFinal) {
        if (n >= 1) list[n - 1].flags |= kFlagBeforeGroupEnd;
        list.push_back({pause, 0, 0});
    } else {
        list[n].flags |= kFlagBeforeBoundary;
        int code = rec.morae[rec.phrases[phraseIndex + 1].firstMora].code;
        list.push_back({MoraConsonant(code) != 0 ? MoraConsonant(code) : MoraVowel(code), kFlagLookAhead, 0});
    }
    if (list[0].phoneme == kPhPause) {
        if (n + 1 >= 2) list[2].flags |= kFlagAfterPause;
    } else {
        list[0].flags = kFlagLookAhead;
        list[1].flags = kFlagLookAhead;
    }
    *left = groupFinal ? pause : list[n].phoneme;
    return list;
}

void DurationKey(const std::vector<TimedPhoneme>& list, std::size_t i, int key[3]) {
    const int f = list[i].flags;
    key[0] = list[i - 1].phoneme + 64 * ((f >> 2) & 1) + 128 * ((f >> 3) & 1);
    key[1] = list[i].phoneme + 128;
    key[2] = list[i + 1].phoneme + 64 * (f & 1) + 128 * ((f >> 1) & 1);
}

namespace {

using DurationObservations = std::map<std::uint32_t, std::vector<std::pair<double, double>>>;

std::uint32_t PackKey(int a, int b, int c) { return static_cast<std::uint32_t>((a << 16) | (b << 8) | c); }

// Observations (duration, length factor) under every key the engine tries:
// the full key with flags, then the fall-backs without them.
DurationObservations ObserveDurations(const std::vector<Recording>& recordings) {
    DurationObservations observed;
    for (const Recording& rec : recordings) {
        int left = kPhPause;
        for (std::size_t p = 0; p < rec.phrases.size(); ++p) {
            std::vector<TimedPhoneme> list = PhrasePhonemes(rec, static_cast<int>(p), &left);
            const double g = std::min(rec.phrases[p].moraCount, kLengthFactors - 1);
            for (std::size_t i = 1; i + 1 < list.size(); ++i) {
                int ph = list[i].phoneme;
                if (ph == kPhPause || ph == kPhFinalPause) continue;
                int key[3];
                DurationKey(list, i, key);
                int l = list[i - 1].phoneme, r = list[i + 1].phoneme;
                std::pair<double, double> o{static_cast<double>(list[i].durationMs), g};
                std::uint32_t keys[5] = {PackKey(key[0], key[1], key[2]), PackKey(l, key[1], r), PackKey(l, key[1], 0),
                                         PackKey(0, key[1], r), PackKey(0, key[1], 0)};
                std::sort(keys, keys + 5);
                std::uint32_t* end = std::unique(keys, keys + 5);
                for (std::uint32_t* k = keys; k != end; ++k) observed[*k].push_back(o);
            }
        }
    }
    return observed;
}

}  // namespace

std::vector<std::uint8_t> FitDurationModel(const std::vector<Recording>& recordings,
                                           const std::vector<Recording>& extra) {
    DurationObservations observed = ObserveDurations(recordings);
    for (auto& [key, obs] : ObserveDurations(extra)) observed.emplace(key, std::move(obs));  // only keys not held yet

    // Each record: base duration and a slope over the length factor, the
    // slope coded as (index x beta + alpha) x 0.1 ms per factor step.
    struct Fit {
        std::uint32_t key;
        double base, slope;
        bool sloped;
    };
    std::vector<Fit> fits;
    for (const auto& [key, obs] : observed) {
        const bool backOff = (key & 0xFF) == 0 || (key >> 16) == 0;
        if (obs.size() < 2 && !backOff) continue;  // a single full-context token is not a model
        double n = static_cast<double>(obs.size()), md = 0, mg = 0;
        for (const auto& [d, g] : obs) {
            md += d / n;
            mg += g / n;
        }
        double cov = 0, var = 0;
        for (const auto& [d, g] : obs) {
            cov += (d - md) * (g - mg);
            var += (g - mg) * (g - mg);
        }
        Fit fit{key, md, 0, false};
        if (obs.size() >= kMinSlopeObservations && var / n >= kMinLengthVariance) {
            // Shrunk toward no slope when the data are few, and held to a
            // plausible size: a key seen in phrases of two lengths or so
            // would otherwise extrapolate its few tokens across all lengths
            // (a slope of 250 ms per mora has been seen), and the one scale
            // that codes every slope would grow too coarse for the others.
            fit.slope = std::clamp(cov / var * n / (n + 10), -kMaxSlopeMs, kMaxSlopeMs);
            fit.sloped = true;
        }
        fits.push_back(fit);
    }
    double lo = 0, hi = 0;
    for (const Fit& f : fits)
        if (f.sloped) {
            lo = std::min(lo, f.slope * 10);
            hi = std::max(hi, f.slope * 10);
        }
    const double alpha = lo, beta = hi > lo ? (hi - lo) / 254 : 1;

    std::vector<std::uint8_t> out;
    AppendLe32(out, static_cast<std::uint32_t>(fits.size()));
    AppendLeFloat32(out, static_cast<float>(alpha));
    AppendLeFloat32(out, static_cast<float>(beta));
    AppendLe32(out, kLengthFactors);
    for (int i = 0; i < kLengthFactors; ++i) out.push_back(static_cast<std::uint8_t>(i));
    for (const Fit& f : fits) {  // std::map order is the ascending key order the engine searches
        out.push_back(static_cast<std::uint8_t>(f.key >> 16));
        out.push_back(static_cast<std::uint8_t>(f.key >> 8));
        out.push_back(static_cast<std::uint8_t>(f.key));
        int index = 255;
        double base = f.base;
        if (f.sloped) {
            index = static_cast<int>(std::lround((f.slope * 10 - alpha) / beta));
            index = std::clamp(index, 0, 254);
            // Keep the mean where it was measured: base + slope x mean factor.
            double slope = (index * beta + alpha) * 0.1;
            double meanFactor = 0;
            const auto& obs = observed[f.key];
            for (const auto& o : obs) meanFactor += o.second / static_cast<double>(obs.size());
            base = f.base - slope * meanFactor;
        }
        out.push_back(static_cast<std::uint8_t>(index));
        AppendLeFloat32(out, static_cast<float>(base));
    }
    return out;
}

VoiceHeader FitHeader(const std::vector<Recording>& recordings, float basePitch) {
    VoiceHeader h;
    std::vector<double> pauses;
    for (const Recording& rec : recordings)
        for (std::size_t g = 1; g < rec.groups.size(); ++g)
            if (rec.groups[g].pauseBefore > 0) pauses.push_back(Ms(rec.groups[g].pauseBefore, rec.rate));
    const double pause = pauses.empty() ? 200 : Median(pauses);
    for (int level = 0; level < 10; ++level) {
        // Level 5 is the measured pause between breath groups; 0 none, 9 almost twice it.
        h.pauseMs[level] = static_cast<std::int32_t>(std::lround(pause * level / 5));
        // Level 0 slowest: each level takes 6 ms from every vowel.
        h.vowelOffsetMs[level] = (5 - level) * 6;
        // A semitone per level around the voice's own pitch.
        h.basePitch[level] = static_cast<float>(basePitch * std::pow(2.0, (level - 5) / 12.0));
    }
    for (int code = 0; code < kCodeCount; ++code) {
        if (code == kCodeGeminate || !IsAssigned(code)) continue;
        h.longVowel[code] = static_cast<std::uint8_t>(MoraVowel(code));  // 1-5 are the vowel codes, 6 stands for ﾝ
    }
    return h;
}

}  // namespace pelorin::voicebuild
