#include "pitch_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>

#include "common/little_endian.h"
#include "inventory.h"
#include "synthesis/pitch_points.h"

namespace pelorin::voicebuild {
namespace {

constexpr int kMaxPatternPoints = 128;  // slots of a pattern record
constexpr int kDefaultLevel = 5;

// ---- The contour as the engine computes it ------------------------------

// A value linear in the fitted coefficients: constant + sum of weight x
// coefficient[index].  Evaluated with the model's own numbers it is the
// engine's value; its terms are a row of the least-squares problem.
struct Linear {
    std::vector<std::pair<int, double>> terms;
    double constant = 0;

    static Linear Of(double value) {
        Linear l;
        l.constant = value;
        return l;
    }
    void Add(const Linear& other, double scale) {
        constant += scale * other.constant;
        for (const auto& [index, weight] : other.terms) terms.emplace_back(index, scale * weight);
    }
    void AddTerm(int index, double weight) { terms.emplace_back(index, weight); }
    // One term per coefficient.
    void Compact() {
        std::sort(terms.begin(), terms.end());
        std::size_t out = 0;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            if (out > 0 && terms[out - 1].first == terms[i].first) terms[out - 1].second += terms[i].second;
            else terms[out++] = terms[i];
        }
        terms.resize(out);
    }
};

// Where each fitted coefficient sits: the constants first, then every point
// of every pattern in order.
enum CoefficientIndex : int { kCoefficientC2, kCoefficientC4, kCoefficientC6, kCoefficientC5, kFirstPointCoefficient };

struct CoefficientMap {
    std::vector<int> patternStart;  // index of each pattern's first point
    int count = kFirstPointCoefficient;

    explicit CoefficientMap(const PitchModel& model) {
        for (const PitchModel::Pattern& p : model.patterns) {
            patternStart.push_back(count);
            count += static_cast<int>(p.points.size());
        }
    }
};

// The numbers of the model in coefficient order.
std::vector<double> CoefficientsOf(const PitchModel& model, const CoefficientMap& map) {
    std::vector<double> c(static_cast<std::size_t>(map.count), 0.0);
    c[kCoefficientC2] = model.constants[kDeclination];
    c[kCoefficientC4] = model.constants[kPhraseStep];
    c[kCoefficientC6] = model.constants[kLastPhraseOffset];
    c[kCoefficientC5] = model.constants[kQuestionRise];
    for (std::size_t p = 0; p < model.patterns.size(); ++p)
        for (std::size_t k = 0; k < model.patterns[p].points.size(); ++k)
            c[static_cast<std::size_t>(map.patternStart[p]) + k] = model.patterns[p].points[k].value;
    return c;
}

void SetCoefficients(const std::vector<double>& c, const CoefficientMap& map, PitchModel* model) {
    model->constants[kDeclination] = static_cast<float>(c[kCoefficientC2]);
    model->constants[kPhraseStep] = static_cast<float>(c[kCoefficientC4]);
    model->constants[kLastPhraseOffset] = static_cast<float>(c[kCoefficientC6]);
    model->constants[kQuestionRise] = static_cast<float>(c[kCoefficientC5]);
    for (std::size_t p = 0; p < model->patterns.size(); ++p)
        for (std::size_t k = 0; k < model->patterns[p].points.size(); ++k)
            model->patterns[p].points[k].value =
                static_cast<float>(c[static_cast<std::size_t>(map.patternStart[p]) + k]);
}

double Evaluate(const Linear& l, const std::vector<double>& c) {
    double v = l.constant;
    for (const auto& [index, weight] : l.terms) v += weight * c[static_cast<std::size_t>(index)];
    return v;
}

bool Compare(int value, int test, int reference) {
    switch (test) {
        case 0: return value == reference;
        case 1: return value < reference;
        case 2: return value > reference;
        case 3: return value >= reference;
        case 4: return value <= reference;
        default: return false;
    }
}

int BoundaryClass(int accent) { return accent == 0 ? 0 : (accent == 1 ? 1 : 2); }

// The rule the engine picks for a phrase, -1 when none matches.
int FindRule(const PitchModel& model, int accent, int moraCount, int before, int after) {
    for (std::size_t r = 0; r < model.rules.size(); ++r) {
        const PitchModel::Rule& rule = model.rules[r];
        int h = accent == moraCount ? 0 : accent;
        if (rule.fromEnd == 1 && h != 0) h = moraCount - h + 1;
        if (Compare(h, rule.accentTest, rule.accentValue) && Compare(moraCount, rule.lengthTest, rule.lengthValue) &&
            (rule.before == -1 || rule.before == before) && (rule.after == -1 || rule.after == after))
            return static_cast<int>(r);
    }
    return -1;
}

// Boundary classes of phrase `p` of group `g`: 3 at the group's edges (both
// for a group of one phrase), else 0, 1 or 2 by the neighbour's accent.
void Boundaries(const Recording& rec, const RecordedGroup& g, int p, int* before, int* after) {
    const int first = g.firstPhrase, last = g.firstPhrase + g.phraseCount - 1;
    *before = *after = 3;
    if (g.phraseCount <= 1) return;
    if (p != first) *before = BoundaryClass(rec.phrases[static_cast<std::size_t>(p - 1)].accent);
    if (p != last) *after = BoundaryClass(rec.phrases[static_cast<std::size_t>(p + 1)].accent);
}

// A phrase laid out as the engine lays it out: start at the previous
// phrase's end (the group start for the first), end at its last mora's end.
struct PhraseTimes {
    int start = 0, end = 0;
};

std::vector<PhraseTimes> PhraseLayout(const Recording& rec, const RecordedGroup& g) {
    std::vector<PhraseTimes> out;
    int clock = rec.morae[static_cast<std::size_t>(g.firstMora)].consonantStart;
    for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
        const RecordedPhrase& ph = rec.phrases[static_cast<std::size_t>(p)];
        PhraseTimes t;
        t.start = clock;
        t.end = ph.moraCount > 0 ? rec.morae[static_cast<std::size_t>(ph.firstMora + ph.moraCount - 1)].end : clock;
        clock = t.end;
        out.push_back(t);
    }
    return out;
}

