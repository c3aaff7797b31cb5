// Building the sentence of an Npm template and its pitch mode.
#include "template_prosody.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "common/npm_format.h"
#include "engine.h"
#include "notation.h"
#include "prosody.h"
#include "sentence.h"
#include "synthesis.h"
#include "voice_data.h"

namespace pelorin::synthesis {

namespace templates {
namespace {

constexpr int kMaxEntryMs = 500;
constexpr int kHalfEntryMs = 250;
constexpr int kMaxMoraTime = kMaxEntryMs * kTimeUnitsPerSecond / 1000;  // 8192
constexpr int kTemplatePitchFloor = kPitchScale;                        // 1 Hz
constexpr int kTemplateDefaultPitch = 200 * kPitchScale;
// A template may fill every group record; a slot may open groups only up
// to the parser's own limit.
constexpr int kMaxTemplateGroups = kMaxGroups + 1;
// The longest slot string with its terminator; the parser reads 4096 bytes
// and a slot with fixed entries after it is parsed with five bytes more.
constexpr int kMaxSlotString = 4090;
constexpr char kSlotTail[] = "/\xB1|\xB1";  // "/ｱ|ｱ": a phrase and a group after the slot's own

struct LoadedTemplates {
    const std::uint8_t* image = nullptr;
    std::size_t size = 0;
};
LoadedTemplates g_templates;
bool g_pitchMode = false;

int MsToTime(int ms) { return static_cast<int>(static_cast<std::int64_t>(ms) * kTimeUnitsPerSecond / 1000); }
int HzToPitch(int hz) { return hz * kPitchScale; }

// Mora code of a (consonant, vowel) phoneme pair: the first code, in code
// order, with those phonemes; 0 when none has them.  (0, 1) is ｱ 1, (20, 3)
// is ﾌ 30 (not the devoiced 178), (0, 6) is ﾝ 152.
int CodeOf(int consonant, int vowel) {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, npm::kCodeLastVowel + 1>, 256> t{};
        for (int code = 255; code >= 1; --code) {
            const int c = MoraConsonant(code), v = MoraVowel(code);
            if (v >= 1 && v <= npm::kCodeLastVowel)
                t[static_cast<std::size_t>(c)][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(code);
        }
        return t;
    }();
    if (consonant < 0 || consonant > 255 || vowel < 1 || vowel > npm::kCodeLastVowel) return 0;
    return table[static_cast<std::size_t>(consonant)][static_cast<std::size_t>(vowel)];
}

bool IsVowelByte(int b) { return b >= 1 && b <= npm::kCodeLastVowel; }

// Entries of one template or of one slot variant: a code, a duration and a
// pitch each.  `pitchShift` is 1 for a variant, whose entry i uses pitch i+1.
struct Entries {
    const std::uint8_t* codes = nullptr;
    const std::uint8_t* durations = nullptr;
    const std::uint8_t* pitches = nullptr;
    int count = 0;
    int pitchShift = 0;

    int Code(int i) const { return codes[i]; }
    // A negative duration counts as none: time never runs backwards.
    int DurationMs(int i) const { return std::max<int>(npm::LeI16(durations + 2 * i), 0); }
    int Pitch(int i) const { return HzToPitch(npm::LeI16(pitches + 2 * (i + pitchShift))); }
};

// The sentence under construction.  A slot's symbol string is parsed and
// timed in the engine's sentence records, so the template's own sentence
// grows here and replaces them at the end.
struct Draft {
    GroupRecord groups[kMaxTemplateGroups];
    MoraRecord morae[kMaxMorae + 1];
    int groupCount = 0;
    int moraCount = 0;
    int time = 0;  // running time in the open group
};
Draft g_draft;

class TemplateBuilder {
public:
    TemplateBuilder(const std::uint8_t* base, const npm::TemplateLayout& layout, const char* slots)
        : base_(base), layout_(layout), slots_(slots) {}

