#include "frame/segment_pipeline.h"

#include <algorithm>
#include <cstring>

#include "analysis/analysis.h"
#include "common/output_formats.h"
#include "frame/apply_params.h"
#include "frame/beep_cache.h"
#include "frame/engine_state.h"
#include "frame/npm_store.h"
#include "frame/segmenter.h"
#include "frame/voice_loader.h"
#include "pelorin.h"
#include "synthesis/output_convert.h"
#include "synthesis/synthesis.h"

namespace pelorin {

namespace {

constexpr int kSampleCapacity = kSampleBufferSize / 2;  // 16-bit samples of one segment
constexpr int kLimitStep = 40;
constexpr int kNoTemplateId = -1;

// The scratch of the segment being produced (guarded by the engine lock).
struct Scratch {
    Segment segment;
    std::int32_t sampleCount = 0;
};

Scratch& CurrentScratch() {
    static Scratch scratch;
    return scratch;
}

char* SymbolBuffer() { return reinterpret_cast<char*>(Engine().region[kRegionSymbolText]); }
std::int16_t* Samples() { return reinterpret_cast<std::int16_t*>(Engine().region[kRegionSamples]); }

// Cuts the next segment of channel `ch` from its cursor, at most `limit` bytes.
void Cut(int ch, int limit, Segment& segment) {
    EngineState& e = Engine();
    ChannelRecord& c = e.channel[ch];
    segment.text = reinterpret_cast<char*>(e.region[kRegionSegmentText]);
    if (c.symbolInput) {
        CutSymbolSegment(c.cursor, limit, e.working[ch], Levels(), &segment);
        return;
    }
    SegmentContext context{&e.delimiters, &Levels(), [](int n) {
                               BeepSound ignored;
                               return ReadBeep(n, &ignored);
                           }};
    CutTextSegment(c.cursor, limit, e.working[ch], context, &segment);
}

// Text analysis of one text segment into the symbol text.
int AnalyseText(const Segment& segment) {
    char* symbols = SymbolBuffer();
    if (analysis::TextToSymbols(segment.text, kSymbolTextSize, symbols, 0, 0) == analysis::kOk) return PL_OK;
    symbols[0] = '\0';
    return PL_ERR_ANALYSIS;
}

// A pending rise or fall command rewrites the sentence end of the analysed
// text: the first "?" or "." (or the end of the string) and all after it
// become "?" or "." and the command's digit ("ｱﾒ." with a rise of 7 →
// "ｱﾒ?7").  The command is consumed.
void ApplyRiseOrFall(InTextCommand& pending) {
    if (pending.code != kCmdRise && pending.code != kCmdFall) return;
    char* symbols = SymbolBuffer();
    char* end = std::strpbrk(symbols, "?.");
    if (end == nullptr) end = symbols + std::strlen(symbols);
    if (end + 3 <= symbols + kSymbolTextSize) {
        end[0] = pending.code == kCmdRise ? '?' : '.';
        end[1] = static_cast<char>('0' + pending.value);
        end[2] = '\0';
    }
    pending = InTextCommand{};
}

// The largest beep (in samples) that fits the sample region once raised to
// the rate of output format `format`.  An 8-bit beep played in an 8-bit
// linear format takes a byte a sample, the whole region; every other takes
// two.  The 4000 Hz formats are given the room of the 22 050 Hz ones.
long long BeepCapacity(int format, int rate, int bits) {
    const OutputFormat& f = kOutputFormats[format];
    const bool lowRate = f.sampleRate == 4000;
    const bool byteSamples = bits == 8 && f.formatTag == kFormatTagPcm && f.bitsPerSample == 8 && !lowRate;
    const double room = byteSamples ? kSampleBufferSize : kSampleBufferSize / 2;
    const int formatRate = lowRate ? 22050 : f.sampleRate;
    return static_cast<long long>(rate < formatRate ? room / (static_cast<double>(formatRate) / rate) : room);
}

// Converts `count` samples of `bits` at `rate` into the channel's format.
int ConvertSamples(const ParamBlock& working, void* samples, int count, int rate, int bits) {
    synthesis::ScaleVolume(samples, count, bits, working.value[kVolume]);
    std::int32_t bytes = 0;
    synthesis::ConvertOutput(samples, count, rate, bits, working.value[kFormat], Engine().region[kRegionOutput],
                             &bytes);
    return bytes;
}

// A beep segment: the beep's samples in the output format, or nothing when
// the beep cannot be played.
int PlayBeep(const ParamBlock& working, int number) {
    BeepSound beep;
    if (!ReadBeep(number, &beep)) return 0;
    const int count = beep.length / (beep.bits / 8);
    if (count <= 0 || count > BeepCapacity(working.value[kFormat], beep.rate, beep.bits)) return 0;
    std::memcpy(Samples(), beep.data, beep.length);
    return ConvertSamples(working, Samples(), count, beep.rate, beep.bits);
}

// Parses the symbol text into the synthesis engine's sentence: as the slots
// of template `templateId`, spoken at the plain speed and pitch levels
// (the working speed and pitch reach the template through its duration and
// pitch offsets), or as a sentence of its own.
int ParseSentence(int templateId, const char* symbols, int* groups) {
    if (templateId == kNoTemplateId) return synthesis::ParseSymbols(symbols, groups);
    synthesis::SetEngineParam(synthesis::kParamSpeed, 5);
    synthesis::SetEngineParam(synthesis::kParamPitch, 5);
    return synthesis::ParseTemplate(templateId, symbols, groups);
}

// Synthesises the symbol text, or template `templateId` with the symbol text
// in its slots, and appends the segment's pause (`pauseMs` of silence) after
// the speech, then converts the whole into the output format: PL_OK, or
// PL_ERR_SYNTHESIS when the speech does not fit or a stage fails.
int Synthesise(const ParamBlock& working, const Segment& segment, int templateId, StepResult* result) {
    Scratch& scratch = CurrentScratch();
    int rate = 0, blockSize = 0;
    synthesis::GetSampleRate(&rate);
    synthesis::GetBlockSize(&blockSize);
    const long long pauseSamples = static_cast<long long>(segment.pauseMs) * rate / 1000;
    const char* symbols = SymbolBuffer();
    if (templateId != kNoTemplateId || (symbols[0] != '\0' && symbols[0] != '.' && symbols[0] != '?')) {
        const int emotion = segment.delimiterEmotion != -1 ? segment.delimiterEmotion : working.value[kEmotion];
        synthesis::SetEngineParam(synthesis::kParamEmotion, emotion);
        int groups = 0;
        if (ParseSentence(templateId, symbols, &groups) != synthesis::kOk) return PL_ERR_SYNTHESIS;
        // Room for the samples at the voice's rate such that, raised to
        // 22 050 Hz, they still fit the output buffer; never more than the
        // sample buffer itself.
        const long long capacity =
            rate > 0 ? std::min<long long>(static_cast<long long>(kSampleCapacity / (22050.0 / rate)), kSampleCapacity)
                     : 0;
        for (int g = 0; g < groups; ++g) {
            int blocks = 0;
            if (synthesis::SynthesizeGroup(g, &blocks) != synthesis::kOk) return PL_ERR_SYNTHESIS;
            if (capacity < scratch.sampleCount + static_cast<long long>(blocks) * blockSize + pauseSamples) {
                return PL_ERR_SYNTHESIS;
            }
            for (int b = 0; b < blocks; ++b) {
                if (synthesis::OutputBlock(g, b, Samples() + scratch.sampleCount) != synthesis::kOk) {
                    return PL_ERR_SYNTHESIS;
                }
                scratch.sampleCount += blockSize;
            }
        }
    }
    std::memset(Samples() + scratch.sampleCount, 0, static_cast<std::size_t>(pauseSamples) * 2);
    scratch.sampleCount += static_cast<std::int32_t>(pauseSamples);
    if (scratch.sampleCount > 0) {
        result->outLen = ConvertSamples(working, Samples(), scratch.sampleCount, rate, 16);
    }
    return PL_OK;
}

// Steps after the cut: beep, symbols, synthesis, pause and output.
int Produce(int ch, Segment& segment, StepResult* result) {
    EngineState& e = Engine();
    ParamBlock& working = e.working[ch];
    if (segment.pending.code == kCmdBeep) {
        result->outLen = PlayBeep(working, segment.pending.value);
        return PL_OK;
    }
    // A template that takes the segment has analysed the text of its slots.
    int templateId = kNoTemplateId;
    const bool byTemplate =
        segment.length > 0 && OfferToNpm(e.channel[ch].npmNo, working.value[kYomiType] == 1, segment.text,
                                         segment.length, SymbolBuffer(), kSymbolTextSize, &templateId);
    if (!byTemplate && segment.length > 0) {
        if (e.channel[ch].symbolInput) {
            std::memcpy(SymbolBuffer(), segment.text, segment.length + 1);
        } else {
            const int rc = AnalyseText(segment);
            if (rc != PL_OK) return rc;
            ApplyRiseOrFall(segment.pending);
        }
    }
    return Synthesise(working, segment, templateId, result);
}

// The cut limit for the text left at the cursor: 400, or the rest rounded
// up to a multiple of 40.
int FirstLimit(const char* cursor) {
    const int rest = static_cast<int>(std::strlen(cursor));
    return rest > kSegmentLimit ? kSegmentLimit : (rest + kLimitStep - 1) / kLimitStep * kLimitStep;
}

// Applies the channel's working parameters to both engines, loads its kind
// and switches the built-in delimiters as its flags say.
void PrepareSegment(int ch) {
    EngineState& e = Engine();
    ParamBlock& working = e.working[ch];
    LoadVoiceSet(working.value[kKind]);
    ApplyToAnalysis(working);
    ApplyToSynthesisEngine(working);
    e.delimiters.ApplyFlags(working);
}

}  // namespace

const char* SymbolText() { return SymbolBuffer(); }

int SegmentStep(int ch, StepResult* result) {
    EngineState& e = Engine();
    Scratch& scratch = CurrentScratch();
    result->outLen = 0;
    result->cursorAfter = e.channel[ch].cursor;
    int rc = PL_OK;
    for (int limit = FirstLimit(e.channel[ch].cursor); limit >= kLimitStep; limit -= kLimitStep) {
        SymbolBuffer()[0] = '\0';
        scratch.sampleCount = 0;
        result->outLen = 0;
        Cut(ch, limit, scratch.segment);
        result->cursorAfter = scratch.segment.cursorAfter;
        rc = Produce(ch, scratch.segment, result);
        if (rc != PL_ERR_ANALYSIS && rc != PL_ERR_SYNTHESIS) break;
    }
    return rc;
}

int SymbolStep(int ch, StepResult* result) {
    Segment& segment = CurrentScratch().segment;
    int rc = PL_OK;
    for (int limit = kSegmentLimit; limit >= 20; limit -= 20) {
        SymbolBuffer()[0] = '\0';
        Cut(ch, limit, segment);
        result->cursorAfter = segment.cursorAfter;
        if (segment.length == 0) {
            rc = PL_OK;
            break;
        }
        rc = AnalyseText(segment);
        if (rc == PL_OK) break;
    }
    // Commands that only shape speech have nothing to act on here.
    if (segment.pending.code >= kCmdKind && segment.pending.code <= kCmdNasal) segment.pending = InTextCommand{};
    return rc;
}

int CheckStep(int ch, StepResult* result) {
    Segment& segment = CurrentScratch().segment;
    Cut(ch, kSegmentLimit, segment);
    result->cursorAfter = segment.cursorAfter;
    if (segment.length == 0) return PL_ERR_BAD_SYMBOLS;
    std::memcpy(SymbolBuffer(), segment.text, segment.length + 1);
    int groups = 0;
    return synthesis::ParseSymbols(SymbolBuffer(), &groups) == synthesis::kOk ? PL_OK : PL_ERR_BAD_SYMBOLS;
}

SegmentRun::SegmentRun(int ch, SegmentStepFunction step) : ch_(ch), code_(PL_ERR_OS_RESOURCE) {
    if (!lock_.held()) return;
    PrepareSegment(ch);
    code_ = step(ch, &result_);
    // The command that ended the segment takes effect once the segment is
    // produced (or given up), whichever step ran.
    ApplyPendingCommand(CurrentScratch().segment.pending, Engine().working[ch]);
}

void SegmentRun::Advance() {
    if (lock_.held()) Engine().channel[ch_].cursor = result_.cursorAfter;
}

}  // namespace pelorin
