/*
 * Checks a clock that runs game time at nine times real time from a fixed epoch, together with the
 * UTC calendar split. SetTime pairs a real time with the local clock's reading at that moment;
 * Advance then adds the local seconds passed since the last reading. Game time is (real time -
 * kEpoch) * 9, split into a game calendar and a season. SetTime refreshes the calendars at once,
 * Advance only when its millisecond timer has moved on far enough.
 */
#include "core/time/game_clock.h"

#include "core/text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Midnight UTC on 22 December 2006, the real instant at which game time is 0.
constexpr int64_t kEpoch = 1166745600;
// One game day lasts 86400 / 9 real seconds.
constexpr int64_t kRealSecondsPerGameDay = 9600;

}  // namespace

TEST(UtcCalendar, KnownInstants)
{
    struct Case {
        int64_t seconds;
        int64_t year;
        int32_t month, day, dayOfYear, hour, minute, second;
    };
    // Months and days count from 1, dayOfYear from 0: 29 February 2020 is 31 + 28 = 59. The -1 row
    // needs division that rounds down; rounding toward zero would leave it on 1 January 1970 with
    // a negative second.
    const Case cases[] = {
        {0, 1970, 1, 1, 0, 0, 0, 0},
        {kEpoch, 2006, 12, 22, 355, 0, 0, 0},
        {1582979696, 2020, 2, 29, 59, 12, 34, 56},
        {1609459199, 2020, 12, 31, 365, 23, 59, 59},
        {1640908800, 2021, 12, 31, 364, 0, 0, 0},
        {-1, 1969, 12, 31, 364, 23, 59, 59},
        {-2203891200, 1900, 3, 1, 59, 0, 0, 0},  // 1900 is not a leap year
        {951804000, 2000, 2, 29, 59, 6, 0, 0},   // 2000 is
        {4107542400, 2100, 3, 1, 59, 0, 0, 0},
        {-11644473600, 1601, 1, 1, 0, 0, 0, 0},
        {2147483648, 2038, 1, 19, 18, 3, 14, 8},  // past the 32-bit limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const YCalendar calendar = UtcCalendar(c.seconds);
        EXPECT_EQ(calendar.year, c.year);
        EXPECT_EQ(calendar.month, c.month);
        EXPECT_EQ(calendar.day, c.day);
        EXPECT_EQ(calendar.dayOfYear, c.dayOfYear);
        EXPECT_EQ(calendar.hour, c.hour);
        EXPECT_EQ(calendar.minute, c.minute);
        EXPECT_EQ(calendar.second, c.second);
    }
}

TEST(GameClock, EpochIsGameYearZeroFirstOfJanuaryMidnightWinter)
{
    YGameClock clock(1000, 0u);
    clock.SetTime(kEpoch, 1000);
    EXPECT_EQ(clock.gameTime, 0);
    EXPECT_EQ(clock.gameYear, 0);
    EXPECT_EQ(clock.gameMonth, 1);
    EXPECT_EQ(clock.gameDay, 1);
    EXPECT_EQ(clock.gameDayOfYear, 0);
    EXPECT_EQ(clock.gameHour, 0);
    EXPECT_EQ(clock.gameMinute, 0);
    EXPECT_EQ(clock.gameSecond, 0);
    EXPECT_EQ(clock.season, 0);

    EXPECT_EQ(clock.realYear, 2006);
    EXPECT_EQ(clock.realMonth, 12);
    EXPECT_EQ(clock.realDay, 22);
    EXPECT_EQ(clock.realDayOfYear, 355);
    EXPECT_EQ(clock.lastRealTime, 1000);
}

TEST(GameClock, OneRealHourIsNineGameHours)
{
    YGameClock clock(0, 0u);
    clock.SetTime(kEpoch + 3600, 0);
    EXPECT_EQ(clock.gameTime, 9 * 3600);
    EXPECT_EQ(clock.gameDayOfYear, 0);
    EXPECT_EQ(clock.gameHour, 9);
    EXPECT_EQ(clock.gameMinute, 0);
    EXPECT_EQ(clock.gameSecond, 0);
    EXPECT_EQ(clock.realHour, 1);
}

TEST(GameClock, SeasonBoundaries)
{
    // Days count from 0 in a 365-day year: 59 is 1 March, 151 is 1 June, 243 is 1 September and
    // 334 is 1 December. Season 0 therefore covers both ends of the year.
    const struct {
        int32_t dayOfYear;
        int32_t season;
    } cases[] = {{0, 0},   {58, 0},  {59, 1},  {150, 1}, {151, 2}, {242, 2},
                 {243, 3}, {333, 3}, {334, 0}, {364, 0}, {365, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayOfYear);
        EXPECT_EQ(SeasonOfDay(c.dayOfYear), c.season);
        if (c.dayOfYear < 365) {  // game year 0 has 365 days
            YGameClock clock(0, 0u);
            clock.SetTime(kEpoch + c.dayOfYear * kRealSecondsPerGameDay, 0);
            EXPECT_EQ(clock.gameYear, 0);
            EXPECT_EQ(clock.gameDayOfYear, c.dayOfYear);
            EXPECT_EQ(clock.season, c.season);
        }
    }
}

TEST(GameClock, GameYearZeroHasNoLeapDay)
{
    YGameClock clock(0, 0u);
    // 365 game days take 3504000 real seconds. With a leap day in year 0, this instant would still
    // be 31 December of that year, day 365.
    clock.SetTime(kEpoch + 365 * kRealSecondsPerGameDay, 0);
    EXPECT_EQ(clock.gameYear, 1);
    EXPECT_EQ(clock.gameDayOfYear, 0);
    EXPECT_EQ(clock.gameMonth, 1);
    EXPECT_EQ(clock.gameDay, 1);
}