// The point times and level factors as the engine computes them (synthesis/pitch_points.h).
int PointBaseTime(const Recording& rec, const RecordedPhrase& ph, const PhraseTimes& pt, int code, int point,
                  int previousTime) {
    auto moraEnd = [&](int j) {
        if (j < 0) return pt.start;
        if (j >= ph.moraCount) return pt.end;
        return rec.morae[static_cast<std::size_t>(ph.firstMora + j)].end;
    };
    auto firstVowelMiddle = [&] {
        const RecordedMora& m = rec.morae[static_cast<std::size_t>(ph.firstMora)];
        return (m.vowelStart + m.end) / 2;
    };
    return synthesis::PointBaseTime(synthesis::PointPhrase{pt.start, pt.end, ph.moraCount, ph.accent}, moraEnd,
                                    firstVowelMiddle, code, point, previousTime);
}

double LevelFactor(const PitchModel& model, int level) {
    return synthesis::LevelFactor(level, model.constants[kLowLevelFactor], model.constants[kHighLevelFactor]);
}

// The points of one phrase's accent component: times (samples) and values.
struct PhrasePoints {
    int pattern = -1;
    std::vector<int> times;
    std::vector<Linear> values;
    std::vector<double> numbers;  // the values evaluated
};

// How a contour is computed beyond the engine's own way: with levels per
// phrase of the group (else 5), up to one phrase of the group only, or
// with the peak of each pattern given (else where the values put it).
struct ContourOptions {
    const std::vector<int>* levels = nullptr;
    int upTo = INT_MAX / 2;
    const std::vector<int>* peaks = nullptr;
};

// Accent components of the phrases of a group up to its phrase `upTo`
// (from 0), in order, with the continuity memory carried from phrase to
// phrase as the engine carries it when it evaluates them in time order.  A
// phrase without a rule or pattern has no points.
std::vector<PhrasePoints> GroupPoints(const PitchModel& model, const CoefficientMap& map,
                                      const std::vector<double>& numbers, const Recording& rec, int group,
                                      const std::vector<PhraseTimes>& layout, const ContourOptions& options) {
    const std::vector<int>* levels = options.levels;
    const int upTo = options.upTo;
    const RecordedGroup& g = rec.groups[static_cast<std::size_t>(group)];
    const int first = g.firstPhrase, last = g.firstPhrase + g.phraseCount - 1;
    const int stop = std::min(last, first + upTo);
    auto levelOf = [&](int p) { return levels ? (*levels)[static_cast<std::size_t>(p - first)] : kDefaultLevel; };
    const double c12 = model.constants[kPhraseAmplitudeEnd];
    std::vector<PhrasePoints> out(static_cast<std::size_t>(g.phraseCount));
    struct Slot {
        int phrase = -1000;
        Linear value;
    } slot1, slot2;
    for (int pi = first; pi <= stop; ++pi) {
        const RecordedPhrase& ph = rec.phrases[static_cast<std::size_t>(pi)];
        const PhraseTimes& pt = layout[static_cast<std::size_t>(pi - first)];
        if (ph.moraCount == 0) continue;
        int runStart = pi;
        while (runStart > first && levelOf(runStart) != 0) --runStart;
        int runEnd = pi;
        while (runEnd < last && levelOf(runEnd + 1) != 0) ++runEnd;
        const int b = pi - runStart, n = runEnd - runStart + 1;
        Linear additive;
        double amplitude = 1;
        if (n > 1) {
            additive.AddTerm(kCoefficientC4, static_cast<double>(b) / (n - 1));
            amplitude = 1 + b * (c12 - 1) / (n - 1);
        }
        if (pi == last) additive.AddTerm(kCoefficientC6, 1);

        int before, after;
        Boundaries(rec, g, pi, &before, &after);
        const int rule = FindRule(model, ph.accent, ph.moraCount, before, after);
        if (rule < 0) continue;
        const int pattern = model.rules[static_cast<std::size_t>(rule)].pattern;
        if (pattern < 0 || pattern >= static_cast<int>(model.patterns.size())) continue;
        const PitchModel::Pattern& pat = model.patterns[static_cast<std::size_t>(pattern)];
        const int count = static_cast<int>(pat.points.size());
        if (count == 0) continue;

        PhrasePoints& pp = out[static_cast<std::size_t>(pi - first)];
        pp.pattern = pattern;
        pp.times.resize(static_cast<std::size_t>(count));
        pp.values.resize(static_cast<std::size_t>(count));
        std::vector<double> v(static_cast<std::size_t>(count));  // the numbers, for the engine's comparisons
        for (int k = 0; k < count; ++k) {
            const PitchModel::Point& point = pat.points[static_cast<std::size_t>(k)];
            const int base = PointBaseTime(rec, ph, pt, point.reference, k, k > 0 ? pp.times[k - 1] : 0);
            pp.times[k] = base + static_cast<int>(static_cast<double>(point.offset) * rec.rate);
            Linear value = additive;
            value.AddTerm(map.patternStart[static_cast<std::size_t>(pattern)] + k, amplitude);
            v[k] = Evaluate(value, numbers);
            pp.values[k] = std::move(value);
        }
        const int level = levelOf(pi);
        if (count > 1 && level != 0 && level != kDefaultLevel) {
            const double factor = LevelFactor(model, level);
            const int lowest = static_cast<int>(std::min_element(v.begin(), v.end()) - v.begin());
            const Linear low = pp.values[static_cast<std::size_t>(lowest)];
            for (int k = 0; k < count; ++k) {
                Linear scaled = low;
                scaled.Add(pp.values[k], factor);
                scaled.Add(low, -factor);
                pp.values[k] = std::move(scaled);
                v[k] = v[static_cast<std::size_t>(lowest)] + factor * (v[k] - v[static_cast<std::size_t>(lowest)]);
            }
        }
        if (pi == first) {
            slot1 = {pi, pp.values.back()};
        } else {
            if (slot1.phrase + 1 < pi) slot1 = slot2;
            Linear d = slot1.value;
            d.Add(pp.values[0], -1);
            pp.values[0] = slot1.value;
            v[0] = Evaluate(slot1.value, numbers);
            if (count > 1) {
                int peak = 1;
                for (int k = 2; k < count; ++k)
                    if (v[k] > v[peak]) peak = k;
                if (options.peaks != nullptr)
                    peak = std::clamp((*options.peaks)[static_cast<std::size_t>(pattern)], 1, count - 1);
                for (int k = 1; k < peak; ++k) pp.values[k].Add(d, static_cast<double>(peak - k) / peak);
            }
            slot2 = {pi, pp.values.back()};
        }
        for (int k = 1; k < count; ++k) {
            if (pp.times[k] < pp.times[k - 1]) {
                pp.times[k] = pp.times[k - 1];
                pp.values[k] = pp.values[k - 1];
            }
        }
        for (Linear& value : pp.values) {
            value.Compact();
            pp.numbers.push_back(Evaluate(value, numbers));
        }
    }
    return out;
}

