// The local clock of the log writer.
//
// Log file names, header lines and line stamps all come from this clock, and
// the daily switch compares its readings.  Tests replace it to drive the log
// day and the switch hour without waiting.
#ifndef PELORIN_FRAME_LOG_CLOCK_H
#define PELORIN_FRAME_LOG_CLOCK_H

namespace pelorin::logs {

struct LocalTime {
    int year;         // e.g. 2026
    int month;        // 1..12
    int day;          // 1..31
    int hour;         // 0..23
    int minute;       // 0..59
    int second;       // 0..60
    int millisecond;  // 0..999
};

using ClockFunction = LocalTime (*)();

// The system's local time with milliseconds.
LocalTime SystemLocalTime();

// Makes the log writer read `clock`; nullptr restores SystemLocalTime.
void SetLogClock(ClockFunction clock);

// Restores what the library sets up when it is loaded: all three folders are
// the current folder, every level is 0, the switch hour is 0, and the writer
// is reopened with that configuration.
void RestoreLoadConfiguration();

}  // namespace pelorin::logs

#endif
