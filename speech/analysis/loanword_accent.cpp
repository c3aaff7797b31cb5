#include "analysis/loanword_accent.h"

#include "analysis/dictionary.h"
#include "analysis/mora.h"

namespace pelorin::analysis {
namespace {

constexpr uint8_t kMoraI = 6;    // イ
constexpr uint8_t kMoraSu = 37;  // ス
constexpr uint8_t kMoraZu = 47;  // ズ

bool EndsInSOrZ(uint8_t mora) { return mora == kMoraSu || mora == kMoraZu; }

// The second mora of a heavy syllable: long mark, geminate, moraic nasal or
// the second half of a diphthong.
bool CompletesHeavySyllable(uint8_t mora) {
    return mora == kMoraLong || mora == kMoraSokuon || mora == kMoraN || mora == kMoraI;
}

}  // namespace

int LoanwordAccent(const uint8_t* reading, int moraCount) {
    if (moraCount <= 0) return 0;
    if (moraCount <= 3) return 1;
    const uint8_t last = reading[moraCount - 1];
    if (moraCount == 4 && (last == kMoraLong || last == kMoraN || EndsInSOrZ(last))) return 1;
    if (moraCount == 5 && EndsInSOrZ(last) && (reading[3] == kMoraLong || reading[3] == kMoraN)) return 1;

    int accent = LoanwordEndingAccent(reading, moraCount);
    if (accent < 0 && (last == kMoraN || EndsInSOrZ(last))) accent = LoanwordEndingAccent(reading, moraCount - 1);
    if (accent >= 0) return accent;

    // A final long mark does not count: コンピューター reads like コンピュータ.
    const int counted = last == kMoraLong ? moraCount - 1 : moraCount;
    if (counted == 4) {
        if (CompletesHeavySyllable(reading[1])) return 1;
        if (CompletesHeavySyllable(reading[2])) return 2;
        if (CompletesHeavySyllable(reading[3])) return 1;
        return 0;
    }
    return counted - 2 > 0 ? counted - 2 : 0;
}

}  // namespace pelorin::analysis
