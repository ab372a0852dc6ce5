// Database files of the game data: comma-separated cells without quoting, a
// header row, then rows of a fixed number of cells (YFileReader::ReadCsvRow),
// and the conversions of their numeric cells.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/text.h"

class YPacker;

enum class CsvDatabaseResult {
    Read,       // every whole row handed over (none for a header-only file)
    NotLoaded,  // the pack gave no data
    NotOpen,    // the data could not be read
};

using CsvRowHandler = std::function<void(const std::vector<YTextLong>& row)>;

// Loads fileName through pack, drops the header row and hands each following
// row of columnCount cells to onRow, in file order. Rows are read by count,
// not by line: a short row takes the first cells of the next line, and the
// reading stops at the first row that cannot be read whole.
CsvDatabaseResult ReadCsvDatabase(YPacker& pack, const char* fileName, int32_t columnCount,
                                  const CsvRowHandler& onRow);

// The warnings of a database that cannot be read.
struct CsvDatabaseWarnings {
    YTextLong notLoaded;  // the pack gave no data
    YTextLong notOpen;    // the data could not be read
};
// "Could not load: " and "Database Missing: ", each followed by fileName.
CsvDatabaseWarnings NamedDatabaseWarnings(const char* fileName);

// ReadCsvDatabase that reports a failure with its warning; true when read.
bool LoadCsvDatabase(YPacker& pack, const char* fileName, int32_t columnCount,
                     const CsvDatabaseWarnings& warnings, const CsvRowHandler& onRow);

// As the C runtime reads numbers: leading blanks, an optional sign, decimal
// digits (for floats with a fraction and an exponent) up to the first other
// character; 0 when no number begins the cell. An integer that does not fit
// 32 bits is clamped; a float too large gives infinity.
int32_t CsvInt(const char* cell);
float CsvFloat(const char* cell);

// Strict forms: false, out unchanged, when no decimal number begins the cell
// or it does not fit the type; characters after the number are ignored.
bool CsvDecimalInt(const char* cell, int32_t& out);
bool CsvDecimalFloat(const char* cell, float& out);
