// The pelorin command run as a program over a small synthetic data folder:
// what it reports when a request produces nothing or the text is too long,
// and its text conversion.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "npm_files.h"
#include "support/data_folder.h"
#include "support/npm_entries.h"
#include "support/sjis.h"
#include "text_encoding.h"

namespace {

namespace fs = std::filesystem;

struct CommandResult {
    int exitCode;
    std::string errors;
};

// Runs the command with `args` (quoted where needed) and `environment`
// assignments in front; standard error is kept.
CommandResult RunCommand(const pelorin::testing::DataFolder& folder, const std::string& environment,
                         const std::string& args, const std::string& input = "") {
    const std::string errors = folder.PathWithSeparator() + "stderr.txt";
    std::string command = environment + " '" + PELORIN_CLI + "' " + args + " 2>'" + errors + "'";
    if (!input.empty()) {
        const std::string inputPath = folder.PathWithSeparator() + "stdin.txt";
        std::ofstream(inputPath, std::ios::binary) << input;
        command += " <'" + inputPath + "'";
    } else {
        command += " </dev/null";
    }
    const int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), text.str()};
}

class PelorinCommand : public ::testing::Test {
protected:
    void SetUp() override { folder_.WriteMinimal(); }
    std::string Data() const { return "--data '" + folder_.Path() + "'"; }
    pelorin::testing::DataFolder folder_;
};

// Sentence marks alone are nothing to say: no sample, so no WAV file.  The
// command says so and fails, whether it was asked for the file or fell
// back to it for want of a sound device.
TEST_F(PelorinCommand, ReportsWhenNoAudioWasProduced) {
    const std::string out = folder_.PathWithSeparator() + "out.wav";
    struct Case {
        const char* what;
        std::string environment;
        std::string args;
    } cases[] = {
        {"wav", "", "wav " + Data() + " --symbols -o '" + out + "' '....'"},
        {"say without a sound device", "PULSE_SERVER=unix:/nonexistent/socket",
         "say " + Data() + " --symbols -o '" + out + "' '....'"},
    };
    for (const Case& c : cases) {
        const CommandResult run = RunCommand(folder_, c.environment, c.args);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("no audio produced"), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(run.errors.find("terminate"), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_FALSE(fs::exists(out)) << c.what;
    }
    // Something to say is written as before.
    const CommandResult run = RunCommand(folder_, "", "wav " + Data() + " --symbols -o '" + out + "' '\xEF\xBD\xB1.'");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_GT(fs::file_size(out), 44u);
}

// A text beyond what one request takes is reported as such, not as a fault
// of the data folder.
TEST_F(PelorinCommand, NamesATextTooLongForTheLibrary) {
    const CommandResult run = RunCommand(folder_, "", "check " + Data(), std::string(1048577, 'a'));
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("1048577 bytes"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("data folder"), std::string::npos) << run.errors;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --template speaks through the named template, --yomi-type 1 through any
// that matches; both need the template files.
TEST_F(PelorinCommand, TemplateOptions) {
    const std::string out = folder_.PathWithSeparator() + "out.wav";
    CommandResult run = RunCommand(folder_, "", "wav " + Data() + " --yomi-type 1 -o '" + out + "' ア");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("(result 306)"), std::string::npos) << run.errors;
    run = RunCommand(folder_, "", "wav " + Data() + " --template 0 -o '" + out + "' ア");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--template takes a template number"), std::string::npos) << run.errors;
    run = RunCommand(folder_, "", "wav " + Data() + " --template 1 --symbols -o '" + out + "' 'ｱ.'");
    EXPECT_EQ(run.exitCode, 2);

    // Template 1 says ア as one vowel of 400 ms; the small dictionary of
    // the folder reads nothing in it.
    using namespace pelorin::testing;
    std::vector<std::uint8_t> data, list;
    std::string error;
    ASSERT_TRUE(pelorin::npmbuild::DataImage({{1, Entries({One(Group(0, 200)), One(Vowel(kA, 400, 200))}), {}}}, &data,
                                             &error));
    ASSERT_TRUE(pelorin::npmbuild::ListImage({{1, 1, Sjis("ア"), {}}}, &list, &error));
    folder_.Write("plnpm.dat", data);
    folder_.Write("plnpm.lst", list);
    run = RunCommand(folder_, "", "wav " + Data() + " -o '" + out + "' ア");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no audio produced"), std::string::npos) << run.errors;
    std::string outputs[2];
    const char* options[2] = {"--template 1", "--yomi-type 1"};
    for (int i = 0; i < 2; ++i) {
        run = RunCommand(folder_, "", "wav " + Data() + " " + options[i] + " -o '" + out + "' ア");
        ASSERT_EQ(run.exitCode, 0) << options[i] << ": " << run.errors;
        outputs[i] = ReadFile(out);
    }
    EXPECT_GT(outputs[0].size(), 44 + 2 * 22050 * 400 / 1000u);
    EXPECT_EQ(outputs[1], outputs[0]);
}

TEST(TextEncoding, HalfWidthKatakanaGrowsThreefoldInUtf8) {
    const std::string kana(1000, '\xB1');  // ｱ in Shift-JIS
    std::string expected;
    for (int i = 0; i < 1000; ++i) expected += "\xEF\xBD\xB1";
    const std::optional<std::string> utf8 = pelorin::cli::Cp932ToUtf8(kana);
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(*utf8, expected);
    const std::optional<std::string> back = pelorin::cli::Utf8ToCp932(*utf8);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, kana);
    EXPECT_FALSE(pelorin::cli::Utf8ToCp932("\xFF").has_value());
}

}  // namespace
