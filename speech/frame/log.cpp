// Trace, error and input-text logs.
//
// The configuration (Config()) is what the host asked for; the writer below is
// what is open right now.  Opening copies the configuration into the writer,
// creates a fresh file for each enabled log (with a four-line header) and
// keeps it open; every line is stamped with the local time and flushed.  A
// trace or error file belongs to one "log day", which begins at the switch
// hour, so a writer that runs past that hour closes its file and starts the
// next day's.
//
// How the logs behave where a setting or the file system does not say:
// - Log folders are never created: the host owns its folders.  When a file
//   cannot be created the logs stay closed, as for any invalid setting.
// - A log whose folder is empty stays off while the others work (a settings
//   file without TraceLogPath leaves an empty folder behind).  The same holds
//   for input-text files when their folder is empty.
// - A folder that cannot take its separator within kPathSize bytes is invalid.
// - Input-text files are written in binary mode so that they hold the caller's
//   text byte for byte; trace and error files are text files.
// - CloseLogs waits for the log lock, so that a line being written on another
//   thread is finished before its file is closed.
#include "frame/log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <semaphore>

#include "frame/data_files.h"
#include "frame/log_clock.h"
#include "frame/settings_file.h"
#include "frame/version.h"
#include "pelorin.h"

namespace pelorin::logs {

namespace {

constexpr char kCurrentFolder[] = {'.', kPathSeparator, '\0'};

constexpr char kModuleName[] = "Pelorin";
static_assert(sizeof kModuleName <= 32, "the module name must stay below 32 bytes");

constexpr int kLineLevel = 1;       // every line the library writes has this level
constexpr int kMaxWriterLevel = 5;  // the writer accepts levels 0..5
constexpr int kClosedSwitchHour = 4;
constexpr auto kLockWait = std::chrono::milliseconds(60000);

// Room for a folder of kPathSize bytes plus the longest file name.
constexpr int kFilePathSize = kPathSize + 64;

constexpr int kHeaderRuleLength = 100;

// One trace or error log of the writer.
struct LogFile {
    const char* nameFormat;  // folder, module name, year, month, day
    const char* banner;      // second header line, before the creation time
    std::atomic<int> level;
    char dir[kPathSize];
    char path[kFilePathSize];
    std::FILE* file;
    long long nextSwitch;  // local seconds (see LocalSeconds) of the next daily switch
};

struct Writer {
    std::atomic<bool> open;
    int switchHour;
    LogFile trace;
    LogFile error;
};

// The writer is constant-initialised, so it is ready before any static
// constructor of the library runs.  The lock is defined before the object
// that opens the logs at load time, so it is built before and destroyed after it.
constinit Writer writer{
    false,
    kClosedSwitchHour,
    {"%strace_%s_%04d%02d%02d.log", "TTS TRACE START ", 0, "", "", nullptr, 0},
    {"%serr_%s_%04d%02d%02d.log", "TTS ERROR START ", 0, "", "", nullptr, 0},
};
std::counting_semaphore<1> logLock{1};
constinit std::atomic<ClockFunction> logClock{&SystemLocalTime};

// Holds the log lock for a scope when it was obtained within kLockWait.
class LockHolder {
public:
    LockHolder() : held_(logLock.try_acquire_for(kLockWait)) {}
    ~LockHolder() {
        if (held_) logLock.release();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return held_; }

private:
    bool held_;
};

LocalTime Now() { return logClock.load()(); }

std::chrono::sys_days CalendarDay(const LocalTime& t) {
    using namespace std::chrono;
    return sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}};
}

