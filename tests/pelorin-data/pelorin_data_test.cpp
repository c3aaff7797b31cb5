// The pelorin-data tool run as a program: its files must be what the library
// descrambles, and bad calls must fail without touching the output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/scramble.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A missing or unreadable file reads as empty bytes rather than throwing, so the comparisons below
// fail in the usual way.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the tool with `args` (already quoted where needed); returns its exit code.
int RunTool(const std::string& args) {
    // Single quotes keep the tool's path one shell word, and stderr is dropped so the expected
    // failures print nothing.
    const std::string command = std::string("'") + PELORIN_DATA_TOOL + "' " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status; a tool that dies by a signal gives -1, which no case
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

class PelorinDataTool : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder named after the test, emptied first so files left by an
        // earlier run cannot satisfy a check.
        dir_ = fs::path(::testing::TempDir()) / (std::string("pelorin_data_") + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

// Longer than the tool's 64 KiB read buffer and not a multiple of 3, so the
// key position must carry over from one buffer to the next.
Bytes SampleData() {
    Bytes data(200001);
    // Values run 0 to 250 and repeat every 251 bytes, for example i = 36 gives 252 % 251 = 1.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 % 251);
    return data;
}

TEST_F(PelorinDataTool, ScrambleWritesWhatTheLibraryDescramblesAndUnscrambleRestoresTheInput) {
    const Bytes plain = SampleData();
    WriteFile(dir_ / "plain.dat", plain);

    ASSERT_EQ(RunTool("scramble " + Quote(dir_ / "plain.dat") + " " + Quote(dir_ / "scrambled.dat")), 0);
    const Bytes scrambled = ReadFile(dir_ / "scrambled.dat");
    ASSERT_EQ(scrambled.size(), plain.size());
    // A tool that copied its input unchanged would still pass the round trip, so this checks the
    // bytes changed.
    EXPECT_NE(scrambled, plain);
    Bytes descrambled = scrambled;
    // Applying ScrambleBytes to the tool's output must give back the input, so the same call must
    // both scramble and descramble.
    pelorin::ScrambleBytes(descrambled.data(), descrambled.size());
    EXPECT_EQ(descrambled, plain) << "the library would not read this file back";

    ASSERT_EQ(RunTool("unscramble " + Quote(dir_ / "scrambled.dat") + " " + Quote(dir_ / "again.dat")), 0);
    EXPECT_EQ(ReadFile(dir_ / "again.dat"), plain);
}

TEST_F(PelorinDataTool, InputAndOutputMayBeTheSameFile) {
    const Bytes plain = SampleData();
    const fs::path file = dir_ / "data.dat";
    WriteFile(file, plain);

    // The same path as input and output: the result must still be the whole scrambled file.
    ASSERT_EQ(RunTool("scramble " + Quote(file) + " " + Quote(file)), 0);
    EXPECT_NE(ReadFile(file), plain);
    ASSERT_EQ(RunTool("unscramble " + Quote(file) + " " + Quote(file)), 0);
    EXPECT_EQ(ReadFile(file), plain);
}

TEST_F(PelorinDataTool, BadCallsFailAndLeaveTheOutputAlone) {
    const Bytes previous = {1, 2, 3, 4};
    const fs::path out = dir_ / "out.dat";
    WriteFile(dir_ / "in.dat", SampleData());

    struct Case {
        const char* what;
        std::string args;
        // Exit code 1 is expected for file errors and 2 for a bad command line.
        int exitCode;
    };
    const Case cases[] = {
        {"missing input", "scramble " + Quote(dir_ / "absent.dat") + " " + Quote(out), 1},
        {"output folder missing", "scramble " + Quote(dir_ / "in.dat") + " " + Quote(dir_ / "no" / "out.dat"), 1},
        {"unknown operation", "shuffle " + Quote(dir_ / "in.dat") + " " + Quote(out), 2},
        {"missing argument", "scramble " + Quote(dir_ / "in.dat"), 2},
    };
    for (const Case& c : cases) {
        // The output is reset before each case so every case is judged against the same four
        // bytes.
        WriteFile(out, previous);
        EXPECT_EQ(RunTool(c.args), c.exitCode) << c.what;
        EXPECT_EQ(ReadFile(out), previous) << c.what;
        // No out.dat.part file may be left beside the output after a failed call.
        EXPECT_FALSE(fs::exists(dir_ / "out.dat.part")) << c.what;
    }
}

}  // namespace
