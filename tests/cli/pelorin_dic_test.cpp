// "pelorin dic" run as a program: a session that creates a dictionary,
// registers, looks up, lists and deletes words, with UTF-8 in and out, the
// result codes in words and the exit codes (0 done, 1 refused, 2 bad usage).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/dictionary_folder.h"

namespace {

struct CommandRun {
    int exitCode;
    std::string output;  // standard output
    std::string errors;  // standard error
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PelorinDic : public ::testing::Test {
protected:
    // Runs "pelorin dic <args> --dic <folder>".
    CommandRun Dic(const std::string& args) {
        const std::string out = folder_.FilePath("stdout.txt"), err = folder_.FilePath("stderr.txt");
        const std::string command = std::string("'") + PELORIN_CLI + "' dic " + args + " --dic '" + folder_.Path() +
                                    "' >'" + out + "' 2>'" + err + "' </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : 128, ReadText(out), ReadText(err)};
    }

    pelorin::testing::DictionaryFolder folder_;
};

TEST_F(PelorinDic, ASessionFromAnEmptyFolder) {
    struct Step {
        const char* args;
        int exitCode;
        const char* output;  // expected in standard output, or nullptr
        const char* errors;  // expected in standard error, or nullptr
    };
    const Step session[] = {
        {"count", 1, nullptr, "(result 502)"},
        {"count", 1, nullptr, "'pelorin dic open' creates one"},
        {"open", 0, "0 words", nullptr},
        {"add 京都 キョ’ウト", 0, nullptr, nullptr},
        {"add 京都 キョート", 1, nullptr, "the headword is registered already (result 508)"},
        {"add 東京 tokyo", 1, nullptr, "(result 505)"},
        {"add-ex 見る ミ’ル verb --ichidan", 0, nullptr, nullptr},
        {"add-ex 速い ハヤ’イ 2", 0, nullptr, nullptr},
        {"add-ex 静か シズカ colour", 2, nullptr, "unknown kind colour"},
        {"add-ex 静か シズカ adjective", 1, nullptr, "(result 510)"},
        {"get 京都", 0, "京都\tキョ’ウト\tflag1=0 flag2=0", nullptr},
        {"list", 0, "0\t京都\tキョ’ウト\tflag1=0 flag2=0\n1\t見\tミ’\tflag1=0 flag2=0\n2\t速\tハヤ’\tflag1=0 flag2=0\n",
         nullptr},
        {"list --ex", 0, "1\t見る\tミ’ル\tverb\t", nullptr},
        {"list --ex", 0, "ichidan=1\n2\t速い\tハヤ’イ\tadjective\t", nullptr},
        {"delete 京都", 0, nullptr, nullptr},
        {"get 京都", 1, nullptr, "no such word in the user dictionary (result 509)"},
        {"count", 0, "2\n", nullptr},
        // A verb is found by its dictionary form as well as by its stored stem.
        {"get 見る", 0, "見る\tミ’\t", nullptr},
        {"delete 見る", 0, nullptr, nullptr},
        {"delete 見", 1, nullptr, "(result 509)"},
        {"count", 0, "1\n", nullptr},
        {"add", 2, nullptr, "add takes WORD READING"},
        {"frob", 2, nullptr, "unknown action 'frob'"},
        {"list --noun-kind x", 2, nullptr, "--noun-kind takes a number"},
    };
    for (const Step& step : session) {
        const CommandRun run = Dic(step.args);
        EXPECT_EQ(run.exitCode, step.exitCode) << step.args << "\n" << run.errors;
        if (step.output) {
            EXPECT_NE(run.output.find(step.output), std::string::npos) << step.args << "\n" << run.output;
        }
        if (step.errors) {
            EXPECT_NE(run.errors.find(step.errors), std::string::npos) << step.args << "\n" << run.errors;
        }
    }
    // Every change was saved: the image exists beside the source.
    EXPECT_TRUE(folder_.Exists("pldicusr.dat"));
}

}  // namespace
