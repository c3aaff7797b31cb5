#include "models.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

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

int Ms(int samples, int rate) { return static_cast<int>(static_cast<long long>(samples) * 1000 / rate); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Natural-log pitch of the recording at a sample, or NAN when it has none.
double LogPitch(const Recording& rec, int sample) {
    float f = rec.PitchAt(sample);
    return f > 0 ? std::log(static_cast<double>(f)) : NAN;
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

std::vector<std::uint8_t> FitDurationModel(const std::vector<Recording>& recordings) {
    // Observations (duration, length factor) under every key the engine
    // tries: the full key with flags, then the fall-backs without them.
    std::map<std::uint32_t, std::vector<std::pair<double, double>>> observed;
    auto pack = [](int a, int b, int c) { return static_cast<std::uint32_t>((a << 16) | (b << 8) | c); };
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
                std::uint32_t keys[5] = {pack(key[0], key[1], key[2]), pack(l, key[1], r), pack(l, key[1], 0),
                                         pack(0, key[1], r), pack(0, key[1], 0)};
                std::sort(keys, keys + 5);
                std::uint32_t* end = std::unique(keys, keys + 5);
                for (std::uint32_t* k = keys; k != end; ++k) observed[*k].push_back(o);
            }
        }
    }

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
        if (obs.size() >= 8 && var > 0) {
            // Shrunk toward no slope when the data are few.
            fit.slope = cov / var * n / (n + 10);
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

float FitBasePitch(const std::vector<Recording>& recordings) {
    std::vector<double> logs;
    for (const Recording& rec : recordings)
        for (const RecordedMora& m : rec.morae) {
            int centre = (m.vowelStart + m.end) / 2;
            if (MoraVowel(m.code) != 0 && !IsDevoiced(m.code) && rec.VoicedAt(centre))
                logs.push_back(LogPitch(rec, centre));
        }
    return static_cast<float>(std::exp(Median(logs)));
}

namespace {

// Pattern classes: unaccented, accent on the first mora, accent later;
// each first, last, first and last, or inside its breath group.
enum AccentClass { kFlat, kHead, kMiddle };

struct PatternPoint {
    int reference;
    double sum = 0;
    int count = 0;
};

struct PatternFit {
    std::string name;
    AccentClass accent;
    bool groupStart;  // the first phrase of its breath group
    bool groupEnd;    // the last phrase of its breath group
    std::vector<PatternPoint> points;
};

std::vector<int> ReferencesFor(AccentClass c) {
    switch (c) {
        case kFlat: return {0, 3, 1};
        case kHead: return {0, 5, 6, 1};
        default: return {0, 3, 5, 6, 1};
    }
}

// Time (samples) of a point reference in a recorded phrase, as the engine
// places it on the phrase's mora ends.
int ReferenceTime(const Recording& rec, const RecordedPhrase& ph, int reference) {
    const int start = rec.morae[ph.firstMora].consonantStart;
    const int last = ph.firstMora + ph.moraCount - 1;
    auto moraEnd = [&](int m) { return rec.morae[std::min(ph.firstMora + m, last)].end; };
    switch (reference) {
        case 0: return start;
        case 1: return rec.morae[last].end;
        case 3: return moraEnd(0);
        case 5: return moraEnd(std::max(ph.accent, 1) - 1);
        case 6: return moraEnd(std::max(ph.accent, 1));
        default: return start;
    }
}

AccentClass ClassOf(const RecordedPhrase& ph) {
    int h = ph.accent == ph.moraCount ? 0 : ph.accent;
    return h == 0 ? kFlat : h == 1 ? kHead : kMiddle;
}

}  // namespace

namespace {

// The log-pitch of a recording against the voice's base pitch and the
// declination through its breath group: what the accent patterns and the
// steps across phrases are fitted to.
struct PitchResidual {
    double base;         // log of the base pitch
    double declination;  // log-pitch fall from the start to the end of a group

    double operator()(const Recording& rec, const RecordedGroup& g, int sample) const {
        int start = rec.morae[g.firstMora].consonantStart, end = rec.morae[g.firstMora + g.moraCount - 1].end;
        double tau = end > start ? static_cast<double>(sample - start) / (end - start) : 0;
        return LogPitch(rec, sample) - base - declination * (1 - std::clamp(tau, 0.0, 1.0));
    }
};

// Declination: regress the log-pitch residual at every mora end on the
// position through the breath group, r = x (1 - tau) + b.
double FitDeclination(const std::vector<Recording>& recordings, double base) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
    for (const Recording& rec : recordings)
        for (const RecordedGroup& g : rec.groups) {
            int start = rec.morae[g.firstMora].consonantStart, end = rec.morae[g.firstMora + g.moraCount - 1].end;
            if (end <= start || g.moraCount < 4) continue;
            for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
                double r = LogPitch(rec, rec.morae[j].end) - base;
                if (std::isnan(r)) continue;
                double x = 1 - static_cast<double>(rec.morae[j].end - start) / (end - start);
                sx += x;
                sy += r;
                sxx += x * x;
                sxy += x * r;
                n += 1;
            }
        }
    return n > 2 && sxx * n - sx * sx > 0 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : 0;
}

