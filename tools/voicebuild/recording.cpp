/*
 * Turns timed full-context labels into the mora, accent-phrase and breath-group structure of a
 * Recording, and answers pitch queries on its F0 track. ParseTimedLabels reads each "start end
 * label" line and takes the phoneme between '-' and '+'. For non-pause phones it also reads the
 * phrase and group fields. BuildMorae splits the phones at pauses into groups. ReadGroup opens a
 * phrase whenever a position field changes and reads morae with ReadLabelMora. AppendGroup shifts
 * the group's indices into the recording and drops phrases with no morae. Label times are in 100
 * ns units and become sample indices at the recording rate.
 */
#include "recording.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "inventory.h"

namespace pelorin::voicebuild {
namespace {

// The integer after `marker` in a label, -1 when the field is "xx" or absent.
int FieldAfter(const std::string& label, const std::string& marker) {
    // atoi reads only the leading digits. For example, "/F:3_2" with marker "/F:" gives 3, and a
    // following "xx" fails the digit test and gives -1.
    std::size_t at = label.find(marker);
    if (at == std::string::npos) return -1;
    at += marker.size();
    if (at >= label.size() || !(std::isdigit(static_cast<unsigned char>(label[at])) || label[at] == '-')) return -1;
    return std::atoi(label.c_str() + at);
}

// The value after the n-th occurrence of a separator inside a label field.
int SubField(const std::string& label, const std::string& field, char separator) {
    // The separator used is the first one after the field name, and the integer after it is read
    // from an 8-byte window. For example, "/F:3_2#0" with '_' gives 2.
    std::size_t at = label.find(field);
    if (at == std::string::npos) return -1;
    std::size_t sep = label.find(separator, at + field.size());
    if (sep == std::string::npos) return -1;
    return FieldAfter(label.substr(sep, 8), std::string(1, separator));
}

// Rounds to the nearest sample for non-negative times. For example, 15000 (1.5 ms) at 22050 Hz
// gives (330750000 + 5000000) / 10000000 = 33.
long long ToSample(long long time100ns, int rate) { return (time100ns * rate + 5000000) / 10000000; }

}  // namespace

bool ParseTimedLabels(const std::string& text, std::vector<LabelPhone>* out, std::string* error) {
    std::vector<LabelPhone> phones;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.empty()) continue;
        std::istringstream fields(line);
        LabelPhone p;
        std::string label;
        // A line with an end before its start is refused, like an unreadable one.
        if (!(fields >> p.start >> p.end >> label) || p.end < p.start) {
            if (error) *error = "label line " + std::to_string(lineNumber) + " is not \"start end label\"";
            return false;
        }
        // '+' is searched for only after the first '-'. For example, "a^b-k+o=..." gives "k".
        std::size_t minus = label.find('-'), plus = label.find('+', minus == std::string::npos ? 0 : minus);
        if (minus == std::string::npos || plus == std::string::npos) {
            if (error) *error = "label line " + std::to_string(lineNumber) + " has no phoneme";
            return false;
        }
        p.name = label.substr(minus + 1, plus - minus - 1);
        // Pause phones keep the field values LabelPhone starts with.
        if (!IsLabelPause(p.name)) {
            p.phraseMorae = FieldAfter(label, "/F:");
            p.accent = SubField(label, "/F:", '_');
            // The question flag is set only when the subfield is exactly 1; both -1 and 0 leave it
            // false.
            p.question = SubField(label, "/F:", '#') == 1;
            p.phrasePosition = SubField(label, "/F:", '@');
            p.groupPosition = SubField(label, "/I:", '@');
        }
        phones.push_back(p);
    }
    *out = std::move(phones);
    return true;
}

// Maps the sample to a frame and clamps it into the track. It then looks outward for the nearest
// voiced frame, checking the earlier side first at each distance, so ties go to the earlier frame.
// It returns 0 when no frame is voiced. For example, with a period of 110.25, sample 1000 starts
// at frame 9.
float Recording::PitchAt(int sample) const {
    if (f0.empty() || framePeriod <= 0) return 0;
    int frame = static_cast<int>(sample / framePeriod);
    if (frame < 0) frame = 0;
    if (frame >= static_cast<int>(f0.size())) frame = static_cast<int>(f0.size()) - 1;
    for (int d = 0; d < static_cast<int>(f0.size()); ++d) {
        if (frame - d >= 0 && f0[frame - d] > 0) return f0[frame - d];
        if (frame + d < static_cast<int>(f0.size()) && f0[frame + d] > 0) return f0[frame + d];
    }
    return 0;
}

