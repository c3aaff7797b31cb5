// Rendering of the selected units into the group buffer, and its blocks.
#include "waveform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine.h"
#include "notation.h"
#include "output_filters.h"
#include "sentence.h"
#include "synthesis.h"
#include "unit_keys.h"
#include "unit_selection.h"
#include "voice_data.h"
#include "voice_streams.h"

namespace pelorin::synthesis::waveform {
namespace {

constexpr int kMaxWindow = 1024;
constexpr int kMaxLeftHalf = 480;
constexpr int kMaxRightHalf = 479;
constexpr int kWorkSamples = 131072;
constexpr int kMaxRenderMarks = 65536;
constexpr int kTailBlocks = 20;

std::int16_t g_group[kGroupBufferSamples];
int g_groupIndex = -1;
int g_blockCount = 0;

// Work buffer of one modified unit; x[0] of the unit is at kLeadIn.
std::int32_t g_work[kWorkSamples];
int g_workDirty = 0;

struct RenderMark {
    int distance;
    int period;
    int source;
};
RenderMark g_renderMarks[kMaxRenderMarks];

// A unit ready to be joined: its samples x[k] come from the work buffer or
// straight from the (unmasked) waveform.
struct RenderedUnit {
    bool fromWork = false;
    const std::uint8_t* raw = nullptr;
    int sampleCount = 0;
    int base = 0;  // waveform index of x[0]
    int length = 0;
    int fadeIn = 0, fadeOut = 0;
    bool hasFadeIn = false, hasFadeOut = false;

