#include "userdic/pool_layout.h"

#include <algorithm>
#include <limits>

namespace pelorin::userdic {
namespace {

constexpr std::int64_t kMinBase = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kMaxBase = std::numeric_limits<std::int16_t>::max();
// A slope above the longest entry (1 + 15 x 2 bytes): no entry ever waits
// behind the one before it.
constexpr std::int64_t kSteepestSlope = std::int64_t{32} << 16;
constexpr std::int64_t kSlopeStep = std::int64_t{1} << 12;

bool BaseInRange(std::int64_t base) { return base >= kMinBase && base <= kMaxBase; }

// x * slope / 65536 rounded down, as x * whole + ((x * fraction) >> 16).
std::int64_t Rise(std::uint32_t x, std::int64_t slope) { return (std::int64_t{x} * slope) >> 16; }

// Consecutive points that name one entry.
struct Group {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t entry;
};

std::vector<Group> GroupsOf(const PoolPlan& plan, const Segment& segment) {
    std::vector<Group> groups;
    for (std::uint32_t x = segment.first; x < segment.end; ++x) {
        const std::uint32_t e = plan.entryOf[x];
        if (!groups.empty() && groups.back().entry == e) {
            groups.back().last = x;
        } else {
            groups.push_back({x, x, e});
        }
    }
    return groups;
}

// Places the groups of a segment on the line of `slope` that passes through
// `start` at the segment's first point: each entry as early as it can lie
// without overlapping the one before and without falling below the line at
// any of its points.  False when an entry would lie more than 127 bytes
// above the line at its first point.
bool PlaceGroups(const PoolPlan& plan, const std::vector<Group>& groups, std::int64_t start, std::int64_t slope,
                 std::int64_t* base, std::vector<std::int64_t>* entryOffset, std::int64_t* end) {
    *base = start - Rise(groups.front().first, slope);
    std::int64_t cursor = start;
    for (const Group& g : groups) {
        const std::int64_t lineAtFirst = Rise(g.first, slope) + *base;
        const std::int64_t lineAtLast = Rise(g.last, slope) + *base;
        const std::int64_t at = std::max(cursor, lineAtLast);
        if (at - lineAtFirst > kMaxCorrection) return false;
        if (entryOffset) (*entryOffset)[g.entry] = at;
        cursor = at + plan.EntrySize(g.entry);
    }
    *end = cursor;
    return true;
}

// The gentlest slope at which every entry of the segment stays within reach
// of the line (a gentle line wastes the fewest gap bytes); -1 when none.
std::int64_t GentlestSlope(const PoolPlan& plan, const std::vector<Group>& groups, std::int64_t start) {
    std::int64_t base = 0, end = 0;
    auto fits = [&](std::int64_t slope) { return PlaceGroups(plan, groups, start, slope, &base, nullptr, &end); };
    std::int64_t high = kSteepestSlope;
    // Long runs of homographs sharing one entry can make the steepest line
    // fail where a gentler one holds.
    while (high >= 0 && !fits(high)) high -= kSlopeStep;
    if (high < 0) return -1;
    std::int64_t low = 0;
    while (low < high) {
        const std::int64_t mid = low + (high - low) / 2;
        if (fits(mid)) high = mid;
        else low = mid + 1;
    }
    return high;
}

bool LayOutPadded(const PoolPlan& plan, const std::vector<Segment>& segments, PoolLayout* out) {
    std::vector<std::int64_t> entryOffset(plan.entryStart.size(), -1);
    std::int64_t start = 0;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const std::vector<Group> groups = GroupsOf(plan, segments[s]);
        if (groups.empty()) {
            out->lines[s] = OffsetLine{0, 0, segments[s].emptyBase};
            continue;
        }
        std::int64_t slope = GentlestSlope(plan, groups, start);
        if (slope < 0) return false;
        const std::uint32_t first = groups.front().first;
        // The base is a signed 16-bit number: a segment that starts far into
        // the pool rises more steeply from the origin, one that would start
        // too low begins after a gap.
        if (start - Rise(first, slope) > kMaxBase) {
            if (first == 0) return false;
            slope = std::max(slope, (((start - kMaxBase) << 16) + first - 1) / first);
        }
        if (start - Rise(first, slope) < kMinBase) start = Rise(first, slope) + kMinBase;
        std::int64_t base = 0, end = 0;
        if (!PlaceGroups(plan, groups, start, slope, &base, &entryOffset, &end) || !BaseInRange(base)) return false;
        out->lines[s] = OffsetLine{static_cast<std::uint16_t>(slope >> 16), static_cast<std::uint16_t>(slope & 0xFFFF),
                                   static_cast<std::int32_t>(base)};
        start = end;
    }
    if (start > std::numeric_limits<std::uint32_t>::max()) return false;
    out->pool.assign(static_cast<std::size_t>(start), 0);
    for (std::uint32_t e = 0; e < entryOffset.size(); ++e) {
        if (entryOffset[e] < 0) return false;  // an entry that no point names
        std::copy_n(plan.bytes.begin() + plan.entryStart[e], plan.EntrySize(e), out->pool.begin() + entryOffset[e]);
    }
    for (std::size_t s = 0; s < segments.size(); ++s) {
        for (std::uint32_t x = segments[s].first; x < segments[s].end; ++x) {
            out->offsetOf[x] = static_cast<std::uint32_t>(entryOffset[plan.entryOf[x]]);
            out->correctionOf[x] = static_cast<std::uint16_t>(out->offsetOf[x] - out->lines[s].At(x));
        }
    }
    out->padded = true;
    return true;
}

}  // namespace

