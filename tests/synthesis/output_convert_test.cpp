// Output format conversion and volume scaling.
#include "synthesis/output_convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using pelorin::synthesis::ConvertedByteCount;
using pelorin::synthesis::ConvertOutput;
using pelorin::synthesis::kOutputOk;
using pelorin::synthesis::kOutputUnsupported;
using pelorin::synthesis::ScaleVolume;

enum class Encoding { kLinear8, kLinear16, kMuLaw };

struct FormatInfo {
    int code;
    int rate;
    Encoding encoding;
};

// The fifteen output formats as the public format table lists them.
const FormatInfo kFormats[] = {
    {0, 8000, Encoding::kLinear8},   {1, 16000, Encoding::kLinear8},  {2, 8000, Encoding::kLinear16},
    {3, 16000, Encoding::kLinear16}, {4, 8000, Encoding::kMuLaw},     {5, 16000, Encoding::kMuLaw},
    {6, 11025, Encoding::kLinear8},  {7, 22050, Encoding::kLinear8},  {8, 11025, Encoding::kLinear16},
    {9, 22050, Encoding::kLinear16}, {10, 11025, Encoding::kMuLaw},   {11, 22050, Encoding::kMuLaw},
    {12, 4000, Encoding::kLinear8},  {13, 4000, Encoding::kLinear16}, {14, 4000, Encoding::kMuLaw},
};

// Is16BitFormat indexes kFormats by the format code itself, so it relies on each row's code
// equalling its index and needs a code in 0..14; Convert checks that range before calling it.
bool Is16BitFormat(int format) { return kFormats[format].encoding == Encoding::kLinear16; }

// Convert fills the destination past the announced size with this byte, so any write beyond the
// reported count shows up as a changed byte within the 64 spare ones.
constexpr std::uint8_t kGuardByte = 0xA5;
constexpr std::size_t kGuardSize = 64;

// One conversion as the tests inspect it: the return code, the byte count the converter reported
// and the decoded output.
struct Converted {
    int code;
    std::int32_t byteCount;
    std::vector<int> samples;  // 16-bit outputs as signed values, 8-bit ones as bytes
};

// Converts and checks that exactly the announced number of bytes was
// written: the reported count matches ConvertedByteCount and the bytes
// after it are untouched.
template <typename Sample>
Converted Convert(const std::vector<Sample>& input, int rate, int format) {
    // The sample type fixes the source depth, 8 for std::uint8_t and 16 for std::int16_t, so one
    // template covers both kinds of input.
    const int bits = 8 * static_cast<int>(sizeof(Sample));
    const auto count = static_cast<std::int32_t>(input.size());
    // The size is asked for before converting so the buffer can be exactly that plus the guard;
    // for a refused request it is 0, as RefusesWhatItCannotConvert expects.
    const std::int32_t announced = ConvertedByteCount(count, rate, bits, format);
    std::vector<std::uint8_t> destination(static_cast<std::size_t>(announced) + kGuardSize, kGuardByte);
    Converted result{};
    // Starting at -1 makes a count that the converter never stores fail the check against the
    // announced size.
    result.byteCount = -1;
    result.code = ConvertOutput(input.data(), count, rate, bits, format, destination.data(), &result.byteCount);
    EXPECT_EQ(result.byteCount, announced);
    // A negative or oversized count would send the guard scan and the decoding out of range, so
    // the result goes back with no samples; the check above has already reported the mismatch.
    if (result.byteCount < 0 || result.byteCount > announced) return result;
    for (std::size_t i = static_cast<std::size_t>(result.byteCount); i < destination.size(); ++i) {
        if (destination[i] != kGuardByte) {
            ADD_FAILURE() << "byte " << i << " written past the reported count";
            break;
        }
    }
    // 16-bit formats are read back in pairs through memcpy into signed values; 8-bit linear,
    // mu-law and out-of-range codes keep each byte as 0..255, which is why expected tables hold
    // 128 for mid-scale and mu-law codes as raw bytes.
    if (format >= 0 && format < 15 && Is16BitFormat(format)) {
        // The i + 1 bound drops a trailing odd byte rather than reading half a sample.
        for (std::int32_t i = 0; i + 1 < result.byteCount; i += 2) {
            std::int16_t value;
            std::memcpy(&value, destination.data() + i, sizeof value);
            result.samples.push_back(value);
        }
    } else {
        for (std::int32_t i = 0; i < result.byteCount; ++i) result.samples.push_back(destination[i]);
    }
    return result;
}

