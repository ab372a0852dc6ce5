// The world's clock: the server's real date and time, run on with the local
// clock, and the game time derived from it with its calendar and season.
#pragma once

#include "core/time/frame_timer.h"

#include <cstdint>

class YTextLong;

// A UTC calendar date and time of a count of seconds since 1970-01-01 00:00.
struct YCalendar {
    int64_t year;      // full year, e.g. 2006
    int32_t dayOfYear; // 0 to 365
    int32_t month;     // 1 to 12
    int32_t day;       // 1 to 31
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// Proleptic Gregorian calendar, exact for every 64-bit count of seconds;
// negative counts are before 1970.
YCalendar UtcCalendar(int64_t secondsSince1970);

// Season of a game day of year (0-based): 0 winter, 1 spring, 2 summer, 3 fall.
int32_t SeasonOfDay(int32_t dayOfYear);

// Main thread only; the world update and the dispatcher read the fields.
class YGameClock {
public:
    // 2006-12-22 00:00:00 UTC: game time 0.
    static constexpr int64_t Epoch = 1166745600;
    static constexpr int32_t Multiplier = 9;

    // Real time from the local system time.
    YGameClock();
    YGameClock(int64_t localNowSeconds, uint32_t timerNowMilliseconds);

    // Takes the real time the server sent (seconds since 1970) and recomputes
    // the game time and both calendars at once.
    void SetTime(int64_t realTimeSeconds);
    void SetTime(int64_t realTimeSeconds, int64_t localNowSeconds);

    // Runs the real time on with the local clock and recomputes the game time;
    // refreshes the calendars about once a second. True when they were
    // refreshed.
    bool Advance();
    bool Advance(int64_t localNowSeconds, uint32_t timerNowMilliseconds);

    // Sets the real time to noon on the first day of the first month of
    // season which (0 to 3) in game year 0; any other value sets it to 0.
    void ForceSeason(int32_t which);
    void ForceSeason(int32_t which, int64_t localNowSeconds);

    // text = real clock "hh:mm:ss ".
    void TimeText(YTextLong& text) const;

    YFrameTimer frameTimer;

    // Real time, UTC.
    int32_t realYear = 0;
    int32_t realDayOfYear = 0;
    int32_t realMonth = 0;
    int32_t realDay = 0;
    int32_t realHour = 0;
    int32_t realMinute = 0;
    int32_t realSecond = 0;
    int64_t realTime = 0;  // seconds since 1970

    // Game time: year counted from 0.
    int32_t gameYear = 0;
    int32_t gameDayOfYear = 0;
    int32_t gameMonth = 0;
    int32_t gameDay = 0;
    int32_t gameHour = 0;
    int32_t gameMinute = 0;
    int32_t gameSecond = 0;
    int32_t season = 0;

    int32_t multiplier = Multiplier;
    int64_t gameTime = 0;      // game seconds since the epoch
    int64_t lastRealTime = 0;  // local system time of the last update

private:
    void ComputeGameTime();
    void ComputeCalendars();
};
