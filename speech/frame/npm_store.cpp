#include "frame/npm_store.h"

#include "analysis/analysis.h"
#include "common/npm_format.h"
#include "common/scramble.h"
#include "frame/data_files.h"
#include "frame/engine_state.h"
#include "frame/npm_list.h"
#include "frame/npm_match.h"
#include "pelorin.h"
#include "synthesis/synthesis.h"

namespace pelorin {

namespace {

struct NpmStore {
    NpmList list;
    int numbers[kMaxNpmNumbers] = {};
    int numberCount = 0;
    NpmMatchScratch scratch;
};

NpmStore& Store() {
    static NpmStore store;
    return store;
}

int AnalyseSlotPart(const char* text, int outSize, char* out) {
    return analysis::TextToSymbols(text, outSize, out, 0, 0) == analysis::kOk ? 0 : -1;
}

// One try of template number `number`: the chosen record's id and the
// symbol text of its slots.  With `withoutSlots` only a match without slots
// counts: its symbol text is empty, and no slot needs reading.
bool TryNumber(int number, bool withoutSlots, const std::uint8_t* segment, int length, char* symbols, int capacity,
               int* id) {
    NpmStore& s = Store();
    NpmMatch match;
    if (!ChooseNpmTemplate(s.list, number, segment, length, s.scratch, &match)) return false;
    if (withoutSlots && match.partCount > 0) return false;
    if (!BuildNpmSymbols(s.list, match, segment, AnalyseSlotPart, symbols, capacity)) return false;
    *id = match.id;
    return true;
}

}  // namespace

int LoadNpmFiles(int kind) {
    EngineState& e = Engine();
    NpmStore& s = Store();
    if (e.regionSize[kRegionNpmData] > 0) {
        std::uint8_t* data = e.region[kRegionNpmData];
        const long long length =
            ReadWholeFile(DataFilePath("plnpm.dat"), data, static_cast<std::size_t>(e.regionSize[kRegionNpmData]));
        if (length < 0) return PL_ERR_NPM_DATA_UNREADABLE;
        ScrambleBytes(data, static_cast<std::size_t>(length));
        if (kind == 1 || kind == 3) npm::HalvePitches(data, static_cast<std::size_t>(length));
        if (synthesis::LoadTemplates(data, static_cast<std::size_t>(length)) != 0) return PL_ERR_VOICE_INIT;
    }
    if (e.regionSize[kRegionNpmList] > 0) {
        std::uint8_t* list = e.region[kRegionNpmList];
        const long long length =
            ReadWholeFile(DataFilePath("plnpm.lst"), list, static_cast<std::size_t>(e.regionSize[kRegionNpmList]));
        if (length < 0) return PL_ERR_NPM_LIST_UNREADABLE;
        ScrambleBytes(list, static_cast<std::size_t>(length));
        if (s.list.Open(list, static_cast<std::size_t>(length)))
            s.numberCount = s.list.Numbers(s.numbers, kMaxNpmNumbers);
    }
    return PL_OK;
}

void ResetNpmStore() {
    NpmStore& s = Store();
    s.list.Close();
    s.numberCount = 0;
}

bool OfferToNpm(int npmNo, bool everySegment, const char* segment, int length, char* symbols, int capacity, int* id) {
    const EngineState& e = Engine();
    NpmStore& s = Store();
    if (e.regionSize[kRegionNpmData] == 0 || e.regionSize[kRegionNpmList] == 0 || length <= 0) return false;
    const auto* text = reinterpret_cast<const std::uint8_t*>(segment);
    int chosen = 0;
    bool taken = npmNo != 0 && TryNumber(npmNo, false, text, length, symbols, capacity, &chosen);
    // A fixed phrase that matches whole is preferred to any template that
    // would read a part of the segment through text analysis.  A number
    // listed again right after itself (one per pattern of a template) would
    // only be tried again.
    for (bool withoutSlots : {true, false}) {
        for (int i = 0; everySegment && !taken && i < s.numberCount; ++i) {
            if (i > 0 && s.numbers[i] == s.numbers[i - 1]) continue;
            taken = TryNumber(s.numbers[i], withoutSlots, text, length, symbols, capacity, &chosen);
        }
    }
    if (!taken) {
        symbols[0] = '\0';
        return false;
    }
    *id = chosen;
    return true;
}

}  // namespace pelorin