// The step across the phrases of a group (c4) and the offset of a group's
// last phrase against the others (c6).
struct PhraseSteps {
    double step = 0;
    double lastOffset = 0;
};

PhraseSteps FitPhraseSteps(const std::vector<Recording>& recordings, const PitchResidual& residual) {
    double px = 0, py = 0, pxx = 0, pxy = 0, pn = 0, lastSum = 0, lastN = 0, otherSum = 0, otherN = 0;
    for (const Recording& rec : recordings)
        for (const RecordedGroup& g : rec.groups)
            for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
                const RecordedPhrase& ph = rec.phrases[p];
                double r = residual(rec, g, rec.morae[ph.firstMora].end);
                if (std::isnan(r)) continue;
                if (g.phraseCount >= 2) {
                    double x = static_cast<double>(p - g.firstPhrase) / (g.phraseCount - 1);
                    px += x;
                    py += r;
                    pxx += x * x;
                    pxy += x * r;
                    pn += 1;
                }
                double endR = residual(rec, g, rec.morae[ph.firstMora + ph.moraCount - 1].end);
                if (std::isnan(endR)) continue;
                if (p == g.firstPhrase + g.phraseCount - 1) {
                    lastSum += endR;
                    lastN += 1;
                } else {
                    otherSum += endR;
                    otherN += 1;
                }
            }
    PhraseSteps steps;
    steps.step = pn > 2 && pxx * pn - px * px > 0 ? (pn * pxy - px * py) / (pn * pxx - px * px) : 0;
    steps.lastOffset = lastN > 0 && otherN > 0 ? lastSum / lastN - otherSum / otherN : 0;
    return steps;
}

// The question rise over the last mora of the recorded questions; without
// any, a rise of a third of an octave stands in.
double FitQuestionRise(const std::vector<Recording>& recordings) {
    double riseSum = 0, riseN = 0;
    for (const Recording& rec : recordings) {
        if (rec.groups.empty() || !rec.groups.back().question) continue;
        const RecordedGroup& g = rec.groups.back();
        int last = g.firstMora + g.moraCount - 1;
        int b = last > g.firstMora ? rec.morae[last - 1].end : rec.morae[last].consonantStart;
        double rise = LogPitch(rec, rec.morae[last].end) - LogPitch(rec, b);
        if (!std::isnan(rise)) {
            riseSum += rise;
            riseN += 1;
        }
    }
    return riseN > 0 ? std::max(0.05, riseSum / riseN) : 0.23;
}

// Accent patterns: the mean residual at each reference point, after the
// group-level parts that the engine adds itself.  One pattern per accent
// class and position in the group (first, last, both, neither).
std::vector<PatternFit> FitAccentPatterns(const std::vector<Recording>& recordings, const PitchResidual& residual,
                                          const PhraseSteps& steps) {
    std::vector<PatternFit> patterns;
    const char* kNames[3] = {"flat", "head", "middle"};
    auto index = [](int accent, bool start, bool end) { return accent * 4 + (start ? 0 : 2) + (end ? 0 : 1); };
    for (int c = 0; c < 3; ++c)
        for (bool start : {true, false})
            for (bool end : {true, false}) {
                PatternFit p;
                p.accent = static_cast<AccentClass>(c);
                p.groupStart = start;
                p.groupEnd = end;
                p.name = std::string(kNames[c]) + (start ? "-initial" : "") + (end ? "-final" : "");
                for (int ref : ReferencesFor(p.accent)) p.points.push_back(PatternPoint{ref});
                patterns.push_back(p);
            }
    for (const Recording& rec : recordings)
        for (const RecordedGroup& g : rec.groups)
            for (int pi = g.firstPhrase; pi < g.firstPhrase + g.phraseCount; ++pi) {
                const RecordedPhrase& ph = rec.phrases[pi];
                const int b = pi - g.firstPhrase;
                double offset = g.phraseCount >= 2 ? steps.step * b / (g.phraseCount - 1) : 0;
                if (pi == g.firstPhrase + g.phraseCount - 1) offset += steps.lastOffset;
                PatternFit& p = patterns[static_cast<std::size_t>(
                    index(ClassOf(ph), b == 0, pi == g.firstPhrase + g.phraseCount - 1))];
                for (PatternPoint& point : p.points) {
                    double r = residual(rec, g, ReferenceTime(rec, ph, point.reference));
                    if (std::isnan(r)) continue;
                    point.sum += r - offset;
                    ++point.count;
                }
            }
    return patterns;
}

