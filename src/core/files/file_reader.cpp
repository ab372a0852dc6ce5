/*
 * Splits a byte stream into CSV cells, tokens and plain lines. The readers share no state but the
 * stream position: they take single bytes through the virtual Read, so they work alike on disk and
 * in memory and can be called in turn. The byte that ends a cell, token or line is consumed, and
 * the next call starts behind it.
 */
#include "core/files/file_reader.h"

YFileReader::~YFileReader() = default;

bool YFileReader::ReadCsvCell(std::vector<YTextLong>& row)
{
    uint8_t byte = 0;
    if (!ReadByte(byte)) {
        return false;
    }
    YTextLong cell;
    if (byte != ',') {
        do {
            if (byte == ',' || byte == '\n') {
                break;
            }
            cell.AppendChar(static_cast<char>(byte));  // ignored when full
        } while (ReadByte(byte));
    }
    // The line "5,,7" gives the cells "5", "0" and "7".
    if (cell.IsEmpty()) {
        cell = "0";
    }
    row.push_back(cell);
    return true;
}

bool YFileReader::ReadCsvRow(int32_t count, std::vector<YTextLong>& row)
{
    row.clear();
    for (int32_t i = 0; i < count; ++i) {
        // On failure the cells read so far stay in row.
        if (!ReadCsvCell(row)) {
            return false;
        }
    }
    return true;
}

bool YFileReader::ReadLine(YTextLong& out)
{
    out = "";
    uint8_t byte = 0;
    if (!ReadByte(byte)) {
        return false;
    }
    while (byte == '\t') {
        if (!ReadByte(byte)) {
            return false;
        }
    }
    for (;;) {
        if (byte == '\n') {
            break;
        }
        // A slash counts anywhere in a token: "ab/x", a line feed and "cd" give "abcd". The read
        // at the bottom of the loop steps past the comment's line feed, so the token does not end
        // there.
        if (byte == '/') {
            // The comment and its line feed are dropped; the token goes on.
            do {
                if (!ReadByte(byte)) {
                    return !out.IsEmpty();
                }
            } while (byte != '\n');
        } else if (byte == '\t') {
            if (!out.IsEmpty()) {
                break;
            }
        } else if (byte != '\r' && byte != '\0') {
            out.AppendChar(static_cast<char>(byte));
        }
        if (!ReadByte(byte)) {
            break;
        }
    }
    return !out.IsEmpty();
}

bool YFileReader::ReadLines(int32_t count, YTextLong* out)
{
    if (out == nullptr || count < 1 || !ReadLine(out[0])) {
        return false;
    }
    for (int32_t i = 1; i < count; ++i) {
        // The slot where this stops has been emptied by ReadLine; the slots after it are not
        // touched.
        if (!ReadLine(out[i])) {
            break;
        }
    }
    return true;
}

bool YFileReader::ReadLineList(int32_t count, std::vector<YTextLong>& list)
{
    list.clear();
    YTextLong token;
    for (int32_t i = 0; i < count; ++i) {
        if (!ReadLine(token)) {
            return false;
        }
        list.push_back(token);
    }
    return true;
}

bool YFileReader::ReadTextLine(YTextLong& out, bool skipBlanks)
{
    out = "";
    uint8_t byte = 0;
    if (!ReadByte(byte)) {
        return false;
    }
    if (byte == '/') {
        while (byte != '\n' && ReadByte(byte)) {
        }
        // True with an empty out lets callers tell a comment from a blank line, which gives false.
        return true;
    }
    for (;;) {
        if (byte == '\n' || byte >= 128) {
            break;
        }
        const bool blank = byte == ' ' || byte == '\t';
        if (byte != '\r' && !(blank && skipBlanks)) {
            out.AppendChar(static_cast<char>(byte));
        }
        if (!ReadByte(byte)) {
            break;
        }
    }
    return !out.IsEmpty();
}

bool ReadExactly(YFileReader& reader, void* buffer, uint32_t count)
{
    if (count == 0)
        return true;
    const int32_t before = reader.Tell();
    if (before < 0 || !reader.Read(buffer, static_cast<int32_t>(count)))
        return false;
    // Read also succeeds when it comes up short, so the distance moved is the real test. count
    // must fit in an int32_t.
    return reader.Tell() == before + static_cast<int32_t>(count);
}
