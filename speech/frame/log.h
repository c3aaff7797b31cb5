// Trace, error and input-text logs.
//
// The configuration (folders, levels, switch hour) survives PLTermLib; the
// writer opens files from it.  Every line is written under the log lock and
// flushed at once.  The writer is opened with defaults when the library is
// loaded and closed when it is unloaded.
#ifndef PELORIN_FRAME_LOG_H
#define PELORIN_FRAME_LOG_H

#include <cstddef>

namespace pelorin::logs {

inline constexpr int kPathSize = 260;

struct LogConfiguration {
    char traceDir[kPathSize];  // each folder ends with the path separator
    char errDir[kPathSize];
    char intextDir[kPathSize];
    int traceLevel;   // 0 off, 1 on
    int errLevel;     // 0 off, 1 on
    int intextLevel;  // 0 none, 1 failed requests, 2 every request
    int switchHour;   // 0..23, hour at which a new log day starts
};

// The process-wide configuration.
LogConfiguration& Config();

// Opens the writer with Config(); nothing happens if it is already open.
void OpenLogs();
// Closes both files and the lock; Config() keeps its values.
void CloseLogs();
bool LogsOpen();

// One trace line: time, level 1, export name, text.
void WriteTraceLine(const char* exportName, const char* text);
// One error line: time, level 1, export name, label, text.
void WriteErrorLine(const char* exportName, const char* label, const char* text);
// Writes `text` into a new input-text file when the logs are open and the
// configured input-text level equals `level`.  The caller checks the channel.
void WriteInputTextFile(int level, const char* text);

// Reads the log keys of the settings file into Config().  Returns 0, or 1001
// when TraceLogPath, ErrLogPath or IntextLogPath is missing or empty.
int ReadLogSettings(const char* settingsPath);

}  // namespace pelorin::logs

#endif
