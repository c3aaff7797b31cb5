/*
 * Tests the log writer's trace, error and input-text logs, each written into a temporary folder
 * with time read from a fake clock that tests move between calls. Before and after each test,
 * LogWriterTest puts back the configuration of a freshly loaded library and installs the clock.
 * Open closes the logs, points all three folders at the test's folder, sets the levels and the
 * switch hour, then reopens, because configuration changes only take effect at OpenLogs. The tests
 * check file names, the header block written on each opening, line formats, field cuts, day
 * switching at the switch hour, and which settings leave the logs closed. LogSettingsTest writes
 * an ini file into the same folder and checks what ReadLogSettings copies into the configuration.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/log.h"
#include "frame/log_clock.h"
#include "support/temp_folder.h"

namespace pelorin::logs {
namespace {

using testing::ReadBytes;
using testing::ReadText;
using testing::TempFolder;
using testing::WriteBytes;

// The rule of 100 dashes that opens and closes every header block.
const std::string kRule(100, '-');

// The only time source for the logs while a test runs; assigning it between writes moves the
// clock.
LocalTime fakeNow;
LocalTime FakeClock() { return fakeNow; }

// The block each opening writes: rule, banner, the opening time as year/month/day
// hour:minute:second:millisecond, a fixed version line, then the rule again.
std::string Header(const char* banner, const char* stamp) {
    return kRule + "\n" + banner + stamp + "\nTTS:VER.03.63\n" + kRule + "\n";
}

// A failed ASSERT_LT returns from this helper before strcpy, so a copy can never run past the
// kPathSize-byte buffer.
void SetFolder(char* dest, const std::string& folder) {
    ASSERT_LT(folder.size(), static_cast<std::size_t>(kPathSize));
    std::strcpy(dest, folder.c_str());
}

// Every test starts from the configuration of a freshly loaded library, reads
// time from a fake clock, and writes into its own temporary folder.
class LogWriterTest : public ::testing::Test {
protected:
    // The start time of every test gives the default log day "20260502" and the header stamp
    // 10:11:12:345 seen throughout.
    void SetUp() override {
        fakeNow = {2026, 5, 2, 10, 11, 12, 345};
        SetLogClock(&FakeClock);
        RestoreLoadConfiguration();
    }
    // Restoring here keeps folders that point into this test's temporary folder out of the next
    // test.
    void TearDown() override {
        RestoreLoadConfiguration();
        SetLogClock(nullptr);
    }

    // Opens the logs with all three folders in the temporary folder.
    void Open(int traceLevel, int errLevel, int intextLevel, int switchHour) {
        // Closing first matters because the new values are only read when OpenLogs runs.
        CloseLogs();
        LogConfiguration& config = Config();
        SetFolder(config.traceDir, folder.Dir());
        SetFolder(config.errDir, folder.Dir());
        SetFolder(config.intextDir, folder.Dir());
        config.traceLevel = traceLevel;
        config.errLevel = errLevel;
        config.intextLevel = intextLevel;
        config.switchHour = switchHour;
        OpenLogs();
    }

    // Each test's own folder; Names() lists the files the logs created there.
    TempFolder folder;
};

TEST_F(LogWriterTest, LoadedLibraryWritesNothing) {
    const LogConfiguration& config = Config();
    // The load folder is "." followed by the platform separator, a relative path.
    const std::string current = std::string(".") + static_cast<char>(std::filesystem::path::preferred_separator);
    EXPECT_EQ(config.traceDir, current);
    EXPECT_EQ(config.errDir, current);
    EXPECT_EQ(config.intextDir, current);
    EXPECT_EQ(config.traceLevel, 0);
    EXPECT_EQ(config.errLevel, 0);
    EXPECT_EQ(config.intextLevel, 0);
    EXPECT_EQ(config.switchHour, 0);
    // With every level at 0 the logs still count as open; they just write nothing.
    EXPECT_TRUE(LogsOpen());

    // Moving into the temporary folder makes any file written through the relative "./" folders
    // land where Names() can see it.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    RestoreLoadConfiguration();
    WriteTraceLine("PLTalk", "in=0 0x00000000 0");
    WriteErrorLine("PLTalk", "", "in=0 0x00000000 0 / rtn=202");
    WriteInputTextFile(1, "text");
    WriteInputTextFile(2, "text");
    // The directory is restored before the check, so later tests run from the original directory
    // even if the expectation fails.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(LogWriterTest, NewFilesStartWithTheHeaderAndLinesFollowTheFormat) {
    Open(1, 1, 0, 0);
    ASSERT_TRUE(LogsOpen());
    // Writes after opening carry this time, while the header keeps the opening time; 7 ms prints
    // as "007".
    fakeNow = {2026, 5, 2, 10, 11, 13, 7};
    WriteTraceLine("PLSetSpeed", "in=3");
    WriteErrorLine("PLTalk", "news", "in=0 0x00001000 1 / rtn=107");
    WriteErrorLine("PLVersion", "", "in=0x00000000 / rtn=101");

    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err_Pelorin_20260502.log", "trace_Pelorin_20260502.log"}));
    // A trace line is time, "01", name and text, joined by commas.
    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260502.log")),
              Header("TTS TRACE START ", "2026/05/02 10:11:12:345") + "10:11:13:007,01,PLSetSpeed,in=3\n");
    // An error line adds a label field between name and text, and an empty label still leaves its
    // comma.
    EXPECT_EQ(ReadText(folder.File("err_Pelorin_20260502.log")),
              Header("TTS ERROR START ", "2026/05/02 10:11:12:345") +
                  "10:11:13:007,01,PLTalk,news,in=0 0x00001000 1 / rtn=107\n"
                  "10:11:13:007,01,PLVersion,,in=0x00000000 / rtn=101\n");
}

TEST_F(LogWriterTest, LongFieldsAreCut) {
    Open(1, 1, 0, 0);
    const std::string name(40, 'n'), label(70, 'l'), text(300, 't');
    WriteTraceLine(name.c_str(), text.c_str());
    WriteErrorLine(name.c_str(), label.c_str(), text.c_str());

    const std::string stamp = "10:11:12:345,01,";
    // Both banners are 16 characters long, so the trace header's size also skips the error file's
    // header.
    const std::string header = Header("TTS TRACE START ", "2026/05/02 10:11:12:345");
    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260502.log")).substr(header.size()),
              stamp + name.substr(0, 31) + "," + text.substr(0, 255) + "\n");
    EXPECT_EQ(ReadText(folder.File("err_Pelorin_20260502.log")).substr(header.size()),
              stamp + name.substr(0, 31) + "," + label.substr(0, 63) + "," + text.substr(0, 255) + "\n");
}

TEST_F(LogWriterTest, OnlyEnabledLogsGetFiles) {
    // Trace level 0 gives no trace file even when trace lines are written.
    Open(0, 1, 0, 0);
    WriteTraceLine("PLSetSpeed", "in=3");
    WriteErrorLine("PLSetSpeed", "", "in=10 / rtn=101");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"err_Pelorin_20260502.log"});

    // An empty trace folder leaves the trace log off while the error log works.
    CloseLogs();
    // An empty folder string switches only that log off and does not stop the others from opening.
    Config().traceDir[0] = '\0';
    Config().traceLevel = 1;
    OpenLogs();
    EXPECT_TRUE(LogsOpen());
    WriteTraceLine("PLSetSpeed", "in=3");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"err_Pelorin_20260502.log"});
}

TEST_F(LogWriterTest, LogDayBeginsAtTheSwitchHour) {
    const struct {
        LocalTime now;
        int switchHour;
        const char* day;
    } cases[] = {
        {{2026, 5, 2, 3, 59, 59, 999}, 4, "20260501"}, {{2026, 5, 2, 4, 0, 0, 0}, 4, "20260502"},
        {{2026, 5, 2, 23, 59, 0, 0}, 0, "20260502"},   {{2026, 3, 1, 0, 30, 0, 0}, 1, "20260228"},
        {{2024, 3, 1, 0, 30, 0, 0}, 1, "20240229"},    {{2027, 1, 1, 5, 0, 0, 0}, 6, "20261231"},
        {{2026, 5, 2, 22, 0, 0, 0}, 23, "20260501"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // A fresh folder for each case, so Names() sees only the file this opening created.
        TempFolder caseFolder;
        fakeNow = c.now;
        CloseLogs();
        SetFolder(Config().traceDir, caseFolder.Dir());
        Config().traceLevel = 1;
        Config().switchHour = c.switchHour;
        OpenLogs();
        EXPECT_EQ(caseFolder.Names(), std::vector<std::string>{std::string("trace_Pelorin_") + c.day + ".log"});
        // Closing here lets the next case change the folder before it reopens.
        CloseLogs();
    }
}

TEST_F(LogWriterTest, WritingPastTheSwitchHourStartsTheNextDaysFile) {
    fakeNow = {2026, 5, 2, 3, 0, 0, 0};
    // Opening at 03:00 with switch hour 4 gives a file named for the day before.
    Open(1, 1, 0, 4);
    fakeNow = {2026, 5, 2, 3, 59, 59, 999};
    WriteTraceLine("PLTalk", "first");
    WriteErrorLine("PLTalk", "", "first");
    // At exactly 04:00 the next trace line starts the next day's file, with a new header stamped
    // with the write time.
    fakeNow = {2026, 5, 2, 4, 0, 0, 0};
    WriteTraceLine("PLTalk", "second");
    // At 03:00 the following day the line still belongs to the previous log day, so it is appended
    // without a header.
    fakeNow = {2026, 5, 3, 3, 0, 0, 0};
    WriteTraceLine("PLTalk", "third");
    fakeNow = {2026, 5, 3, 4, 0, 0, 1};
    WriteTraceLine("PLTalk", "fourth");

    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260501.log")),
              Header("TTS TRACE START ", "2026/05/02 03:00:00:000") + "03:59:59:999,01,PLTalk,first\n");
    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260502.log")),
              Header("TTS TRACE START ", "2026/05/02 04:00:00:000") + "04:00:00:000,01,PLTalk,second\n" +
                  "03:00:00:000,01,PLTalk,third\n");
    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260503.log")),
              Header("TTS TRACE START ", "2026/05/03 04:00:00:001") + "04:00:00:001,01,PLTalk,fourth\n");
    // The error log switches on its own next line only.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"err_Pelorin_20260501.log", "trace_Pelorin_20260501.log",
                                                        "trace_Pelorin_20260502.log", "trace_Pelorin_20260503.log"}));
}

TEST_F(LogWriterTest, ReopeningAppendsAnotherHeader) {
    Open(1, 0, 0, 0);
    WriteTraceLine("PLTalk", "before");
    // Moving the clock shows that the second header carries the reopening time.
    fakeNow.minute = 30;
    CloseLogs();
    EXPECT_FALSE(LogsOpen());
    // While the logs are closed this line is dropped.
    WriteTraceLine("PLTalk", "while closed");
    // Reopening appends to the existing day file rather than replacing it.
    OpenLogs();
    WriteTraceLine("PLTalk", "after");
    EXPECT_EQ(ReadText(folder.File("trace_Pelorin_20260502.log")),
              Header("TTS TRACE START ", "2026/05/02 10:11:12:345") + "10:11:12:345,01,PLTalk,before\n" +
                  Header("TTS TRACE START ", "2026/05/02 10:30:12:345") + "10:30:12:345,01,PLTalk,after\n");
}

TEST_F(LogWriterTest, MissingFolderLeavesTheLogsClosed) {
    CloseLogs();
    // A subfolder that does not exist makes the whole opening fail.
    SetFolder(Config().traceDir,
              folder.Dir() + "absent" + static_cast<char>(std::filesystem::path::preferred_separator));
    SetFolder(Config().errDir, folder.Dir());
    SetFolder(Config().intextDir, folder.Dir());
    Config().traceLevel = 1;
    Config().errLevel = 1;
    Config().intextLevel = 2;
    OpenLogs();
    EXPECT_FALSE(LogsOpen());
    WriteErrorLine("PLTalk", "", "in=0 0x00000000 0 / rtn=101");
    WriteInputTextFile(2, "text");
    // The error file was not started either: a failed opening leaves nothing behind.
    EXPECT_TRUE(folder.Names().empty());
    // The failed opening does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "absent"));
}

TEST_F(LogWriterTest, InvalidWriterValuesLeaveTheLogsClosed) {
    const std::string tooLong(kPathSize - 1, 'x');  // no room for the separator
    const struct {
        const char* what;
        void (*spoil)(LogConfiguration&, const std::string&);
    } cases[] = {
        {"switch hour 24", [](LogConfiguration& c, const std::string&) { c.switchHour = 24; }},
        {"trace level 6", [](LogConfiguration& c, const std::string&) { c.traceLevel = 6; }},
        {"error level -1", [](LogConfiguration& c, const std::string&) { c.errLevel = -1; }},
        {"long folder", [](LogConfiguration& c, const std::string& f) { std::strcpy(c.errDir, f.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Open rewrites every field the previous case spoiled, so each case changes just one
        // value.
        Open(1, 1, 0, 0);
        ASSERT_TRUE(LogsOpen());
        CloseLogs();
        c.spoil(Config(), tooLong);
        OpenLogs();
        EXPECT_FALSE(LogsOpen());
    }
}

TEST_F(LogWriterTest, InputTextFilesHoldTheTextExactly) {
    Open(0, 0, 2, 0);
    // Raw bytes with an embedded newline, compared byte for byte to show that nothing is
    // converted.
    const std::string text = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\nabc";
    WriteInputTextFile(2, text.c_str());
    WriteInputTextFile(2, "+");  // same millisecond: appended
    // With level 2 configured, a write at level 1 produces nothing.
    WriteInputTextFile(1, "wrong level");
    // The file name holds the write time down to the millisecond, so a new millisecond starts a
    // new file.
    fakeNow.millisecond = 346;
    WriteInputTextFile(2, "next");

    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"intext_Pelorin_20260502101112345.log",
                                                        "intext_Pelorin_20260502101112346.log"}));
    EXPECT_EQ(ReadBytes(folder.File("intext_Pelorin_20260502101112345.log")), text + "+");
    EXPECT_EQ(ReadBytes(folder.File("intext_Pelorin_20260502101112346.log")), "next");

    // Level 1 records only what the caller reports as failed.
    Open(0, 0, 1, 0);
    // At level 1 only the level-1 write is kept; the level-2 write creates no file.
    fakeNow.millisecond = 500;
    WriteInputTextFile(2, "every request");
    WriteInputTextFile(1, "failed request");
    EXPECT_EQ(ReadBytes(folder.File("intext_Pelorin_20260502101112500.log")), "failed request");
    // The two earlier files plus the single level-1 file.
    EXPECT_EQ(folder.Names().size(), 3u);
}

class LogSettingsTest : public LogWriterTest {
protected:
    // The body is placed under the [Pelorin] section and the path is returned for ReadLogSettings.
    std::string WriteSettings(const std::string& body) {
        const std::string path = folder.File("settings.ini");
        WriteBytes(path, "[Pelorin]\n" + body);
        return path;
    }
};

TEST_F(LogSettingsTest, ReadsFoldersAndLevels) {
    const char sep = static_cast<char>(std::filesystem::path::preferred_separator);
    // Only the error folder is given with its separator; all three come out ending in exactly one
    // separator.
    const std::string path = WriteSettings(std::string("TraceLogPath=t\nErrLogPath=e") + sep +
                                           "\nIntextLogPath=i\nTraceLogLevel=1\nErrLogLevel=1\n"
                                           "IntextLogLevel=2\nLogSwTime=23\n");
    ASSERT_EQ(ReadLogSettings(path.c_str()), 0);
    const LogConfiguration& config = Config();
    EXPECT_EQ(config.traceDir, std::string("t") + sep);
    EXPECT_EQ(config.errDir, std::string("e") + sep);
    EXPECT_EQ(config.intextDir, std::string("i") + sep);
    EXPECT_EQ(config.traceLevel, 1);
    EXPECT_EQ(config.errLevel, 1);
    EXPECT_EQ(config.intextLevel, 2);
    EXPECT_EQ(config.switchHour, 23);
}

// A value outside its range reads as 0; so does an empty or missing one, while "1x" reads 1 and
// "04" reads 4.
TEST_F(LogSettingsTest, OutOfRangeOrMissingLevelsReadZero) {
    const struct {
        const char* levels;
        int trace, err, intext, hour;
    } cases[] = {
        {"TraceLogLevel=2\nErrLogLevel=-1\nIntextLogLevel=3\nLogSwTime=24\n", 0, 0, 0, 0},
        {"TraceLogLevel=1x\nErrLogLevel=\nIntextLogLevel=1\nLogSwTime=04\n", 1, 0, 1, 4},
        {"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // The 9s show that every field is written on each read rather than left alone.
        Config().traceLevel = Config().errLevel = Config().intextLevel = Config().switchHour = 9;
        const std::string path =
            WriteSettings(std::string("TraceLogPath=t\nErrLogPath=e\nIntextLogPath=i\n") + c.levels);
        ASSERT_EQ(ReadLogSettings(path.c_str()), 0);
        EXPECT_EQ(Config().traceLevel, c.trace);
        EXPECT_EQ(Config().errLevel, c.err);
        EXPECT_EQ(Config().intextLevel, c.intext);
        EXPECT_EQ(Config().switchHour, c.hour);
    }
}

TEST_F(LogSettingsTest, MissingOrUnusableFolderIs1001) {
    const std::string longFolder(kPathSize - 1, 'x');  // fits, but not with its separator
    const struct {
        std::string body;
        const char* what;
    } cases[] = {
        {"ErrLogPath=e\nIntextLogPath=i\n", "no TraceLogPath"},
        {"TraceLogPath=t\nErrLogPath=\nIntextLogPath=i\n", "empty ErrLogPath"},
        {"TraceLogPath=t\nErrLogPath=e\n", "no IntextLogPath"},
        {"TraceLogPath=t\nErrLogPath=" + longFolder + "\nIntextLogPath=i\n", "ErrLogPath too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteSettings(c.body + "TraceLogLevel=1\n");
        Config().traceLevel = 0;
        // 1001 marks a folder that is missing, empty or too long once its separator is added.
        EXPECT_EQ(ReadLogSettings(path.c_str()), 1001);
        // The levels are not read once a folder is missing.
        EXPECT_EQ(Config().traceLevel, 0);
    }
    // A settings file that does not exist also gives 1001 and leaves the trace folder empty.
    EXPECT_EQ(ReadLogSettings(folder.File("absent.ini").c_str()), 1001);
    EXPECT_EQ(Config().traceDir, std::string());
}

}  // namespace
}  // namespace pelorin::logs