// How the engine's value at one time is made: the declination's weight,
// up to two points of one phrase with their weights, the question rise's
// weight.  Times outside the group have none of them.
struct FrameMix {
    int phrase = -1;  // within the group; -1 for no accent component
    int point0 = 0, point1 = 0;
    double weight0 = 0, weight1 = 0;
    double declination = 0, question = 0;
};

struct GroupContour {
    std::vector<PhrasePoints> phrases;
    std::vector<FrameMix> frames;  // one per time asked for
};

// The contour at `times` (ascending, none after the end of phrase `upTo`).
GroupContour Contour(const PitchModel& model, const CoefficientMap& map, const std::vector<double>& numbers,
                     const Recording& rec, int group, const std::vector<int>& times,
                     const ContourOptions& options = {}) {
    const RecordedGroup& g = rec.groups[static_cast<std::size_t>(group)];
    const std::vector<PhraseTimes> layout = PhraseLayout(rec, g);
    GroupContour out;
    out.phrases = GroupPoints(model, map, numbers, rec, group, layout, options);
    out.frames.resize(times.size());
    const int start = layout.front().start, end = layout.back().end;
    const int first = g.firstPhrase, last = g.firstPhrase + g.phraseCount - 1;
    const bool question = g.question && group == static_cast<int>(rec.groups.size()) - 1;
    int found = first;  // times ascend, so the phrase search goes on from the last one found
    for (std::size_t i = 0; i < times.size(); ++i) {
        const int t = times[i];
        if (t < start || t > end) continue;
        FrameMix& mix = out.frames[i];
        if (end > start) mix.declination = 1 - static_cast<double>(t - start) / (end - start);
        while (found <= last && !(layout[static_cast<std::size_t>(found - first)].start <= t &&
                                  t <= layout[static_cast<std::size_t>(found - first)].end))
            ++found;
        if (found > last) {
            found = first;
            continue;
        }
        const PhrasePoints& pp = out.phrases[static_cast<std::size_t>(found - first)];
        const int count = static_cast<int>(pp.times.size());
        if (count > 0) {
            mix.phrase = found - first;
            if (t <= pp.times[0]) {
                mix.weight0 = 1;
            } else {
                int k = 0;
                while (k + 1 < count && !(pp.times[k] <= t && t <= pp.times[k + 1])) ++k;
                if (k + 1 >= count) {
                    mix.point0 = count - 1;
                    mix.weight0 = 1;
                } else if (pp.times[k + 1] == pp.times[k]) {
                    mix.point0 = k + 1;
                    mix.weight0 = 1;
                } else {
                    const double u = static_cast<double>(t - pp.times[k]) / (pp.times[k + 1] - pp.times[k]);
                    mix.point0 = k;
                    mix.point1 = k + 1;
                    mix.weight0 = 1 - u;
                    mix.weight1 = u;
                }
            }
        }
        const RecordedPhrase& ph = rec.phrases[static_cast<std::size_t>(found)];
        if (question && found == last && ph.moraCount > 0) {
            const int lastMora = ph.firstMora + ph.moraCount - 1;
            const int b = ph.moraCount >= 2 ? rec.morae[static_cast<std::size_t>(lastMora - 1)].end
                                            : layout[static_cast<std::size_t>(found - first)].start;
            const int e = rec.morae[static_cast<std::size_t>(lastMora)].end;
            if (b <= t && t <= e && e > b) {
                const double u = static_cast<double>(t - b) / (e - b);
                mix.question = u * u;
            }
        }
    }
    return out;
}

