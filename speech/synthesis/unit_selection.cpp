// Targets, candidate costs and the shortest-path search over join costs.
#include "unit_selection.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine.h"
#include "notation.h"
#include "sentence.h"
#include "unit_keys.h"
#include "voice_streams.h"

namespace pelorin::synthesis::selection {
namespace {

using sentence::morae;

constexpr int kNoPredecessor = 100000000;

// The pool holds as many candidates as 2 MB of 44-byte records.
constexpr int kPoolCapacity = 2097152 / 44;

struct Candidate {
    const UnitEntry* entry;
    std::int32_t cost;
    std::int32_t pathCost;
    std::int16_t back;
};

Candidate g_pool[kPoolCapacity];
Target g_targets[kMaxTargets];
int g_targetCount = 0;
int g_firstCandidate[kMaxTargets];
int g_candidateCount[kMaxTargets];
SelectedUnit g_selected[kMaxTargets];

struct UnitRef {
    const UnitGroup* group = nullptr;
    int key = 0, type = 0;
    explicit operator bool() const { return group != nullptr; }
};

UnitRef Find(int key, int type) {
    UnitRef r;
    r.group = voice::FindGroup(key, type);
    r.key = key;
    r.type = type;
    return r;
}

bool IsVowelOrNasal(int code) { return code < 6 || code == kMoraNasal; }

// The mora's own unit, falling back to the other position variant.
UnitRef FindOwnUnit(int code, bool first) {
    int type;
    if (IsVowelOrNasal(code) || (MoraConsonant(code) == 0 && MoraVowel(code) == 0)) {
        type = kTypeVowel;
    } else if (code == kMoraGeminate || IsDevoicedCode(code)) {
        type = kTypeRaw;
    } else {
        type = ConsonantClass(MoraConsonant(code)) == 2 ? kTypeVoicelessCv : kTypeVoicedCv;
        if (!first && (code == kMoraHa || code == kMoraHo)) type = kTypeVoicedCv;
    }
    const int key = OwnKey(code, first);
    UnitRef r = Find(key, type);
    if (!r) r = Find(OtherPositionKey(key), type);
    return r;
}

int KeyConsonant(int key) { return MoraConsonant(KeyModulo200(key)); }
bool KeyDevoiced(int key) { return IsDevoicedCode(KeyModulo200(key)); }

float Hz(int pitch) { return static_cast<float>(pitch / static_cast<double>(kPitchScale)); }
float MeanHz(int a, int b) { return static_cast<float>((static_cast<double>(a) + b) / 2.0 / kPitchScale); }
int TimeToMs(int t) { return static_cast<int>((static_cast<std::int64_t>(t) * 1000) >> 14); }

// Target pitches and durations of a unit of `type` starting in mora `j`.
void FillTargetFeatures(Target& t, int groupIndex, int j) {
    const GroupRecord& g = sentence::groups[groupIndex];
    const MoraRecord& m = morae[j];
    const int start = j == g.firstMora ? g.startTime : morae[j - 1].moraEnd;
    const int startPitch = j == g.firstMora ? g.startPitch : morae[j - 1].pitchEnd;
    const int vowel = m.moraEnd - m.vowelOnset;
    UnitFeatures& f = t.features;
    f = UnitFeatures{};
    switch (t.type) {
        case kTypeVowel:
            f.pitch[0] = Hz(m.pitchOnset);
            f.pitch[2] = MeanHz(m.pitchOnset, m.pitchEnd);
            f.duration[0] = TimeToMs(vowel / 2);
            break;
        case kTypeVowelToNext: {
            int onset = m.pitchOnset == -1 && j > 0 ? morae[j - 1].pitchEnd : m.pitchOnset;
            f.pitch[0] = MeanHz(onset, m.pitchEnd);
            f.pitch[2] = Hz(m.pitchEnd);
            f.duration[0] = TimeToMs(vowel / 2);
            break;
        }
        case kTypeRaw:
            f.pitch[0] = Hz(startPitch);
            f.pitch[2] = Hz(m.pitchOnset);
            f.duration[0] = TimeToMs(m.vowelOnset - start);
            break;
        case kTypeVoicedCv:
        case kTypeVoicelessCv:
            f.pitch[0] = Hz(startPitch);
            f.pitch[1] = Hz(m.pitchOnset);
            f.pitch[2] = MeanHz(m.pitchOnset, m.pitchEnd);
            f.duration[0] = TimeToMs(m.vowelOnset - start);
            f.duration[1] = TimeToMs(vowel / 2);
            break;
        case kTypeVowelToVowel: {
            const MoraRecord& p = morae[j - 1];
            f.pitch[0] = MeanHz(p.pitchOnset, p.pitchEnd);
            f.pitch[1] = Hz(p.pitchEnd);
            f.pitch[2] = MeanHz(p.pitchEnd, m.pitchEnd);
            f.duration[0] = TimeToMs((p.moraEnd - p.vowelOnset) / 2);
            f.duration[1] = TimeToMs(vowel / 2);
            break;
        }
        default:
            f.pitch[0] = Hz(startPitch);
            f.pitch[1] = Hz(m.pitchOnset);
            f.pitch[2] = Hz(m.pitchEnd);
            break;
    }
}

struct ContextList {
    std::uint8_t* out;
    int n = 0;
    void Add(int phoneme) {
        if (n < 8 && phoneme != 0) out[n++] = static_cast<std::uint8_t>(phoneme);
    }
    void Close() {
        if (n < 8) out[n++] = kPhShortPause;
        while (n < 8) out[n++] = 255;
    }
};

// Left context: earlier morae of the group, nearest first, each as vowel then
// consonant.  A vowel-to-vowel unit starts with the previous mora's
// consonant, a vowel-to-consonant unit with this mora's consonant.
void FillContext(Target& t, const GroupRecord& g, int j, bool vowelToConsonant) {
    ContextList left{t.features.left};
    int from = j - 1;
    if (t.type == kTypeVowelToVowel) {
        if (MoraConsonant(morae[j - 1].code) >= 6) left.Add(MoraConsonant(morae[j - 1].code));
        from = j - 2;
    } else if (vowelToConsonant && MoraConsonant(morae[j].code) > 5) {
        left.Add(MoraConsonant(morae[j].code));
    }
    for (int k = from; k >= g.firstMora && left.n < 8; --k) {
        int code = morae[k].code;
        if (code != kMoraGeminate) left.Add(MoraVowel(code));
        if (MoraConsonant(code) >= 7) left.Add(MoraConsonant(code));
    }
    left.Close();
    ContextList right{t.features.right};
    for (int k = j + 1; k < g.firstMora + g.moraCount && right.n < 8; ++k) {
        int code = morae[k].code;
        if (MoraConsonant(code) >= 7) right.Add(MoraConsonant(code));
        if (code != kMoraGeminate) right.Add(MoraVowel(code));
    }
    right.Close();
}

int PhraseOfMora(const GroupRecord& g, int j) {
    for (int p = g.firstPhrase; p < g.firstPhrase + g.phraseCount; ++p) {
        const PhraseRecord& ph = sentence::phrases[p];
        if (j >= ph.firstMora && j < ph.firstMora + ph.moraCount) return p;
    }
    return g.firstPhrase;
}

// A vowel into the same vowel (ｱ into ｱ: 1001): a long vowel.
bool IsSameVowelKey(int key) {
    const int vowel = TransitionVowel(key);
    return vowel >= kPhA && vowel <= kPhO && TransitionFollower(key) == vowel;
}

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

bool IsClosureConsonant(int c) { return In(c, {7, 8, 9, 10, 11, 28, 34, 38}); }

// Context requirements once the target list is complete.
void SetContextRequirements() {
    // Geminates before s, sh and h are dropped; the target after them keeps a
    // mark so that the later rules pass it over.
    int kept = 0;
    for (int i = 0; i < g_targetCount; ++i) {
        Target& t = g_targets[i];
        if (t.key == kMoraGeminate && t.type == kTypeRaw && i + 1 < g_targetCount) {
            Target& next = g_targets[i + 1];
            int c = KeyConsonant(next.key);
            if (IsClosureConsonant(c)) {
                next.leftCount = 1;
                next.leftMode = 1;
            } else if (In(c, {18, 19, 20})) {
                next.leftCount = 1;
                next.leftMode = 1;
                next.followsGeminate = true;
                continue;
            }
        }
        g_targets[kept++] = t;
    }
    g_targetCount = kept;

    for (int i = 0; i < g_targetCount; ++i) {
        Target& t = g_targets[i];
        if (t.followsGeminate) continue;
        const Target* previous = i > 0 ? &g_targets[i - 1] : nullptr;
        const Target* next = i + 1 < g_targetCount ? &g_targets[i + 1] : nullptr;
        // After a passed-over target its consonant stands in for this one's.
        int consonant = previous && previous->followsGeminate ? KeyConsonant(previous->key) : KeyConsonant(t.key);
        if (In(consonant, {7, 8, 9, 10, 11, 18, 19, 20, 28, 34, 38}) &&
            !(previous && previous->key == kMoraGeminate && previous->type == kTypeRaw)) {
            t.leftCount = 1;
            t.leftMode = 4;
        }
        if (consonant == kPhH && previous && KeyDevoiced(previous->key)) {
            t.leftCount = 2;
            t.leftMode = 5;
        }
        if (TransitionFollower(t.key) == kMoraNasal) {
            // ﾝ's own unit or a vowel into ﾝ.  The last target's right context
            // is the pause: compared as is.
            const int follower = next ? TransitionFollower(next->key) : kFollowerPause;
            t.rightCount = 1;
            t.rightMode =
                follower <= 5 || In(follower, {ConsonantFollower(kPhSh), ConsonantFollower(kPhY), kFollowerPause}) ? 1
                                                                                                                   : 12;
        }
        if (t.key == VowelToVowelKey(kPhN, kMoraI) && !(previous && TransitionVowel(previous->key) == kPhE)) {
            t.leftCount = 1;
            t.leftMode = 6;
        }
        if (TransitionFollower(t.key) == ConsonantFollower(kPhH)) {
            t.rightCount = 2;
            t.rightMode = 3;
        }
        if (KeyDevoiced(t.key)) {
            // A following consonant outside the listed classes sets no requirement.
            int mode = 0;
            if (!next) {
                mode = 11;
            } else {
                int c = KeyConsonant(next->key);
                if (In(c, {7, 8, 9, 28, 34, 36, 38, 39, 42})) mode = 7;
                else if (In(c, {10, 11})) mode = 10;
                else if (In(c, {18, 19})) mode = 8;
                else if (In(c, {20, 21, 32})) mode = 9;
                else if (c == kPhShortPause) mode = 11;
            }
            if (mode != 0) {
                t.rightCount = 1;
                t.rightMode = mode;
            }
        }
    }
}

// ratio(x, y): the larger of x/y and y/x; false when it fails.
bool Ratio(double x, double y, double limit, double* r) {
    if (x < 0 || y < 0) return false;
    if (x == 0 && y == 0) {
        *r = 1;
    } else {
        *r = x == 0 || y == 0 ? limit : std::max(x / y, y / x);
    }
    return *r < limit;
}

bool RightMatches(int mode, int i, const std::uint8_t* u, const std::uint8_t* t) {
    const int ui = u[i], ti = t[i];
    switch (mode) {
        case 1: return ui == ti;
        case 3:
            if (i == 0) return ui == ti;
            return (ui == ti && (ui == 2 || ui == 3)) || (In(ui, {1, 4, 5}) && In(ti, {1, 4, 5}));
        case 7: return In(ui, {7, 8, 9, 28, 34, 36, 38, 39, 42});
        case 8: return In(ui, {18, 19});
        case 9: return In(ui, {20, 21, 32, 39});
        case 10: return In(ui, {10, 11});
        case 11: return ui == kPhShortPause;
        case 12: return !In(ui, {1, 2, 3, 4, 5, 19, 24, 43});
        default: return true;
    }
}

}  // namespace

int TargetCost(const UnitFeatures& u, const Target& t, bool declarative) {
    const double limit = voice::RatioLimit();
    double cost;
    if (t.type == kTypeVowel || t.type == kTypeVowelToNext || t.type == kTypeRaw) {
        if (t.key == kMoraGeminate) return 0;
        if (declarative && TransitionFollower(t.key) == kFollowerPause) return 0;
        double r1, r3;
        if (!Ratio(u.pitch[0], t.features.pitch[0], limit, &r1) || !Ratio(u.pitch[2], t.features.pitch[2], limit, &r3))
            return kCostFail;
        cost = (r1 + r3) / 2;
        if (t.type == kTypeRaw && t.features.duration[0] != 0 &&
            static_cast<double>(u.duration[0]) / t.features.duration[0] > 1.4)
            cost += kCostFail;
    } else {
        double r[3];
        for (int i = 0; i < 3; ++i) {
            if (!Ratio(u.pitch[i], t.features.pitch[i], limit, &r[i])) return kCostFail;
        }
        cost = (r[0] + r[1] + r[2]) / 3;
        if (IsSameVowelKey(t.key)) {
            double unitSum = static_cast<double>(u.duration[0]) + u.duration[1];
            double targetSum = static_cast<double>(t.features.duration[0]) + t.features.duration[1];
            if (unitSum == 0 ? targetSum > 0 : targetSum / unitSum > 1.4) cost += kCostFail;
        }
        if (t.type == kTypeVoicelessCv && t.features.duration[0] != 0 &&
            static_cast<double>(u.duration[0]) / t.features.duration[0] > 1.4)
            cost += kCostFail;
    }
    if (cost < kCostFail) cost *= 10000;
    return static_cast<int>(std::min(cost, static_cast<double>(INT_MAX / 4)));
}

int ContextCost(const UnitFeatures& u, const Target& t) {
    int cost = 0;
    bool leftFails = false;
    if (t.leftMode == 5 && t.leftCount > 0) {
        leftFails = !(In(u.left[0], {2, 3}) && In(u.left[1], {7, 9, 10, 11, 18, 19, 20}));
    } else {
        for (int i = 0; i < t.leftCount && i < 8 && !leftFails; ++i) {
            if (t.leftMode == 1) leftFails = u.left[i] != t.features.left[i];
            else if (t.leftMode == 4) leftFails = u.left[i] == kPhQ;
            else if (t.leftMode == 6) leftFails = u.left[i] == kPhE;
        }
    }
    if (leftFails) cost += kCostContextFail;
    for (int i = 0; i < t.rightCount && i < 8; ++i) {
        if (!RightMatches(t.rightMode, i, u.right, t.features.right)) {
            cost += kCostContextFail;
            break;
        }
    }
    return cost;
}

const Target* Targets(int* count) {
    *count = g_targetCount;
    return g_targets;
}

namespace {

// ---- 1. Targets, mora by mora ---------------------------------------------

// The units that cover one mora: its own unit, or the vowel-to-vowel unit the
// previous mora handed on, and the unit out of its vowel, which is either a
// transition to the next consonant or the pause, or a vowel-to-vowel unit
// handed on to the next mora.
struct MoraUnits {
    UnitRef own;
    bool ownCarried = false;  // `own` came from the previous mora
    UnitRef transition;
    bool handedOn = false;  // the next mora's own unit was found here (in `carried`)
    bool TransitionMissing() const { return !transition && !handedOn; }
};

// Looks up the units of mora `j`; `carried` holds the vowel-to-vowel unit
// handed between morae.  A missing unit is left in the engine status.
MoraUnits FindMoraUnits(int j, bool first, bool last, UnitRef* carried) {
    MoraUnits u;
    const int code = morae[j].code;
    u.ownCarried = static_cast<bool>(*carried);
    if (u.ownCarried) {
        u.own = *carried;
        *carried = UnitRef{};
    } else {
        u.own = FindOwnUnit(code, first);
        if (!u.own) engine::SetStatus(kStatusUnitNotFound);
    }
    if (!(u.own && u.own.type == kTypeRaw)) {
        const int vowel = MoraVowel(code);
        if (!last && IsVowelOrNasal(morae[j + 1].code)) {
            *carried = Find(VowelToVowelKey(vowel, morae[j + 1].code), kTypeVowelToVowel);
            u.handedOn = static_cast<bool>(*carried);
        }
        if (!u.handedOn) {
            if (last) {
                u.transition = Find(VowelToPauseKey(vowel), kTypeVowelToNext);
            } else {
                u.transition = Find(VowelToConsonantKey(vowel, MoraConsonant(morae[j + 1].code)), kTypeVowelToNext);
                if (!u.transition) u.transition = Find(VowelToPauseKey(vowel), kTypeVowelToNext);
                if (!u.transition) engine::SetStatus(kStatusUnitNotFound);
            }
        }
    }
    if (!u.own) engine::SetStatus(kStatusUnitMissing);
    if (u.TransitionMissing() && !(u.own && u.own.type == kTypeRaw) && morae[j].moraEnd > morae[j].vowelOnset)
        engine::SetStatus(kStatusUnitMissing);
    return u;
}

// Appends targets to the list, each taking the join flag in force (which
// then returns to 1).
class TargetWriter {
public:
    explicit TargetWriter(int groupIndex) : groupIndex_(groupIndex), group_(sentence::groups[groupIndex]) {}

