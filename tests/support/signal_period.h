// Test helper: the pitch period of a stretch of speech, for tests that check
// at what pitch the engine spoke.
#ifndef PELORIN_TESTS_COMMON_SIGNAL_PERIOD_H
#define PELORIN_TESTS_COMMON_SIGNAL_PERIOD_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelorin::testing {

// The lag of 60 to 299 samples with the strongest autocorrelation over 2048
// samples from a third into `s`; 0 when `s` is too short.
inline int Period(const std::vector<std::int16_t>& s) {
    const std::size_t from = s.size() / 3, n = 2048;
    int best = 0;
    double bestValue = 0;
    for (int lag = 60; lag < 300 && from + n + 300 <= s.size(); ++lag) {
        double sum = 0;
        for (std::size_t i = from; i < from + n; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<std::size_t>(lag)];
        if (sum > bestValue) bestValue = sum, best = lag;
    }
    return best;
}

}  // namespace pelorin::testing

#endif