double FrameValue(const GroupContour& c, std::size_t i, const std::vector<double>& numbers) {
    const FrameMix& mix = c.frames[i];
    double v = mix.declination * numbers[kCoefficientC2] + mix.question * numbers[kCoefficientC5];
    if (mix.phrase >= 0) {
        const PhrasePoints& pp = c.phrases[static_cast<std::size_t>(mix.phrase)];
        v += mix.weight0 * pp.numbers[static_cast<std::size_t>(mix.point0)];
        if (mix.weight1 != 0) v += mix.weight1 * pp.numbers[static_cast<std::size_t>(mix.point1)];
    }
    return v;
}

// ---- Frames to fit ------------------------------------------------------

// The voiced F0 frames of one breath group: sample times and log pitch
// against the base pitch.
struct GroupFrames {
    const Recording* rec = nullptr;
    int group = 0;
    std::vector<int> times;
    std::vector<double> targets;
};

std::vector<GroupFrames> CollectFrames(const std::vector<Recording>& recordings, double logBase) {
    std::vector<GroupFrames> out;
    for (const Recording& rec : recordings) {
        if (rec.framePeriod <= 0) continue;
        for (std::size_t gi = 0; gi < rec.groups.size(); ++gi) {
            const RecordedGroup& g = rec.groups[gi];
            if (g.moraCount == 0) continue;
            const int start = rec.morae[static_cast<std::size_t>(g.firstMora)].consonantStart;
            const int end = rec.morae[static_cast<std::size_t>(g.firstMora + g.moraCount - 1)].end;
            GroupFrames frames;
            frames.rec = &rec;
            frames.group = static_cast<int>(gi);
            const int firstFrame = static_cast<int>(std::ceil(start / rec.framePeriod));
            for (int f = std::max(firstFrame, 0); f < static_cast<int>(rec.f0.size()); ++f) {
                const int t = static_cast<int>(std::lround(f * rec.framePeriod));
                if (t > end) break;
                if (rec.f0[static_cast<std::size_t>(f)] <= 0) continue;
                frames.times.push_back(t);
                frames.targets.push_back(std::log(static_cast<double>(rec.f0[static_cast<std::size_t>(f)])) - logBase);
            }
            if (!frames.times.empty()) out.push_back(std::move(frames));
        }
    }
    return out;
}

// Sum of squared errors and the frame count of the model over the frames.
std::pair<double, long long> SquaredError(const PitchModel& model, const std::vector<GroupFrames>& groups) {
    const CoefficientMap map(model);
    const std::vector<double> numbers = CoefficientsOf(model, map);
    double sum = 0;
    long long n = 0;
    for (const GroupFrames& gf : groups) {
        const GroupContour contour = Contour(model, map, numbers, *gf.rec, gf.group, gf.times);
        for (std::size_t i = 0; i < gf.times.size(); ++i) {
            const double e = FrameValue(contour, i, numbers) - gf.targets[i];
            sum += e * e;
            ++n;
        }
    }
    return {sum, n};
}

