// Test helper: the text analysis engine started on the built system
// dictionary of the data folder, and the reading it gives a text, written
// back as katakana so that tests compare it with the reading a Japanese
// reader says ("三本" → "サンボン").
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pelorin::testing {

class BuiltAnalysis {
public:
    // Loads dataDir/pldicsys.dat and starts the engine; ok() tells whether it worked.
    explicit BuiltAnalysis(const std::string& dataDir);
    ~BuiltAnalysis();
    bool ok() const { return ok_; }

    // The symbol string of a UTF-8 text ("" when the analysis failed; *rc gets its code).
    std::string Symbols(const std::string& utf8, int* rc = nullptr);
    // The reading of a UTF-8 text: the katakana of its symbol string without
    // accent, phrase and pause marks. Nasal ガ-row morae and devoicing are
    // switched off so that the reading is written as a dictionary writes it.
    std::string Reading(const std::string& utf8);
    // The same with the pause marks kept as "|" (phrase boundaries dropped).
    std::string ReadingWithPauses(const std::string& utf8);

    // Restores the options this helper starts with (nasal and devoicing off).
    void ResetOptions();

private:
    std::string Katakana(const std::string& symbols, bool keepPauses);
    std::vector<uint32_t> image_;
    std::vector<uint64_t> area_;
    bool ok_ = false;
};

// The fixture of a suite over the built dictionary (PELORIN_DATA_DIR, set by
// the test target): one engine for the whole suite, its options reset around
// every test.
class BuiltAnalysisSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine_ = new BuiltAnalysis(PELORIN_DATA_DIR); }
    static void TearDownTestSuite() {
        delete engine_;
        engine_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(engine_->ok()) << "no usable " << PELORIN_DATA_DIR << "/pldicsys.dat (run scripts/build-data)";
        engine_->ResetOptions();
    }
    void TearDown() override { engine_->ResetOptions(); }

    static inline BuiltAnalysis* engine_ = nullptr;
};

}  // namespace pelorin::testing
