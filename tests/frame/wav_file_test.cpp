// WAV files stay valid after every append, in the linear and mu-law layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "data_folder.h"
#include "frame/wav_file.h"

namespace pelorin {
namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, int at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
int U16(const std::vector<std::uint8_t>& b, int at) { return b[at] | b[at + 1] << 8; }

TEST(WavFile, LinearHeaderAndSizesAfterEveryAppend) {
    testing::DataFolder folder;
    const std::string path = folder.PathWithSeparator() + "out.wav";
    std::uint32_t written = 0;
    const std::vector<std::uint8_t> segment(1000, 0x42);
    for (int appended = 1; appended <= 3; ++appended) {
        ASSERT_TRUE(AppendToWavFile(path.c_str(), 9, segment.data(), segment.size(), &written));
        const auto file = ReadAll(path);
        ASSERT_EQ(file.size(), 44u + 1000u * appended);
        EXPECT_EQ(written, file.size());
        EXPECT_EQ(U32(file, 4), file.size() - 8);
        EXPECT_EQ(U32(file, 40), file.size() - 44);
    }
    const auto file = ReadAll(path);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U32(file, 16), 16u);
    EXPECT_EQ(U16(file, 20), 1);
    EXPECT_EQ(U16(file, 22), 1);
    EXPECT_EQ(U32(file, 24), 22050u);
    EXPECT_EQ(U32(file, 28), 44100u);
    EXPECT_EQ(U16(file, 32), 2);
    EXPECT_EQ(U16(file, 34), 16);
    EXPECT_EQ(std::memcmp(file.data() + 36, "data", 4), 0);
}

TEST(WavFile, MuLawHeaderCarriesAFactChunk) {
    testing::DataFolder folder;
    const std::string path = folder.PathWithSeparator() + "out.wav";
    std::uint32_t written = 0;
    const std::vector<std::uint8_t> segment(333, 0xFF);
    ASSERT_TRUE(AppendToWavFile(path.c_str(), 4, segment.data(), segment.size(), &written));
    ASSERT_TRUE(AppendToWavFile(path.c_str(), 4, segment.data(), segment.size(), &written));
    const auto file = ReadAll(path);
    ASSERT_EQ(file.size(), 58u + 666u);
    EXPECT_EQ(U32(file, 4), file.size() - 8);
    EXPECT_EQ(U32(file, 16), 18u);
    EXPECT_EQ(U16(file, 20), 7);
    EXPECT_EQ(U32(file, 24), 8000u);
    EXPECT_EQ(U32(file, 28), 8000u);
    EXPECT_EQ(U16(file, 32), 1);
    EXPECT_EQ(U16(file, 34), 8);
    EXPECT_EQ(U16(file, 36), 0);
    EXPECT_EQ(std::memcmp(file.data() + 38, "fact", 4), 0);
    EXPECT_EQ(U32(file, 42), 4u);
    EXPECT_EQ(U32(file, 46), 666u);
    EXPECT_EQ(std::memcmp(file.data() + 50, "data", 4), 0);
    EXPECT_EQ(U32(file, 54), 666u);
    EXPECT_EQ(WavHeaderSize(14), 58);
    EXPECT_EQ(WavHeaderSize(13), 44);
}

TEST(WavFile, UnwritablePathFails) {
    testing::DataFolder folder;
    const std::string path = folder.PathWithSeparator() + "missing-folder" + "/out.wav";
    std::uint32_t written = 0;
    const std::uint8_t byte = 0;
    EXPECT_FALSE(AppendToWavFile(path.c_str(), 9, &byte, 1, &written));
    EXPECT_EQ(written, 0u);
}

}  // namespace
}  // namespace pelorin