double Rmse(const PitchModel& model, const std::vector<GroupFrames>& groups) {
    const auto [sum, n] = SquaredError(model, groups);
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// ---- Least squares ------------------------------------------------------

// Solves (A + ridge I) x = b for a symmetric positive semi-definite A by
// Cholesky; A is dense, row-major n x n.
std::vector<double> SolveRidge(std::vector<double> a, std::vector<double> b, int n, double ridge) {
    for (int i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] += ridge;
    // In place: the lower triangle becomes L with A = L L^T.
    for (int j = 0; j < n; ++j) {
        double* rowJ = &a[static_cast<std::size_t>(j) * n];
        double d = rowJ[j];
        for (int k = 0; k < j; ++k) d -= rowJ[k] * rowJ[k];
        d = std::sqrt(std::max(d, 1e-12));
        rowJ[j] = d;
        for (int i = j + 1; i < n; ++i) {
            double* rowI = &a[static_cast<std::size_t>(i) * n];
            double s = rowI[j];
            for (int k = 0; k < j; ++k) s -= rowI[k] * rowJ[k];
            rowI[j] = s / d;
        }
    }
    for (int i = 0; i < n; ++i) {
        const double* row = &a[static_cast<std::size_t>(i) * n];
        double s = b[static_cast<std::size_t>(i)];
        for (int k = 0; k < i; ++k) s -= row[k] * b[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(i)] = s / row[i];
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = b[static_cast<std::size_t>(i)];
        for (int k = i + 1; k < n; ++k) s -= a[static_cast<std::size_t>(k) * n + i] * b[static_cast<std::size_t>(k)];
        b[static_cast<std::size_t>(i)] = s / a[static_cast<std::size_t>(i) * n + i];
    }
    return b;
}

// Each frame weighs 1; the ridge keeps a point that few frames see near 0
// (no accent movement) and the system solvable.
constexpr double kRidge = 2.0;
constexpr int kPeakRounds = 3;

// The normal equations A x = b of the linear coefficients (A's lower
// triangle only).
struct NormalEquations {
    int n = 0;
    std::vector<double> a, b;
    explicit NormalEquations(int size)
        : n(size),
          a(static_cast<std::size_t>(size) * size, 0.0),
          b(static_cast<std::size_t>(size), 0.0),
          dense_(static_cast<std::size_t>(size), 0.0) {}

    // The frames of `gf`, their phrases pulled towards the peaks `peaks`.
    void Accumulate(const PitchModel& model, const CoefficientMap& map, const std::vector<double>& numbers,
                    const GroupFrames& gf, const std::vector<int>& peaks) {
        ContourOptions options;
        options.peaks = &peaks;
        const GroupContour contour = Contour(model, map, numbers, *gf.rec, gf.group, gf.times, options);
        for (std::size_t i = 0; i < gf.times.size(); ++i) {
            const FrameMix& mix = contour.frames[i];
            double constant = 0;
            touched_.clear();
            Add(kCoefficientC2, mix.declination);
            Add(kCoefficientC5, mix.question);
            if (mix.phrase >= 0) {
                const PhrasePoints& pp = contour.phrases[static_cast<std::size_t>(mix.phrase)];
                for (const auto& [point, weight] : {std::pair{mix.point0, mix.weight0}, {mix.point1, mix.weight1}}) {
                    if (weight == 0) continue;
                    const Linear& form = pp.values[static_cast<std::size_t>(point)];
                    constant += weight * form.constant;
                    for (const auto& [index, w] : form.terms) Add(index, weight * w);
                }
            }
            const double target = gf.targets[i] - constant;
            for (int r : touched_) {
                const double wr = dense_[static_cast<std::size_t>(r)];
                b[static_cast<std::size_t>(r)] += wr * target;
                double* row = &a[static_cast<std::size_t>(r) * n];
                for (int c : touched_)
                    if (c <= r) row[c] += wr * dense_[static_cast<std::size_t>(c)];
            }
            for (int r : touched_) dense_[static_cast<std::size_t>(r)] = 0;
        }
    }

    void Add(const NormalEquations& other) {
        for (std::size_t i = 0; i < a.size(); ++i) a[i] += other.a[i];
        for (std::size_t i = 0; i < b.size(); ++i) b[i] += other.b[i];
    }

    std::vector<double> Solve() const {
        std::vector<double> full = a;
        for (int r = 0; r < n; ++r)
            for (int c = r + 1; c < n; ++c)
                full[static_cast<std::size_t>(r) * n + c] = full[static_cast<std::size_t>(c) * n + r];
        return SolveRidge(std::move(full), b, n, kRidge);
    }

private:
    void Add(int index, double weight) {
        if (weight == 0) return;
        double& d = dense_[static_cast<std::size_t>(index)];
        if (d == 0) touched_.push_back(index);
        d += weight;
        if (d == 0) d = 1e-300;  // stays touched
    }
    std::vector<double> dense_;
    std::vector<int> touched_;
};

// The groups are summed in two shares, each on a thread of its own; the
// shares are fixed, not the machine's core count, so that the sums, and the
// voice files, come out the same everywhere.
constexpr int kShares = 2;

template <typename Work>
void InShares(std::size_t count, Work work) {
    std::vector<std::thread> threads;
    for (int j = 0; j < kShares; ++j)
        threads.emplace_back([&, j]() {
            for (std::size_t i = static_cast<std::size_t>(j); i < count; i += kShares) work(j, i);
        });
    for (std::thread& t : threads) t.join();
}

// A peak point stands this much above the points before it.
constexpr float kMargin = 1e-5f;

// The peak of each pattern as the engine finds it: the first of its
// largest values among the points after the first (0 for a pattern of one point).
std::vector<int> Peaks(const PitchModel& model) {
    std::vector<int> peaks;
    for (const PitchModel::Pattern& p : model.patterns) {
        int peak = p.points.size() > 1 ? 1 : 0;
        for (std::size_t k = 2; k < p.points.size(); ++k)
            if (p.points[k].value > p.points[static_cast<std::size_t>(peak)].value) peak = static_cast<int>(k);
        peaks.push_back(peak);
    }
    return peaks;
}

// Raises each pattern's peak point, where needed, just above the points
// before it and to the points after it, so that the engine finds the peak
// the fit assumed.
void KeepPeaks(const std::vector<int>& peaks, PitchModel* model) {
    for (std::size_t p = 0; p < model->patterns.size(); ++p) {
        std::vector<PitchModel::Point>& points = model->patterns[p].points;
        const int peak = peaks[p];
        if (peak <= 0) continue;
        float& top = points[static_cast<std::size_t>(peak)].value;
        for (int k = 1; k < static_cast<int>(points.size()); ++k) {
            if (k < peak) top = std::max(top, points[static_cast<std::size_t>(k)].value + kMargin);
            if (k > peak) top = std::max(top, points[static_cast<std::size_t>(k)].value);
        }
    }
}

// All linear coefficients for the given peaks.
void SolveAll(const std::vector<GroupFrames>& groups, const std::vector<int>& peaks, PitchModel* model) {
    const CoefficientMap map(*model);
    const std::vector<double> numbers = CoefficientsOf(*model, map);
    std::vector<NormalEquations> parts(kShares, NormalEquations(map.count));
    InShares(groups.size(), [&](int share, std::size_t g) {
        parts[static_cast<std::size_t>(share)].Accumulate(*model, map, numbers, groups[g], peaks);
    });
    for (std::size_t j = 1; j < parts.size(); ++j) parts.front().Add(parts[j]);
    SetCoefficients(parts.front().Solve(), map, model);
}

// The least-squares coefficients for the model's c12.  Where each pattern
// peaks decides how a phrase's start is pulled (a choice, not a linear
// term), so the coefficients are fitted for a choice of peaks and the
// engine made to find them (KeepPeaks).  The first round takes the peaks
// the model has, each later round those the previous round's coefficients
// had, until they stay; the round whose model the engine speaks closest to
// the frames wins.
void FitCoefficients(const std::vector<GroupFrames>& groups, PitchModel* model) {
    PitchModel best;
    double bestError = -1;
    std::vector<int> peaks = Peaks(*model);
    for (int round = 0; round < kPeakRounds; ++round) {
        SolveAll(groups, peaks, model);
        const std::vector<int> found = Peaks(*model);
        PitchModel kept = *model;
        KeepPeaks(peaks, &kept);
        const double error = SquaredError(kept, groups).first;
        if (bestError < 0 || error < bestError) {
            bestError = error;
            best = kept;
        }
        if (found == peaks) break;
        peaks = found;
    }
    *model = best;
}

// ---- Layout of rules and patterns ---------------------------------------

// Phrases up to this many morae have a pattern per accent position and
// length; longer ones, and the rare ones, share a pattern of their class.
constexpr int kExactMorae = 8;
// A pattern needs this many fitting phrases behind it.
constexpr int kMinPhrases = 15;

// Where a phrase stands in its group, as the rule boundaries tell it: the
// first phrase has boundary 3 before it, the last boundary 3 after it.  The
// rules are tried in this order, so the later ones take the rest.  (Rules
// by the accent of the neighbouring phrases, boundaries 0-2, split the
// phrases too finely: they fit the validation sentences worse.)
struct Position {
    const char* name;
    int before, after;
};
const Position kPositions[] = {{"-alone", 3, 3}, {"-start", 3, -1}, {"-end", -1, 3}, {"", -1, -1}};

// Points at the middle and the end of every mora: the engine interpolates
// linearly between them, two segments a mora.  Codes 2100 + m and 4100 + m
// are halfway through and at the end of mora m.
std::vector<int> MoraPointReferences(int morae) {
    std::vector<int> refs = {0};
    for (int m = 0; m < morae; ++m) {
        refs.push_back(2100 + m);
        refs.push_back(4100 + m);
    }
    return refs;
}

// The shared patterns of long phrases: the first two morae, the accent
// (end of the accent mora and of the next), the middle of the phrase and
// the last mora.  Codes 2200 and 4200 + m count morae from the phrase end.
std::vector<int> ClassPointReferences(int accentClass) {
    switch (accentClass) {
        case 0: return {0, 2100, 4100, 2101, 4101, 2, 2201, 2200, 1};
        case 1: return {0, 2100, 4100, 2101, 4101, 2, 2201, 2200, 1};
        default: return {0, 2100, 4100, 2101, 4101, 5, 6, 2201, 2200, 1};
    }
}

struct Candidate {
    PitchModel::Rule rule;
    std::string name;
    std::vector<int> references;
    bool always = false;  // the class patterns every phrase falls back to
};

std::vector<Candidate> Candidates() {
    std::vector<Candidate> out;
    for (int morae = 1; morae <= kExactMorae; ++morae)
        for (int h = 0; h < morae; ++h)
            for (const Position& p : kPositions) {
                Candidate c;
                c.rule.accentValue = h;
                c.rule.accentTest = 0;
                c.rule.lengthValue = morae;
                c.rule.lengthTest = 0;
                c.rule.before = p.before;
                c.rule.after = p.after;
                c.name = "m" + std::to_string(morae) + "a" + std::to_string(h) + p.name;
                c.references = MoraPointReferences(morae);
                out.push_back(c);
            }
    const char* const kClassNames[] = {"flat", "head", "middle"};
    for (int accentClass = 0; accentClass < 3; ++accentClass)
        for (const Position& p : kPositions) {
            Candidate c;
            c.rule.accentValue = accentClass;
            c.rule.accentTest = accentClass == 2 ? 3 : 0;  // at or above 2
            c.rule.lengthValue = 1;
            c.rule.lengthTest = 3;
            c.rule.before = p.before;
            c.rule.after = p.after;
            c.name = std::string(kClassNames[accentClass]) + p.name;
            c.references = ClassPointReferences(accentClass);
            c.always = p.before == -1 && p.after == -1;
            out.push_back(c);
        }
    return out;
}

// Keeps, in order, the candidates that enough fitting phrases reach (the
// phrases an earlier kept rule takes do not count for a later one).
PitchModel Layout(const std::vector<Recording>& recordings) {
    struct PhraseKey {
        int accent, morae, before, after;
    };
    std::vector<PhraseKey> phrases;
    for (const Recording& rec : recordings)
        for (const RecordedGroup& g : rec.groups)
            for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
                PhraseKey k{rec.phrases[static_cast<std::size_t>(p)].accent,
                            rec.phrases[static_cast<std::size_t>(p)].moraCount, 0, 0};
                Boundaries(rec, g, p, &k.before, &k.after);
                phrases.push_back(k);
            }
    std::vector<bool> taken(phrases.size(), false);
    PitchModel model;
    for (const Candidate& c : Candidates()) {
        PitchModel trial;
        trial.rules.push_back(c.rule);
        std::vector<std::size_t> reached;
        for (std::size_t i = 0; i < phrases.size(); ++i) {
            if (taken[i]) continue;
            const PhraseKey& k = phrases[i];
            if (FindRule(trial, k.accent, k.morae, k.before, k.after) == 0) reached.push_back(i);
        }
        if (!c.always && static_cast<int>(reached.size()) < kMinPhrases) continue;
        for (std::size_t i : reached) taken[i] = true;
        PitchModel::Rule rule = c.rule;
        rule.pattern = static_cast<int>(model.patterns.size());
        model.rules.push_back(rule);
        PitchModel::Pattern pattern;
        pattern.name = c.name;
        for (int ref : c.references) pattern.points.push_back(PitchModel::Point{ref, 0, 0});
        model.patterns.push_back(pattern);
    }
    return model;
}