// The converter pairs with the number of input samples after which the
// block pattern repeats (1 when the rates are equal).
struct RatePair {
    int source;
    int target;
    // For 8000 -> 11025, 320 inputs give 320 * 11025 / 8000 = 441 outputs, after which the block
    // layout starts over.
    int cycleIn;
};

// Six source rates times the five target rates that the format table uses, thirty pairs in all.
const RatePair kRatePairs[] = {
    {8000, 4000, 8},    {8000, 8000, 1},    {8000, 11025, 320},  {8000, 16000, 8},    {8000, 22050, 160},
    {11000, 4000, 11},  {11000, 8000, 11},  {11000, 11025, 440}, {11000, 16000, 11},  {11000, 22050, 220},
    {11025, 4000, 441}, {11025, 8000, 441}, {11025, 11025, 1},   {11025, 16000, 441}, {11025, 22050, 441},
    {16000, 4000, 16},  {16000, 8000, 16},  {16000, 11025, 640}, {16000, 16000, 1},   {16000, 22050, 320},
    {22000, 4000, 22},  {22000, 8000, 22},  {22000, 11025, 880}, {22000, 16000, 11},  {22000, 22050, 440},
    {22050, 4000, 441}, {22050, 8000, 441}, {22050, 11025, 441}, {22050, 16000, 441}, {22050, 22050, 1},
};

// 8-bit input at 11000 and 22000 Hz is refused (see RefusesWhatItCannotConvert), so the 8-bit
// cases skip these source rates.
bool Accepts8Bit(int rate) { return rate != 11000 && rate != 22000; }

// A trailing partial block is padded to a full block before conversion, so counts step by whole
// blocks: at 8000 -> 11025 blocks of 8 inputs give 11 outputs, 312 inputs give 39 * 11 = 429
// samples (858 bytes), and one more input opens the 40th block, which is the 12-output correction
// block, giving 441 samples (882 bytes).
TEST(ConvertOutputTest, OutputHasWholeBlocks) {
    struct Case {
        int rate;
        int bits;
        int format;
        std::int32_t count;
        std::int32_t bytes;
    };
    const Case cases[] = {
        {22050, 16, 13, 441, 160},                       // 441 -> 80 samples at 4000 Hz
        {8000, 16, 8, 320, 882},                         // 40 blocks, the 40th of 12 samples: 441
        {8000, 16, 8, 1, 22},                            // one padded block of 11
        {8000, 16, 8, 9, 44},                            // two blocks
        {8000, 16, 8, 312, 858},                         // exactly 39 blocks
        {8000, 16, 8, 313, 882},                         // 39 blocks and a padded correction block of 12
        {22050, 16, 13, 419, 160},                       // 19 blocks and a padded correction block of 23 -> 4
        {22050, 16, 13, 418, 152},                       // exactly 19 blocks
        {22050, 16, 14, 1, 4},                           // mu-law: one byte per sample
        {11025, 16, 12, 12, 8},                          // 8-bit output: two blocks of 4
        {22050, 8, 7, 5, 5},                             // equal rates copy without padding
        {22050, 16, 9, 5, 10},     {16000, 8, 3, 0, 0},  // nothing in, nothing out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.bits << " bits, format " << c.format << ", "
                                        << c.count << " samples");
        // Both inputs are built but only the one matching c.bits is converted; 128 and 0 are the
        // mid-scale values of 8-bit and 16-bit samples.
        std::vector<std::uint8_t> input8(static_cast<std::size_t>(c.count), 128);
        std::vector<std::int16_t> input16(static_cast<std::size_t>(c.count), 0);
        const Converted out = c.bits == 8 ? Convert(input8, c.rate, c.format) : Convert(input16, c.rate, c.format);
        EXPECT_EQ(out.code, kOutputOk);
        EXPECT_EQ(out.byteCount, c.bytes);
    }
}

