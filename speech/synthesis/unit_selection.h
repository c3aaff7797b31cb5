// Unit selection: unit positions ("targets") of a breath group, their
// candidates, target and context costs, and the join-cost path search.
#ifndef PELORIN_SYNTHESIS_UNIT_SELECTION_H
#define PELORIN_SYNTHESIS_UNIT_SELECTION_H

#include <cstdint>

#include "pitch_marks.h"
#include "voice_data.h"

namespace pelorin::synthesis {

inline constexpr int kMaxTargets = 512;
inline constexpr int kCostFail = 1000000;
inline constexpr int kCostContextFail = 2000000;

struct SelectedUnit {
    UnitView unit;
    UnitFeatures target;
    MarkRange consonantPlan, firstVowelPlan, secondVowelPlan;
    int consonant;  // consonant phoneme of the mora the unit starts in
    bool modify;    // reshape to the target pitch marks
    int cost;       // target + context cost after relaxation
};

// One target as selection sees it (exposed for tests of the target rules).
struct Target {
    int key, type;
    int joinFlag;
    int leftCount, leftMode, rightCount, rightMode;
    int phraseIndex;
    int mora;  // the mora the unit starts in
    bool followsGeminate;
    UnitFeatures features;
    MarkRange consonantPlan, firstVowelPlan, secondVowelPlan;
};

namespace selection {

// Selects the units of breath group `group`, placing its target pitch marks
// mora by mora.  Returns 1 with the list (possibly empty), or 0 when the
// candidate pool is exhausted.
int SelectUnits(int group, const SelectedUnit** units, int* count);

// The targets of the last SelectUnits call.
const Target* Targets(int* count);

// Costs of one unit against one target (table-driven tests use these).
int TargetCost(const UnitFeatures& unit, const Target& target, bool declarative);
int ContextCost(const UnitFeatures& unit, const Target& target);

}  // namespace selection
}  // namespace pelorin::synthesis

#endif