// The wall-clock reading as a count of seconds, so that readings and switch
// times compare as numbers.  Local time is counted as it reads: a daylight
// saving change moves the switch with the wall clock.
long long LocalSeconds(const LocalTime& t) {
    const long long days = CalendarDay(t).time_since_epoch().count();
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// The first moment at the switch hour that lies after `now`'s log day began.
long long NextSwitchTime(const LocalTime& now, int switchHour) {
    long long days = CalendarDay(now).time_since_epoch().count();
    if (now.hour >= switchHour) ++days;
    return days * 86400 + switchHour * 3600;
}

// The calendar day whose log `now` belongs to: before the switch hour, a
// moment still belongs to the previous day.
std::chrono::year_month_day LogDay(const LocalTime& now, int switchHour) {
    std::chrono::sys_days day = CalendarDay(now);
    if (now.hour < switchHour) day -= std::chrono::days{1};
    return std::chrono::year_month_day{day};
}

// Copies `folder` into `dest` (kPathSize bytes) with a separator at its end.
// An empty folder stays empty.  Fails when the result would not fit.
bool CopyFolder(const char* folder, char* dest) {
    std::size_t length = std::strlen(folder);
    if (length == 0) {
        dest[0] = '\0';
        return true;
    }
    const bool needsSeparator = folder[length - 1] != kPathSeparator;
    if (length + (needsSeparator ? 1 : 0) >= static_cast<std::size_t>(kPathSize)) return false;
    std::memcpy(dest, folder, length);
    if (needsSeparator) dest[length++] = kPathSeparator;
    dest[length] = '\0';
    return true;
}

void WriteHeader(std::FILE* file, const char* banner, const LocalTime& now) {
    char rule[kHeaderRuleLength + 1];
    std::memset(rule, '-', kHeaderRuleLength);
    rule[kHeaderRuleLength] = '\0';
    std::fprintf(file, "%s\n", rule);
    std::fprintf(file, "%s%04d/%02d/%02d %02d:%02d:%02d:%03d\n", banner, now.year, now.month, now.day, now.hour,
                 now.minute, now.second, now.millisecond);
    char version[10];
    FormatVersion(version);
    std::fprintf(file, "TTS:%s\n", version);
    std::fprintf(file, "%s\n", rule);
}

// Starts the file of `now`'s log day: appends the header and remembers the
// path.  The file is closed again; the caller reopens it for the lines.
bool CreateLogFile(LogFile& log, const LocalTime& now, int switchHour) {
    log.path[0] = '\0';
    if (log.dir[0] == '\0') return false;
    const std::chrono::year_month_day day = LogDay(now, switchHour);
    char path[kFilePathSize];
    const int length =
        std::snprintf(path, sizeof path, log.nameFormat, log.dir, kModuleName, static_cast<int>(day.year()),
                      static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    if (length < 0 || length >= static_cast<int>(sizeof path)) return false;
    std::FILE* file = std::fopen(path, "a");
    if (file == nullptr) return false;
    WriteHeader(file, log.banner, now);
    if (std::fclose(file) != 0) return false;
    std::memcpy(log.path, path, static_cast<std::size_t>(length) + 1);
    return true;
}

// Returns the writer to its closed state.
void ResetWriter() {
    for (LogFile* log : {&writer.trace, &writer.error}) {
        if (log->file != nullptr) std::fclose(log->file);
        log->file = nullptr;
        log->level = 0;
        log->dir[0] = '\0';
        log->path[0] = '\0';
        log->nextSwitch = 0;
    }
    writer.switchHour = kClosedSwitchHour;
}

void WriteLogLine(LogFile& log, const char* exportName, const char* label, const char* text) {
    if (!writer.open || log.level < kLineLevel) return;
    if (exportName == nullptr || text == nullptr) return;
    LockHolder lock;
    if (!lock.Held() || log.file == nullptr) return;

    const LocalTime now = Now();
    if (LocalSeconds(now) >= log.nextSwitch) {
        std::fclose(log.file);
        log.file = nullptr;
        if (!CreateLogFile(log, now, writer.switchHour)) return;
        log.file = std::fopen(log.path, "a");
        log.nextSwitch = NextSwitchTime(now, writer.switchHour);
        if (log.file == nullptr) return;
    }

    if (label == nullptr) {
        std::fprintf(log.file, "%02d:%02d:%02d:%03d,%02d,%.31s,%.255s\n", now.hour, now.minute, now.second,
                     now.millisecond, kLineLevel, exportName, text);
    } else {
        std::fprintf(log.file, "%02d:%02d:%02d:%03d,%02d,%.31s,%.63s,%.255s\n", now.hour, now.minute, now.second,
                     now.millisecond, kLineLevel, exportName, label, text);
    }
    std::fflush(log.file);
}

// Looks a log level up; missing, empty or out-of-range values read as 0.
int ReadLevel(const char* settingsPath, const char* key, int maximum) {
    char value[kPathSize];
    LookupSetting(settingsPath, kSettingsSection, key, "", value, sizeof value);
    if (value[0] == '\0') return 0;
    const int level = LeadingNumber(value);
    return level >= 0 && level <= maximum ? level : 0;
}

// Opens the logs with the default configuration when the library is loaded
// and closes them when it is unloaded.
struct LibraryLifetime {
    LibraryLifetime() { RestoreLoadConfiguration(); }
    ~LibraryLifetime() { CloseLogs(); }
    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};
const LibraryLifetime libraryLifetime;

}  // namespace

LocalTime SystemLocalTime() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const auto wholeSeconds = floor<seconds>(now);
    const std::time_t calendarTime = system_clock::to_time_t(wholeSeconds);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &calendarTime);
