/*
 * Measures a template's prosody from HTS renderings of its phrase. RenderingsOf lists a main
 * rendering with every slot at kMainVariant, then one rendering per other variant that has its own
 * example, for slots with after-text. MeasureTemplate expects the recordings in that order and
 * builds an Expectation of mora codes and roles for each. It rejects any recording that did not
 * say exactly those morae. It then builds the template entries from the main rendering, and each
 * slot's descriptor variants from the morae after that slot. Measurer turns sample positions into
 * milliseconds and into pitches scaled by the pitch factor.
 */
#include "measure.h"

#include <cmath>
#include <cstring>

#include "common/npm_format.h"
#include "inventory.h"

namespace pelorin::npmbuild {
namespace {

using voicebuild::RecordedMora;
using voicebuild::Recording;

// Where a mora comes from in the template: fixed text, a slot's example, or the text spoken after
// a slot.
enum class Part { kFixed, kExample, kAfter };

struct Role {
    Part part;
    int index;  // fixed piece or slot
};

// What a rendering must say, mora by mora.
struct Expectation {
    std::vector<int> codes;
    std::vector<Role> roles;
};

// Each "*" is replaced, in order, by the example of the variant chosen for the next slot. A "*"
// beyond the last slot is kept as a literal character.
std::string Spoken(const TemplateSpec& phrase, const std::vector<int>& variants) {
    std::string text;
    std::size_t slot = 0;
    for (const char* p = phrase.spoken; *p != '\0'; ++p) {
        if (*p == '*' && slot < phrase.slots.size()) {
            text += phrase.slots[slot].examples[static_cast<std::size_t>(variants[slot])];
            ++slot;
        } else {
            text += *p;
        }
    }
    return text;
}

// The variant of a slot that its rendering uses: its own example, else the main one.
int ExampleVariant(const SlotSpec& slot, int variant) {
    return slot.examples[static_cast<std::size_t>(variant)] != nullptr ? variant : kMainVariant;
}

bool Add(const char* reading, Role role, Expectation* e, std::string* error) {
    const std::vector<int> codes = ReadingCodes(reading);
    // ReadingCodes returns an empty list both for an empty reading and for a failed one. The first
    // character tells the two apart, so an empty reading adds nothing and succeeds.
    if (codes.empty() && reading[0] != '\0') {
        *error = std::string("the reading \"") + reading + "\" is not half-width katakana of the inventory";
        return false;
    }
    for (int code : codes) {
        e->codes.push_back(code);
        e->roles.push_back(role);
    }
    return true;
}

bool Expect(const TemplateSpec& phrase, const std::vector<int>& variants, Expectation* e, std::string* error) {
    // There are slots + 1 passes: fixed[i], then slot i's reading and after-text. The last pass
    // adds only the final fixed piece. This gives the spoken order and needs fixed to have slots +
    // 1 pieces.
    for (std::size_t i = 0; i <= phrase.slots.size(); ++i) {
        if (!Add(phrase.fixed[i], {Part::kFixed, static_cast<int>(i)}, e, error)) return false;
        if (i == phrase.slots.size()) break;
        const SlotSpec& slot = phrase.slots[i];
        if (!Add(slot.readings[static_cast<std::size_t>(variants[i])], {Part::kExample, static_cast<int>(i)}, e,
                 error) ||
            !Add(slot.after, {Part::kAfter, static_cast<int>(i)}, e, error)) {
            return false;
        }
    }
    return true;
}

std::string Kana(const std::vector<int>& codes) {
    std::string s;
    for (int code : codes) s += voicebuild::CodeName(code);
    return s;
}

bool CheckReading(const Recording& r, const Expectation& e, std::string* error) {
    std::vector<int> said;
    for (const RecordedMora& m : r.morae) said.push_back(voicebuild::VoicedBase(m.code));
    // The recorded codes must match the expected ones one to one, in count and order. MainEntries
    // and SlotVariantOf rely on this when they index e.roles by recorded mora.
    if (said == e.codes && r.unknownMorae == 0) return true;
    *error = "\"" + r.name + "\": Open JTalk says " + Kana(said) + " where the table expects " + Kana(e.codes);
    return false;
}

// The first code, in code order, with these phonemes: the code the library
// reads back from an entry pair.
int FirstCode(int consonant, int vowel) {
    // Returns 0 when no code has this consonant and vowel. The caller compares the result with the
    // mora's own code, so a code that is not the first with its phoneme pair is refused.
    for (int code : voicebuild::InventoryCodes()) {
        if (voicebuild::MoraConsonant(code) == consonant && voicebuild::MoraVowel(code) == vowel) return code;
    }
    return 0;
}

class Measurer {
public:
    Measurer(const Recording& r, double pitchFactor) : r_(r), pitchFactor_(pitchFactor) {}