// Unlike PitchAt, samples outside the track are not clamped and give false.
bool Recording::VoicedAt(int sample) const {
    if (framePeriod <= 0) return false;
    int frame = static_cast<int>(sample / framePeriod);
    return frame >= 0 && frame < static_cast<int>(f0.size()) && f0[frame] > 0;
}

namespace {

// The mora that starts at phones[k]: its code (0 when the inventory has no
// such mora) and the phone that holds its vowel.
struct LabelMora {
    // 0 marks a mora the inventory does not hold.
    int code = 0;
    // Index of the phone holding the vowel; ReadGroup resumes after it.
    std::size_t last = 0;
};

LabelMora ReadLabelMora(const std::vector<LabelPhone>& phones, std::size_t k, std::size_t end,
                        const MoraOptions& options) {
    const LabelPhone& p = phones[k];
    const int ph = LabelPhoneme(p.name);
    LabelMora m;
    m.last = k;
    // Phoneme codes 1 to 6 form a mora by themselves; kPhN maps to kCodeNasal.
    if (ph >= 1 && ph <= 6) {
        m.code = ph == kPhN ? kCodeNasal : ph;
    } else if (ph == kPhQ) {
        m.code = kCodeGeminate;
    } else if (ph > 6 && k + 1 < end && LabelPhoneme(phones[k + 1].name) >= 1 &&
               LabelPhoneme(phones[k + 1].name) <= 5) {
        m.last = k + 1;
        int vowel = LabelPhoneme(phones[k + 1].name);
        m.code = CodeFor(ph, vowel);
        // Glides: "k u a" is ｸｧ, "g u a" ｸﾞｧ, "f u y u" ﾌｭ.
        if (options.mergeGlides && vowel == 3 && k + 2 < end) {
            int next = LabelPhoneme(phones[k + 2].name);
            // A merged glide moves last forward, so all three or four phones are used up as one
            // mora.
            if (p.name == "k" && (next == 1 || next == 2 || next == 4 || next == 5)) {
                static const int kw[6] = {0, 166, 143, 0, 167, 144};
                m.code = kw[next];
                m.last = k + 2;
            } else if (p.name == "g" && next == 1) {
                m.code = 168;
                m.last = k + 2;
            } else if (p.name == "f" && phones[k + 2].name == "y" && k + 3 < end && phones[k + 3].name == "u") {
                m.code = 148;
                m.last = k + 3;
            }
        }
        // A devoiced vowel takes the devoiced code only when the inventory has one; otherwise the
        // voiced code stays.
        if (m.code != 0 && IsLabelDevoicedVowel(phones[m.last].name)) {
            int devoiced = DevoicedCode(m.code);
            if (devoiced) m.code = devoiced;
        }
    }
    return m;
}

// The morae and accent phrases of one breath group, the phones
// [begin, end) between two pauses; phrase and mora indices count from the
// group's start.
struct GroupLabels {
    std::vector<RecordedMora> morae;
    std::vector<RecordedPhrase> phrases;
    // True if any phone of the group carries the question flag.
    bool question = false;
    // Phones that began no known mora; any nonzero count makes BuildMorae drop the group.
    int unknownMorae = 0;
};

GroupLabels ReadGroup(const std::vector<LabelPhone>& phones, std::size_t begin, std::size_t end, int rate,
                      const MoraOptions& options) {
    GroupLabels group;
    // -2 never matches a parsed field, which is -1 or more, so the first phone always opens a
    // phrase.
    int lastGroupPos = -2, lastPhrasePos = -2;
    for (std::size_t k = begin; k < end;) {
        const LabelPhone& p = phones[k];
        if (p.groupPosition != lastGroupPos || p.phrasePosition != lastPhrasePos) {
            RecordedPhrase phrase;
            phrase.firstMora = static_cast<int>(group.morae.size());
            // An absent accent field (-1) becomes 0.
            phrase.accent = p.accent > 0 ? p.accent : 0;
            group.phrases.push_back(phrase);
            lastGroupPos = p.groupPosition;
            lastPhrasePos = p.phrasePosition;
        }
        group.question = group.question || p.question;
        const LabelMora label = ReadLabelMora(phones, k, end, options);
        // Only one phone is skipped, so the next phone is tried as the start of a mora.
        if (label.code == 0) {
            ++group.unknownMorae;
            ++k;
            continue;
        }
        RecordedMora m;
        m.code = label.code;
        m.consonantStart = static_cast<int>(ToSample(p.start, rate));
        m.phrase = static_cast<int>(group.phrases.size()) - 1;
        m.vowelStart = static_cast<int>(ToSample(phones[label.last].start, rate));
        m.end = static_cast<int>(ToSample(phones[label.last].end, rate));
        // Geminates and devoiced morae have no voiced vowel span: vowelStart equals end.
        if (m.code == kCodeGeminate || IsDevoiced(m.code)) m.vowelStart = m.end;
        // A vowel repeating the previous mora's vowel lengthens it, once.
        const std::vector<RecordedMora>& morae = group.morae;
        // The vowel counts as long only when it follows, within the same phrase, a voiced mora
        // with the same vowel that is not itself long. For example, "a a a" gives short, long,
        // then short again.
        if (m.code <= 5 && !morae.empty() && morae.back().phrase == m.phrase && !morae.back().longVowel &&
            MoraVowel(morae.back().code) == m.code && !IsDevoiced(morae.back().code))
            m.longVowel = true;
        group.morae.push_back(m);
        // Skips past every phone the mora used up.
        k = label.last + 1;
    }
    return group;
}

// Adds a group's morae and its phrases that hold any to the recording.
void AppendGroup(GroupLabels& labels, int pauseBefore, Recording* out) {
    std::vector<RecordedPhrase>& phrases = labels.phrases;
    RecordedGroup g;
    g.firstMora = static_cast<int>(out->morae.size());
    g.moraCount = static_cast<int>(labels.morae.size());
    g.firstPhrase = static_cast<int>(out->phrases.size());
    g.pauseBefore = pauseBefore;
    g.question = labels.question;
    int group = static_cast<int>(out->groups.size());
    for (RecordedPhrase& ph : phrases) {
        ph.group = group;
        ph.firstMora += g.firstMora;
        // Counts are rebuilt from the morae, because a phrase can be opened and then get no morae
        // when its phones were pauses or were skipped.
        ph.moraCount = 0;
    }
    for (RecordedMora& m : labels.morae) {
        m.group = group;
        // The local phrase index is used before it is shifted.
        ++phrases[m.phrase].moraCount;
        m.phrase += g.firstPhrase;
        out->morae.push_back(m);
    }
    for (RecordedPhrase& ph : phrases) {
        if (ph.moraCount == 0) continue;
        // Clamps the accent into the phrase. For example, accent 4 in a 3-mora phrase becomes 3.
        if (ph.accent > ph.moraCount) ph.accent = ph.moraCount;
        out->phrases.push_back(ph);
        ++g.phraseCount;
    }
    // Phrase indices of the morae follow the kept phrases.
    int kept = g.firstPhrase;
    // Dropping empty phrases moves later phrases down, so each mora is given the last kept phrase
    // that starts at or before it. For example, local phrases starting at mora 0, 2 (empty) and 2
    // are kept as two phrases, and mora 2 maps to the second.
    for (int m = g.firstMora; m < g.firstMora + g.moraCount; ++m) {
        while (kept + 1 < g.firstPhrase + g.phraseCount && out->phrases[kept + 1].firstMora <= m) ++kept;
        out->morae[m].phrase = kept;
    }
    out->groups.push_back(g);
}

}  // namespace

