/*
 * Keeps a real time in seconds, carries it forward by the local clock's progress and scales its
 * distance from a fixed epoch into game time. Setting the time recomputes game time and both
 * calendars together, while advancing recomputes game time on every call and the calendars only
 * when the frame timer closes a sampling window. Calendar fields and the season can therefore
 * trail the two second counts between refreshes.
 */
#include "core/time/game_clock.h"

#include "core/time/system_clock.h"
#include "core/text.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Wrapping 64-bit arithmetic: a hostile server time must not overflow.
int64_t WrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrapSubtract(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t WrapMultiply(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void AppendTwoDigits(YTextLong& text, int32_t value)
{
    if (value < 10) {
        text.Append("0");
    }
    text.AppendInt(value);
}

}  // namespace

YCalendar UtcCalendar(int64_t secondsSince1970)
{
    int64_t days = secondsSince1970 / kSecondsPerDay;
    int64_t secondOfDay = secondsSince1970 % kSecondsPerDay;
    // Division truncates toward zero, so a negative remainder is moved into the day before: -1
    // becomes day -1, second 86399, which is 1969-12-31 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }

    // Civil date from a day count, on 400-year eras of a year that begins on
    // 1 March (so the leap day is the era year's last day).
    const int64_t z = days + 719468;
    // The shift by 146096 makes the division round down for negative z, keeping dayOfEra within 0
    // to 146096; z = -1 gives era -1, day 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfMarchYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months counted from March run in five-month groups of 153 days. For 1970-01-01, day 306
    // gives month 10, which becomes January, and the year goes up by one.
    const int64_t monthFromMarch = (5 * dayOfMarchYear + 2) / 153;

    YCalendar calendar;
    calendar.day = static_cast<int32_t>(dayOfMarchYear - (153 * monthFromMarch + 2) / 5 + 1);
    calendar.month = static_cast<int32_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    calendar.year = yearOfEra + era * 400 + (calendar.month <= 2 ? 1 : 0);
    // 1 January is day 306 of the year that began on 1 March.
    if (calendar.month <= 2) {
        calendar.dayOfYear = static_cast<int32_t>(dayOfMarchYear - 306);
    } else {
        // 1 March is day 0 here and follows the 59 days of January and February, or 60 in a leap
        // year.
        calendar.dayOfYear =
            static_cast<int32_t>(dayOfMarchYear + 59 + (IsLeapYear(calendar.year) ? 1 : 0));
    }
    calendar.hour = static_cast<int32_t>(secondOfDay / 3600);
    calendar.minute = static_cast<int32_t>(secondOfDay / 60 % 60);
    calendar.second = static_cast<int32_t>(secondOfDay % 60);
    return calendar;
}

int32_t SeasonOfDay(int32_t dayOfYear)
{
    // The limits are the 0-based first days of March, June, September and December in a common
    // year; day 334 onward falls through to winter again.
    if (dayOfYear < 59) {
        return 0;
    }
    if (dayOfYear < 151) {
        return 1;
    }
    if (dayOfYear < 243) {
        return 2;
    }
    if (dayOfYear < 334) {
        return 3;
    }
    return 0;
}

YGameClock::YGameClock() : YGameClock(LocalTimeSeconds(), TimerMilliseconds()) {}

YGameClock::YGameClock(int64_t localNowSeconds, uint32_t timerNowMilliseconds)
    : frameTimer(timerNowMilliseconds), realTime(localNowSeconds), lastRealTime(localNowSeconds)
{
    ComputeGameTime();
    ComputeCalendars();
}

void YGameClock::SetTime(int64_t realTimeSeconds)
{
    SetTime(realTimeSeconds, LocalTimeSeconds());
}

void YGameClock::SetTime(int64_t realTimeSeconds, int64_t localNowSeconds)
{
    // Both values move together so that the next Advance adds only local time passed since this
    // call: real time 1000 set at local 900 becomes 1005 at local 905.
    lastRealTime = localNowSeconds;
    realTime = realTimeSeconds;
    ComputeGameTime();
    ComputeCalendars();
}

bool YGameClock::Advance()
{
    return Advance(LocalTimeSeconds(), TimerMilliseconds());
}

bool YGameClock::Advance(int64_t localNowSeconds, uint32_t timerNowMilliseconds)
{
    realTime = WrapAdd(realTime, WrapSubtract(localNowSeconds, lastRealTime));
    lastRealTime = localNowSeconds;
    ComputeGameTime();
    // The timer must tick on every call, since it also measures the frame; its result merely
    // decides whether the calendars are rebuilt.
    if (!frameTimer.Tick(timerNowMilliseconds)) {
        return false;
    }
    ComputeCalendars();
    return true;
}

void YGameClock::ForceSeason(int32_t which)
{
    ForceSeason(which, LocalTimeSeconds());
}

void YGameClock::ForceSeason(int32_t which, int64_t localNowSeconds)
{
    int64_t instant = 0;
    switch (which) {
    case 0:
        instant = 1169956800;  // game 1 December, 12:00:00
        break;
    case 1:
        instant = 1167316800;  // game 1 March
        break;
    case 2:
        instant = 1168200000;  // game 1 June
        break;
    case 3:
        instant = 1169083200;  // game 1 September
        break;
    default:
        break;
    }
    // Passing the instant through SetTime derives the season from the date: 1167316800 is 571200 s
    // past Epoch, times 9 is 59.5 days, so noon on day 59, spring.
    SetTime(instant, localNowSeconds);
}

void YGameClock::TimeText(YTextLong& text) const
{
    // Clears earlier content, as the helpers below only append. The digits come from the stored
    // calendar fields, not from realTime.
    text = "";
    AppendTwoDigits(text, realHour);
    text.Append(":");
    AppendTwoDigits(text, realMinute);
    text.Append(":");
    AppendTwoDigits(text, realSecond);
    text.Append(" ");
}

void YGameClock::ComputeGameTime()
{
    gameTime = WrapMultiply(WrapSubtract(realTime, Epoch), multiplier);
}

void YGameClock::ComputeCalendars()
{
    const YCalendar real = UtcCalendar(realTime);
    realYear = static_cast<int32_t>(real.year);
    realDayOfYear = real.dayOfYear;
    realMonth = real.month;
    realDay = real.day;
    realHour = real.hour;
    realMinute = real.minute;
    realSecond = real.second;

    const YCalendar game = UtcCalendar(gameTime);
    // Game second 0 converts to 1 January 1970, so subtracting 1970 makes that year 0; game times
    // before the epoch give negative years.
    gameYear = static_cast<int32_t>(game.year - 1970);
    gameDayOfYear = game.dayOfYear;
    gameMonth = game.month;
    gameDay = game.day;
    gameHour = game.hour;
    gameMinute = game.minute;
    gameSecond = game.second;
    season = SeasonOfDay(gameDayOfYear);
}
