// The reader every loader uses, whether the bytes come from a disk file or
// from memory, and the text readers built on it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text.h"

class YFileReader {
public:
    // Seek origins.
    static constexpr int32_t SeekFromStart = 0;
    static constexpr int32_t SeekFromCurrent = 1;
    static constexpr int32_t SeekFromEnd = 2;

    YFileReader() = default;
    YFileReader(const YFileReader&) = delete;
    YFileReader& operator=(const YFileReader&) = delete;
    virtual ~YFileReader();

    virtual const char* GetName() const = 0;
    virtual bool IsOpen() const = 0;
    // Copies up to count bytes and advances; true when at least one byte was
    // copied (a short read at the end counts as success).
    virtual bool Read(void* buffer, int32_t count) = 0;
    virtual bool Seek(int32_t offset, int32_t origin) = 0;
    // Moves by a signed count from the current position.
    virtual bool Skip(int32_t count) = 0;
    // Current position from the start, -1 when unknown.
    virtual int32_t Tell() = 0;

    // Text readers; all read one byte at a time through Read.

    // Appends one cell, ended by "," or a line feed (not stored). No quoting;
    // carriage returns and blanks are kept; an empty cell is stored as "0".
    bool ReadCsvCell(std::vector<YTextLong>& row);
    // Empties row, then reads exactly count cells, ignoring line ends.
    bool ReadCsvRow(int32_t count, std::vector<YTextLong>& row);
    // One token: leading tabs skipped, "/" comments dropped with their line
    // feed (the next line continues the token), a tab after text or a line
    // feed ends it. True when the token is not empty.
    bool ReadLine(YTextLong& out);
    // First token as ReadLine (false when empty), then up to count - 1 more
    // into out[1..], stopping quietly at the end or an empty token.
    bool ReadLines(int32_t count, YTextLong* out);
    // Empties list, then reads count tokens; false at the first empty one.
    bool ReadLineList(int32_t count, std::vector<YTextLong>& list);
    // One plain line. A line starting with "/" is skipped (true, out empty);
    // carriage returns are dropped, blanks and tabs too when skipBlanks is
    // set; a byte of 128 or more ends the line and the rest of it is read as
    // the next line. True when out is not empty.
    bool ReadTextLine(YTextLong& out, bool skipBlanks);

private:
    bool ReadByte(uint8_t& byte) { return Read(&byte, 1); }
};

// Reads exactly count bytes at the current position; false on a short read
// (YFile::Read reports a short read at the end of the file as success).
bool ReadExactly(YFileReader& reader, void* buffer, uint32_t count);
