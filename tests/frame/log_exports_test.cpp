/*
 * Drives PLSetLogFile and PLGetLogFile through the library's exports and checks the folders,
 * levels and switch hour read back, plus the exact lines written to the day-stamped trace and
 * error logs. The fixture installs a fixed clock before every test, so each line's stamp is
 * 09:08:07:006 and the file names are predictable. It calls RestoreLoadConfiguration on both SetUp
 * and TearDown so that no test's log settings carry over to the next. Body strips the four header
 * lines, Ptr formats pointers as the logs print them, and Read fetches the settings into
 * sentinel-filled fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "frame/log.h"
#include "frame/log_clock.h"
#include "pelorin.h"
#include "support/temp_folder.h"

namespace pelorin::logs {
namespace {

using testing::ReadText;
using testing::TempFolder;

// PLSetLogFile stores a folder with this separator appended unless the folder already ends with
// one.
const char kSep = static_cast<char>(std::filesystem::path::preferred_separator);

// 09:08 is before the switch hour of 10 used below, which moves that test's log day back one.
LocalTime FakeClock() { return {2026, 5, 2, 9, 8, 7, 6}; }

// Prints the low 32 bits of the pointer as 0x and eight hex digits, the form of the logs' in=
// fields; a null pointer gives 0x00000000. The result is 11 characters with its terminator, so it
// fits in 16.
std::string Ptr(const void* p) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// The lines after the four header lines.
std::string Body(const std::string& file) {
    std::string text = ReadText(file);
    std::size_t at = 0;
    // Each pass moves just past the next newline, so the text returned starts at the fifth line.
    for (int i = 0; i < 4 && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return text.substr(at);
}

// The sentinels (empty strings, -1) show whether PLGetLogFile wrote into a field at all.
struct Settings {
    char trace[kPathSize] = "", err[kPathSize] = "", intext[kPathSize] = "";
    int traceLevel = -1, errLevel = -1, intextLevel = -1, switchHour = -1;
};

Settings Read() {
    Settings s;
    EXPECT_EQ(PLGetLogFile(s.trace, s.err, s.intext, &s.traceLevel, &s.errLevel, &s.intextLevel, &s.switchHour), 0);
    return s;
}

class LogExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before anything logs, so even the first line carries the fixed stamp.
        SetLogClock(&FakeClock);
        RestoreLoadConfiguration();
        traceDir = (folder.Path() / "trace").string();
        errDir = (folder.Path() / "err").string();
        std::filesystem::create_directories(traceDir);
        std::filesystem::create_directories(errDir);
    }
    void TearDown() override {
        // The clock is reset to nullptr so that later tests use the real clock again.
        RestoreLoadConfiguration();
        SetLogClock(nullptr);
    }
    std::string TraceFile() const { return traceDir + kSep + "trace_Pelorin_20260502.log"; }
    std::string ErrFile() const { return errDir + kSep + "err_Pelorin_20260502.log"; }

    TempFolder folder;
    std::string traceDir, errDir;
};

TEST_F(LogExportsTest, SetStoresFoldersWithSeparatorAndOpensTheLogs) {
    // A folder that ends with the separator is stored unchanged, while the trace and error folders
    // get one appended.
    const std::string intextDir = folder.Dir();  // already ends with the separator
    ASSERT_EQ(PLSetLogFile(traceDir.c_str(), errDir.c_str(), intextDir.c_str(), 1, 1, 2, 10), 0);
    const Settings s = Read();
    EXPECT_EQ(s.trace, traceDir + kSep);
    EXPECT_EQ(s.err, errDir + kSep);
    EXPECT_EQ(s.intext, intextDir);
    EXPECT_EQ(s.traceLevel, 1);
    EXPECT_EQ(s.errLevel, 1);
    EXPECT_EQ(s.intextLevel, 2);
    EXPECT_EQ(s.switchHour, 10);

    // The entry line of PLSetLogFile went to the logs as they were (none); its
    // exit line is the first of the new file.  09:08 is before the switch hour, so the log day is 1 May.
    const std::string traceFile = traceDir + kSep + "trace_Pelorin_20260501.log";
    // The new trace file holds three lines: the exit of PLSetLogFile, then the entry and exit
    // lines of the PLGetLogFile call made by Read, with its seven pointer arguments.
    EXPECT_EQ(Body(traceFile),
              "09:08:07:006,01,PLSetLogFile,rtn=0\n"
              "09:08:07:006,01,PLGetLogFile,in=" +
                  Ptr(s.trace) + " " + Ptr(s.err) + " " + Ptr(s.intext) + " " + Ptr(&s.traceLevel) + " " +
                  Ptr(&s.errLevel) + " " + Ptr(&s.intextLevel) + " " + Ptr(&s.switchHour) +
                  "\n09:08:07:006,01,PLGetLogFile,rtn=0\n");
    // The error log of the same day is created even though nothing failed.
    EXPECT_TRUE(std::filesystem::exists(errDir + kSep + "err_Pelorin_20260501.log"));
}

// Each case has one bad argument: a 256-byte folder, a null or empty folder, trace level 2, error
// level -1, input-text level 3, or switch hour 24 or -1. With the first test's 2 and 10 accepted,
// this bounds the input-text level at 0..2 and the switch hour at 0..23.
TEST_F(LogExportsTest, SetRejectsBadArgumentsAndKeepsTheLogs) {
    ASSERT_EQ(PLSetLogFile(traceDir.c_str(), errDir.c_str(), errDir.c_str(), 1, 1, 0, 0), 0);
    const Settings before = Read();

    const std::string tooLong(256, 'x');
    // All three folders in the cases are the same valid folder, so only the bad field differs
    // between cases.
    const std::string ok = traceDir;
    const struct {
        const char* trace;
        const char* err;
        const char* intext;
        int traceLevel, errLevel, intextLevel, switchHour;
    } cases[] = {
        {tooLong.c_str(), ok.c_str(), ok.c_str(), 1, 1, 0, 0},
        {ok.c_str(), tooLong.c_str(), ok.c_str(), 1, 1, 0, 0},
        {ok.c_str(), ok.c_str(), tooLong.c_str(), 1, 1, 0, 0},
        {nullptr, ok.c_str(), ok.c_str(), 1, 1, 0, 0},
        {ok.c_str(), "", ok.c_str(), 1, 1, 0, 0},
        {ok.c_str(), ok.c_str(), ok.c_str(), 2, 1, 0, 0},
        {ok.c_str(), ok.c_str(), ok.c_str(), 1, -1, 0, 0},
        {ok.c_str(), ok.c_str(), ok.c_str(), 1, 1, 3, 0},
        {ok.c_str(), ok.c_str(), ok.c_str(), 1, 1, 0, 24},
        {ok.c_str(), ok.c_str(), ok.c_str(), 1, 1, 0, -1},
    };
    std::string expectedErrors;
    for (const auto& c : cases) {
        EXPECT_EQ(PLSetLogFile(c.trace, c.err, c.intext, c.traceLevel, c.errLevel, c.intextLevel, c.switchHour), 101);
        char entry[128];
        std::snprintf(entry, sizeof entry, "in=%s %s %s %d %d %d %d", Ptr(c.trace).c_str(), Ptr(c.err).c_str(),
                      Ptr(c.intext).c_str(), c.traceLevel, c.errLevel, c.intextLevel, c.switchHour);
        // An error line holds the stamp, channel 01, the name, an empty label field, the in=
        // arguments and the return code after " / ".
        expectedErrors += std::string("09:08:07:006,01,PLSetLogFile,,") + entry + " / rtn=101\n";
    }

    // A refused call changes none of the stored settings.
    const Settings after = Read();
    EXPECT_STREQ(after.trace, before.trace);
    EXPECT_STREQ(after.err, before.err);
    EXPECT_STREQ(after.intext, before.intext);
    EXPECT_EQ(after.traceLevel, 1);
    EXPECT_EQ(after.errLevel, 1);
    EXPECT_TRUE(LogsOpen());
    // The logs stayed open on the same files: every refusal is in the error log.
    EXPECT_EQ(Body(ErrFile()), expectedErrors);
}

TEST_F(LogExportsTest, SetAcceptsAFolderOf255Bytes) {
    std::string longest = folder.Dir();
    // The folder is padded with 'd' to exactly 255 bytes, one fewer than the 256 refused above,
    // and is stored with the separator appended.
    longest += std::string(255 - longest.size(), 'd');
    ASSERT_EQ(PLSetLogFile(longest.c_str(), longest.c_str(), longest.c_str(), 0, 0, 0, 0), 0);
    EXPECT_EQ(Read().trace, longest + kSep);
}

TEST_F(LogExportsTest, GetRejectsAnyNullPointer) {
    ASSERT_EQ(PLSetLogFile(traceDir.c_str(), errDir.c_str(), errDir.c_str(), 0, 1, 0, 0), 0);
    // Missing values 0 to 2 null a folder buffer, and 3 to 6 null one of the four int pointers;
    // each call is refused with 101 and writes nothing, not even into the fields whose pointers
    // were valid.
    for (int missing = 0; missing < 7; ++missing) {
        SCOPED_TRACE(missing);
        Settings s;
        char* dirs[3] = {s.trace, s.err, s.intext};
        int* values[4] = {&s.traceLevel, &s.errLevel, &s.intextLevel, &s.switchHour};
        if (missing < 3) dirs[missing] = nullptr;
        else values[missing - 3] = nullptr;
        EXPECT_EQ(PLGetLogFile(dirs[0], dirs[1], dirs[2], values[0], values[1], values[2], values[3]), 101);
        EXPECT_EQ(s.traceLevel, -1);
        EXPECT_STREQ(s.trace, "");
    }
    // Only the first case, with the trace folder null, gives an in= line starting with a null
    // pointer.
    EXPECT_NE(Body(ErrFile()).find("PLGetLogFile,,in=0x00000000 "), std::string::npos);
}

TEST_F(LogExportsTest, SettingsWithoutTraceFolderLeaveOnlyTheTraceLogOff) {
    ASSERT_EQ(PLSetLogFile(traceDir.c_str(), errDir.c_str(), errDir.c_str(), 1, 1, 0, 0), 0);
    const std::string settings = folder.File("settings.ini");
    testing::WriteBytes(settings, "[Pelorin]\nDicPath=" + folder.Dir() + "\nErrLogPath=elsewhere\nTraceLogLevel=0\n");
    int size = 0;
    // The settings file gives no trace folder, and loading it fails with 1001.
    EXPECT_EQ(PLWorkBufSizeEx(settings.c_str(), 1, 100, &size), 1001);

    const Settings s = Read();
    EXPECT_STREQ(s.trace, "");
    // The stored error folder is the one from PLSetLogFile.
    EXPECT_EQ(s.err, errDir + kSep);  // not read: the lookup stopped at the missing trace folder
    EXPECT_EQ(s.traceLevel, 1);
    EXPECT_TRUE(LogsOpen());

    // The error log was reopened (a second header) and took the failure.
    const std::string errors = ReadText(ErrFile());
    // The first and last positions of the header text differ only if the header appears at least
    // twice.
    EXPECT_NE(errors.find("TTS ERROR START "), errors.rfind("TTS ERROR START "));
    const std::string failure =
        "09:08:07:006,01,PLWorkBufSizeEx,,in=" + Ptr(settings.c_str()) + " 1 100 " + Ptr(&size) + " / rtn=1001\n";
    // The failure line is the last text in the error log.
    EXPECT_EQ(errors.substr(errors.size() - failure.size()), failure);
    // The trace log stopped before the exit line of PLWorkBufSizeEx.
    EXPECT_EQ(Body(TraceFile()).find("PLWorkBufSizeEx,rtn=1001"), std::string::npos);
    EXPECT_NE(Body(TraceFile()).find("PLWorkBufSizeEx,in="), std::string::npos);
}

}  // namespace
}  // namespace pelorin::logs
