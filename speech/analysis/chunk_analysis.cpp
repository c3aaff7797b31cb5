#include "analysis/chunk_analysis.h"

#include "analysis/accent.h"
#include "analysis/analysis.h"
#include "analysis/analysis_options.h"
#include "analysis/char_table.h"
#include "analysis/counters.h"
#include "analysis/kana.h"
#include "analysis/lattice.h"
#include "analysis/numbers.h"
#include "analysis/phrases.h"
#include "analysis/refine.h"
#include "analysis/signs.h"
#include "analysis/symbol_builder.h"
#include "analysis/word_list.h"
#include "analysis/work_area.h"

namespace pelorin::analysis {
namespace {

constexpr uint16_t kIdeographicComma = 0x8141;   // 、
constexpr uint16_t kIdeographicPeriod = 0x8142;  // 。

bool IsEndMark(uint16_t c) {
    return c == 0x8141 || c == 0x8142 || c == 0x8143 || c == 0x8148 || c == 0x8149;  // 、 。 ， ？ ！
}

// The stages that work on the word list, in order. Each takes the chunk and
// returns 0 or an analysis code; the first error stops the chunk.
using Stage = int (*)(Chunk&);
struct NamedStage {
    Stage run;
    const char* name;
};
constexpr NamedStage kWordListStages[] = {
    {FixUnknownWords, "unknown words"},             // unknown words and compounds
    {ReadNumbers, "numbers"},                       // numbers, dates, times, telephone numbers
    {ReadSigns, "signs"},                           // signs, marks and bracketed readings
    {ApplyCounterSoundChanges, "counters"},         // numeral and counter sound changes
    {BuildPhrases, "phrases"},                      // phrases, compound verbs, noun accent phrases
    {JoinPhrases, "joining"},                       // joining strengths and boundary rules
    {FindDependencies, "dependencies"},             // what each phrase modifies
    {PlaceBreathGroups, "breath groups"},           // pauses within the breath-group limit
    {CombineAccents, "accents"},                    // the nucleus of every accent phrase
};

WordListObserver g_observer = nullptr;

void Observe(const Chunk& chunk, const char* stage) {
    if (g_observer != nullptr) g_observer(chunk, stage);
}

int AppendPeriod() { return AppendOutput(".", 1); }

// Steps 2-4: trims spaces, appends the sentence end when the text has none,
// and lays the characters and their classes out as the chunk record. Returns
// 1 when the chunk says nothing (only spaces, or one end mark), 0 when it is
// ready, or kStorageExhausted.
int PrepareChunk(uint16_t* text, int length, Chunk& chunk) {
    int first = 0;
    while (first < length && text[first] == kFullWidthSpace) ++first;
    while (length > first && text[length - 1] == kFullWidthSpace) --length;
    if (first == length) return 1;
    const int size = length - first;
    const bool endsWithMark = IsEndMark(text[length - 1]);
    if (endsWithMark && size == 1) return 1;
    const int total = size + (endsWithMark ? 0 : 1);

    chunk.chars = static_cast<uint16_t*>(TakeHighRecord(sizeof(uint16_t) * (total + 1)));
    chunk.classes = static_cast<uint16_t*>(TakeHighRecord(sizeof(uint16_t) * (total + 1)));
    if (!chunk.chars || !chunk.classes) return kStorageExhausted;
    for (int i = 0; i < size; ++i) {
        uint16_t c = text[first + i];
        uint16_t flags = 0;
        if (c == kFullWidthSpace) {  // an inner space is a pause point
            c = kIdeographicComma;
            flags = kClassPausePoint;
        }
        chunk.chars[i] = c;
        chunk.classes[i] = static_cast<uint16_t>(CharClass(c) | flags);
    }
    if (!endsWithMark) {
        chunk.chars[size] = kIdeographicPeriod;
        chunk.classes[size] = static_cast<uint16_t>(CharClass(kIdeographicPeriod) | kClassPausePoint);
        chunk.appendedEnd = size;
    }
    chunk.chars[total] = 0;
    chunk.classes[total] = 0;
    chunk.length = total;
    return 0;
}

int RunStages(Chunk& chunk) {
    int rc = BuildWordList(chunk);
    if (rc == kOk) Observe(chunk, "lattice");
    if (rc == kOk) rc = RefineWordList(chunk);
    if (rc == kOk) Observe(chunk, "refine");
    for (const NamedStage& stage : kWordListStages) {
        if (rc != kOk) break;
        rc = stage.run(chunk);
        if (rc == kOk) Observe(chunk, stage.name);
    }
    if (rc != kOk) return rc;
    int room = 0;
    char* out = OutputEnd(&room);
    const int length = BuildSymbolString(chunk, out, room + 1);
    if (length < 0) return length;
    ExtendOutput(length);
    return kOk;
}

}  // namespace

void SetWordListObserver(WordListObserver observer) { g_observer = observer; }

int AnalyzeChunk(uint16_t* text, int length) {
    NormalizeChunk(text, length);
    Chunk chunk;
    const int prepared = PrepareChunk(text, length, chunk);
    if (prepared == 1) return AppendPeriod();
    const int outputBefore = OutputLength();
    const int rc = prepared == 0 ? RunStages(chunk) : prepared;
    if (rc == kOk) return kOk;
    TruncateOutput(outputBefore);
    const int period = AppendPeriod();
    if (rc == kNothingToSay) return period;
    return rc;
}

}  // namespace pelorin::analysis
