/*
 * Builds one voice, from recordings through to the written files. BuildVoice records the script,
 * renders the prosody corpus when one is given, and takes the DC offset off both sets. MakeVoice
 * then cuts units from the script recordings and the rendered sentences, fits the pitch and
 * duration models from the natural sentences, lays out the unit images and writes a summary. Every
 * step returns false at the first failure, with error set.
 */
#include "builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "models.h"
#include "pitch_model.h"
#include "prosody_corpus.h"
#include "recorder.h"
#include "script.h"
#include "signal_processing.h"
#include "units.h"

namespace pelorin::voicebuild {

SelectionSettings DefaultSelectionSettings() {
    SelectionSettings s;
    // Costs are 10 000 x the mean pitch ratio: a unit more than 3 % off its
    // target pitch is reshaped, a failed match (1 000 000) is not used.
    s.modificationThreshold = 10300.0f;
    s.exclusionThreshold = 1000000.0f;
    s.ratioLimit = 1.8f;
    s.lastUnitNeverModified = false;
    s.keepVoicedPlosivePeriods = true;  // b, d, g bursts keep their own periods
    return s;
}

namespace {

// The high-pass that takes the offset off sits two octaves below the
// voice's lowest pitch, where it leaves the fundamental alone.
constexpr double kMaxDcCutoffHz = 25;
constexpr double kCutoffBelowLowestPitch = 4;
constexpr double kLowestPitchPercentile = 0.01;

}  // namespace

float LowestPitch(const std::vector<Recording>& recordings) {
    std::vector<float> voiced;
    for (const Recording& rec : recordings) {
        for (float f : rec.f0) {
            if (f > 0) voiced.push_back(f);
        }
    }
    if (voiced.empty()) return 0;
    // The index is 1 % of the way up the frames: with 1001 voiced frames it is 10, the 11th
    // lowest. nth_element places that value without sorting the rest of the frames.
    const auto at = voiced.begin() + static_cast<long>(kLowestPitchPercentile * static_cast<double>(voiced.size() - 1));
    std::nth_element(voiced.begin(), at, voiced.end());
    return *at;
}

void RemoveDcOffset(std::vector<Recording>* recordings) {
    const float lowest = LowestPitch(*recordings);
    // Four times below the lowest pitch is two octaves. A lowest pitch of 80 Hz gives 20 Hz, while
    // 120 Hz gives 30 Hz, which is capped to 25. With no voiced frames the cutoff is 25 Hz.
    const double cutoff = lowest > 0 ? std::min(kMaxDcCutoffHz, lowest / kCutoffBelowLowestPitch) : kMaxDcCutoffHz;
    for (Recording& rec : *recordings) rec.samples = HighPass(rec.samples, rec.rate, cutoff);
}

bool RecordProsody(const std::string& folder, const std::string& voicePath, int jobs, int rendered,
                   ProsodySentences* out, std::string* error) {
    std::vector<LabelledSentence> fit, validation;
    if (!ReadLabelCorpus(folder + "fit.lab", &fit, error) ||
        !ReadLabelCorpus(folder + "validation.lab", &validation, error))
        return false;
    // Takes the first `rendered` fitting sentences, clamped to the corpus size: asking for 100
    // from 60 sentences takes all 60, and a negative count takes none.
    const std::vector<LabelledSentence> whole(fit.begin(),
                                              fit.begin() + std::clamp<std::ptrdiff_t>(rendered, 0, fit.size()));
    return RenderProsody(fit, voicePath, kVoiceRate, jobs, &out->fit, error) &&
           RenderProsody(validation, voicePath, kVoiceRate, jobs, &out->validation, error) &&
           RenderProsody(whole, voicePath, kVoiceRate, jobs, &out->rendered, error, true);
}

namespace {

// The models need a recording's timing and F0, not its samples.
Recording WithoutSamples(const Recording& rec) {
    Recording out = rec;
    out.samples = {};
    return out;
}

std::string Semitones(double logPitch) {
    char text[32];
    // Converts a natural-log pitch ratio to semitones: 0.0578 prints as 1.00.
    std::snprintf(text, sizeof text, "%.2f", logPitch * 12 / std::log(2.0));
    return text;
}

}  // namespace

bool MakeVoice(const std::vector<Recording>& recordings, const ProsodySentences& prosody, int unitsPerGroup,
               VoiceImages* images, std::string* summary, std::string* error) {
    if (recordings.empty()) {
        *error = "no recordings";
        return false;
    }
    // The first recording's rate is used for every source, so all recordings are expected to share
    // it.
    const int rate = recordings.front().rate;
    std::vector<const Recording*> sources;
    for (const Recording& rec : recordings) sources.push_back(&rec);
    for (const Recording& rec : prosody.rendered) sources.push_back(&rec);
    std::vector<Unit> units;
    int unknown = 0;
    // Script recordings come first and rendered sentences after them, and index i is passed to
    // CutUnits as the unit's source. The pitch given to PlacePitchMarks is 0 wherever a frame is
    // unvoiced, and rate / 200 samples is 5 ms at any rate.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Recording& rec = *sources[i];
        unknown += rec.unknownMorae;
        auto pitch = [&rec](int sample) { return rec.VoicedAt(sample) ? rec.PitchAt(sample) : 0.0f; };
        std::vector<int> marks = PlacePitchMarks(rec.samples, rate, pitch, rate / 200);
        CutUnits(rec, static_cast<int>(i), marks, &units);
    }
    AddAliases(&units);
    LimitAndOrder(&units, unitsPerGroup);