    // At 22 050 Hz, 2205 samples give 100 ms.
    int Ms(int samples) const { return static_cast<int>(std::lround(samples * 1000.0 / r_.rate)); }
    int Pitch(int sample) const { return static_cast<int>(std::lround(r_.PitchAt(sample) * pitchFactor_)); }

    // The entries of one mora: ｯ as a pause, a vowel or ﾝ alone, or a
    // consonant entry (timed to the vowel onset, pitched there) and a vowel
    // entry (pitched at the mora's end).  A devoiced mora keeps its
    // consonant's time and gets a vowel of 0 ms.
    bool AddMora(const RecordedMora& m, std::vector<Entry>* out, std::string* error) const {
        const int code = voicebuild::VoicedBase(m.code);
        // The vowel, or the single entry, is pitched at the mora's last sample.
        const int endPitch = Pitch(m.end - 1);
        if (code == voicebuild::kCodeGeminate) {
            // A geminate becomes one pause entry spanning the whole mora.
            out->push_back({npm::kCodePause, Ms(m.end - m.consonantStart), endPitch});
            return true;
        }
        const int consonant = voicebuild::MoraConsonant(code), vowel = voicebuild::MoraVowel(code);
        if (FirstCode(consonant, vowel) != code) {
            *error = std::string("the mora ") + voicebuild::CodeName(code) + " has no entry pair of its own";
            return false;
        }
        // A mora with no consonant is a single vowel entry covering the whole mora.
        if (consonant == 0) {
            out->push_back({static_cast<std::uint8_t>(vowel), Ms(m.end - m.consonantStart), endPitch});
            return true;
        }
        out->push_back(
            {static_cast<std::uint8_t>(consonant), Ms(m.vowelStart - m.consonantStart), Pitch(m.vowelStart)});
        out->push_back({static_cast<std::uint8_t>(vowel), Ms(m.end - m.vowelStart), endPitch});
        return true;
    }

private:
    const Recording& r_;
    double pitchFactor_;
};

// The template's own entries from the main rendering: fixed morae as
// entries, each slot as one slot entry, a group start wherever a recorded
// breath group begins with a fixed mora or a slot.
bool MainEntries(const Recording& r, const Expectation& e, const Measurer& measure, std::vector<Entry>* out,
                 std::string* error) {
    // Starting at -1 makes the first fixed or slot-starting mora open a group with pause 0. A
    // group change that falls on an after-text mora emits no entry, but the change is still
    // recorded below.
    int group = -1;
    for (std::size_t i = 0; i < r.morae.size(); ++i) {
        const RecordedMora& m = r.morae[i];
        const Role role = e.roles[i];
        // The first mora of a slot's example is one whose previous mora does not belong to the
        // same slot's example.
        const bool slotStart = role.part == Part::kExample &&
                               (i == 0 || e.roles[i - 1].part != Part::kExample || e.roles[i - 1].index != role.index);
        if (m.group != group && (role.part == Part::kFixed || slotStart)) {
            const int pause = group < 0 ? 0 : measure.Ms(r.groups[static_cast<std::size_t>(m.group)].pauseBefore);
            out->push_back({npm::kCodeGroup, pause, measure.Pitch(m.consonantStart)});
        }
        group = m.group;
        // Each slot gives one slot entry, whatever the length of its example. Example and
        // after-text morae add no entries here.
        if (slotStart) out->push_back({npm::kCodeSlot, 0, 0});
        if (role.part == Part::kFixed && !measure.AddMora(m, out, error)) return false;
    }
    return true;
}

// The fixed morae after slot `slot` in one rendering, as a descriptor variant.
bool SlotVariantOf(const Recording& r, const Expectation& e, const Measurer& measure, int slot, SlotDescriptor* d,
                   SlotVariant* out, std::string* error) {
    std::vector<Entry> entries;
    // Set to the first after-text mora's start, or left at -1 when the slot has no after-text
    // morae.
    int start = -1;
    for (std::size_t i = 0; i < r.morae.size(); ++i) {
        if (e.roles[i].part != Part::kAfter || e.roles[i].index != slot) continue;
        if (start < 0) start = r.morae[i].consonantStart;
        if (!measure.AddMora(r.morae[i], &entries, error)) return false;
    }
    // The codes are rewritten on each call, so the descriptor keeps the codes of the last variant
    // measured.
    d->codes.clear();
    *out = SlotVariant{};
    // The start pitch comes first and a trailing 0 duration is added. With two entries this gives
    // durations {d1, d2, 0} and pitches {p0, p1, p2}, equal in length. With no after-text the
    // result is {0} and {0}.
    out->pitches.push_back(start < 0 ? 0 : measure.Pitch(start));
    for (const Entry& entry : entries) {
        d->codes.push_back(entry.code);
        out->durations.push_back(entry.durationMs);
        out->pitches.push_back(entry.pitchHz);
    }
    out->durations.push_back(0);
    return true;
}

}  // namespace

std::vector<int> ReadingCodes(const char* reading) {
    std::vector<int> codes;
    // This is a greedy longest match: at each position the longest matching non-devoiced code name
    // wins. Any position that no name matches makes the whole reading fail.
    for (std::size_t at = 0, length = std::strlen(reading); at < length;) {
        int best = 0;
        std::size_t bestLength = 0;
        for (int code : voicebuild::InventoryCodes()) {
            if (voicebuild::IsDevoiced(code)) continue;
            const char* name = voicebuild::CodeName(code);
            const std::size_t n = std::strlen(name);
            if (n > bestLength && std::strncmp(reading + at, name, n) == 0) {
                best = code;
                bestLength = n;
            }
        }
        if (best == 0) return {};
        codes.push_back(best);
        at += bestLength;
    }
    return codes;
}

std::vector<Rendering> RenderingsOf(const TemplateSpec& phrase) {
    std::vector<Rendering> out;
    std::vector<int> main(phrase.slots.size(), kMainVariant);
    out.push_back({Spoken(phrase, main), main});
    for (std::size_t k = 0; k < phrase.slots.size(); ++k) {
        const SlotSpec& slot = phrase.slots[k];
        // A slot with no after-text gets no extra renderings. Its variants are then all measured
        // from the main rendering.
        if (slot.after[0] == '\0') continue;
        for (int v = 0; v < kVariantCount; ++v) {
            if (v == kMainVariant || ExampleVariant(slot, v) != v) continue;
            std::vector<int> variants = main;
            variants[k] = v;
            out.push_back({Spoken(phrase, variants), variants});
        }
    }
    return out;
}

bool MeasureTemplate(const TemplateSpec& phrase, const std::vector<voicebuild::Recording>& recordings,
                     double pitchFactor, TemplateProsody* out, std::string* error) {
    const std::vector<Rendering> renderings = RenderingsOf(phrase);
    if (recordings.size() != renderings.size() || phrase.fixed.size() != phrase.slots.size() + 1) {
        *error = "template " + std::to_string(phrase.number) + ": renderings and table disagree";
        return false;
    }
    std::vector<Expectation> expected(renderings.size());
    for (std::size_t i = 0; i < renderings.size(); ++i) {
        if (!Expect(phrase, renderings[i].variants, &expected[i], error) ||
            !CheckReading(recordings[i], expected[i], error))
            return false;
    }
    *out = TemplateProsody{};
    out->id = phrase.number;
    if (!MainEntries(recordings[0], expected[0], Measurer(recordings[0], pitchFactor), &out->entries, error))
        return false;
    for (std::size_t k = 0; k < phrase.slots.size(); ++k) {
        SlotDescriptor d;
        for (int v = 0; v < kVariantCount; ++v) {
            std::size_t source = 0;
            // The source is the last rendering whose slot k uses variant v, else the main one. For
            // kMainVariant, renderings made for other slots also match, and the last of them is
            // used.
            for (std::size_t i = 1; i < renderings.size(); ++i) {
                if (renderings[i].variants[k] == v) source = i;
            }
            if (!SlotVariantOf(recordings[source], expected[source], Measurer(recordings[source], pitchFactor),
                               static_cast<int>(k), &d, &d.variants[static_cast<std::size_t>(v)], error)) {
                return false;
            }
        }
        out->slots.push_back(d);
    }
    return true;
}

}  // namespace pelorin::npmbuild
