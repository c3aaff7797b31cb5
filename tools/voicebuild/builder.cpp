#include "builder.h"

#include <algorithm>
#include <map>

#include "models.h"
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
    const auto at = voiced.begin() + static_cast<long>(kLowestPitchPercentile * static_cast<double>(voiced.size() - 1));
    std::nth_element(voiced.begin(), at, voiced.end());
    return *at;
}

void RemoveDcOffset(std::vector<Recording>* recordings) {
    const float lowest = LowestPitch(*recordings);
    const double cutoff = lowest > 0 ? std::min(kMaxDcCutoffHz, lowest / kCutoffBelowLowestPitch) : kMaxDcCutoffHz;
    for (Recording& rec : *recordings) rec.samples = HighPass(rec.samples, rec.rate, cutoff);
}

bool MakeVoice(const std::vector<Recording>& recordings, int unitsPerGroup, VoiceImages* images, std::string* summary,
               std::string* error) {
    if (recordings.empty()) {
        *error = "no recordings";
        return false;
    }
    const int rate = recordings.front().rate;
    std::vector<Unit> units;
    int unknown = 0;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const Recording& rec = recordings[i];
        unknown += rec.unknownMorae;
        auto pitch = [&rec](int sample) { return rec.VoicedAt(sample) ? rec.PitchAt(sample) : 0.0f; };
        std::vector<int> marks = PlacePitchMarks(rec.samples, rate, pitch, rate / 200);
        CutUnits(rec, static_cast<int>(i), marks, &units);
    }
    AddAliases(&units);
    LimitAndOrder(&units, unitsPerGroup);

    // The prosody models learn from the voice at its own pitch only.
    std::vector<Recording> natural;
    for (const Recording& rec : recordings)
        if (rec.halfTones == 0) natural.push_back(rec);
    const float basePitch = FitBasePitch(natural);
    VoiceHeader header = FitHeader(natural, basePitch);
    JoinCosts joins = BuildJoinCosts(units);
    if (!BuildUnitImages(header, rate, units, joins, DefaultSelectionSettings(), images, error)) return false;
    images->files[kVoiceDurationFile] = FitDurationModel(natural);
    images->files[kVoicePitchFile] = FitPitchModel(natural, basePitch);

    std::map<int, int> byType;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        ++byType[units[i].type];
        if (i == 0 || units[i].key != units[i - 1].key || units[i].type != units[i - 1].type) ++groups;
    }
    *summary = "units " + std::to_string(units.size()) + " in " + std::to_string(groups) + " groups (";
    for (const auto& [type, count] : byType)
        summary->append("type " + std::to_string(type) + ": " + std::to_string(count) + " ");
    summary->back() = ')';
    summary->append("; join matrices " + std::to_string(joins.directory.size()) + "; base pitch " +
                    std::to_string(static_cast<int>(basePitch)) + " Hz; morae outside the inventory " +
                    std::to_string(unknown));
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
    RemoveDcOffset(&recordings);
    VoiceImages images;
    if (!MakeVoice(recordings, settings.unitsPerGroup, &images, summary, error)) return false;
    return WriteVoiceFiles(settings.outputFolder, settings.kind, images, error);
}

}  // namespace pelorin::voicebuild