bool FitOffsets(const std::uint32_t* y, const Segment& segment, OffsetLine* line, std::uint16_t* corrections) {
    const std::uint32_t n = segment.end - segment.first;
    *line = OffsetLine{};
    if (n == 0) {
        line->base = segment.emptyBase;
        return true;
    }
    if (n == 1) {
        line->base = static_cast<std::int32_t>(y[0]);
        corrections[0] = 0;
        return BaseInRange(y[0]);
    }
    long double meanX = 0, meanY = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        meanX += segment.first + i;
        meanY += y[i];
    }
    meanX /= n;
    meanY /= n;
    long double sumXY = 0, sumXX = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const long double dx = segment.first + i - meanX;
        sumXY += dx * (y[i] - meanY);
        sumXX += dx * dx;
    }
    const long double slope = sumXY / sumXX;
    const long double intercept = meanY - meanX * slope;
    const auto scaled = static_cast<std::int64_t>(slope * 65536.0L);
    if (scaled < 0 || (scaled >> 16) > 0xFFFF) return false;
    line->whole = static_cast<std::uint16_t>(scaled >> 16);
    line->fraction = static_cast<std::uint16_t>(scaled & 0xFFFF);
    const auto c0 = static_cast<std::int64_t>(intercept);

    std::int64_t smallest = std::numeric_limits<std::int64_t>::max();
    std::vector<std::int64_t> residual(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t x = segment.first + i;
        const std::int64_t predicted = ((std::int64_t{x} * line->fraction) >> 16) + std::int64_t{x} * line->whole + c0;
        residual[i] = std::int64_t{y[i]} - predicted;
        smallest = std::min(smallest, residual[i]);
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int64_t correction = residual[i] - smallest;
        if (correction > kMaxCorrection) return false;
        corrections[i] = static_cast<std::uint16_t>(correction);
    }
    line->base = static_cast<std::int32_t>(c0 + smallest);
    return BaseInRange(c0 + smallest);
}

bool LayOutPool(const PoolPlan& plan, const std::vector<Segment>& segments, PoolLayout* out) {
    const std::size_t points = plan.entryOf.size();
    out->lines.assign(segments.size(), OffsetLine{});
    out->offsetOf.assign(points, 0);
    out->correctionOf.assign(points, 0);
    out->padded = false;
    for (std::size_t x = 0; x < points; ++x) out->offsetOf[x] = plan.entryStart[plan.entryOf[x]];
    bool fits = true;
    for (std::size_t s = 0; s < segments.size() && fits; ++s) {
        const Segment& segment = segments[s];
        fits = FitOffsets(out->offsetOf.data() + segment.first, segment, &out->lines[s],
                          out->correctionOf.data() + segment.first);
    }
    if (fits) {
        out->pool = plan.bytes;
        return true;
    }
    return LayOutPadded(plan, segments, out);
}

}  // namespace pelorin::userdic
