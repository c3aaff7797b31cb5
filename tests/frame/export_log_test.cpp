// Every export reports its calls: an entry and an exit trace line, and an
// error line with the channel's label when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/log_clock.h"
#include "pelorin.h"
#include "platform/virtual_audio_device.h"
#include "support/data_folder.h"
#include "support/sjis.h"

namespace pelorin {
namespace {

namespace fs = std::filesystem;

logs::LocalTime FixedNoon() { return {2026, 5, 2, 12, 34, 56, 789}; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ExportLog : public ::testing::Test {
protected:
    void SetUp() override {
        logs::SetLogClock(FixedNoon);
        folder_.WriteMinimal();
        const std::string dir = folder_.Path();
        ASSERT_EQ(PLSetLogFile(dir.c_str(), dir.c_str(), dir.c_str(), 1, 1, 0, 0), PL_OK);
    }
    void TearDown() override {
        PLTermLib();
        logs::RestoreLoadConfiguration();
        logs::SetLogClock(nullptr);
    }
    std::string Trace() { return ReadFile(folder_.PathWithSeparator() + "trace_Pelorin_20260502.log"); }
    std::string Errors() { return ReadFile(folder_.PathWithSeparator() + "err_Pelorin_20260502.log"); }

    testing::DataFolder folder_;
};

TEST_F(ExportLog, EntryExitAndErrorLines) {
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, 100, &size), PL_OK);
    std::vector<unsigned char> buffer(size);
    ASSERT_EQ(PLInitLib(buffer.data()), PL_OK);
    int speed = 0;
    ASSERT_EQ(PLGetSpeedEx(&speed, 1), PL_OK);
    ASSERT_EQ(PLSetSpeedEx(5, 7), PL_ERR_ARGUMENT);  // channel outside 0..1
    ASSERT_EQ(PLSetReadSign(0x8140, 1), PL_ERR_SETTING_REJECTED);
    PLTermLib();

    const std::string trace = Trace();
    EXPECT_NE(trace.find("12:34:56:789,01,PLWorkBufSize,rtn=0 (out)workbufsize=" + std::to_string(size) + "\n"),
              std::string::npos);
    EXPECT_NE(trace.find(",01,PLGetSpeedEx,rtn=0 (out)speed=5\n"), std::string::npos);
    EXPECT_NE(trace.find("12:34:56:789,01,PLSetSpeedEx,in=5 7\n"), std::string::npos);
    EXPECT_NE(trace.find(",01,PLSetSpeedEx,rtn=101\n"), std::string::npos);
    EXPECT_NE(trace.find(",01,PLSetReadSign,in=0x8140 1\n"), std::string::npos);
    EXPECT_NE(trace.find(",01,PLTermLib,in=nothing\n"), std::string::npos);
    EXPECT_NE(trace.find(",01,PLTermLib,rtn=nothing\n"), std::string::npos);

    const std::string errors = Errors();
    EXPECT_NE(errors.find("12:34:56:789,01,PLSetSpeedEx,(NULL),in=5 7 / rtn=101\n"), std::string::npos);
    EXPECT_NE(errors.find(",01,PLSetReadSign,,in=0x8140 1 / rtn=306\n"), std::string::npos);
    EXPECT_EQ(errors.find("PLGetSpeedEx"), std::string::npos);
}

TEST_F(ExportLog, CallsBeforeInitialisationAreLoggedToo) {
    PLTermLib();
    int speed = 0;
    EXPECT_EQ(PLGetSpeed(&speed), PL_ERR_NOT_INITIALISED);
    EXPECT_NE(Errors().find(",01,PLGetSpeed,,in=0x"), std::string::npos);
    EXPECT_NE(Errors().find(" / rtn=202\n"), std::string::npos);
}

// Input-text files of the fixed clock: they all land in one file, removed
// before each call of interest.
class InputTextLog : public ExportLog {
protected:
    void Logs(int level) {
        const std::string dir = folder_.Path();
        ASSERT_EQ(PLSetLogFile(dir.c_str(), dir.c_str(), dir.c_str(), 1, 1, level, 0), PL_OK);
    }
    void Start(int textCapacity = 100) {
        int size = 0;
        ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, textCapacity, &size), PL_OK);
        buffer_.assign(size, 0);
        ASSERT_EQ(PLInitLib(buffer_.data()), PL_OK);
    }
    fs::path File() const { return fs::path(folder_.PathWithSeparator() + "intext_Pelorin_20260502123456789.log"); }
    void Forget() { fs::remove(File()); }
    // The file's text, or "(none)" when no input text was logged.
    std::string Logged() { return fs::exists(File()) ? ReadFile(File()) : "(none)"; }

    std::vector<unsigned char> buffer_;
};

