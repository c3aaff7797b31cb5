// Every export reports its calls: an entry and an exit trace line, and an
// error line with the channel's label when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data_folder.h"
#include "frame/log_clock.h"
#include "pelorin.h"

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

}  // namespace
}  // namespace pelorin