// ---- Constants chosen on the validation sentences -----------------------

// Golden-section search for the minimum of f on [lo, hi].
template <typename F>
double GoldenMinimum(double lo, double hi, int steps, F f) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double a = lo, b = hi;
    double x1 = b - r * (b - a), x2 = a + r * (b - a);
    double f1 = f(x1), f2 = f(x2);
    for (int i = 0; i < steps; ++i) {
        if (f1 <= f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = b - r * (b - a);
            f1 = f(x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = a + r * (b - a);
            f2 = f(x2);
        }
    }
    return f1 <= f2 ? x1 : x2;
}

constexpr double kMinAmplitudeEnd = 0.3, kMaxAmplitudeEnd = 1.7;
constexpr int kGoldenSteps = 6;

// The squared error of a validation group with each phrase at its best
// level, chosen phrase by phrase in order (a phrase's level also moves where
// the next one starts).
double BestLevelError(const PitchModel& model, const CoefficientMap& map, const std::vector<double>& numbers,
                      const GroupFrames& gf) {
    const RecordedGroup& g = gf.rec->groups[static_cast<std::size_t>(gf.group)];
    const std::vector<PhraseTimes> layout = PhraseLayout(*gf.rec, g);
    std::vector<int> levels(static_cast<std::size_t>(g.phraseCount), kDefaultLevel);
    double total = 0;
    std::size_t frame = 0;
    for (int p = 0; p < g.phraseCount; ++p) {
        // The frames of phrase p: those up to its end (a time on a boundary belongs to the earlier phrase).
        std::vector<int> times;
        std::vector<double> targets;
        while (frame < gf.times.size() && gf.times[frame] <= layout[static_cast<std::size_t>(p)].end) {
            times.push_back(gf.times[frame]);
            targets.push_back(gf.targets[frame]);
            ++frame;
        }
        double best = -1;
        int bestLevel = kDefaultLevel;
        for (int level = 1; level <= 9; ++level) {
            levels[static_cast<std::size_t>(p)] = level;
            const GroupContour contour =
                Contour(model, map, numbers, *gf.rec, gf.group, times, ContourOptions{&levels, p});
            double e = 0;
            for (std::size_t i = 0; i < times.size(); ++i) {
                const double d = FrameValue(contour, i, numbers) - targets[i];
                e += d * d;
            }
            if (best < 0 || e < best) {
                best = e;
                bestLevel = level;
            }
        }
        levels[static_cast<std::size_t>(p)] = bestLevel;
        total += std::max(best, 0.0);
    }
    return total;
}