void AppendName(std::vector<std::uint8_t>& out, const std::string& text) {
    char name[32] = {};
    std::strncpy(name, text.c_str(), 31);
    out.insert(out.end(), name, name + 32);
}

// The rules, most specific first: for each class, first and last in the
// group, first, last, then any position (which also takes the positions
// whose own pattern had too few phrases).
void AppendRules(std::vector<std::uint8_t>& out, const std::vector<const PatternFit*>& used) {
    AppendLe32(out, static_cast<std::uint32_t>(used.size()));
    for (int c : {kHead, kMiddle, kFlat})
        for (const auto& [initial, final] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}})
            for (const PatternFit* p : used) {
                if (p->accent != c || p->groupStart != initial || p->groupEnd != final) continue;
                out.insert(out.end(), 64, 0);
                int accentValue = c == kFlat ? 0 : c == kHead ? 1 : 2;
                int accentTest = c == kMiddle ? 3 : 0;  // equal, or at or above 2
                AppendLe16(out, static_cast<unsigned>(accentValue));
                AppendLe16(out, static_cast<unsigned>(accentTest));
                AppendLe16(out, 0);
                AppendLe16(out, 1);
                AppendLe16(out, 3);  // any length of at least one mora
                out.push_back(static_cast<std::uint8_t>(initial ? 3 : -1));
                out.push_back(static_cast<std::uint8_t>(final ? 3 : -1));
                AppendName(out, p->name);
                out.insert(out.end(), 4, 0);
            }
}

void AppendPatterns(std::vector<std::uint8_t>& out, const std::vector<const PatternFit*>& used) {
    AppendLe32(out, static_cast<std::uint32_t>(used.size()));
    for (const PatternFit* p : used) {
        AppendName(out, p->name);
        AppendLe16(out, static_cast<unsigned>(p->points.size()));
        AppendLe16(out, 0);
        for (int i = 0; i < 128; ++i) {
            const PatternPoint* point = i < static_cast<int>(p->points.size()) ? &p->points[i] : nullptr;
            AppendLeFloat32(out, point && point->count > 0 ? static_cast<float>(point->sum / point->count) : 0.0f);
        }
        for (int i = 0; i < 128; ++i) AppendLeFloat32(out, 0.0f);
        for (int i = 0; i < 128; ++i)
            AppendLe16(out, i < static_cast<int>(p->points.size()) ? static_cast<unsigned>(p->points[i].reference) : 0);
    }
}

}  // namespace

std::vector<std::uint8_t> FitPitchModel(const std::vector<Recording>& recordings, float basePitch) {
    const double base = std::log(static_cast<double>(basePitch));
    const PitchResidual residual{base, FitDeclination(recordings, base)};
    const PhraseSteps steps = FitPhraseSteps(recordings, residual);
    const double questionRise = FitQuestionRise(recordings);
    const std::vector<PatternFit> patterns = FitAccentPatterns(recordings, residual, steps);

    std::vector<std::uint8_t> out;
    const float constants[13] = {basePitch,
                                 0,
                                 static_cast<float>(residual.declination),
                                 0,
                                 static_cast<float>(steps.step),
                                 static_cast<float>(questionRise),
                                 static_cast<float>(steps.lastOffset),
                                 0,
                                 0.8f,  // c8: phrase levels 1-4 narrow the accent range
                                 0,
                                 1.25f,  // c10: levels 6-9 widen it
                                 0,
                                 1.0f};
    for (float c : constants) AppendLeFloat32(out, c);
    // A pattern needs a few phrases behind every point.
    std::vector<const PatternFit*> used;
    for (const PatternFit& p : patterns) {
        bool enough = true;
        for (const PatternPoint& point : p.points) enough = enough && point.count >= 3;
        if (enough) used.push_back(&p);
    }
    AppendRules(out, used);
    AppendPatterns(out, used);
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
