/*
 * Flattens records into rows of text cells and joins rows into the bytes of a comma-separated
 * file, each Row method fixing the column order of its record.
 */
#include "formats/csv_writer.h"

std::vector<uint8_t> CsvBytes(const std::vector<CsvRow>& rows, const std::string& lineEnd)
{
    std::string text;
    for (const CsvRow& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += ',';
            }
            text += row[i];
        }
        // The last row gets its line end too, and an empty row becomes a bare line end.
        text += lineEnd;
    }
    return {text.begin(), text.end()};
}

CsvRow CsvHeader(size_t count)
{
    CsvRow row;
    for (size_t i = 0; i < count; ++i) {
        row.push_back("c" + std::to_string(i));
    }
    return row;
}

CsvRow ObjectClassCsv::Row() const
{
    return {classID,   "1",       catID,     "3",         className, displayName,
            colName,   volName,   rooName,   placeName,   matchName, supportName,
            trussName, rClassID,  conMode,   "end"};
}

EquipmentCsv& EquipmentCsv::SetBlock(size_t block, const std::vector<std::string>& six)
{
    // A shorter list leaves the rest of the block unchanged, and a block of 14 or more changes
    // nothing. Block 2 starts at values[12], cell 14 of the row counted from 0.
    for (size_t i = 0; i < 6 && i < six.size() && block < BlockCount; ++i) {
        values[block * 6 + i] = six[i];
    }
    return *this;
}

CsvRow EquipmentCsv::Row() const
{
    CsvRow row = {classID, name};
    row.insert(row.end(), values.begin(), values.end());
    return row;
}
