// Kana() of lattice_fixture.h, kept apart: mora.h and word_list.h both name
// a kMarkPause and cannot share a translation unit.
#include <gtest/gtest.h>

#include <string>

#include "analysis/dic_image_builder.h"
#include "analysis/mora.h"

namespace pelorin::analysis {

testing::Morae Kana(const std::string& utf8) {
  const testing::Units text = testing::Codes0(utf8);
  uint8_t out[256];
  EXPECT_EQ(KanaToMora(false, text.data(), sizeof out, out, nullptr), static_cast<int>(text.size()) - 1) << utf8;
  testing::Morae m;
  for (int i = 0; out[i] != 0; ++i) m.push_back(out[i]);
  return m;
}

}  // namespace pelorin::analysis