double LevelRmse(const PitchModel& model, const std::vector<GroupFrames>& groups) {
    const CoefficientMap map(model);
    const std::vector<double> numbers = CoefficientsOf(model, map);
    double sum = 0;
    long long n = 0;
    for (const GroupFrames& gf : groups) {
        sum += BestLevelError(model, map, numbers, gf);
        n += static_cast<long long>(gf.times.size());
    }
    return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// Levels 1-4 narrow a phrase's range and 6-9 widen it, each step by the
// same amount: c8 is the factor of level 3 (at least 0.5, so that level 1
// does not turn a phrase upside down), c10 that of level 7.
constexpr double kMinLowFactor = 0.5, kMaxLowFactor = 1.0;
constexpr double kMinHighFactor = 1.0, kMaxHighFactor = 2.0;
constexpr int kLevelRounds = 2;
constexpr int kLevelGoldenSteps = 8;

}  // namespace

// ---- The file -------------------------------------------------------------

std::vector<std::uint8_t> PitchModelImage(const PitchModel& model) {
    std::vector<std::uint8_t> out;
    auto appendName = [&out](const std::string& text) {
        char name[32] = {};
        std::strncpy(name, text.c_str(), 31);
        out.insert(out.end(), name, name + 32);
    };
    for (float c : model.constants) AppendLeFloat32(out, c);
    AppendLe32(out, static_cast<std::uint32_t>(model.rules.size()));
    for (const PitchModel::Rule& r : model.rules) {
        out.insert(out.end(), 64, 0);
        AppendLe16(out, static_cast<unsigned>(r.accentValue));
        AppendLe16(out, static_cast<unsigned>(r.accentTest));
        AppendLe16(out, static_cast<unsigned>(r.fromEnd));
        AppendLe16(out, static_cast<unsigned>(r.lengthValue));
        AppendLe16(out, static_cast<unsigned>(r.lengthTest));
        out.push_back(static_cast<std::uint8_t>(r.before));
        out.push_back(static_cast<std::uint8_t>(r.after));
        appendName(model.patterns[static_cast<std::size_t>(r.pattern)].name);
        out.insert(out.end(), 4, 0);
    }
    AppendLe32(out, static_cast<std::uint32_t>(model.patterns.size()));
    for (const PitchModel::Pattern& p : model.patterns) {
        const int count = std::min(static_cast<int>(p.points.size()), kMaxPatternPoints - 1);
        appendName(p.name);
        AppendLe16(out, static_cast<unsigned>(count));
        AppendLe16(out, 0);
        for (int i = 0; i < kMaxPatternPoints; ++i)
            AppendLeFloat32(out, i < count ? p.points[static_cast<std::size_t>(i)].value : 0.0f);
        for (int i = 0; i < kMaxPatternPoints; ++i)
            AppendLeFloat32(out, i < count ? p.points[static_cast<std::size_t>(i)].offset : 0.0f);
        for (int i = 0; i < kMaxPatternPoints; ++i)
            AppendLe16(out, i < count ? static_cast<unsigned>(p.points[static_cast<std::size_t>(i)].reference) : 0);
    }
    return out;
}

