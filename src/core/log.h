// The client log: a text file of time-stamped lines.
#pragma once

#include "core/text.h"

class YFile;

class YLog final {
public:
    YLog();
    // Closes the file. Not virtual: the owner deletes the log as a YLog.
    ~YLog();
    YLog(const YLog&) = delete;
    YLog& operator=(const YLog&) = delete;

    virtual void UpdateTimeStamp();
    // StampTime, then Create; true when the file is open.
    virtual bool Open(const char* name, const char* suffix);

    // Creates name + local date text + suffix + ".log" and writes the first
    // line "// Log File Created At: " + time stamp.
    bool Create(const char* name, const char* suffix);
    void StampTime();
    // Writes time stamp + " " + text as one line; false when the file is not
    // open or nothing was written.
    bool WriteLine(const char* text);

    const YTextLong& TimeStamp() const { return m_timeStamp; }
    const YFile* File() const { return m_file; }

private:
    YFile* m_file;          // owned, opened for writing
    YTextLong m_timeStamp;  // asctime form without its line break
};

// Local calendar time, broken down.
struct YLocalTime {
    int32_t year;    // four digits
    int32_t month;   // 1..12
    int32_t day;     // 1..31
    int32_t weekday; // 0 = Sunday
    int32_t hour;
    int32_t minute;
    int32_t second;
};

YLocalTime CurrentLocalTime();
// "Tue May 25 14:03:07 2021": the C library's asctime form, 24 characters.
YTextLong AscTimeText(const YLocalTime& time);
// "2021-5-25 14-3-7": numbers without leading zeros.
YTextLong LogDateText(const YLocalTime& time);