TEST(GameClock, ForceSeasonGivesNoonOnTheFirstDayOfTheSeason)
{
    // Each real time lies half a game day into the season's first day. For season 1, 1167316800 -
    // kEpoch is 571200 seconds, and 571200 / 9600 is 59.5: noon on day 59. Season 0 starts in
    // December, so its instant is the latest of the four.
    const struct {
        int32_t season;
        int64_t realTime;
        int32_t month;
    } cases[] = {{0, 1169956800, 12}, {1, 1167316800, 3}, {2, 1168200000, 6}, {3, 1169083200, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.season);
        YGameClock clock(0, 0u);
        clock.ForceSeason(c.season, 777);
        EXPECT_EQ(clock.realTime, c.realTime);
        EXPECT_EQ(clock.lastRealTime, 777);
        EXPECT_EQ(clock.gameYear, 0);
        EXPECT_EQ(clock.gameMonth, c.month);
        EXPECT_EQ(clock.gameDay, 1);
        EXPECT_EQ(clock.gameHour, 12);
        EXPECT_EQ(clock.gameMinute, 0);
        EXPECT_EQ(clock.gameSecond, 0);
        EXPECT_EQ(clock.season, c.season);
    }

    YGameClock clock(0, 0u);
    // 4 is no season: real time becomes 0, which lies before kEpoch, so game time turns negative.
    clock.ForceSeason(4, 777);
    EXPECT_EQ(clock.realTime, 0);
    EXPECT_EQ(clock.gameTime, -kEpoch * 9);
    EXPECT_EQ(clock.realYear, 1970);
}

TEST(GameClock, ConstructionRunsFromTheLocalTime)
{
    YGameClock clock(kEpoch + 60, 0u);
    EXPECT_EQ(clock.realTime, kEpoch + 60);
    EXPECT_EQ(clock.lastRealTime, kEpoch + 60);
    EXPECT_EQ(clock.multiplier, 9);
    EXPECT_EQ(clock.gameTime, 540);
    EXPECT_EQ(clock.gameMinute, 9);
}

TEST(GameClock, AdvanceRunsOnWithTheLocalClockAndRefreshesCalendarsOncePerSecond)
{
    YGameClock clock(5000, 0u);
    clock.SetTime(kEpoch, 5000);

    // The local clock moved 1 s but the clock's own timer only 500 ms: the
    // times move, the calendars keep their values.
    EXPECT_FALSE(clock.Advance(5001, 500u));
    EXPECT_EQ(clock.realTime, kEpoch + 1);
    EXPECT_EQ(clock.gameTime, 9);
    EXPECT_EQ(clock.lastRealTime, 5001);
    EXPECT_EQ(clock.gameSecond, 0);
    EXPECT_EQ(clock.realSecond, 0);

    // Two more local seconds bring real time to kEpoch + 3 and game time to 27. The timer has now
    // reached 1000 ms, so the calendars catch up in one step.
    EXPECT_TRUE(clock.Advance(5003, 1000u));
    EXPECT_EQ(clock.realTime, kEpoch + 3);
    EXPECT_EQ(clock.gameTime, 27);
    EXPECT_EQ(clock.gameSecond, 27);
    EXPECT_EQ(clock.realSecond, 3);

    // The server's time replaces the real time; the local clock runs it on.
    clock.SetTime(kEpoch + 3600, 6000);
    // Only 100 ms have run since the refresh at 1000, hence false, yet the 10 local seconds are
    // still added.
    EXPECT_FALSE(clock.Advance(6010, 1100u));
    EXPECT_EQ(clock.realTime, kEpoch + 3610);
    EXPECT_EQ(clock.gameTime, 9 * 3610);
}

TEST(GameClock, ExtremeServerTimesStayDefined)
{
    // Signed overflow is undefined in C++, and a plain (t - kEpoch) * 9 would overflow at either
    // limit. The date reached is left open; only the ranges of the fields are checked.
    const int64_t times[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
                             -1, kEpoch - 1};
    for (int64_t t : times) {
        SCOPED_TRACE(t);
        YGameClock clock(0, 0u);
        clock.SetTime(t, 0);
        // Moves the timer a full 1000 ms so that the calendars are rebuilt after the 1000 seconds
        // are added. At the int64 maximum that addition has no room either.
        clock.Advance(1000, 1000u);
        EXPECT_GE(clock.gameMonth, 1);
        EXPECT_LE(clock.gameMonth, 12);
        EXPECT_GE(clock.gameDay, 1);
        EXPECT_LE(clock.gameDay, 31);
        EXPECT_GE(clock.gameDayOfYear, 0);
        EXPECT_LE(clock.gameDayOfYear, 365);
        EXPECT_GE(clock.gameHour, 0);
        EXPECT_LE(clock.gameHour, 23);
        EXPECT_GE(clock.season, 0);
        EXPECT_LE(clock.season, 3);
        EXPECT_GE(clock.realSecond, 0);
        EXPECT_LE(clock.realSecond, 59);
    }
}

TEST(GameClock, TimeTextIsTheRealClockWithLeadingZeros)
{
    // 1166756645 is kEpoch + 11045 seconds, or 03:04:05. The game clock would read 03:36:45 there,
    // so this row tells the two apart. The text ends in a space.
    const struct {
        int64_t realTime;
        const char* text;
    } cases[] = {{1166756645, "03:04:05 "}, {1609459199, "23:59:59 "}, {kEpoch, "00:00:00 "}};
    for (const auto& c : cases) {
        YGameClock clock(0, 0u);
        clock.SetTime(c.realTime, 0);
        YTextLong text;
        clock.TimeText(text);
        EXPECT_STREQ(text.c_str(), c.text);
    }
}