// Clears the outputs first, so a rebuild replaces everything and never adds to it.
void BuildMorae(const std::vector<LabelPhone>& phones, int rate, const MoraOptions& options, Recording* out) {
    out->morae.clear();
    out->phrases.clear();
    out->groups.clear();
    out->unknownMorae = 0;

    // Breath groups: runs of phones between pauses.
    std::size_t i = 0;
    // Start time of the first pause phone in the current run of pauses.
    long long pauseStart = -1;
    while (i < phones.size()) {
        if (IsLabelPause(phones[i].name)) {
            if (pauseStart < 0) pauseStart = phones[i].start;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < phones.size() && !IsLabelPause(phones[end].name)) ++end;
        GroupLabels group = ReadGroup(phones, i, end, rate, options);
        out->unknownMorae += group.unknownMorae;
        // A group with a mora outside the inventory is left out: its
        // contexts could not be told right.
        if (group.unknownMorae == 0 && !group.morae.empty()) {
            // The first kept group, or one with no pause before it, gets 0. Any other group gets
            // the gap in samples from the start of its pause to its first phone.
            const int pauseBefore =
                out->groups.empty() || pauseStart < 0
                    ? 0
                    : static_cast<int>(ToSample(phones[i].start, rate) - ToSample(pauseStart, rate));
            AppendGroup(group, pauseBefore, out);
        }
        // Reset after every group, kept or dropped, so a gap is measured only from the pause just
        // before a group.
        pauseStart = -1;
        i = end;
    }
}

}  // namespace pelorin::voicebuild
