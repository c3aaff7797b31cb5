// The pitch model fitted to the recorded melodies.
//
// The engine's pitch at time t of a breath group is
//   base x exp(declination + accent component + question rise)
// (prosody.cpp): the declination falls by c2 across the group, each accent
// phrase follows the points of the pattern its rule picks, raised by c4 and
// scaled by c12 across the phrases of the group (c6 more for the group's
// last phrase) and pulled at its start to where the previous phrase ended,
// and the last mora of a question rises by c5.  Phrase levels 1-4 and 6-9
// narrow and widen a phrase's range by factors set by c8 and c10.
//
// For a given c12 (and given which point of each pattern is its peak, which
// decides the pull) that contour is linear in c2, c4, c5, c6 and every
// pattern value, so those are fitted by least squares on the fitting
// sentences; c12 is then chosen by the error on the validation sentences,
// and so are c8 and c10 (PitchFit below).  The contour is computed here as
// the engine computes it, point for point, so that what is fitted is what
// the engine speaks.
#ifndef PELORIN_VOICEBUILD_PITCH_MODEL_H
#define PELORIN_VOICEBUILD_PITCH_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "recording.h"

namespace pelorin::voicebuild {

// The contents of a pitch model file.
struct PitchModel {
    struct Point {
        int reference = 0;  // the engine's point reference code (phrase start, mora ends, ...)
        float offset = 0;   // seconds added to the reference time
        float value = 0;    // natural-log pitch offset
    };
    struct Pattern {
        std::string name;  // at most 31 bytes, unique
        std::vector<Point> points;
    };
    // The first rule (in order) whose tests pass picks its pattern.
    struct Rule {
        int accentValue = 0, accentTest = 0;  // tests: 0 equal, 1 below, 2 above, 3 at or above, 4 at or below
        int fromEnd = 0;
        int lengthValue = 1, lengthTest = 3;
        int before = -1, after = -1;  // boundary classes 0-3, -1 any
        int pattern = 0;              // index into patterns
    };
    float constants[13] = {};
    std::vector<Rule> rules;
    std::vector<Pattern> patterns;
};

// Indices of the constants the engine uses.
enum PitchConstant : int {
    kBasePitchConstant = 0,    // replaced by the header's level-5 base pitch when loaded
    kDeclination = 2,          // log-pitch fall across a breath group (x intonation level / 5)
    kPhraseStep = 4,           // added from the first to the last phrase of a run
    kQuestionRise = 5,         // over a question's last mora (x end level / 5)
    kLastPhraseOffset = 6,     // added to a group's last phrase
    kLowLevelFactor = 8,       // range factor of level 3 (levels 1-4 in steps)
    kHighLevelFactor = 10,     // range factor of level 7 (levels 6-9 in steps)
    kPhraseAmplitudeEnd = 12,  // range factor of a run's last phrase
};

// The file image the engine loads (rules of 112 bytes, patterns of 1316).
std::vector<std::uint8_t> PitchModelImage(const PitchModel& model);

// The engine's log-pitch offset against the base pitch at each sample time
// in `times` (ascending) of breath group `group` of `rec`, the group laid out
// as recorded, every phrase at level 5 unless `levels` gives one per phrase
// of the group (0-9).  Times outside the group give 0.
std::vector<double> ModelContour(const PitchModel& model, const Recording& rec, int group,
                                 const std::vector<int>& times, const std::vector<int>* levels = nullptr);

// The geometric mean pitch of the voiced vowel centres: the level-5 base pitch.
float FitBasePitch(const std::vector<Recording>& recordings);

// What fitting found, for the builder's summary.
struct PitchFitReport {
    int patterns = 0, parameters = 0;
    double fitRmse = 0, validationRmse = 0;  // log pitch, natural log, over voiced frames
    double levelValidationRmse = 0;          // with the best level of each validation phrase
};

// Chooses c8 and c10, all else fixed: the range factors of levels 3 and 7
// with which the nine levels, each phrase of the validation sentences at
// its best level, come closest to the recorded contours.  The levels are
// the steps of a prominence scale; this measures the steps on the voice.
void FitLevelFactors(const std::vector<Recording>& validation, float basePitch, PitchModel* model);

// Fits the whole model: the layout of rules and patterns from the phrases of
// the fitting sentences, the linear coefficients on them, c12 and then c8
// and c10 on the validation sentences.
PitchModel FitPitchModel(const std::vector<Recording>& fitting, const std::vector<Recording>& validation,
                         float basePitch, PitchFitReport* report = nullptr);

}  // namespace pelorin::voicebuild

#endif
