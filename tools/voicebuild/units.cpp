/*
 * Cuts each recording into synthesis units and prepares the unit list. CutUnits walks each breath
 * group's morae. For every mora it makes the mora's own unit, and where the mora ends in a vowel
 * (not ｯ or devoiced), a transition unit into the next vowel, consonant or pause. Each unit gets
 * pitch and duration features and phoneme contexts from LeftContext and RightContext. MakeUnit
 * then copies it with margins and rebased pitch marks. AddAliases appends copies of some units
 * under other keys. LimitAndOrder sorts the list by key and type and thins each run across its
 * pitch range.
 */
#include "units.h"

#include <algorithm>
#include <map>

#include "inventory.h"

namespace pelorin::voicebuild {
namespace {

constexpr int kMaxMargin = 480;  // the engine reads at most 480 samples around a mark
constexpr int kMaxUnitSamples = 24000;

// Converts samples to whole milliseconds, truncated; the 64-bit product keeps long spans from
// overflowing. Example: 441 samples at 44100 Hz gives 10.
int Ms(int samples, int rate) { return static_cast<int>(static_cast<long long>(samples) * 1000 / rate); }

// One period at `sample` (a 5 ms step where unvoiced), plus half again, so
// that a window or fade reaching one period past the outer marks finds signal.
int MarginAt(const Recording& rec, int sample) {
    // VoicedAt is checked first because PitchAt answers from the nearest voiced frame even in
    // unvoiced places. Example: 200 Hz at 48000 Hz gives a 240-sample period and a 360-sample
    // margin.
    float f0 = rec.VoicedAt(sample) ? rec.PitchAt(sample) : 0;
    int period = f0 > 0 ? static_cast<int>(rec.rate / f0) : rec.rate / 200;
    return std::min(kMaxMargin, period + period / 2);
}

struct Cut {
    int start, end;          // core span in the recording
    int lead, tail;          // margins copied around the core
    int marksFrom, marksTo;  // pitch marks kept from this span
};

// Copies a span of the recording into a unit with its marks.
bool MakeUnit(const Recording& rec, const std::vector<int>& marks, const Cut& cut, Unit* u) {
    // Lead and tail are clipped to the recording. Units shorter than 2 samples, longer than
    // kMaxUnitSamples or with an empty core are refused, and callers then drop them.
    int from = std::max(0, cut.start - cut.lead);
    int to = std::min(static_cast<int>(rec.samples.size()), cut.end + cut.tail);
    if (to - from < 2 || to - from > kMaxUnitSamples || cut.end <= cut.start) return false;
    u->wave = std::make_shared<std::vector<std::int16_t>>(rec.samples.begin() + from, rec.samples.begin() + to);
    u->marks.clear();
    // The binary search needs `marks` in ascending order, as PlacePitchMarks returns them. Kept
    // marks are made relative to the unit's first sample.
    auto it = std::lower_bound(marks.begin(), marks.end(), cut.marksFrom);
    int voiced = 0;
    for (; it != marks.end() && *it < cut.marksTo; ++it) {
        u->marks.push_back(*it - from);
        voiced += rec.VoicedAt(*it) ? 1 : 0;
    }
    // `voiced` is the share of kept marks that fall in voiced frames; LimitAndOrder compares it
    // with 0.5.
    u->voiced = u->marks.empty() ? 0.0f : static_cast<float>(voiced) / static_cast<float>(u->marks.size());
    // A unit with no marks gets a single one at the middle of its mark span, so every unit has at
    // least one.
    if (u->marks.empty()) u->marks.push_back((cut.marksFrom + cut.marksTo) / 2 - from);
    // Segment bounds arrive as recording positions and are rebased below. Vowel and vowel-to-next
    // units have theirs collapsed to the core start.
    if (u->type == kTypeVowel || u->type == kTypeVowelToNext) u->segStart = u->segEnd = cut.start;
    // The cepstra at the two core edges are the spectral shapes compared for join costs.
    u->head = CepstrumAt(rec.samples, rec.rate, cut.start);
    u->tail = CepstrumAt(rec.samples, rec.rate, cut.end);
    u->segStart -= from;
    u->segEnd -= from;
    u->storedLength = to - from;
    return true;
}

float Mean(float a, float b) { return (a + b) / 2; }

void PushLeft(std::vector<int>& list, int code) {
    // The vowel goes in before the consonant because LeftContext walks backwards, so the list runs
    // outward from the unit.
    if (MoraVowel(code) != 0) list.push_back(MoraVowel(code));
    if (MoraConsonant(code) >= 7) list.push_back(MoraConsonant(code));
}

void Finish(std::vector<int>& list, std::uint8_t out[8]) {
    // A pause closes the context and unused slots become kPhNone. Entries past eight are dropped,
    // including the pause when the list is already full.
    list.push_back(kPhPause);
    for (int i = 0; i < 8; ++i)
        out[i] = i < static_cast<int>(list.size()) ? static_cast<std::uint8_t>(list[i]) : std::uint8_t{kPhNone};
}

}  // namespace

// The checks run in order: vowel morae first, then ｯ and devoiced morae as raw spans, then
// consonant-vowel morae split by consonant class. Codes 28 and 32 count as voiced outside the
// group-initial position.
int OwnType(int code, bool first) {
    if (IsVowelCode(code)) return kTypeVowel;
    if (code == kCodeGeminate || IsDevoiced(code)) return kTypeRaw;
    if (!first && (code == 28 || code == 32)) return kTypeVoicedCv;
    return ConsonantClass(MoraConsonant(code)) == 1 ? kTypeVoicedCv : kTypeVoicelessCv;
}

void LeftContext(const Recording& rec, int mora, int type, std::uint8_t out[8]) {
    const RecordedGroup& g = rec.groups[rec.morae[mora].group];
    std::vector<int> list;
    int from = mora - 1;
    // For transitions out of this mora's vowel, the mora's own consonant leads the context when
    // its code passes the test, ahead of earlier morae.
    if (type == kTypeVowelToNext && MoraConsonant(rec.morae[mora].code) > 5)
        list.push_back(MoraConsonant(rec.morae[mora].code));
    if (type == kTypeVowelToVowel) {
        // Cut at the earlier mora of the pair; the engine's target is the later one.
        if (MoraConsonant(rec.morae[mora].code) >= 6) list.push_back(MoraConsonant(rec.morae[mora].code));
    }
    // Context stops at the start of the breath group, where Finish adds the pause. One step can
    // push two entries past seven; Finish trims them.
    for (int j = from; j >= g.firstMora && list.size() < 8; --j) PushLeft(list, rec.morae[j].code);
    Finish(list, out);
}

void RightContext(const Recording& rec, int mora, std::uint8_t out[8]) {
    const RecordedGroup& g = rec.groups[rec.morae[mora].group];
    std::vector<int> list;
    // Reads forward, consonant then vowel, and again stops at the end of the breath group.
    for (int j = mora + 1; j < g.firstMora + g.moraCount && list.size() < 8; ++j) {
        int code = rec.morae[j].code;
        if (MoraConsonant(code) >= 7) list.push_back(MoraConsonant(code));
        if (MoraVowel(code) != 0) list.push_back(MoraVowel(code));
    }
    Finish(list, out);
}

void CutUnits(const Recording& rec, int recordingIndex, const std::vector<int>& marks, std::vector<Unit>* out) {
    const int rate = rec.rate;
    for (const RecordedGroup& g : rec.groups) {
        const int last = g.firstMora + g.moraCount - 1;
        // The first mora of a group takes its start pitch from its own consonant start; later
        // morae take the previous mora's end pitch.
        const float groupStartPitch = rec.PitchAt(rec.morae[g.firstMora].consonantStart);
        for (int i = g.firstMora; i <= last; ++i) {
            const RecordedMora& m = rec.morae[i];
            const bool first = i == g.firstMora;
            // mid, the middle of the vowel, is the boundary shared by the mora's own unit and its
            // outgoing transition.
            const int mid = (m.vowelStart + m.end) / 2;
            const float onset = rec.PitchAt(m.vowelStart), endPitch = rec.PitchAt(m.end);
            const float startPitch = first ? groupStartPitch : rec.PitchAt(rec.morae[i - 1].end);
            const int vowel = MoraVowel(m.code);
            const int halfVowel = Ms((m.end - m.vowelStart) / 2, rate);

            // The mora's own unit.  A vowel mora after a vowel is reached through
            // the vowel-to-vowel unit by the engine, but its own unit is cut too,
            // for voices whose pair unit is missing.
            Unit own;
            own.key = OwnKey(m.code, first);
            own.type = OwnType(m.code, first);
            own.recording = recordingIndex;
            own.position = m.consonantStart;
            // Default cut for consonant-vowel morae: consonant start to vowel middle, with no lead
            // and a tail margin. The switch replaces or adjusts it.
            Cut cut{m.consonantStart, mid, 0, MarginAt(rec, mid), m.consonantStart, mid};
            FeatureRecord& f = own.features;
            switch (own.type) {
                case kTypeVowel:
                    // Vowel morae start at the vowel and get margins on both sides.
                    cut = Cut{m.vowelStart, mid, MarginAt(rec, m.vowelStart), MarginAt(rec, mid), m.vowelStart, mid};
                    f.pitch[0] = onset;
                    f.pitch[2] = Mean(onset, endPitch);
                    f.duration[0] = halfVowel;
                    break;
                case kTypeRaw:
                    // ｯ and devoiced morae are copied whole with no margins, and the segment spans
                    // the whole mora.
                    cut = Cut{m.consonantStart, m.end, 0, 0, m.consonantStart, m.end};
                    own.segStart = m.consonantStart;
                    own.segEnd = m.end;
                    f.pitch[0] = startPitch;
                    f.pitch[2] = onset;
                    f.duration[0] = Ms(m.vowelStart - m.consonantStart, rate);
                    break;
                case kTypeVoicedCv:
                    // Voiced consonants also get a lead margin, then fall through to the shared
                    // consonant-vowel features.
                    cut.lead = MarginAt(rec, m.consonantStart);
                    own.segStart = m.consonantStart;
                    own.segEnd = m.vowelStart;
                    [[fallthrough]];
                case kTypeVoicelessCv:
                    if (own.type == kTypeVoicelessCv) {
                        // The consonant is copied from the unit's first sample; periods start at the vowel.
                        own.segStart = m.consonantStart;
                        own.segEnd = m.vowelStart;
                        // Only marks from the vowel onward are kept, so the voiceless consonant
                        // carries none.
                        cut.marksFrom = m.vowelStart;
                    }
                    f.pitch[0] = startPitch;
                    f.pitch[1] = onset;
                    f.pitch[2] = Mean(onset, endPitch);
                    f.duration[0] = Ms(m.vowelStart - m.consonantStart, rate);
                    f.duration[1] = halfVowel;
                    break;
            }
            LeftContext(rec, i, own.type, f.left);
            RightContext(rec, i, f.right);
            if (MakeUnit(rec, marks, cut, &own)) out->push_back(std::move(own));

            // The transition out of the vowel: to the next vowel, or to a consonant or the pause.
            if (vowel == 0 || IsDevoiced(m.code) || m.code == kCodeGeminate) continue;
            // A vowel mora next in the same group gives one unit from this vowel's middle to the
            // next vowel's middle, joined at the next vowel's start; `continue` skips the
            // consonant transition.
            if (i < last && IsVowelCode(rec.morae[i + 1].code)) {
                const RecordedMora& n = rec.morae[i + 1];
                int nextMid = (n.vowelStart + n.end) / 2;
                Unit vv;
                vv.key = VowelToVowelKey(vowel, n.code);
                vv.type = kTypeVowelToVowel;
                vv.recording = recordingIndex;
                vv.position = mid;
                vv.segStart = vv.segEnd = n.vowelStart;
                FeatureRecord& h = vv.features;
                float nextEnd = rec.PitchAt(n.end);
                h.pitch[0] = Mean(onset, endPitch);
                h.pitch[1] = endPitch;
                h.pitch[2] = Mean(endPitch, nextEnd);
                h.duration[0] = halfVowel;
                h.duration[1] = Ms((n.end - n.vowelStart) / 2, rate);
                LeftContext(rec, i, kTypeVowelToVowel, h.left);
                // The right context is read from the later vowel, so it starts after the pair.
                RightContext(rec, i + 1, h.right);
                Cut c{mid, nextMid, MarginAt(rec, mid), MarginAt(rec, nextMid), mid, nextMid};
                if (MakeUnit(rec, marks, c, &vv)) out->push_back(std::move(vv));
                continue;
            }
            Unit tr;
            // The last mora of the group leads to the pause key; any other mora leads to the next
            // mora's consonant.
            tr.key =
                i == last ? VowelToPauseKey(vowel) : VowelToConsonantKey(vowel, MoraConsonant(rec.morae[i + 1].code));
            tr.type = kTypeVowelToNext;
            tr.recording = recordingIndex;
            tr.position = mid;
            tr.features.pitch[0] = Mean(onset, endPitch);
            tr.features.pitch[2] = endPitch;
            tr.features.duration[0] = halfVowel;
            LeftContext(rec, i, kTypeVowelToNext, tr.features.left);
            RightContext(rec, i, tr.features.right);
            // The cut runs from the vowel middle to the mora end, with margins on both sides.
            Cut c{mid, m.end, MarginAt(rec, mid), MarginAt(rec, m.end), mid, m.end};
            if (MakeUnit(rec, marks, c, &tr)) out->push_back(std::move(tr));
        }
    }
}

void AddAliases(std::vector<Unit>* units) {
    // g-row code -> nasal g code; consonant g -> ng, gy -> ngy.
    static const std::map<int, int> kCodes = {{48, 153}, {49, 154},  {50, 155},  {51, 156},
                                              {52, 157}, {109, 158}, {110, 159}, {112, 160}};
    static const std::map<int, int> kConsonants = {{14, 37}, {30, 41}};
    std::vector<Unit> added;
    for (const Unit& u : *units) {
        // Copies are collected apart and appended after the loop, so pushing does not invalidate
        // the iteration over *units; the originals stay in place.
        Unit copy = u;
        if (u.type == kTypeVoicedCv) {
            auto it = kCodes.find(synthesis::OwnKeyCode(u.key));
            if (it == kCodes.end()) continue;
            // Passing key < kLaterPositionShift as `first` keeps the copy in the same position
            // class as its original.
            copy.key = OwnKey(it->second, u.key < synthesis::kLaterPositionShift);
        } else if (u.type == kTypeVowelToNext && synthesis::IsVowelToConsonantKey(u.key)) {
            auto it = kConsonants.find(synthesis::TransitionConsonant(u.key));
            if (it == kConsonants.end()) continue;
            copy.key = VowelToConsonantKey(synthesis::TransitionVowel(u.key), it->second);
        } else {
            continue;
        }
        added.push_back(std::move(copy));
    }
    for (Unit& u : added) units->push_back(std::move(u));
}

void LimitAndOrder(std::vector<Unit>* units, int perGroup) {
    // The stable sort keeps units with equal key and type in the order they were added.
    std::stable_sort(units->begin(), units->end(), [](const Unit& a, const Unit& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.type < b.type;
    });
    std::vector<Unit> kept;
    for (std::size_t i = 0; i < units->size();) {
        std::size_t j = i;
        while (j < units->size() && (*units)[j].key == (*units)[i].key && (*units)[j].type == (*units)[i].type) ++j;
        // Vowel periods carry the pitch: keep breathy vowel units only when
        // the group has nothing better.
        const int type = (*units)[i].type;
        const bool vowelPeriods = type == kTypeVowel || type == kTypeVowelToNext || type == kTypeVowelToVowel;
        bool anyVoiced = false;
        // In runs carrying vowel periods, units under half voiced are dropped only if some unit in
        // the run is at least half voiced.
        for (std::size_t k = i; k < j; ++k) anyVoiced = anyVoiced || (*units)[k].voiced >= 0.5f;
        std::vector<std::size_t> group;
        for (std::size_t k = i; k < j; ++k)
            if (!vowelPeriods || !anyVoiced || (*units)[k].voiced >= 0.5f) group.push_back(k);
        // With perGroup below 2, a run is kept whole.
        if (static_cast<int>(group.size()) > perGroup && perGroup >= 2) {
            // Spread the kept units over the group's pitch range.
            std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
                return (*units)[a].features.pitch[2] < (*units)[b].features.pitch[2];
            });
            std::vector<std::size_t> chosen;
            // Example: 10 candidates sorted by pitch with perGroup 4 gives positions 0, 3, 6 and
            // 9: the lowest, the highest and two spread evenly between.
            for (int k = 0; k < perGroup; ++k)
                chosen.push_back(group[static_cast<std::size_t>(k) * (group.size() - 1) / (perGroup - 1)]);
            // The chosen indices go back into list order, so the stable order within a run
            // survives; unique removes any index chosen twice.
            std::sort(chosen.begin(), chosen.end());
            chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
            group = chosen;
        }
        // Kept units are moved out; the moved-from ones stay behind in *units until it is replaced
        // below.
        for (std::size_t k : group) kept.push_back(std::move((*units)[k]));
        i = j;
    }
    *units = std::move(kept);
}

}  // namespace pelorin::voicebuild
