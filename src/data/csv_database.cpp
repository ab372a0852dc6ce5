/*
 * Reads a database file from the pack row by row and converts numeric cells. LoadCsvDatabase runs
 * ReadCsvDatabase and turns a failure into the matching warning. The number functions share
 * ScanDecimal, which cuts the leading decimal number out of a cell before the C library converts
 * it. The lenient and strict forms differ in one flag, which decides whether an out-of-range value
 * is adapted or refused.
 */
#include "data/csv_database.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/error_reporter.h"
#include "core/files/memory_file.h"
#include "core/files/packer.h"

namespace {

// isspace is undefined for negative values other than EOF, which a plain char can hold, hence the
// cast.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest decimal number that begins the cell after its blanks, copied
// into number (a cell holds at most 1023 characters); false when there is
// none. Hexadecimal forms, "inf" and "nan" are not numbers here.
bool ScanDecimal(const char* cell, bool withFraction, YTextLong& number)
{
    const char* p = cell;
    while (IsBlank(*p)) {
        ++p;
    }
    const char* start = p;
    if (*p == '+' || *p == '-') {
        ++p;
    }
    bool digits = false;
    while (IsDigit(*p)) {
        ++p;
        digits = true;
    }
    if (withFraction) {
        if (*p == '.') {
            ++p;
            while (IsDigit(*p)) {
                ++p;
                digits = true;
            }
        }
        if (digits && (*p == 'e' || *p == 'E')) {
            // The exponent counts only if a digit follows: "12e+" yields "12", because p moves on
            // only after e has found one.
            const char* e = p + 1;
            if (*e == '+' || *e == '-') {
                ++e;
            }
            if (IsDigit(*e)) {
                while (IsDigit(*e)) {
                    ++e;
                }
                p = e;
            }
        }
    }
    // A lone sign or dot is not a number.
    if (!digits) {
        return false;
    }
    const size_t length = static_cast<size_t>(p - start);
    // Equal length is refused too, as the terminating zero needs a place.
    if (length >= static_cast<size_t>(YTextLong::Capacity)) {
        return false;
    }
    std::memcpy(number.Buffer(), start, length);
    number.Buffer()[length] = '\0';
    return true;
}

// strtoll saturates past 64 bits; the 32-bit range is checked here.
bool ParseInt(const char* cell, int32_t& out, bool clamp)
{
    YTextLong number;
    if (!ScanDecimal(cell, false, number)) {
        return false;
    }
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > INT32_MAX || value < INT32_MIN) {
        if (!clamp) {
            return false;
        }
        out = value > 0 ? INT32_MAX : INT32_MIN;
        return true;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool ParseFloat(const char* cell, float& out, bool finiteOnly)
{
    YTextLong number;
    if (!ScanDecimal(cell, true, number)) {
        return false;
    }
    const float value = std::strtof(number.c_str(), nullptr);
    // strtof gives infinity for a number too large, so this is the range check of the strict form.
    if (finiteOnly && !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

CsvDatabaseResult ReadCsvDatabase(YPacker& pack, const char* fileName, int32_t columnCount,
                                  const CsvRowHandler& onRow)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    pack.Load(fileName, data, size);
    if (data == nullptr) {
        return CsvDatabaseResult::NotLoaded;
    }
    // YMemoryFile takes a signed size. No file object exists yet at this point, so the data is
    // freed here.
    if (size > static_cast<uint32_t>(INT32_MAX)) {
        delete[] data;
        return CsvDatabaseResult::NotOpen;
    }
    std::unique_ptr<YMemoryFile> file(
        new YMemoryFile(fileName, data, static_cast<int32_t>(size), true));
    if (!file->IsOpen()) {
        return CsvDatabaseResult::NotOpen;
    }

    // The same vector serves all rows; a handler that wants to keep cells must copy them.
    std::vector<YTextLong> row;
    file->ReadCsvRow(columnCount, row);  // the header
    while (file->ReadCsvRow(columnCount, row)) {
        // The handler may index cells up to columnCount - 1 without checking, because other row
        // sizes end the reading.
        if (row.size() != static_cast<size_t>(columnCount)) {
            break;
        }
        onRow(row);
    }
    return CsvDatabaseResult::Read;
}

CsvDatabaseWarnings NamedDatabaseWarnings(const char* fileName)
{
    return {YTextLong("Could not load: ") + fileName, YTextLong("Database Missing: ") + fileName};
}

bool LoadCsvDatabase(YPacker& pack, const char* fileName, int32_t columnCount,
                     const CsvDatabaseWarnings& warnings, const CsvRowHandler& onRow)
{
    switch (ReadCsvDatabase(pack, fileName, columnCount, onRow)) {
    case CsvDatabaseResult::Read:
        return true;
    case CsvDatabaseResult::NotLoaded:
        ReportWarning(warnings.notLoaded);
        return false;
    case CsvDatabaseResult::NotOpen:
        // Leaves the switch for the notOpen warning below.
        break;
    }
    ReportWarning(warnings.notOpen);
    return false;
}

int32_t CsvInt(const char* cell)
{
    // ParseInt does not write on failure, so this 0 is the result for a cell without a number.
    int32_t value = 0;
    ParseInt(cell, value, true);
    return value;
}

float CsvFloat(const char* cell)
{
    float value = 0.0f;
    ParseFloat(cell, value, false);
    return value;
}

bool CsvDecimalInt(const char* cell, int32_t& out) { return ParseInt(cell, out, false); }

bool CsvDecimalFloat(const char* cell, float& out) { return ParseFloat(cell, out, true); }