#else
    localtime_r(&calendarTime, &local);
#endif
    return LocalTime{local.tm_year + 1900,
                     local.tm_mon + 1,
                     local.tm_mday,
                     local.tm_hour,
                     local.tm_min,
                     local.tm_sec,
                     static_cast<int>(duration_cast<milliseconds>(now - wholeSeconds).count())};
}

void SetLogClock(ClockFunction clock) { logClock = clock != nullptr ? clock : &SystemLocalTime; }

void RestoreLoadConfiguration() {
    CloseLogs();
    LogConfiguration& config = Config();
    for (char* dir : {config.traceDir, config.errDir, config.intextDir})
        std::memcpy(dir, kCurrentFolder, sizeof kCurrentFolder);
    config.traceLevel = 0;
    config.errLevel = 0;
    config.intextLevel = 0;
    config.switchHour = 0;
    OpenLogs();
}

LogConfiguration& Config() {
    static LogConfiguration config{};
    return config;
}

void OpenLogs() {
    if (writer.open) return;
    ResetWriter();

    const LogConfiguration& config = Config();
    if (config.switchHour < 0 || config.switchHour > 23) return;
    if (config.traceLevel < 0 || config.traceLevel > kMaxWriterLevel) return;
    if (config.errLevel < 0 || config.errLevel > kMaxWriterLevel) return;
    if (!CopyFolder(config.traceDir, writer.trace.dir) || !CopyFolder(config.errDir, writer.error.dir)) {
        ResetWriter();
        return;
    }
    writer.switchHour = config.switchHour;
    writer.trace.level = writer.trace.dir[0] != '\0' ? config.traceLevel : 0;
    writer.error.level = writer.error.dir[0] != '\0' ? config.errLevel : 0;

    const LocalTime now = Now();
    for (LogFile* log : {&writer.trace, &writer.error}) {
        if (log->level != 0 && !CreateLogFile(*log, now, writer.switchHour)) {
            ResetWriter();
            return;
        }
    }
    for (LogFile* log : {&writer.trace, &writer.error}) {
        log->nextSwitch = NextSwitchTime(now, writer.switchHour);
        if (log->level != 0) log->file = std::fopen(log->path, "a");
    }
    writer.open = true;
}

void CloseLogs() {
    LockHolder lock;
    writer.open = false;
    ResetWriter();
}

bool LogsOpen() { return writer.open; }

void WriteTraceLine(const char* exportName, const char* text) { WriteLogLine(writer.trace, exportName, nullptr, text); }

void WriteErrorLine(const char* exportName, const char* label, const char* text) {
    WriteLogLine(writer.error, exportName, label != nullptr ? label : "", text);
}

void WriteInputTextFile(int level, const char* text) {
    if (!writer.open || text == nullptr) return;
    const LogConfiguration& config = Config();
    if (level < 1 || config.intextLevel != level || config.intextDir[0] == '\0') return;
    LockHolder lock;
    if (!lock.Held()) return;

    const LocalTime now = Now();
    char path[kFilePathSize];
    const int length =
        std::snprintf(path, sizeof path, "%sintext_%s_%04d%02d%02d%02d%02d%02d%03d.log", config.intextDir, kModuleName,
                      now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
    if (length < 0 || length >= static_cast<int>(sizeof path)) return;
    std::FILE* file = std::fopen(path, "ab");
    if (file == nullptr) return;
    std::fwrite(text, 1, std::strlen(text), file);
    std::fclose(file);
}

int ReadLogSettings(const char* settingsPath) {
    LogConfiguration& config = Config();
    const struct {
        const char* key;
        char* dir;
    } folders[] = {
        {"TraceLogPath", config.traceDir}, {"ErrLogPath", config.errDir}, {"IntextLogPath", config.intextDir}};
    for (const auto& folder : folders) {
        char value[kPathSize];
        LookupSetting(settingsPath, kSettingsSection, folder.key, "", value, sizeof value);
        // A folder too long to take its separator counts as missing.
        if (!CopyFolder(value, folder.dir)) folder.dir[0] = '\0';
        if (folder.dir[0] == '\0') return PL_ERR_SETTINGS_FILE;
    }
    config.traceLevel = ReadLevel(settingsPath, "TraceLogLevel", 1);
    config.errLevel = ReadLevel(settingsPath, "ErrLogLevel", 1);
    config.intextLevel = ReadLevel(settingsPath, "IntextLogLevel", 2);
    config.switchHour = ReadLevel(settingsPath, "LogSwTime", 23);
    return PL_OK;
}

}  // namespace pelorin::logs