// After PLTermLib, or after a failed PLInitLib, the caller may reuse or free
// the buffer: a call then writes no input text out of it.
TEST_F(InputTextLog, NothingFromABufferGivenBack) {
    Logs(2);
    Start();
    ASSERT_EQ(PLSymPreset(0, "\xB1."), PL_OK);
    PLTermLib();
    std::fill(buffer_.begin(), buffer_.end(), 'X');  // the caller's buffer, reused
    buffer_.back() = 0;
    Forget();
    int wavSize = 0, endFlag = 0;
    char out[16];
    EXPECT_EQ(PLTextPreset(0, "abc"), PL_ERR_NOT_INITIALISED);
    EXPECT_EQ(PLWaveOut(0, out, sizeof out, &wavSize, &endFlag), PL_ERR_NOT_INITIALISED);
    EXPECT_EQ(Logged(), "(none)");

    // A start-up that fails after carving the buffer.
    Start();
    PLTermLib();
    folder_.Remove("pldicsys.dat");
    int size = 0;
    ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, 100, &size), PL_ERR_NO_SYSTEM_DIC);
    folder_.WriteSystemDictionary();
    ASSERT_EQ(PLWorkBufSize(folder_.Path().c_str(), 2, 100, &size), PL_OK);
    buffer_.assign(size, 0);
    folder_.Remove("pldicsys.dat");
    ASSERT_EQ(PLInitLib(buffer_.data()), PL_ERR_NO_SYSTEM_DIC);
    std::fill(buffer_.begin(), buffer_.end(), 'X');
    buffer_.back() = 0;
    Forget();
    EXPECT_EQ(PLWaveOut(1, out, sizeof out, &wavSize, &endFlag), PL_ERR_NOT_INITIALISED);
    EXPECT_EQ(Logged(), "(none)");
}

// A request refused before its text is preset logs the text it was given,
// not the text an earlier request left on the channel.
TEST_F(InputTextLog, RefusedRequestsLogTheirOwnText) {
    Logs(1);
    Start();
    ASSERT_EQ(PLSymPreset(0, "\xB1."), PL_OK);  // what the channel holds from now on
    const std::string tooLong(101, '\xB2');
    struct Case {
        const char* what;
        int (*call)(const char* text);
        std::string text;
        int expected;
    } cases[] = {
        {"too long", [](const char* t) { return PLTalkSym(0, t, 0); }, tooLong, PL_ERR_TEXT_TOO_LONG},
        {"bad async flag", [](const char* t) { return PLTalkSym(0, t, 7); }, "\xB3.", PL_ERR_ARGUMENT},
        {"bad path", [](const char* t) { return PLWaveFileSym(0, t, "", 0); }, "\xB4.", PL_ERR_ARGUMENT},
        {"nothing after conversion", [](const char* t) { return PLTextPreset(0, t); }, "\r\r", PL_ERR_ARGUMENT},
    };
    for (const Case& c : cases) {
        Forget();
        EXPECT_EQ(c.call(c.text.c_str()), c.expected) << c.what;
        EXPECT_EQ(Logged(), c.text) << c.what;
    }

    // Refused as busy while the channel's asynchronous talk runs.
    VirtualAudio audio;  // manual clock: the talk plays until aborted
    ASSERT_EQ(PLTalkSym(1, "\xB5.", 1), PL_OK);
    Forget();
    EXPECT_EQ(PLTalkSym(1, "\xB6.", 0), PL_ERR_BUSY);
    EXPECT_EQ(Logged(), "\xB6.");
    PLAbort(1);
}

}  // namespace
}  // namespace pelorin