std::vector<double> ModelContour(const PitchModel& model, const Recording& rec, int group,
                                 const std::vector<int>& times, const std::vector<int>* levels) {
    const CoefficientMap map(model);
    const std::vector<double> numbers = CoefficientsOf(model, map);
    const GroupContour contour = Contour(model, map, numbers, rec, group, times, ContourOptions{levels});
    std::vector<double> out;
    for (std::size_t i = 0; i < times.size(); ++i) out.push_back(FrameValue(contour, i, numbers));
    return out;
}

float FitBasePitch(const std::vector<Recording>& recordings) {
    std::vector<double> logs;
    for (const Recording& rec : recordings)
        for (const RecordedMora& m : rec.morae) {
            const int centre = (m.vowelStart + m.end) / 2;
            if (MoraVowel(m.code) != 0 && !IsDevoiced(m.code) && rec.VoicedAt(centre))
                logs.push_back(std::log(static_cast<double>(rec.PitchAt(centre))));
        }
    if (logs.empty()) return 0;
    std::sort(logs.begin(), logs.end());
    return static_cast<float>(std::exp(logs[logs.size() / 2]));
}

void FitLevelFactors(const std::vector<Recording>& validation, float basePitch, PitchModel* model) {
    const std::vector<GroupFrames> frames = CollectFrames(validation, std::log(static_cast<double>(basePitch)));
    for (int round = 0; round < kLevelRounds; ++round) {
        model->constants[kLowLevelFactor] =
            static_cast<float>(GoldenMinimum(kMinLowFactor, kMaxLowFactor, kLevelGoldenSteps, [&](double c8) {
                model->constants[kLowLevelFactor] = static_cast<float>(c8);
                return LevelRmse(*model, frames);
            }));
        model->constants[kHighLevelFactor] =
            static_cast<float>(GoldenMinimum(kMinHighFactor, kMaxHighFactor, kLevelGoldenSteps, [&](double c10) {
                model->constants[kHighLevelFactor] = static_cast<float>(c10);
                return LevelRmse(*model, frames);
            }));
    }
}

PitchModel FitPitchModel(const std::vector<Recording>& fitting, const std::vector<Recording>& validation,
                         float basePitch, PitchFitReport* report) {
    const double logBase = std::log(static_cast<double>(basePitch));
    const std::vector<GroupFrames> fitFrames = CollectFrames(fitting, logBase);
    const std::vector<GroupFrames> checkFrames = CollectFrames(validation.empty() ? fitting : validation, logBase);

    PitchModel model = Layout(fitting);
    model.constants[kBasePitchConstant] = basePitch;
    model.constants[kLowLevelFactor] = 1;
    model.constants[kHighLevelFactor] = 1;
    // The first round assumes that every pattern peaks at its last point:
    // the pull then reaches over all its points, and the peaks the fit finds
    // from there are the true ones when the contours follow a model exactly
    // (from the first point it can settle on others).
    for (PitchModel::Pattern& p : model.patterns)
        if (p.points.size() > 1) p.points.back().value = kMargin;

    // c12, with the linear coefficients fitted for each value tried.
    auto validationError = [&](double amplitudeEnd) {
        model.constants[kPhraseAmplitudeEnd] = static_cast<float>(amplitudeEnd);
        FitCoefficients(fitFrames, &model);
        return Rmse(model, checkFrames);
    };
    const double amplitudeEnd = GoldenMinimum(kMinAmplitudeEnd, kMaxAmplitudeEnd, kGoldenSteps, validationError);
    model.constants[kPhraseAmplitudeEnd] = static_cast<float>(amplitudeEnd);
    FitCoefficients(fitFrames, &model);

    FitLevelFactors(validation.empty() ? fitting : validation, basePitch, &model);
    if (report != nullptr) {
        const CoefficientMap map(model);
        report->patterns = static_cast<int>(model.patterns.size());
        report->parameters = map.count;
        report->fitRmse = Rmse(model, fitFrames);
        report->validationRmse = Rmse(model, checkFrames);
        report->levelValidationRmse = LevelRmse(model, checkFrames);
    }
    return model;
}

}  // namespace pelorin::voicebuild
