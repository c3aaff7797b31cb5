// WAV files stay valid after every append, in the linear and mu-law layouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#if defined(__unix__)
#include <csignal>
#include <sys/resource.h>
#endif

#include "frame/wav_file.h"
#include "support/data_folder.h"
#include "support/wav_image.h"

namespace pelorin {
namespace {

// Returns the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(WavFile, LinearHeaderAndSizesAfterEveryAppend) {
    testing::DataFolder folder;
    const std::string path = folder.PathWithSeparator() + "out.wav";
    std::uint32_t written = 0;
    const std::vector<std::uint8_t> segment(1000, 0x42);
    for (int appended = 1; appended <= 3; ++appended) {
        // Format 9 gives a 44-byte linear header. Each append adds 1000 bytes, and `written`
        // reports the new file size.
        ASSERT_TRUE(AppendToWavFile(path.c_str(), 9, segment.data(), segment.size(), &written));
        const auto file = ReadAll(path);
        ASSERT_EQ(file.size(), 44u + 1000u * appended);
        EXPECT_EQ(written, file.size());
        // The RIFF size at offset 4 and the data size at offset 40 are rewritten on every append:
        // 3036 and 3000 after three appends give a 3044-byte file.
        EXPECT_EQ(testing::Field32(file, 4), file.size() - 8);
        EXPECT_EQ(testing::Field32(file, 40), file.size() - 44);
    }
    const auto file = ReadAll(path);
    EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(file.data() + 8, "WAVEfmt ", 8), 0);
    // The fmt chunk is 16 bytes: PCM tag 1, one channel, 22050 Hz, byte rate 44100 = 22050 × 2,
    // block align 2, 16 bits.
    EXPECT_EQ(testing::Field32(file, 16), 16u);
    EXPECT_EQ(testing::Field16(file, 20), 1);
    EXPECT_EQ(testing::Field16(file, 22), 1);
    EXPECT_EQ(testing::Field32(file, 24), 22050u);
    EXPECT_EQ(testing::Field32(file, 28), 44100u);
    EXPECT_EQ(testing::Field16(file, 32), 2);
    EXPECT_EQ(testing::Field16(file, 34), 16);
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
    // 58 = 12 (RIFF) + 26 (fmt chunk of 18) + 12 (fact chunk of 4) + 8 (data chunk header); two
    // 333-byte appends add 666.
    ASSERT_EQ(file.size(), 58u + 666u);
    EXPECT_EQ(testing::Field32(file, 4), file.size() - 8);
    // The mu-law fmt chunk is 18 bytes: tag 7, 8000 Hz, one byte per sample, and an extra-size
    // field of 0 at offset 36.
    EXPECT_EQ(testing::Field32(file, 16), 18u);
    EXPECT_EQ(testing::Field16(file, 20), 7);
    EXPECT_EQ(testing::Field32(file, 24), 8000u);
    EXPECT_EQ(testing::Field32(file, 28), 8000u);
    EXPECT_EQ(testing::Field16(file, 32), 1);
    EXPECT_EQ(testing::Field16(file, 34), 8);
    EXPECT_EQ(testing::Field16(file, 36), 0);
    EXPECT_EQ(std::memcmp(file.data() + 38, "fact", 4), 0);
    EXPECT_EQ(testing::Field32(file, 42), 4u);
    // With one byte per sample, the fact chunk's sample count equals the data size, 666.
    EXPECT_EQ(testing::Field32(file, 46), 666u);
    EXPECT_EQ(std::memcmp(file.data() + 50, "data", 4), 0);
    EXPECT_EQ(testing::Field32(file, 54), 666u);
    // The header size depends only on the format value: 58 or 44.
    EXPECT_EQ(WavHeaderSize(14), 58);
    EXPECT_EQ(WavHeaderSize(13), 44);
}

TEST(WavFile, UnwritablePathFails) {
    testing::DataFolder folder;
    const std::string path = folder.PathWithSeparator() + "missing-folder" + "/out.wav";
    std::uint32_t written = 0;
    const std::uint8_t byte = 0;
    // The folder does not exist, so the first append cannot create the file and `written` stays 0.
    EXPECT_FALSE(AppendToWavFile(path.c_str(), 9, &byte, 1, &written));
    EXPECT_EQ(written, 0u);
}

#if defined(__unix__)
// Limits the size of files this process writes, as a full disk would: writes
// past the limit fail (the signal they raise is ignored meanwhile).
class FileSizeLimit {
public:
    // Saves the current limit before lowering only the soft limit. SIGXFSZ is ignored, so a write
    // past the limit fails instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit first and then the handler, so no write happens under the low limit with
    // the default signal action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    // Not copyable, so the limit and handler are restored exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};
#endif

// A failed append leaves the file as valid as it was: no file when even the
// header did not fit, an empty WAV file when the first samples did not, and
// the earlier segments when a later one did not.
TEST(WavFile, FailedAppendsLeaveAValidFileOrNone) {
#if !defined(__unix__)
    GTEST_SKIP() << "needs a file size limit";
#else
    // A limit of 20 is below the 44-byte header, so no file remains. A limit of 100 holds the
    // header but not 1000 samples. A limit of 2500 holds two segments (2044 bytes) but not a third
    // (3044).
    struct Case {
        const char* what;
        int format;
        rlim_t limit;            // while the failing append runs
        int appendedBefore;      // 1000-byte segments appended without a limit first
        std::size_t wantedSize;  // 0: no file at all
    } cases[] = {
        {"header cut short", 9, 20, 0, 0},
        {"first samples cut short", 9, 100, 0, 44},
        {"first samples cut short, mu-law", 4, 100, 0, 58},
        {"third segment cut short", 9, 2500, 2, 2044},
    };
    for (const Case& c : cases) {
        testing::DataFolder folder;
        const std::string path = folder.PathWithSeparator() + "out.wav";
        const std::vector<std::uint8_t> segment(1000, 0x42);
        std::uint32_t written = 0;
        for (int i = 0; i < c.appendedBefore; ++i) {
            ASSERT_TRUE(AppendToWavFile(path.c_str(), c.format, segment.data(), segment.size(), &written));
        }
        {
            FileSizeLimit limit(c.limit);
            // The limit applies only inside this block, so the checks below can read and stat the
            // file freely.
            EXPECT_FALSE(AppendToWavFile(path.c_str(), c.format, segment.data(), segment.size(), &written)) << c.what;
        }
        if (c.wantedSize == 0) {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
            EXPECT_EQ(written, 0u) << c.what;
            continue;
        }
        const auto file = ReadAll(path);
        ASSERT_EQ(file.size(), c.wantedSize) << c.what;
        EXPECT_EQ(written, file.size()) << c.what;
        EXPECT_EQ(std::memcmp(file.data(), "RIFF", 4), 0) << c.what;
        EXPECT_EQ(testing::Field32(file, 4), file.size() - 8) << c.what;
        const int header = WavHeaderSize(c.format);
        // The data size is the header's last four bytes: offset 40 for the linear layout, 54 for
        // mu-law.
        EXPECT_EQ(testing::Field32(file, header - 4), file.size() - header) << c.what;
        if (header == 58) {
            // In the 58-byte layout, the fact chunk's count at offset 46 must also match what
            // stayed on disk.
            EXPECT_EQ(testing::Field32(file, 46), file.size() - header) << c.what;
        }
    }
#endif
}

}  // namespace
}  // namespace pelorin