    // The prosody models learn from natural sentences at the voice's own
    // pitch: the script's and the prosody corpus's fitting set.  A script
    // without natural sentences lends all its lines at the voice's pitch.
    std::vector<Recording> natural, designed;
    for (const Recording& rec : recordings)
        if (rec.prosody) natural.push_back(WithoutSamples(rec));
    // Used only when no recording is marked prosody: the lines recorded at the voice's own pitch
    // are taken instead.
    if (natural.empty())
        for (const Recording& rec : recordings)
            if (rec.halfTones == 0) natural.push_back(WithoutSamples(rec));
    // When the corpus has no validation set, this is a reference to natural, so it also sees the
    // fitting sentences appended on the next line.
    const std::vector<Recording>& validation = prosody.validation.empty() ? natural : prosody.validation;
    natural.insert(natural.end(), prosody.fit.begin(), prosody.fit.end());
    const float basePitch = FitBasePitch(natural);
    VoiceHeader header = FitHeader(natural, basePitch);
    JoinCosts joins = BuildJoinCosts(units);
    if (!BuildUnitImages(header, rate, units, joins, DefaultSelectionSettings(), images, error)) return false;
    for (const Recording& rec : recordings)
        if (!rec.prosody && rec.halfTones == 0) designed.push_back(WithoutSamples(rec));
    images->files[kVoiceDurationFile] = FitDurationModel(natural, designed);
    PitchFitReport pitch;
    images->files[kVoicePitchFile] = PitchModelImage(FitPitchModel(natural, validation, basePitch, &pitch));

    std::map<int, int> byType;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        ++byType[units[i].type];
        // Counts runs of consecutive units that share both key and type.
        if (i == 0 || units[i].key != units[i - 1].key || units[i].type != units[i - 1].type) ++groups;
    }
    *summary = "units " + std::to_string(units.size()) + " in " + std::to_string(groups) + " groups (";
    for (const auto& [type, count] : byType)
        summary->append("type " + std::to_string(type) + ": " + std::to_string(count) + " ");
    // Replaces the trailing space after the last type count.
    summary->back() = ')';
    summary->append("; join matrices " + std::to_string(joins.directory.size()) + "; base pitch " +
                    std::to_string(static_cast<int>(basePitch)) + " Hz; morae outside the inventory " +
                    std::to_string(unknown));
    summary->append("; prosody from " + std::to_string(natural.size()) + " sentences, checked on " +
                    std::to_string(validation.size()) + "; pitch model " + std::to_string(pitch.patterns) +
                    " patterns, RMSE " + Semitones(pitch.fitRmse) + " / " + Semitones(pitch.validationRmse) +
                    " semitones (fit / validation), " + Semitones(pitch.levelValidationRmse) + " at the best levels");
    return true;
}

bool BuildVoice(const BuildSettings& settings, std::string* summary, std::string* error) {
    RecorderSettings r;
    r.voicePath = settings.voicePath;
    r.dictionaryPath = settings.dictionaryPath;
    r.workFolder = settings.workFolder;
    r.jobs = settings.jobs;
    std::vector<Recording> recordings;
    if (!RecordScript(RecordingScript(), r, &recordings, error)) return false;
    ProsodySentences prosody;
    if (!settings.sentencesFolder.empty() && !RecordProsody(settings.sentencesFolder, settings.voicePath, settings.jobs,
                                                            settings.unitSentences, &prosody, error))
        return false;
    // Each set gets its own cutoff, computed from its own lowest pitch, before MakeVoice cuts
    // units from it.
    RemoveDcOffset(&recordings);
    RemoveDcOffset(&prosody.rendered);
    VoiceImages images;
    if (!MakeVoice(recordings, prosody, settings.unitsPerGroup, &images, summary, error)) return false;
    return WriteVoiceFiles(settings.outputFolder, settings.kind, images, error);
}

}  // namespace pelorin::voicebuild
