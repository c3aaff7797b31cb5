// Output format conversion and volume scaling.
//
// Rate conversion works in fixed blocks: I input samples give O output
// samples, and some converters use a differently shaped correction block
// every K blocks so that the long-run ratio matches the rate ratio.  Every
// converter is one row of a table; one block routine serves them all:
// O < I averages boxes, O > I interpolates linearly, O == I copies.
//
// Choices made here:
// - Every call is independent: block numbering (and so the place of the
//   correction blocks) starts afresh with the first sample of each call.
// - The last block is completed with silence read virtually; the source
//   buffer is only read, never used as scratch.
// - 8-bit sources converted to 8-bit linear output are averaged and
//   interpolated on the unsigned byte values themselves (silence 128), with
//   the same blocks and weights as the 16-bit path.  Every other combination
//   widens 8-bit samples to 16 bits first and encodes after converting.
//   (Widening, converting and narrowing would give the same bytes: every
//   divisor is below 256, so the truncations cannot disagree.)
// - A sample is "silent" for volume scaling when its signed value is 0
//   (8-bit byte 128); the 8-bit byte 0 is the most negative sample and is
//   scaled like any other.
#include "synthesis/output_convert.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/output_formats.h"

namespace pelorin::synthesis {
namespace {

enum class Encoding : std::uint8_t {
    kLinear8,   // unsigned 8-bit, silence 128
    kLinear16,  // signed 16-bit
    kMuLaw,     // ITU-T G.711 mu-law, 8 bits
};

// What a conversion writes: samples at `rate` in `encoding`.
struct Target {
    std::int32_t rate;
    Encoding encoding;
};

Target TargetOf(int format) {
    const OutputFormat& f = kOutputFormats[format];
    const Encoding encoding = f.formatTag == kFormatTagMuLaw ? Encoding::kMuLaw
                              : f.bitsPerSample == 8         ? Encoding::kLinear8
                                                             : Encoding::kLinear16;
    return Target{f.sampleRate, encoding};
}

struct BlockShape {
    std::int32_t in;
    std::int32_t out;
};

// Blocks of `normal` shape, except that every `correctionEvery`-th block
// (the 40th, 80th, ... when it is 40; never when it is 0) has the
// `correction` shape.
struct RateConverter {
    std::int32_t sourceRate;
    std::int32_t targetRate;
    BlockShape normal;
    std::int32_t correctionEvery;
    BlockShape correction;
};

constexpr std::int32_t kMaxBlockInput = 23;
constexpr std::int32_t kMaxBlockOutput = 23;

constexpr RateConverter kRateConverters[] = {
    {8000, 4000, {8, 4}, 0, {0, 0}},        {8000, 11025, {8, 11}, 40, {8, 12}},
    {8000, 16000, {8, 16}, 0, {0, 0}},      {8000, 22050, {8, 22}, 20, {8, 23}},
    {11000, 4000, {11, 4}, 0, {0, 0}},      {11000, 8000, {11, 8}, 0, {0, 0}},
    {11000, 11025, {11, 11}, 40, {11, 12}}, {11000, 16000, {11, 16}, 0, {0, 0}},
    {11000, 22050, {11, 22}, 20, {11, 23}}, {11025, 4000, {11, 4}, 40, {12, 4}},
    {11025, 8000, {11, 8}, 40, {12, 8}},    {11025, 16000, {11, 16}, 40, {12, 16}},
    {11025, 22050, {11, 22}, 40, {12, 23}},  // 881 outputs per 441 inputs, not 882
    {16000, 4000, {16, 4}, 0, {0, 0}},      {16000, 8000, {16, 8}, 0, {0, 0}},
    {16000, 11025, {16, 11}, 40, {16, 12}}, {16000, 22050, {8, 11}, 40, {8, 12}},  // the blocks of 8000 -> 11025
    {22000, 4000, {22, 4}, 0, {0, 0}},      {22000, 8000, {22, 8}, 0, {0, 0}},
    {22000, 11025, {22, 11}, 40, {22, 12}}, {22000, 16000, {11, 8}, 0, {0, 0}},  // the blocks of 11000 -> 8000
    {22000, 22050, {11, 11}, 40, {11, 12}},                                      // the blocks of 11000 -> 11025
    {22050, 4000, {22, 4}, 20, {23, 4}},    {22050, 8000, {22, 8}, 20, {23, 8}},
    {22050, 11025, {22, 11}, 20, {23, 12}},  // 221 outputs per 441 inputs, not 220.5
    {22050, 16000, {11, 8}, 40, {12, 8}},    // the blocks of 11025 -> 8000
};

// Equal rates: every sample is copied (and only re-encoded).
constexpr RateConverter kCopy = {0, 0, {1, 1}, 0, {0, 0}};

const RateConverter* FindConverter(std::int32_t sourceRate, std::int32_t targetRate) {
    if (sourceRate == targetRate) return &kCopy;
    for (const RateConverter& row : kRateConverters) {
        if (row.sourceRate == sourceRate && row.targetRate == targetRate) return &row;
    }
    return nullptr;
}

BlockShape ShapeOfBlock(const RateConverter& converter, std::int64_t blockNumber) {
    const bool correction = converter.correctionEvery != 0 && blockNumber % converter.correctionEvery == 0;
    return correction ? converter.correction : converter.normal;
}

// Output samples for `count` inputs, the last block padded to its full size.
std::int64_t ConvertedSampleCount(const RateConverter& converter, std::int64_t count) {
    const std::int64_t every = converter.correctionEvery != 0 ? converter.correctionEvery : 1;
    const BlockShape last = converter.correctionEvery != 0 ? converter.correction : converter.normal;
    const std::int64_t cycleIn = (every - 1) * converter.normal.in + last.in;
    const std::int64_t cycleOut = (every - 1) * converter.normal.out + last.out;
    const std::int64_t rest = count % cycleIn;
    std::int64_t samples = count / cycleIn * cycleOut;
    if (rest == 0) return samples;
    const std::int64_t normalIn = (every - 1) * converter.normal.in;
    if (rest > normalIn) return samples + cycleOut;
    const std::int64_t normalBlocks = (rest + converter.normal.in - 1) / converter.normal.in;
    return samples + normalBlocks * converter.normal.out;
}

// One block.  Values are either signed 16-bit samples or, on the 8-bit path,
// unsigned byte values; the arithmetic is the same for both.
void ConvertBlock(BlockShape shape, const std::int32_t* in, std::int32_t* out) {
    const std::int32_t inCount = shape.in;
    const std::int32_t outCount = shape.out;
    if (outCount == inCount) {
        std::copy(in, in + inCount, out);
    } else if (outCount < inCount) {
        // Box averaging, with positions scaled by outCount so that they are
        // whole: input i covers [i*O, (i+1)*O), output j the span
        // [j*I, (j+1)*I).  The overlaps are the weights; they sum to I.
        for (std::int32_t j = 0; j < outCount; ++j) {
            const std::int32_t begin = j * inCount;
            const std::int32_t end = begin + inCount;
            std::int32_t sum = 0;
            for (std::int32_t i = begin / outCount; i * outCount < end; ++i) {
                const std::int32_t low = std::max(i * outCount, begin);
                const std::int32_t high = std::min((i + 1) * outCount, end);
                sum += (high - low) * in[i];
            }
            out[j] = sum / inCount;
        }
    } else {
        // Linear interpolation: output k lies at input position
        // k*(I-1)/(O-1), so the block's first and last inputs are kept.
        const std::int32_t steps = outCount - 1;
        for (std::int32_t k = 0; k < outCount; ++k) {
            const std::int32_t position = k * (inCount - 1);
            const std::int32_t j = position / steps;
            const std::int32_t w1 = position % steps;
            const std::int32_t w0 = steps - w1;
            // w1 == 0 also covers the last output, whose right neighbour
            // lies outside the block.
            out[k] = w1 == 0 ? in[j] : (w0 * in[j] + w1 * in[j + 1]) / steps;
        }
    }
}

// Runs a converter over `count` inputs: read(i) gives input i, silence pads
// the last block, write(value) takes each output in order.
template <typename Read, typename Write>
void RunConverter(const RateConverter& converter, std::int32_t count, std::int32_t silence, Read read, Write write) {
    std::int32_t block[kMaxBlockInput];
    std::int32_t converted[kMaxBlockOutput];
    std::int64_t position = 0;  // 64 bits: the padded last block may end past INT32_MAX
    for (std::int64_t blockNumber = 1; position < count; ++blockNumber) {
        const BlockShape shape = ShapeOfBlock(converter, blockNumber);
        for (std::int32_t i = 0; i < shape.in; ++i) {
            block[i] = position + i < count ? read(static_cast<std::int32_t>(position + i)) : silence;
        }
        ConvertBlock(shape, block, converted);
        for (std::int32_t k = 0; k < shape.out; ++k) write(converted[k]);
        position += shape.in;
    }
}

std::int16_t Load16(const void* base, std::int32_t index) {
    std::int16_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(base) + 2 * static_cast<std::size_t>(index), sizeof value);
    return value;
}

void Store16(void* base, std::int32_t index, std::int16_t value) {
    std::memcpy(static_cast<unsigned char*>(base) + 2 * static_cast<std::size_t>(index), &value, sizeof value);
}

// ITU-T G.711 mu-law: bias 132, segments ending at 0xFF, 0x1FF ... 0x7FFF.
std::uint8_t MuLawCode(std::int32_t sample) {
    constexpr std::int32_t kBias = 132;
    std::int32_t magnitude;
    std::uint8_t mask;
    if (sample < 0) {
        magnitude = kBias - sample;
        mask = 0x7F;
    } else {
        magnitude = sample + kBias;
        mask = 0xFF;
    }
    if (magnitude > 0x7FFF) return static_cast<std::uint8_t>(0x7F ^ mask);
    std::int32_t segment = 0;
    while (magnitude > (0x100 << segment) - 1) ++segment;
    const std::int32_t code = (segment << 4) | ((magnitude >> (segment + 3)) & 0x0F);
    return static_cast<std::uint8_t>(code ^ mask);
}

std::uint8_t NarrowTo8(std::int32_t sample) { return static_cast<std::uint8_t>((sample >> 8) + 128); }

std::int32_t WidenFrom8(std::uint8_t sample) { return (static_cast<std::int32_t>(sample) - 128) * 256; }

// How far a volume level moves a 24-bit sample of magnitude `magnitude`.
std::int32_t VolumeStep(int level, std::int32_t magnitude) {
    switch (level) {
        case 0: return magnitude;
        case 1:
        case 9: return magnitude / 2;
        case 2:
        case 8: return magnitude / 4;
        case 3:
        case 7: return magnitude / 8;
        case 4:
        case 6: return magnitude / 16;
        case 11:
        case -1: return 2 * magnitude;
        default: return magnitude;
    }
}

// Scales one sample held as a 24-bit value: below level 5 toward zero
// without crossing it, above level 5 away from zero up to the 24-bit range
// that still narrows back to a valid sample.
std::int32_t ScaleSample24(std::int32_t value, int level) {
    constexpr std::int32_t kLowest = -0x800000;
    constexpr std::int32_t kHighest = 0x7FFF00;
    if (value == 0) return 0;
    const std::int32_t magnitude = value < 0 ? -value : value;
    const std::int32_t step = VolumeStep(level, magnitude);
    if (level < 5) return value > 0 ? std::max(value - step, 0) : std::min(value + step, 0);
    return std::clamp(value > 0 ? value + step : value - step, kLowest, kHighest);
}

// A validated request: the converter to run and the format it ends in.
struct Conversion {
    const RateConverter* converter;
    Target target;
    std::int64_t bytes;  // what the conversion writes
};

bool PlanConversion(std::int32_t sampleCount, std::int32_t sourceRate, int sourceBits, int format, Conversion* plan) {
    if (format < 0 || format >= kFormatCount || sampleCount < 0) return false;
    if (!IsConvertibleRate(sourceRate, sourceBits)) return false;
    plan->target = TargetOf(format);
    plan->converter = FindConverter(sourceRate, plan->target.rate);
    if (plan->converter == nullptr) return false;
    const std::int64_t bytesPerSample = plan->target.encoding == Encoding::kLinear16 ? 2 : 1;
    plan->bytes = ConvertedSampleCount(*plan->converter, sampleCount) * bytesPerSample;
    return plan->bytes <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool IsConvertibleRate(std::int32_t sourceRate, int sourceBits) {
    switch (sourceRate) {
        case 8000:
        case 11025:
        case 16000:
        case 22050: return sourceBits == 8 || sourceBits == 16;
        case 11000:
        case 22000: return sourceBits == 16;
        default: return false;
    }
}

std::int32_t ConvertedByteCount(std::int32_t sampleCount, std::int32_t sourceRate, int sourceBits, int format) {
    Conversion plan;
    if (!PlanConversion(sampleCount, sourceRate, sourceBits, format, &plan)) return 0;
    return static_cast<std::int32_t>(plan.bytes);
}

int ConvertOutput(const void* source, std::int32_t sampleCount, std::int32_t sourceRate, int sourceBits, int format,
                  void* destination, std::int32_t* byteCount) {
    if (byteCount == nullptr) return kOutputUnsupported;
    *byteCount = 0;
    Conversion plan;
    if (!PlanConversion(sampleCount, sourceRate, sourceBits, format, &plan)) return kOutputUnsupported;
    if (sampleCount == 0) return kOutputOk;
    if (source == nullptr || destination == nullptr) return kOutputUnsupported;

    const Target& target = plan.target;
    const RateConverter& converter = *plan.converter;
    auto* out = static_cast<unsigned char*>(destination);
    std::int32_t written = 0;

    if (sourceBits == 8 && target.encoding == Encoding::kLinear8) {
        // 8-bit source to 8-bit output: the converter runs on the byte values.
        const auto* in = static_cast<const std::uint8_t*>(source);
        RunConverter(
            converter, sampleCount, 128, [in](std::int32_t i) { return std::int32_t{in[i]}; },
            [out, &written](std::int32_t value) { out[written++] = static_cast<unsigned char>(value); });
    } else {
        // Everything else runs in 16 bits; 8-bit sources are widened first.
        auto read16 = [source, sourceBits](std::int32_t i) -> std::int32_t {
            if (sourceBits == 16) return Load16(source, i);
            return WidenFrom8(static_cast<const std::uint8_t*>(source)[i]);
        };
        switch (target.encoding) {
            case Encoding::kLinear16:
                RunConverter(converter, sampleCount, 0, read16, [out, &written](std::int32_t value) {
                    Store16(out, written++, static_cast<std::int16_t>(value));
                });
                written *= 2;
                break;
            case Encoding::kLinear8:
                RunConverter(converter, sampleCount, 0, read16,
                             [out, &written](std::int32_t value) { out[written++] = NarrowTo8(value); });
                break;
            case Encoding::kMuLaw:
                RunConverter(converter, sampleCount, 0, read16,
                             [out, &written](std::int32_t value) { out[written++] = MuLawCode(value); });
                break;
        }
    }
    *byteCount = written;
    return kOutputOk;
}

int ScaleVolume(void* samples, std::int32_t count, int bits, int level) {
    if ((bits != 8 && bits != 16) || count < 0 || (samples == nullptr && count > 0)) {
        return kOutputUnsupported;
    }
    if (level == 5) return kOutputOk;
    if (bits == 16) {
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t value = ScaleSample24(std::int32_t{Load16(samples, i)} * 256, level);
            Store16(samples, i, static_cast<std::int16_t>(value >> 8));
        }
    } else {
        auto* bytes = static_cast<std::uint8_t*>(samples);
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t value = ScaleSample24((std::int32_t{bytes[i]} - 128) * 65536, level);
            bytes[i] = static_cast<std::uint8_t>((value >> 16) + 128);
        }
    }
    return kOutputOk;
}

}  // namespace pelorin::synthesis