// Five whole cycles of input must give exactly five times the outputs of one cycle, so rounding in
// the block layout cannot build up over a long run.
TEST(ConvertOutputTest, LongRunOutputFollowsTheRateRatio) {
    for (const RatePair& pair : kRatePairs) {
        SCOPED_TRACE(testing::Message() << pair.source << " -> " << pair.target);
        // Two converters fall short of the exact ratio by design; the others
        // meet it exactly.
        int expectedPerCycle = pair.cycleIn * pair.target / pair.source;
        // The exact ratio would give 882 and 220.5 outputs per 441-input cycle; these two
        // converters give 881 and 221.
        if (pair.source == 11025 && pair.target == 22050) {
            expectedPerCycle = 881;
        } else if (pair.source == 22050 && pair.target == 11025) {
            expectedPerCycle = 221;
        } else {
            // For every other pair cycleIn * target must divide exactly by source, which confirms
            // the table's cycle: 11000 -> 16000 with 11 inputs gives 16.
            ASSERT_EQ(expectedPerCycle * pair.source, pair.cycleIn * pair.target);
        }
        for (const FormatInfo& format : kFormats) {
            // Only the 16-bit format at the target rate is run, one format per pair.
            if (format.rate != pair.target || format.encoding != Encoding::kLinear16) continue;
            const std::vector<std::int16_t> input(static_cast<std::size_t>(5 * pair.cycleIn), 1000);
            const Converted out = Convert(input, pair.source, format.code);
            EXPECT_EQ(out.code, kOutputOk);
            EXPECT_EQ(out.samples.size(), static_cast<std::size_t>(5 * expectedPerCycle));
        }
    }
}

// Averaging and interpolation both have weights that sum to their divisor,
// so a constant stays exactly constant in every converter and encoding.
TEST(ConvertOutputTest, ConstantSignalStaysConstant) {
    struct Constant {
        int bits;
        int value;     // as stored in the source
        int linear8;   // expected 8-bit output
        int linear16;  // expected 16-bit output
        int muLaw;     // expected mu-law code
    };
    // Linear values follow the equal-rate encoding rules: 16 to 8 bits takes the arithmetic high
    // byte plus 128, so -12344 >> 8 = -49 gives 79 and 23456 >> 8 = 91 gives 219; 8 to 16 bits
    // gives (value - 128) * 256, so 37 gives -23296 and 200 gives 18432.
    const Constant constants[] = {
        {16, -12344, 79, -12344, 0x17},
        {16, 23456, 219, 23456, 0x88},
        {8, 37, 37, -23296, 0x09},
        {8, 200, 200, 18432, 0x8D},
    };
    for (const RatePair& pair : kRatePairs) {
        for (const Constant& constant : constants) {
            if (constant.bits == 8 && !Accepts8Bit(pair.source)) continue;
            for (const FormatInfo& format : kFormats) {
                if (format.rate != pair.target) continue;
                SCOPED_TRACE(testing::Message() << pair.source << " Hz " << constant.bits << "-bit " << constant.value
                                                << " -> format " << format.code);
                // Two whole cycles, or 30 samples at equal rates, end on a block boundary, so no
                // padded block adds 128 or 0 values that would break the constant.
                const std::size_t count = static_cast<std::size_t>(pair.cycleIn == 1 ? 30 : 2 * pair.cycleIn);
                const Converted out =
                    constant.bits == 8
                        ? Convert(std::vector<std::uint8_t>(count, static_cast<std::uint8_t>(constant.value)),
                                  pair.source, format.code)
                        : Convert(std::vector<std::int16_t>(count, static_cast<std::int16_t>(constant.value)),
                                  pair.source, format.code);
                ASSERT_EQ(out.code, kOutputOk);
                ASSERT_FALSE(out.samples.empty());
                // The expected value depends only on the target encoding, whatever the source and
                // target rates are.
                const int expected = format.encoding == Encoding::kLinear8    ? constant.linear8
                                     : format.encoding == Encoding::kLinear16 ? constant.linear16
                                                                              : constant.muLaw;
                for (std::size_t i = 0; i < out.samples.size(); ++i) {
                    ASSERT_EQ(out.samples[i], expected) << "output " << i;
                }
            }
        }
    }
}