    // The target of unit `ref` starting in mora `j`; null (and the engine
    // status) when the list is full.
    Target* Add(const UnitRef& ref, int j) {
        if (g_targetCount == kMaxTargets) {
            engine::SetStatus(kStatusTooManyTargets);
            return nullptr;
        }
        Target& t = g_targets[g_targetCount++];
        t = Target{};
        t.key = ref.key;
        t.type = ref.type;
        t.joinFlag = joinFlag_;
        joinFlag_ = 1;
        t.mora = j;
        t.phraseIndex = PhraseOfMora(group_, j);
        FillTargetFeatures(t, groupIndex_, j);
        FillContext(t, group_, j, ref.type == kTypeVowelToNext && IsVowelToConsonantKey(ref.key));
        return &t;
    }

    // After a mora without its own unit the next target does not join; after
    // one without a unit out of its vowel it joins only behind an ｯ or a
    // devoiced mora looked up for that very mora.
    void AfterMora(const MoraUnits& u) {
        if (!u.own) joinFlag_ = 0;
        else if (u.TransitionMissing()) joinFlag_ = !u.ownCarried && u.own.type == kTypeRaw ? 1 : 0;
    }

private:
    int groupIndex_;
    const GroupRecord& group_;
    int joinFlag_ = 1;
};

// Places the target pitch marks of every mora of the group and lists its
// targets.  False when the list overflows (the engine status says so).
bool ListTargets(int groupIndex) {
    const GroupRecord& g = sentence::groups[groupIndex];
    TargetWriter writer(groupIndex);
    UnitRef carried;              // vowel-to-vowel unit handed to the next mora
    MarkRange carriedSecondHalf;  // the earlier mora's second vowel half
    const int lastMora = g.firstMora + g.moraCount - 1;
    for (int j = g.firstMora; j <= lastMora; ++j) {
        const MoraPlans plans = marks::LayoutMora(j);
        const MoraUnits u = FindMoraUnits(j, j == g.firstMora, j == lastMora, &carried);
        if (u.own) {
            Target* t = writer.Add(u.own, j);
            if (t == nullptr) return false;
            t->consonantPlan = u.own.type == kTypeVowelToVowel ? MarkRange{} : plans.consonant;
            t->firstVowelPlan = plans.firstHalf;
            if (u.own.type == kTypeVowelToVowel) t->secondVowelPlan = carriedSecondHalf;
        }
        if (u.transition && !(u.own && u.transition.key == u.own.key && u.transition.type == u.own.type)) {
            Target* t = writer.Add(u.transition, j);
            if (t == nullptr) return false;
            t->secondVowelPlan = plans.secondHalf;
        }
        if (u.handedOn) carriedSecondHalf = plans.secondHalf;
        writer.AfterMora(u);
    }
    return true;
}

// ---- 2. Candidates and their costs -----------------------------------------

// Every unit of each target's group becomes a candidate with its target and
// context cost.  A target always keeps some candidates: when none is below
// the failure cost, those at the lowest failure level are relaxed to 1.
// False when the candidates do not fit the pool.
bool CostCandidates() {
    const bool declarative = sentence::info.question == 0;
    int used = 0;
    for (int i = 0; i < g_targetCount; ++i) {
        const Target& t = g_targets[i];
        const UnitGroup* group = voice::FindGroup(t.key, t.type);
        const int n = group ? group->count : 0;
        if (used + n > kPoolCapacity) return false;
        g_firstCandidate[i] = used;
        g_candidateCount[i] = n;
        Candidate* c = g_pool + used;
        used += n;
        bool anyBelowFail = false, anyAtFail = false, anyAtContextFail = false;
        for (int k = 0; k < n; ++k) {
            c[k].entry = voice::GroupEntries(*group) + k;
            UnitFeatures u = voice::Features(c[k].entry->globalNumber);
            std::int64_t cost = static_cast<std::int64_t>(TargetCost(u, t, declarative));
            if (t.leftCount > 0 || t.rightCount > 0) cost += ContextCost(u, t);
            c[k].cost = static_cast<std::int32_t>(std::min<std::int64_t>(cost, INT_MAX));
            anyBelowFail |= c[k].cost < kCostFail;
            anyAtFail |= c[k].cost == kCostFail;
            anyAtContextFail |= c[k].cost == kCostContextFail;
        }
        if (!anyBelowFail) {
            for (int k = 0; k < n; ++k) {
                bool relax =
                    anyAtFail ? c[k].cost == kCostFail : (anyAtContextFail ? c[k].cost == kCostContextFail : true);
                if (relax) c[k].cost = 1;
            }
        }
    }
    return true;
}

// ---- 3. Path search ----------------------------------------------------------

// The cheapest path over the join costs: each candidate remembers its best
// predecessor.  Candidates at or above the exclusion threshold are left out.
void SearchPaths() {
    const double exclusion = voice::ExclusionThreshold();
    for (int i = 0; i < g_targetCount; ++i) {
        Candidate* c = g_pool + g_firstCandidate[i];
        const int n = g_candidateCount[i];
        if (i == 0) {
            for (int k = 0; k < n; ++k) {
                c[k].pathCost = c[k].cost < kCostFail ? 0 : kCostFail;
                c[k].back = 0;
            }
            continue;
        }
        const Target& t = g_targets[i];
        const Target& p = g_targets[i - 1];
        const Candidate* prev = g_pool + g_firstCandidate[i - 1];
        const int m = g_candidateCount[i - 1];
        const bool matrix = t.joinFlag == 1 && voice::SelectJoinMatrix(p.key, p.type, t.key, t.type);
        for (int j = 0; j < n; ++j) {
            c[j].back = 0;
            if (c[j].cost >= exclusion) {
                c[j].pathCost = kCostFail;
                continue;
            }
            // Without a usable predecessor the path stays at 100,000,000 and
            // points back to the first candidate.
            int best = kNoPredecessor;
            for (int k = 0; k < m; ++k) {
                if (prev[k].pathCost >= kCostFail) continue;
                int path = prev[k].pathCost;
                if (t.joinFlag != 1) path += 1;
                else if (matrix) path += voice::ReadJoinCost(prev[k].entry->numberInGroup, c[j].entry->numberInGroup);
                if (path < best) {
                    best = path;
                    c[j].back = static_cast<std::int16_t>(k);
                }
            }
            c[j].pathCost = best;
        }
    }
}

// ---- 4. The chosen units -------------------------------------------------------

// Back-tracks from the cheapest final candidate and fills the selected list.
void TakeBestPath() {
    int choice = 0;
    {
        const Candidate* c = g_pool + g_firstCandidate[g_targetCount - 1];
        for (int k = 1; k < g_candidateCount[g_targetCount - 1]; ++k) {
            if (c[k].pathCost < c[choice].pathCost) choice = k;
        }
    }
    const double modification = voice::ModificationThreshold();
    for (int i = g_targetCount - 1; i >= 0; --i) {
        const Target& t = g_targets[i];
        const Candidate& c = g_pool[g_firstCandidate[i] + choice];
        SelectedUnit& s = g_selected[i];
        s.unit = voice::Unit(*c.entry);
        s.target = t.features;
        s.consonantPlan = t.consonantPlan;
        s.firstVowelPlan = t.firstVowelPlan;
        s.secondVowelPlan = t.secondVowelPlan;
        s.consonant = MoraConsonant(morae[t.mora].code);
        s.cost = c.cost;
        s.modify = c.cost >= modification;
        choice = c.back;
    }
    if (voice::LastUnitNeverModified()) g_selected[g_targetCount - 1].modify = false;
}

}  // namespace

int SelectUnits(int groupIndex, const SelectedUnit** units, int* count) {
    *units = g_selected;
    *count = 0;
    g_targetCount = 0;
    marks::StartGroup(groupIndex);
    // An overflowing list leaves its status: the group fails after selection.
    if (!ListTargets(groupIndex)) return 1;
    SetContextRequirements();
    if (g_targetCount == 0) return 1;
    if (!CostCandidates()) return 0;
    SearchPaths();
    TakeBestPath();
    *count = g_targetCount;
    return 1;
}

}  // namespace pelorin::synthesis::selection
