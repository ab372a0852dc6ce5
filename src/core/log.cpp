/*
 * Writes text logs stamped with local time. Open takes a stamp before creating the file, because
 * the heading line prints the stored stamp; WriteLine renews it for each line.
 */
#include "core/log.h"

#include "core/files/file.h"

#include <cstdio>
#include <ctime>

YLocalTime CurrentLocalTime()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    // The two platforms' functions take their arguments in opposite order.
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    YLocalTime t;
    // tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    t.year = parts.tm_year + 1900;
    t.month = parts.tm_mon + 1;
    t.day = parts.tm_mday;
    t.weekday = parts.tm_wday;
    t.hour = parts.tm_hour;
    t.minute = parts.tm_min;
    t.second = parts.tm_sec;
    return t;
}

YTextLong AscTimeText(const YLocalTime& t)
{
    static const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = (t.weekday >= 0 && t.weekday < 7) ? kDays[t.weekday] : "???";
    const char* month = (t.month >= 1 && t.month <= 12) ? kMonths[t.month - 1] : "???";
    YTextLong text;
    // Gives, for example, "Sun Jan  5 09:03:07 2025": the day is padded to three columns, which
    // also separates it from the month.
    std::snprintf(text.Buffer(), YTextLong::Capacity, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", day, month,
                  t.day, t.hour, t.minute, t.second, t.year);
    return text;
}

YTextLong LogDateText(const YLocalTime& t)
{
    YTextLong text;
    // Hyphens replace colons because this goes into a file name, where Windows forbids colons.
    std::snprintf(text.Buffer(), YTextLong::Capacity, "%d-%d-%d %d-%d-%d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

YLog::YLog() : m_file(nullptr) {}

YLog::~YLog() { delete m_file; }

void YLog::UpdateTimeStamp() { StampTime(); }

void YLog::StampTime() { m_timeStamp = AscTimeText(CurrentLocalTime()); }

bool YLog::Open(const char* name, const char* suffix)
{
    StampTime();
    return Create(name, suffix);
}

bool YLog::Create(const char* name, const char* suffix)
{
    YTextLong fileName(name);
    fileName.Append(LogDateText(CurrentLocalTime()));
    if (HasText(suffix))
        fileName.Append(suffix);
    fileName.Append(".log");

    // Opening again closes the earlier log first. After a failed open m_file is non-null but not
    // open, hence WriteLine's double check.
    delete m_file;
    m_file = new YFile(fileName, YFile::WriteText);
    if (!m_file->IsOpen())
        return false;
    YTextLong first("// Log File Created At: ");
    first.Append(m_timeStamp);
    m_file->WriteLine(first);
    return true;
}

bool YLog::WriteLine(const char* text)
{
    if (m_file == nullptr || !m_file->IsOpen())
        return false;
    UpdateTimeStamp();
    YTextLong line(m_timeStamp);
    line.Append(" ");
    line.Append(text);
    return m_file->WriteLine(line);
}