    int X(int k) const {
        if (fromWork) {
            int at = kLeadIn + k;
            return at >= 0 && at < kWorkSamples ? g_work[at] : 0;
        }
        return voice::WaveSample(raw, sampleCount, base + k);
    }
};

bool HasFadeIn(int type) {
    return type == kTypeVowel || type == kTypeVowelToNext || type == kTypeVoicedCv || type == kTypeVowelToVowel;
}

int Ramp(int length, int k) { return WindowWeight(length, k + 1); }

// Length of source period k of a unit (distance to the next mark).
int SourcePeriod(const UnitView& u, int k) {
    const int n = u.markCount;
    if (n == 1) return voice::Rate() / 100;
    if (k + 1 < n) return u.Mark(k + 1) - u.Mark(k);
    return u.Mark(n - 1) - u.Mark(n - 2);
}

// Spreads s source periods from f over the marks of `plan`.  A source index
// beyond the unit's last mark (a plan with no periods left) plays the last.
void AppendPlan(const MarkRange& plan, int f, int s, int n, int* count) {
    for (int k = 0; k < plan.count && *count < kMaxRenderMarks; ++k) {
        const PitchMark& pm = marks::Mark(plan.first + k);
        int source = std::clamp(f + SpreadSource(k, s, plan.count), 0, n - 1);
        g_renderMarks[(*count)++] = RenderMark{pm.distance, pm.period, source};
    }
}

bool IsVoicedPlosive(int c) { return c == kPhB || c == kPhD || c == kPhG; }
bool KeepsConsonantLength(int c) { return IsVoicedPlosive(c) || c == kPhZ || c == kPhR || c == kPhJ || c == kPhV; }

// Consonant part of a type-31 unit: `periods` source consonant periods.
void AppendConsonantPlan(const SelectedUnit& s, int periods, int* count) {
    const UnitView& u = s.unit;
    const MarkRange& plan = s.consonantPlan;
    if (voice::KeepVoicedPlosivePeriods() && IsVoicedPlosive(s.consonant)) {
        // One mark per source period, at the period's own length.
        int distance = plan.count > 0 ? marks::Mark(plan.first).distance : SourcePeriod(u, 0);
        for (int k = 0; k < periods && *count < kMaxRenderMarks; ++k) {
            int period = SourcePeriod(u, k);
            g_renderMarks[(*count)++] = RenderMark{distance, period, k};
            distance = period;
        }
        return;
    }
    const int from = *count;
    AppendPlan(plan, 0, periods, u.markCount, count);
    if (KeepsConsonantLength(s.consonant) && periods < plan.count) {
        // Marks that repeat a period are merged into the first of their run.
        int kept = from;
        for (int k = from; k < *count; ++k) {
            if (k > from && g_renderMarks[k].source == g_renderMarks[kept - 1].source) continue;
            g_renderMarks[kept++] = g_renderMarks[k];
        }
        *count = kept;
    }
}

int MarksBefore(const UnitView& u, int position) {
    int c = 0;
    while (c < u.markCount && u.Mark(c) < position) ++c;
    return c;
}

void ClearWork() {
    std::fill(g_work, g_work + g_workDirty, 0);
    g_workDirty = 0;
}

// Overlap-adds the source period around `centre` at work position p.
void AddPeriod(const std::uint8_t* raw, int sampleCount, int centre, int p, int left, int right, bool flatLeft,
               bool flatRight) {
    g_work[p] += voice::WaveSample(raw, sampleCount, centre);
    for (int d = 1; d < left; ++d) {
        int w = flatLeft ? 16384 : WindowWeight(left, d);
        g_work[p - d] += (voice::WaveSample(raw, sampleCount, centre - d) * w) >> 14;
    }
    for (int d = 1; d < right; ++d) {
        int w = flatRight ? 16384 : WindowWeight(right, d);
        g_work[p + d] += (voice::WaveSample(raw, sampleCount, centre + d) * w) >> 14;
    }
}

// Reshapes a unit to its target marks in the work buffer.
bool RenderModified(const SelectedUnit& s, const std::uint8_t* raw, RenderedUnit* r) {
    const UnitView& u = s.unit;
    const int n = u.markCount, type = u.type, sampleCount = u.SampleCount();
    int count = 0;
    switch (type) {
        case kTypeVowel: AppendPlan(s.firstVowelPlan, 0, n, n, &count); break;
        case kTypeVowelToNext: AppendPlan(s.secondVowelPlan, 0, n, n, &count); break;
        case kTypeVoicedCv: {
            int consonantPeriods = MarksBefore(u, u.segEnd);
            if (consonantPeriods > 0) AppendConsonantPlan(s, consonantPeriods, &count);
            AppendPlan(s.firstVowelPlan, consonantPeriods, n - consonantPeriods, n, &count);
            break;
        }
        case kTypeVoicelessCv: AppendPlan(s.firstVowelPlan, 0, n, n, &count); break;
        case kTypeVowelToVowel: {
            int beforeStart = MarksBefore(u, u.segStart), beforeEnd = MarksBefore(u, u.segEnd);
            AppendPlan(s.secondVowelPlan, 0, beforeStart, n, &count);
            AppendPlan(s.firstVowelPlan, beforeStart, n - beforeEnd, n, &count);
            break;
        }
        default: break;
    }
    const int rawLength = type == kTypeRaw || type == kTypeVoicelessCv ? std::max(0, u.segEnd - u.segStart) : 0;

    // Everything the unit writes must fit the work buffer.
    std::int64_t extent = kLeadIn + static_cast<std::int64_t>(rawLength) + kMaxWindow;
    for (int i = 0; i < count; ++i) extent += std::max(0, g_renderMarks[i].period);
    if (extent >= kWorkSamples) {
        engine::SetStatus(kStatusBufferFull);
        return false;
    }
    ClearWork();
    g_workDirty = static_cast<int>(extent);

    for (int k = 0; k < rawLength; ++k) g_work[kLeadIn + k] = voice::WaveSample(raw, sampleCount, k);
    if (type == kTypeVoicelessCv && count > 0) {
        int leftHalf = std::min(SourcePeriod(u, 0), kMaxLeftHalf);
        int fade = std::min({g_renderMarks[0].distance, leftHalf, rawLength});
        for (int k = 0; k < fade; ++k) {
            std::int32_t& x = g_work[kLeadIn + rawLength - fade + k];
            x = (x * Ramp(fade, k)) >> 14;
        }
    }

    int p = kLeadIn + rawLength, lastPosition = p;
    for (int i = 0; i < count; ++i) {
        const RenderMark& m = g_renderMarks[i];
        const int source = m.source;
        int left, right;
        if (n == 1) {
            left = right = voice::Rate() / 100;
        } else if (source == 0) {
            left = right = u.Mark(1) - u.Mark(0);
        } else if (source == n - 1) {
            left = right = u.Mark(n - 1) - u.Mark(n - 2);
        } else {
            left = u.Mark(source) - u.Mark(source - 1);
            right = u.Mark(source + 1) - u.Mark(source);
        }
        left = std::min(left, kMaxLeftHalf);
        right = std::min(right, kMaxRightHalf);
        const int leftLength = std::clamp(std::min<int>(m.distance, left), 0, kMaxWindow);
        const int rightLength = std::clamp(std::min<int>(m.period, right), 0, kMaxWindow);
        const bool flatLeft = i == 0 && HasFadeIn(type);
        const bool flatRight = i == count - 1;
        AddPeriod(raw, sampleCount, u.Mark(source), p, leftLength, rightLength, flatLeft, flatRight);
        lastPosition = p;
        p += m.period;
    }

    r->fromWork = true;
    if (count > 0) {
        r->length = lastPosition - kLeadIn;
        r->hasFadeIn = HasFadeIn(type);
        r->fadeIn = std::min(g_renderMarks[0].distance, kMaxWindow);
        r->hasFadeOut = true;
        r->fadeOut = std::min(g_renderMarks[count - 1].period, kMaxWindow);
    } else {
        r->length = rawLength;  // raw part only, no fades
    }
    return true;
}

// A unit that keeps its recorded shape.
void RenderUnchanged(const SelectedUnit& s, const std::uint8_t* raw, RenderedUnit* r) {
    const UnitView& u = s.unit;
    const int n = u.markCount;
    r->raw = raw;
    r->sampleCount = u.SampleCount();
    // A single-mark unit fades over one period at its own pitch 3.
    const UnitFeatures own = voice::Features(u.globalNumber);
    const int onePeriod = own.pitch[2] > 0
                              ? static_cast<int>(std::min<double>(voice::Rate() / own.pitch[2], kMaxWindow))
                              : voice::Rate() / 100;
    const int firstPeriod = n > 1 ? u.Mark(1) - u.Mark(0) : onePeriod;
    const int lastPeriod = n > 1 ? u.Mark(n - 1) - u.Mark(n - 2) : onePeriod;
    switch (u.type) {
        case kTypeRaw: r->length = u.storedLength; break;
        case kTypeVoicelessCv:
            r->length = u.Mark(n - 1);
            r->hasFadeOut = true;
            r->fadeOut = lastPeriod;
            break;
        default:
            r->base = u.Mark(0);
            r->length = u.Mark(n - 1) - u.Mark(0);
            r->hasFadeIn = r->hasFadeOut = true;
            r->fadeIn = firstPeriod;
            r->fadeOut = lastPeriod;
            break;
    }
    // Fades, like windows, are at most 1024 samples long.
    r->fadeIn = std::min(r->fadeIn, kMaxWindow);
    r->fadeOut = std::min(r->fadeOut, kMaxWindow);
}

void AddAt(int at, std::int64_t value) { g_group[at] = Saturate16(g_group[at] + value); }

std::int64_t Faded(std::int64_t x, int weight) { return (x * weight) >> 14; }

// Adds a unit at write position w with its fades; advances w.
bool Join(const RenderedUnit& r, int* w) {
    const int fadeIn = r.hasFadeIn ? r.fadeIn : 0;
    const int fadeOut = r.hasFadeOut ? r.fadeOut : 0;
    if (r.length == 0 && fadeOut == 0) return true;  // nothing to add
    // A negative length would move the write position backwards, towards
    // and past the start of the buffer (the loader refuses such units).
    if (r.length < 0 || *w - fadeIn < 0 || static_cast<std::int64_t>(*w) + r.length + fadeOut > kGroupBufferSamples) {
        engine::SetStatus(kStatusBufferFull);
        return false;
    }
    for (int k = 0; k < r.length; ++k) AddAt(*w + k, r.X(k));
    // Overlapping periods can sum far beyond 16 bits: the products use 64 bits.
    for (int k = 0; k < fadeIn; ++k) AddAt(*w - 1 - k, Faded(r.X(-1 - k), Ramp(fadeIn, k)));
    for (int k = 0; k < fadeOut; ++k) AddAt(*w + r.length + k, Faded(r.X(r.length + k), Ramp(fadeOut, k)));
    *w += r.hasFadeOut ? r.length + fadeOut - 1 : r.length - 1;
    return true;
}

int MsOfTime(int t) { return static_cast<int>((static_cast<std::int64_t>(t) * 1000) >> 14); }

// Renders the selected units; returns the final write position or -1.
int RenderGroup(const GroupRecord& g, const SelectedUnit* units, int count) {
    // Positions are worked out wide and checked before they are used.
    const std::int64_t start = kLeadIn + static_cast<std::int64_t>(MsOfTime(g.startTime)) * voice::SamplesPerMs();
    if (start < kLeadIn || start >= kGroupBufferSamples) {
        engine::SetStatus(kStatusBufferFull);
        return -1;
    }
    int w = static_cast<int>(start);
    for (int i = 0; i < count; ++i) {
        const SelectedUnit& s = units[i];
        if (s.unit.key == kMoraGeminate) {
            // A geminate is a closure: silence for its target duration.
            const std::int64_t after =
                w + static_cast<std::int64_t>(std::max(0, s.target.duration[0])) * voice::SamplesPerMs();
            if (after >= kGroupBufferSamples) {
                engine::SetStatus(kStatusBufferFull);
                return -1;
            }
            w = static_cast<int>(after);
            continue;
        }
        const std::uint8_t* raw = voice::ReadWaveform(s.unit);
        if (raw == nullptr) return -1;
        RenderedUnit r;
        if (s.modify) {
            r.raw = raw;
            r.sampleCount = s.unit.SampleCount();
            if (!RenderModified(s, raw, &r)) return -1;
        } else {
            RenderUnchanged(s, raw, &r);
        }
        if (!Join(r, &w)) return -1;
    }
    return w;
}

}  // namespace

const std::int16_t* GroupBuffer() { return g_group; }

int WindowWeight(int length, int distance) {
    length = std::min(length, kMaxWindow);
    if (length <= 0) return 0;
    const std::int64_t step = (std::int64_t{1} << 28) / length;
    const std::int64_t w = ((std::int64_t{1} << 28) - distance * step) >> 14;
    return static_cast<int>(std::max<std::int64_t>(w, 0));
}

int SpreadSource(int k, int s, int m) {
    if (s == m) return k;
    if (s <= 1 || m <= 1) return 0;
    // The smallest i with floor(i (m - 1) / (s - 1)) >= k.
    return static_cast<int>((static_cast<std::int64_t>(k) * (s - 1) + (m - 2)) / (m - 1));
}

int SynthesizeGroup(int groupIndex) {
    g_groupIndex = -1;
    g_blockCount = 0;
    if (engine::status != 0) return -1;
    voice::ClearWaveformCache();
    filters::ClearFilterState();
    std::fill(std::begin(g_group), std::end(g_group), 0);

    const SelectedUnit* units = nullptr;
    int count = 0;
    if (selection::SelectUnits(groupIndex, &units, &count) == 0) return -1;
    if (engine::status != 0) return -1;
    const int end = RenderGroup(sentence::groups[groupIndex], units, count);
    if (end < 0 || engine::status != 0) return -1;

    const int blockSize = voice::BlockSize();
    std::int64_t blocks = (static_cast<std::int64_t>(end) + kTailBlocks * blockSize) / blockSize + 1;
    if (groupIndex == sentence::info.groupCount - 1) blocks += filters::EchoTailBlocks();
    if (blocks * blockSize > kGroupBufferSamples) {
        // The group would run past the buffer: refused rather than cut.
        engine::SetStatus(kStatusBufferFull);
        return -1;
    }
    g_groupIndex = groupIndex;
    g_blockCount = static_cast<int>(blocks);
    return g_blockCount;
}

bool CopyBlock(int groupIndex, int blockIndex, std::int16_t* out) {
    if (groupIndex != g_groupIndex || blockIndex < 0 || blockIndex >= g_blockCount) return false;
    const int blockSize = voice::BlockSize();
    std::memcpy(out, g_group + static_cast<std::size_t>(blockIndex) * blockSize, sizeof(std::int16_t) * blockSize);
    return true;
}

}  // namespace pelorin::synthesis::waveform
