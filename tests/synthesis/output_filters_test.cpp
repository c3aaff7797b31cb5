// The output stage of every block: echo, the shelving filter and volume.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "synthesis/engine_fixture.h"
#include "synthesis/output_filters.h"

namespace pelorin::synthesis::testing {
namespace {

// Each test starts from a freshly loaded complete voice with the default engine parameters.
class OutputFiltersTest : public EngineTest {};

// Parameter 15 selects the filter setting; outputs for settings 1..3 must match setting 0 sample
// for sample, while setting 4 applies the shelf designed first and must differ.
TEST_F(OutputFiltersTest, FilterSettingsOneToThreeLeaveTheSignalAlone) {
    ASSERT_EQ(DesignShelvingFilter(2000, 0, 5), 0);
    std::vector<std::int16_t> outputs[5];
    for (int filter = 0; filter <= 4; ++filter) {
        ASSERT_EQ(SetEngineParam(15, filter), 0);
        int groups = 0;
        ASSERT_EQ(Parse("ｻｸﾗｶﾞ/ｻｲﾀ.", &groups), 0);
        outputs[filter] = Speak(groups);
        ASSERT_FALSE(outputs[filter].empty());
    }
    for (int filter = 1; filter <= 3; ++filter) EXPECT_EQ(outputs[filter], outputs[0]) << "filter " << filter;
    EXPECT_NE(outputs[4], outputs[0]);
}

// The high shelf lifts a loud signal at high frequencies beyond the 16-bit
// range: the output holds at the range's ends instead of wrapping round to
// the other end (a click of nearly 65 536 between neighbours).
TEST_F(OutputFiltersTest, FilterSaturatesInsteadOfWrapping) {
    ASSERT_EQ(DesignShelvingFilter(2000, 0, 5), 0);
    ASSERT_EQ(SetEngineParam(15, 4), 0);
    // Clearing the filter's memory keeps earlier blocks from affecting this run.
    filters::ClearFilterState();
    int blockSize = 0;
    ASSERT_EQ(GetBlockSize(&blockSize), 0);
    int wrongSign = 0;
    for (int b = 0; b < 20; ++b) {
        std::vector<std::int16_t> block(static_cast<std::size_t>(blockSize));
        for (int i = 0; i < blockSize; ++i) block[i] = i % 2 == 0 ? 30000 : -30000;  // half the sample rate
        const std::vector<std::int16_t> input = block;
        filters::ProcessBlock(block.data());
        for (int i = 0; i < blockSize; ++i) {
            // Block 0 is skipped while the filter's memory fills; from then on each output must
            // keep its input's sign, and a wrapped value would flip it.
            if (b > 0 && (block[i] > 0) != (input[i] > 0)) ++wrongSign;
        }
        if (b == 19) {
            EXPECT_EQ(block[0], 32767);  // lifted past the top, held there
        }
    }
    EXPECT_EQ(wrongSign, 0);
}

TEST_F(OutputFiltersTest, ShelvingFilterDesign) {
    int c[5];
    // Coefficients are scaled so that 32768 stands for 1; at 0 dB the numerator pairs (c[1], c[3])
    // and (c[2], c[4]) are equal.
    ASSERT_EQ(DesignShelvingFilter(2000, 0, 0), 0);  // 0 dB: numerator equals denominator
    filters::FilterCoefficients(c);
    EXPECT_EQ(c[0], 32768);
    EXPECT_EQ(c[1], c[3]);
    EXPECT_EQ(c[2], c[4]);
    ASSERT_EQ(DesignShelvingFilter(2000, 0, 5), 0);  // a high shelf lifts: b0 above 1
    filters::FilterCoefficients(c);
    EXPECT_GT(c[0], 32768);
    for (int kind : {1, 2}) EXPECT_EQ(DesignShelvingFilter(1000, kind, 5), 0);
    // Kind 3 and a 20000 Hz corner are both refused with 3002.
    EXPECT_EQ(DesignShelvingFilter(1000, 3, 5), 3002);
    EXPECT_EQ(DesignShelvingFilter(20000, 0, 5), 3002);
}

struct VolumeCase {
    int level, input, output;
};

// Parameter 5 is the volume; by the table, level 6 gives 5/4 (1000 -> 1250) and level 9 gives 15/8
// (1000 -> 1875), but the output is held to +-32000, so 30000 at level 6 gives 32000 instead of
// 37500.
TEST_F(OutputFiltersTest, VolumeLevelsScaleAndClip) {
    const VolumeCase cases[] = {
        {0, 20000, 0},     {1, 16384, 3072},    {4, -16384, -12288}, {5, 32767, 32767},
        {6, 1000, 1250},   {7, 16384, 23552},   {8, 16384, 26624},   {9, 1000, 1875},
        {9, 32767, 32000}, {9, -32768, -32000}, {6, 30000, 32000},
    };
    int blockSize = 0;
    GetBlockSize(&blockSize);
    for (const VolumeCase& c : cases) {
        ASSERT_EQ(SetEngineParam(5, c.level), 0);
        std::vector<std::int16_t> block(static_cast<std::size_t>(blockSize), static_cast<std::int16_t>(c.input));
        filters::ProcessBlock(block.data());
        EXPECT_EQ(block[0], c.output) << "level " << c.level << " input " << c.input;
        EXPECT_EQ(block[blockSize - 1], c.output);
    }
}

struct EchoCase {
    int delayMs, ratio, echoes;
};

TEST_F(OutputFiltersTest, EchoRepeatsAnImpulseByItsTapCount) {
    const EchoCase cases[] = {{120, 50, 1}, {20, 80, 9}, {190, 100, 1}, {50, 0, 0}};
    int blockSize = 0;
    GetBlockSize(&blockSize);
    for (const EchoCase& c : cases) {
        // Parameter 10 turns echo on, parameter 8 sets its delay in ms and parameter 9 its ratio
        // in percent.
        ASSERT_EQ(SetEngineParam(10, 1), 0);
        ASSERT_EQ(SetEngineParam(8, c.delayMs), 0);
        ASSERT_EQ(SetEngineParam(9, c.ratio), 0);
        // ResetOutput clears the echo history left by the previous case.
        ResetOutput();
        std::vector<std::int16_t> out;
        for (int b = 0; b < 250; ++b) {  // half a second
            std::vector<std::int16_t> block(static_cast<std::size_t>(blockSize), 0);
            if (b == 0) block[0] = 10000;
            filters::ProcessBlock(block.data());
            out.insert(out.end(), block.begin(), block.end());
        }
        std::vector<int> at;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] != 0) at.push_back(static_cast<int>(i));
        }
        ASSERT_EQ(static_cast<int>(at.size()), c.echoes + 1) << c.delayMs << " ms " << c.ratio << " %";
        // At 22050 Hz, 120 ms is 120 * 22050 / 1000 = 2646 samples.
        const int delay = c.delayMs * 22050 / 1000;
        for (int k = 0; k <= c.echoes; ++k) EXPECT_EQ(at[k], k * delay);
        if (c.echoes > 0) {
            // The ratio is applied in units of 1/16384: 50 % gives 8192, so the first echo is
            // 10000 * 8192 >> 14 = 5000.
            EXPECT_EQ(out[delay], 10000 * (c.ratio * 16384 / 100) >> 14);
        }
    }
}

// The same one-group sentence is synthesised without and with a 120 ms echo; with the echo the
// group reports 60 more blocks.
TEST_F(OutputFiltersTest, EchoAddsBlocksToTheLastGroup) {
    int groups = 0, plain = 0, echoed = 0;
    ASSERT_EQ(Parse("ｱｲ.", &groups), 0);
    ASSERT_EQ(SynthesizeGroup(0, &plain), 0);
    ASSERT_EQ(SetEngineParam(10, 1), 0);
    ASSERT_EQ(SetEngineParam(8, 120), 0);
    ASSERT_EQ(Parse("ｱｲ.", &groups), 0);
    ASSERT_EQ(SynthesizeGroup(0, &echoed), 0);
    EXPECT_EQ(echoed, plain + 60);
}

}  // namespace
}  // namespace pelorin::synthesis::testing