    int Run();

private:
    int OpenGroup(int startTime, int startPitch, int maxGroups);
    void CloseGroup();
    int AddMora(int code, int consonant, int vowel, int pitchOnset, int pitchEnd, bool devoiced);
    // Reads the mora or pause at entry `i`, advancing `i`; `capTogether` caps
    // a consonant-vowel pair of 500 ms as the template's own entries do.
    int ReadEntry(const Entries& e, int* i, bool timedPauses, bool capTogether);
    int FillSlot();
    int NextSlotString(int fixedEntries, char* out);
    int CopySlotMorae(int fixedEntries);

    const std::uint8_t* base_;
    npm::TemplateLayout layout_;
    const char* slots_;
    std::size_t nextDescriptor_ = 0;
    int slotsFilled_ = 0;
};

int TemplateBuilder::OpenGroup(int startTime, int startPitch, int maxGroups) {
    Draft& d = g_draft;
    if (d.groupCount > 0) CloseGroup();
    if (d.groupCount >= maxGroups) return kErrTooManyGroups;
    GroupRecord& g = d.groups[d.groupCount++];
    g = GroupRecord{};
    g.startTime = startTime;
    g.endTime = startTime;
    g.startPitch = startPitch;
    g.speed = g.pitch = g.volume = g.intonation = 5;
    g.pause = 5;
    g.firstMora = g.lastMora = static_cast<std::int16_t>(d.moraCount);
    g.lastPhrase = -1;
    d.time = startTime;
    return 0;
}

void TemplateBuilder::CloseGroup() {
    Draft& d = g_draft;
    GroupRecord& g = d.groups[d.groupCount - 1];
    g.moraCount = static_cast<std::int16_t>(d.moraCount - g.firstMora);
    g.lastMora = static_cast<std::int16_t>(g.firstMora + std::max(g.moraCount - 1, 0));
    g.endTime = g.moraCount > 0 ? d.morae[d.moraCount - 1].moraEnd : g.startTime;
}

int TemplateBuilder::AddMora(int code, int consonant, int vowel, int pitchOnset, int pitchEnd, bool devoiced) {
    Draft& d = g_draft;
    if (d.moraCount >= kMaxMorae) return kErrTooManyMorae;
    MoraRecord& m = d.morae[d.moraCount++];
    m = MoraRecord{};
    m.vowelOnset = d.time + consonant;
    m.moraEnd = m.vowelOnset + vowel;
    m.pitchOnset = pitchOnset;
    m.pitchEnd = pitchEnd;
    m.code = static_cast<std::uint8_t>(code);
    m.devoiced = devoiced ? 1 : 0;
    d.time = m.moraEnd;
    return 0;
}

int TemplateBuilder::ReadEntry(const Entries& e, int* i, bool timedPauses, bool capTogether) {
    const int j = *i;
    const int code = e.Code(j);
    if (code == npm::kCodePause) {
        if (timedPauses) g_draft.time += MsToTime(std::min(e.DurationMs(j), kMaxEntryMs));
        *i = j + 1;
        return 0;
    }
    if (IsVowelByte(code)) {
        *i = j + 1;
        const int ms = std::min(e.DurationMs(j), kMaxEntryMs);
        return AddMora(CodeOf(0, code), 0, MsToTime(ms), -1, e.Pitch(j), ms == 0);
    }
    if (code == 0 || code == npm::kCodeGroup || code == npm::kCodeSlot || j + 1 >= e.count ||
        !IsVowelByte(e.Code(j + 1))) {
        return kBadTemplate;
    }
    const int mora = CodeOf(code, e.Code(j + 1));
    if (mora == 0) return kBadTemplate;
    int consonant = e.DurationMs(j), vowel = e.DurationMs(j + 1);
    const bool tooLong = capTogether ? consonant + vowel >= kMaxEntryMs : consonant + vowel > kMaxEntryMs;
    if (tooLong) consonant = vowel = kHalfEntryMs;
    *i = j + 2;
    return AddMora(mora, MsToTime(consonant), MsToTime(vowel), e.Pitch(j), e.Pitch(j + 1), false);
}

// The next slot string, up to and including its "." or "?", into `out`;
// with fixed entries after the slot the terminator follows "/ｱ|ｱ", so that
// the slot is timed and pitched as a phrase that goes on.
int TemplateBuilder::NextSlotString(int fixedEntries, char* out) {
    int length = 0;  // bytes before the terminator
    while (length < kMaxSlotString - 1 && slots_[length] != '\0' && slots_[length] != '.' && slots_[length] != '?') {
        ++length;
    }
    if (slots_[length] != '.' && slots_[length] != '?') return kBadSlot;  // no terminator, or too long
    if (length == 0) return kBadSlot;                                     // a bare terminator
    const char terminator = slots_[length];
    std::memcpy(out, slots_, static_cast<std::size_t>(length));
    slots_ += length + 1;
    if (fixedEntries > 0) {
        std::memcpy(out + length, kSlotTail, sizeof kSlotTail - 1);
        length += static_cast<int>(sizeof kSlotTail - 1);
    }
    out[length] = terminator;
    out[length + 1] = '\0';
    return 0;
}

// Copies the timed morae of the parsed slot into the draft: its first group
// into the open group, each further group into a group of its own.  With
// fixed entries the two morae of "/ｱ|ｱ" and their group are left out.
int TemplateBuilder::CopySlotMorae(int fixedEntries) {
    Draft& d = g_draft;
    const SentenceRecord& info = sentence::info;
    const int groups = fixedEntries > 0 ? info.groupCount - 1 : info.groupCount;
    const int lastMora = fixedEntries > 0 ? info.moraCount - 3 : info.moraCount - 1;
    bool first = true;
    for (int gi = 0; gi < groups; ++gi) {
        const GroupRecord& sg = sentence::groups[gi];
        const int from = sg.firstMora, to = std::min(sg.firstMora + sg.moraCount - 1, lastMora);
        if (to < from) continue;
        if (!first) {
            if (int rc = OpenGroup(sg.startTime, sg.startPitch, kMaxGroups)) return rc;
        }
        first = false;
        d.groups[d.groupCount - 1].startPitch = sg.startPitch;
        int previousEnd = sg.startTime;
        for (int k = from; k <= to; ++k) {
            const MoraRecord& m = sentence::morae[k];
            if (int rc = AddMora(m.code, m.vowelOnset - previousEnd, m.moraEnd - m.vowelOnset, m.pitchOnset, m.pitchEnd,
                                 false)) {
                return rc;
            }
            d.morae[d.moraCount - 1].longVowel = m.longVowel;
            previousEnd = m.moraEnd;
        }
    }
    return 0;
}

int TemplateBuilder::FillSlot() {
    npm::SlotLayout slot;
    if (slotsFilled_ >= layout_.slots || !npm::ReadSlotLayout(base_, nextDescriptor_, layout_.size, &slot)) {
        return kBadTemplate;
    }
    ++slotsFilled_;
    nextDescriptor_ = slot.end;
    const int m = slot.fixedEntries;

    static char text[kMaxSlotString + sizeof kSlotTail + 2];
    if (int rc = NextSlotString(m, text)) return rc;
    if (int rc = ParseNotation(text)) return rc;
    prosody::ResetPitchState();
    if (int rc = prosody::ComputeDurations()) return rc;
    prosody::ComputePitch();

    int variant = 0;
    if (m > 0) {
        const SentenceRecord& info = sentence::info;
        if (info.phraseCount <= 2 || info.moraCount <= 2) return kBadSlot;
        const int accent = sentence::phrases[info.phraseCount - 3].accent;
        variant = accent == 0 ? 0 : (accent == 1 ? 1 : 2);
    }
    if (int rc = CopySlotMorae(m)) return rc;

    Entries fixed;
    fixed.codes = base_ + slot.codes;
    fixed.durations = base_ + npm::VariantDurations(slot.variants[variant]);
    fixed.pitches = base_ + npm::VariantPitches(slot.variants[variant], m);
    fixed.count = m;
    fixed.pitchShift = 1;
    for (int i = 0; i < m;) {
        if (int rc = ReadEntry(fixed, &i, false, false)) return rc;
    }
    return 0;
}

int TemplateBuilder::Run() {
    Draft& d = g_draft;
    d.groupCount = 0;
    d.moraCount = 0;
    d.time = 0;
    nextDescriptor_ = layout_.descriptors;

    Entries entries;
    entries.codes = base_ + layout_.codes;
    entries.durations = base_ + layout_.durations;
    entries.pitches = base_ + layout_.pitches;
    entries.count = layout_.entries;
    if (entries.count == 0 || entries.Code(0) != npm::kCodeGroup) {
        engine::SetStatus(kStatusNoGroupStart);
        return kNoTemplate;
    }
    for (int j = 0; j < entries.count;) {
        const int code = entries.Code(j);
        if (code == npm::kCodeGroup) {
            const int pause = d.groupCount == 0 ? 0 : MsToTime(entries.DurationMs(j));
            if (int rc = OpenGroup(pause, entries.Pitch(j), kMaxTemplateGroups)) return rc;
            ++j;
        } else if (code == npm::kCodeSlot) {
            if (int rc = FillSlot()) return rc;
            ++j;
        } else if (int rc = ReadEntry(entries, &j, true, true)) {
            return rc;
        }
    }
    CloseGroup();
    return 0;
}

// Moves the draft into the engine's sentence records, with the devoiced
// marks turned into devoiced codes.
void Publish() {
    const Draft& d = g_draft;
    SentenceRecord& info = sentence::info;
    info = SentenceRecord{};
    info.groupCount = static_cast<std::int16_t>(d.groupCount);
    info.moraCount = static_cast<std::int16_t>(d.moraCount);
    info.endLevel = 5;
    std::copy(d.groups, d.groups + d.groupCount, sentence::groups);
    std::fill(std::begin(sentence::phrases), std::end(sentence::phrases), PhraseRecord{});
    std::fill(std::begin(sentence::morae), std::end(sentence::morae), MoraRecord{});
    std::copy(d.morae, d.morae + d.moraCount, sentence::morae);
    for (int i = 0; i < d.moraCount; ++i) {
        MoraRecord& m = sentence::morae[i];
        if (m.devoiced) {
            if (int code = DevoicedCode(m.code)) m.code = static_cast<std::uint8_t>(code);
        }
        m.devoiced = 0;
    }
}

// Durations: parameter 12 adds its ms to every consonant and vowel part
// that has time (at a ratio of 100), parameter 11 scales them; the morae
// are then laid out again from the group's start.
void AdjustDurations() {
    const int ratio = engine::params.templateDurationRatio;
    const int offset = MsToTime(engine::params.templateDurationOffset);
    if (ratio == 100 && offset == 0) return;
    auto adjust = [&](int span) -> int {
        if (ratio != 100) return static_cast<int>(static_cast<std::int64_t>(span) * ratio / 100);
        return span == 0 ? 0 : std::max(span + offset, 0);
    };
    for (int gi = 0; gi < sentence::info.groupCount; ++gi) {
        GroupRecord& g = sentence::groups[gi];
        int previousEnd = g.startTime, clock = g.startTime;
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            MoraRecord& m = sentence::morae[j];
            int consonant = adjust(m.vowelOnset - previousEnd);
            int vowel = adjust(m.moraEnd - m.vowelOnset);
            previousEnd = m.moraEnd;
            const std::int64_t total = static_cast<std::int64_t>(consonant) + vowel;
            if (total > kMaxMoraTime) {
                consonant = static_cast<int>(consonant * kMaxMoraTime / total);
                vowel = static_cast<int>(vowel * kMaxMoraTime / total);
                engine::SetStatus(kStatusMoraClipped);
            }
            m.vowelOnset = clock + consonant;
            m.moraEnd = m.vowelOnset + vowel;
            clock = m.moraEnd;
        }
        if (g.moraCount > 0) g.endTime = clock;
    }
}

// Pitch: parameter 14 adds its Hz (at a ratio of 100), parameter 13 scales.
void AdjustPitch() {
    const int ratio = engine::params.templatePitchRatio;
    const int offset = HzToPitch(engine::params.templatePitchOffset);
    if (ratio == 100 && offset == 0) return;
    auto adjust = [&](std::int32_t& pitch) {
        if (ratio != 100) {
            pitch = static_cast<std::int32_t>(static_cast<std::int64_t>(pitch) * ratio / 100);
        } else {
            pitch = static_cast<std::int32_t>(std::max<std::int64_t>(static_cast<std::int64_t>(pitch) + offset, 1));
        }
    };
    for (int gi = 0; gi < sentence::info.groupCount; ++gi) {
        GroupRecord& g = sentence::groups[gi];
        adjust(g.startPitch);
        for (int j = g.firstMora; j < g.firstMora + g.moraCount; ++j) {
            MoraRecord& m = sentence::morae[j];
            if (m.pitchOnset != -1) adjust(m.pitchOnset);
            adjust(m.pitchEnd);
        }
    }
}

// The template of `id`, walking the templates by their size fields.
bool FindTemplate(int id, const std::uint8_t** base, npm::TemplateLayout* layout) {
    const LoadedTemplates& t = g_templates;
    if (t.size < npm::kDataFirstTemplate) return false;
    const std::uint32_t count = npm::Le32(t.image);
    std::size_t at = npm::kDataFirstTemplate;
    for (std::uint32_t i = 0; i < count; ++i) {
        npm::TemplateLayout l;
        if (!npm::ReadTemplateLayout(t.image + at, t.size - at, &l)) return false;
        if (l.id == id) {
            *base = t.image + at;
            *layout = l;
            return true;
        }
        at += l.size;
    }
    return false;
}

}  // namespace

bool PitchModeSelected() { return g_pitchMode; }
void LeavePitchMode() { g_pitchMode = false; }

int PitchAt(int group, int t) {
    const GroupRecord& g = sentence::groups[group];
    if (t < g.startTime) return kTemplateDefaultPitch;
    std::int64_t fromTime = g.startTime, fromPitch = g.startPitch;
    std::int64_t pitch = fromPitch;
    bool placed = false;
    for (int j = g.firstMora; j < g.firstMora + g.moraCount && !placed; ++j) {
        const MoraRecord& m = sentence::morae[j];
        if (t <= m.moraEnd) {
            const std::int64_t span = m.moraEnd - fromTime;
            const std::int64_t slope = span == 0 ? 0 : (m.pitchEnd - fromPitch) / span;
            pitch = fromPitch + slope * (t - fromTime);
            placed = true;
        } else {
            fromTime = m.moraEnd;
            fromPitch = pitch = m.pitchEnd;
        }
    }
    if (pitch < kTemplatePitchFloor || pitch > INT32_MAX) return kTemplateDefaultPitch;
    return static_cast<int>(pitch);
}

}  // namespace templates

