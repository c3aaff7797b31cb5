// A test fixture that loads a synthetic voice and restores the engine's
// default parameters, so that every test starts from the same engine state.
#ifndef PELORIN_TESTS_SYNTHESIS_ENGINE_FIXTURE_H
#define PELORIN_TESTS_SYNTHESIS_ENGINE_FIXTURE_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/test_voice.h"
#include "synthesis/synthesis.h"

namespace pelorin::synthesis::testing {

inline void ResetEngineParams() {
    const int defaults[16] = {5, 5, 5, 5, 5, 5, 5, 0, 1, 0, 0, 100, 0, 100, 0, 0};
    for (int id = 0; id < 16; ++id) ASSERT_EQ(SetEngineParam(id, defaults[id]), 0) << "id " << id;
}

class EngineTest : public ::testing::Test {
protected:
    void Load(const TestVoice& voice) {
        loaded_.reset();
        loaded_ = std::make_unique<LoadedVoice>(voice);
        ASSERT_EQ(loaded_->loadResult, 0);
        ASSERT_EQ(loaded_->indexResult, 0);
        ResetEngineParams();
    }
    void SetUp() override { Load(CompleteVoice()); }
    void TearDown() override { loaded_.reset(); }

    // Parses `utf8` (half-width kana) and returns the result code.
    int Parse(const std::string& utf8, int* groups = nullptr) {
        int count = 0;
        int rc = ParseSymbols(Sjis(utf8).c_str(), &count);
        if (groups != nullptr) *groups = count;
        return rc;
    }

    // Synthesises every group of the last parsed sentence through the block
    // interface; returns the samples, or an empty vector when a group fails.
    std::vector<std::int16_t> Speak(int groups) {
        std::vector<std::int16_t> samples;
        int blockSize = 0;
        GetBlockSize(&blockSize);
        std::vector<std::int16_t> block(static_cast<std::size_t>(blockSize));
        for (int g = 0; g < groups; ++g) {
            int blocks = 0;
            if (SynthesizeGroup(g, &blocks) != 0) return {};
            for (int b = 0; b < blocks; ++b) {
                EXPECT_EQ(OutputBlock(g, b, block.data()), 0);
                samples.insert(samples.end(), block.begin(), block.end());
            }
        }
        return samples;
    }

    std::unique_ptr<LoadedVoice> loaded_;
};

}  // namespace pelorin::synthesis::testing

#endif