TEST(ConvertOutputTest, BlockWeights) {
    struct Case {
        const char* what;
        int rate;
        int bits;
        int format;
        std::vector<int> input;
        std::vector<int> expected;
    };
    // One 8-input block at 8000 -> 11025 whose outputs all truncate to 0 gives eleven zeros.
    const std::vector<int> zeros11(11, 0);
    // Worked traces: at 8000 -> 11025 output 3 sits at input position 2.1, giving 20 + 0.1 * 10 =
    // 21; at 11025 -> 8000 output 0 is (0 * 8 + 88 * 3) / 11 = 24 and output 1 is (88 * 5 - 88 *
    // 6) / 11 = -8; at 22050 -> 11025 the pairs (1 + 2) / 2 and (-1 - 2) / 2 truncate to 1 and -1;
    // the padded 8-bit block gives 200 + 0.7 * (128 - 200) = 149.6, stored as 149.
    const Case cases[] = {
        {"8000 -> 11025 interpolates at positions k * 0.7",
         8000,
         16,
         8,
         {0, 10, 20, 30, 40, 50, 60, 70},
         {0, 7, 14, 21, 28, 35, 42, 49, 56, 63, 70}},
        {"interpolation truncates toward zero", 8000, 16, 8, {0, -1, 0, 0, 0, 0, 0, 0}, zeros11},
        {"11025 -> 8000 weighs each input by its overlap (8,3 | 5,6 | 2,8,1 ...)",
         11025,
         16,
         2,
         {0, 88, -88, 0, 0, 0, 0, 0, 0, 0, 0},
         {24, -8, -16, 0, 0, 0, 0, 0}},
        {"averaging truncates toward zero",
         22050,
         16,
         8,
         {1, 2, -1, -2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"8-bit block is padded with 128", 8000, 8, 6, {200}, {200, 149, 128, 128, 128, 128, 128, 128, 128, 128, 128}},
        {"widened 8-bit block is padded with 0", 8000, 8, 8, {200}, {18432, 5529, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"8-bit to 8-bit averaging, padded with 128",
         16000,
         8,
         0,
         {255, 0, 1, 2},
         {127, 1, 128, 128, 128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted out;
        if (c.bits == 8) {
            out = Convert(std::vector<std::uint8_t>(c.input.begin(), c.input.end()), c.rate, c.format);
        } else {
            out = Convert(std::vector<std::int16_t>(c.input.begin(), c.input.end()), c.rate, c.format);
        }
        EXPECT_EQ(out.code, kOutputOk);
        EXPECT_EQ(out.samples, c.expected);
    }
}

TEST(ConvertOutputTest, CorrectionBlockComesEvery40th) {
    // 8000 -> 11025: the 40th block of 8 inputs gives 12 outputs at
    // positions k * 7/11, so a ramp of 11 per input becomes a ramp of 7.
    std::vector<std::int16_t> input(320, 0);
    // Only the inputs of the 40th block (312..319) are non-zero, so the first 39 blocks give 429
    // zeros; correction output k sits at position k * 7/11 and gives 11 * k * 7/11 = 7k, ending at
    // 77, which is the block's last input.
    for (int i = 0; i < 8; ++i) input[312 + i] = static_cast<std::int16_t>(11 * i);
    const Converted out = Convert(input, 8000, 8);
    ASSERT_EQ(out.samples.size(), 441u);
    for (std::size_t i = 0; i < 429; ++i) ASSERT_EQ(out.samples[i], 0) << "output " << i;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(out.samples[429 + k], 7 * k) << "correction output " << k;
}

// Each block's first output equals its first input and its last output equals its last input; for
// 11025 -> 16000, 39 blocks of 11 -> 16 and one of 12 -> 16 make 441 inputs and 640 outputs, the
// exact ratio.
TEST(ConvertOutputTest, UpConversionBlockKeepsItsFirstAndLastInput) {
    struct Layout {
        int source;
        int format;
        // Every every-th block is a correction block; 0 means the layout has none.
        int normalIn, normalOut, every, correctionIn, correctionOut;
    };
    const Layout layouts[] = {
        {8000, 8, 8, 11, 40, 8, 12},    {8000, 3, 8, 16, 0, 0, 0},      {8000, 9, 8, 22, 20, 8, 23},
        {11000, 8, 11, 11, 40, 11, 12}, {11000, 3, 11, 16, 0, 0, 0},    {11000, 9, 11, 22, 20, 11, 23},
        {11025, 3, 11, 16, 40, 12, 16}, {11025, 9, 11, 22, 40, 12, 23}, {16000, 9, 8, 11, 40, 8, 12},
        {22000, 9, 11, 11, 40, 11, 12},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.source << " Hz -> format " << layout.format);
        // Two full correction periods, or 5 blocks when there is no correction block.
        const int blocks = layout.every == 0 ? 5 : 2 * layout.every;
        std::vector<std::int16_t> input;
        std::vector<int> firstInputs, lastInputs, blockOutputs;
        for (int b = 1; b <= blocks; ++b) {
            const bool correction = layout.every != 0 && b % layout.every == 0;
            const int in = correction ? layout.correctionIn : layout.normalIn;
            blockOutputs.push_back(correction ? layout.correctionOut : layout.normalOut);
            for (int i = 0; i < in; ++i) {
                const int n = static_cast<int>(input.size());
                // Spread values in -15000..15000 make neighbouring inputs differ, so a block edge
                // that is off by one sample shows as a mismatch.
                input.push_back(static_cast<std::int16_t>((n * 7919) % 30001 - 15000));
            }
            // Taken after the block's inputs are appended, so the element `in` back from the end
            // is the block's first input.
            firstInputs.push_back(input[input.size() - static_cast<std::size_t>(in)]);
            lastInputs.push_back(input.back());
        }
        const Converted out = Convert(input, layout.source, layout.format);
        std::size_t start = 0;
        for (int b = 0; b < blocks; ++b) {
            const std::size_t end = start + static_cast<std::size_t>(blockOutputs[b]);
            ASSERT_LE(end, out.samples.size());
            EXPECT_EQ(out.samples[start], firstInputs[b]) << "block " << b + 1;
            EXPECT_EQ(out.samples[end - 1], lastInputs[b]) << "block " << b + 1;
            start = end;
        }
        // The block sizes must add up to the whole output, with no extra or missing samples.
        EXPECT_EQ(start, out.samples.size());
    }
}

TEST(ConvertOutputTest, EncodingAtEqualRates) {
    struct Case {
        const char* what;
        int rate;
        int bits;
        int format;
        std::vector<int> input;
        std::vector<int> expected;
    };
    // 16 to 8 bits uses an arithmetic shift: -1 >> 8 is -1, giving 127, while 255 gives 128 and
    // 256 gives 129.
    const Case cases[] = {
        {"8-bit 22050 Hz to format 7 is a copy", 22050, 8, 7, {0, 1, 127, 128, 255}, {0, 1, 127, 128, 255}},
        {"16-bit 22050 Hz to format 9 is a copy", 22050, 16, 9, {-32768, -1, 0, 1, 32767}, {-32768, -1, 0, 1, 32767}},
        {"16 to 8 bits keeps the high byte, offset by 128",
         8000,
         16,
         0,
         {-32768, -1, 0, 255, 256, 32767},
         {0, 127, 128, 128, 129, 255}},
        {"8 to 16 bits", 8000, 8, 2, {0, 127, 128, 255}, {-32768, -256, 0, 32512}},
        {"8 bits to mu-law goes through 16 bits", 16000, 8, 5, {37, 128, 200}, {0x09, 0xFF, 0x8D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted out;
        if (c.bits == 8) {
            out = Convert(std::vector<std::uint8_t>(c.input.begin(), c.input.end()), c.rate, c.format);
        } else {
            out = Convert(std::vector<std::int16_t>(c.input.begin(), c.input.end()), c.rate, c.format);
        }
        EXPECT_EQ(out.code, kOutputOk);
        EXPECT_EQ(out.samples, c.expected);
    }
}

// Format 4 is 8000 Hz mu-law, so an 8000 Hz source is encoded one byte per sample with no rate
// conversion; by the table, every magnitude from 32124 upward takes the largest code of its sign.
TEST(ConvertOutputTest, MuLawCodes) {
    struct Case {
        int sample;
        int code;
    };
    const Case cases[] = {
        {-32768, 0x00}, {32767, 0x80},  // biased magnitude past 0x7FFF: largest code of the sign
        {32124, 0x80},  {-32124, 0x00}, {0, 0xFF},     {1, 0xFF},     {-1, 0x7F},
        {100, 0xF2},    {-100, 0x72},   {1000, 0xCE},  {-1000, 0x4E}, {8000, 0xA0},
        {-8000, 0x20},  {-132, 0x6F},   {32635, 0x80}, {32636, 0x80}, {-32636, 0x00},
    };
    std::vector<std::int16_t> input;
    std::vector<int> expected;
    for (const Case& c : cases) {
        input.push_back(static_cast<std::int16_t>(c.sample));
        expected.push_back(c.code);
    }
    const Converted out = Convert(input, 8000, 4);
    EXPECT_EQ(out.code, kOutputOk);
    EXPECT_EQ(out.samples, expected);
}

// Each refusal returns kOutputUnsupported, reports 0 bytes, leaves the destination as it was and
// announces a size of 0.
TEST(ConvertOutputTest, RefusesWhatItCannotConvert) {
    struct Case {
        const char* what;
        int rate;
        int bits;
        int format;
        std::int32_t count;
    };
    const Case cases[] = {
        {"44100 Hz source", 44100, 16, 9, 100}, {"8-bit 11000 Hz", 11000, 8, 8, 100},
        {"8-bit 22000 Hz", 22000, 8, 9, 100},   {"12-bit source", 22050, 12, 9, 100},
        {"format 15", 22050, 16, 15, 100},      {"format -1", 22050, 16, -1, 100},
        {"negative count", 22050, 16, 9, -1},
    };
    // 200 samples cover every count that is tried, so an accepted request could not read past the
    // source.
    std::vector<std::int16_t> source(200, 1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> destination(1024, kGuardByte);
        std::int32_t byteCount = 99;
        EXPECT_EQ(ConvertOutput(source.data(), c.count, c.rate, c.bits, c.format, destination.data(), &byteCount),
                  kOutputUnsupported);
        EXPECT_EQ(byteCount, 0);
        EXPECT_EQ(destination, std::vector<std::uint8_t>(1024, kGuardByte));
        EXPECT_EQ(ConvertedByteCount(c.count, c.rate, c.bits, c.format), 0);
    }
    // Null source and destination pointers are refused in the same way.
    std::int32_t byteCount = 99;
    std::vector<std::uint8_t> destination(64, kGuardByte);
    EXPECT_EQ(ConvertOutput(nullptr, 10, 22050, 16, 9, destination.data(), &byteCount), kOutputUnsupported);
    EXPECT_EQ(byteCount, 0);
    EXPECT_EQ(ConvertOutput(source.data(), 10, 22050, 16, 9, nullptr, &byteCount), kOutputUnsupported);
    EXPECT_EQ(byteCount, 0);
}

// Level 5 leaves samples unchanged; lower levels scale down (1: 1/2, 2: 3/4, 3: 7/8, 4: 15/16) and
// higher ones scale up (6: 17/16, 7: 9/8, 8: 5/4, 9: 3/2, 10 and 12: 2, 11: 3), with clipping at
// the 16-bit limits; 8-bit samples scale around 128, so 228 (+100) at level 1 becomes 178.
TEST(ScaleVolumeTest, Levels) {
    struct Case {
        int bits;
        int level;
        int sample;
        int expected;
    };
    const Case cases[] = {
        {16, 5, 12345, 12345},  {16, 5, -32768, -32768},  {16, 0, 12345, 0},
        {16, 0, -32768, 0},     {16, 1, 1000, 500},       {16, 1, -1000, -500},
        {16, 2, 800, 600},      {16, 3, 800, 700},        {16, 4, 1600, 1500},
        {16, 4, 1, 0},    // 15/16 of 1 is stored as 0
        {16, 4, -1, -1},  // the arithmetic shift keeps -15/16 at -1
        {16, 6, 1600, 1700},    {16, 7, 800, 900},        {16, 8, 800, 1000},
        {16, 9, 1000, 1500},    {16, 10, 1000, 2000},     {16, 11, 1000, 3000},
        {16, 12, 1000, 2000},   {16, -1, 1000, 0},        {16, -1, -1000, 0},
        {16, 10, 20000, 32767}, {16, 10, -20000, -32768},  // clipped
        {16, 6, 32767, 32767},  {16, 9, -32768, -32768},  {16, 9, 0, 0},
        {8, 5, 17, 17},         {8, 0, 255, 128},         {8, 0, 0, 128},
        {8, 1, 228, 178},       {8, 1, 28, 78},  // +-100 halves to +-50
        {8, 4, 144, 143},       {8, 6, 144, 145},         {8, 10, 200, 255},
        {8, 10, 20, 0},  // clipped
        {8, 9, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "-bit " << c.sample << " at level " << c.level);
        if (c.bits == 16) {
            // The 77 after the sample checks that only `count` samples are touched.
            std::int16_t samples[2] = {static_cast<std::int16_t>(c.sample), 77};
            EXPECT_EQ(ScaleVolume(samples, 1, 16, c.level), kOutputOk);
            EXPECT_EQ(samples[0], c.expected);
            EXPECT_EQ(samples[1], 77);  // only `count` samples are touched
        } else {
            std::uint8_t samples[2] = {static_cast<std::uint8_t>(c.sample), 77};
            EXPECT_EQ(ScaleVolume(samples, 1, 8, c.level), kOutputOk);
            EXPECT_EQ(samples[0], c.expected);
            EXPECT_EQ(samples[1], 77);
        }
    }
}

// Refused calls leave the samples unchanged.
TEST(ScaleVolumeTest, RefusesOtherBitDepths) {
    std::int16_t samples[3] = {1000, -1000, 5};
    EXPECT_EQ(ScaleVolume(samples, 3, 12, 0), kOutputUnsupported);
    EXPECT_EQ(ScaleVolume(samples, -1, 16, 0), kOutputUnsupported);
    EXPECT_EQ(ScaleVolume(nullptr, 3, 16, 0), kOutputUnsupported);
    EXPECT_EQ(samples[0], 1000);
    EXPECT_EQ(samples[1], -1000);
    EXPECT_EQ(samples[2], 5);
}

}  // namespace