int LoadTemplates(const void* image, std::size_t size) {
    if (!voice::Loaded()) return kNoVoice;
    if (image == nullptr) return kBadArgument;
    templates::g_templates = {static_cast<const std::uint8_t*>(image), size};
    return kOk;
}

void UnloadTemplates() {
    templates::g_templates = {};
    templates::g_pitchMode = false;
}

int ParseTemplate(int templateId, const char* slotSymbols, int* groupCountOut) {
    using namespace templates;
    if (!voice::Loaded() || g_templates.image == nullptr) return kNoVoice;
    if (slotSymbols == nullptr) return kBadArgument;
    engine::SetStatus(0);
    g_pitchMode = false;
    const std::uint8_t* base = nullptr;
    npm::TemplateLayout layout;
    if (!FindTemplate(templateId, &base, &layout)) return kNoTemplate;
    if (int rc = TemplateBuilder(base, layout, slotSymbols).Run()) return rc;
    Publish();
    if (engine::params.emotion >= 1 && engine::params.emotion <= 3) prosody::ApplyEmotion();
    AdjustDurations();
    AdjustPitch();
    ResetOutput();
    g_pitchMode = true;
    if (groupCountOut != nullptr) *groupCountOut = sentence::info.groupCount;
    return kOk;
}

}  // namespace pelorin::synthesis
