// Writers of the game data's CSV database files: cells joined by "," with no
// quoting (the reader has none), one row a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;

// The rows, each ended by lineEnd.
std::vector<uint8_t> CsvBytes(const std::vector<CsvRow>& rows, const std::string& lineEnd = "\n");
// A header row of count cells named "c0", "c1", ...
CsvRow CsvHeader(size_t count);

// A row of "data_object_client.csv" (16 cells); cells are texts so that a
// test can write any content.
struct ObjectClassCsv {
    std::string classID = "0";
    std::string catID = "0";
    std::string className;
    std::string displayName;
    std::string colName;
    std::string volName;
    std::string rooName;
    std::string placeName;
    std::string matchName;
    std::string supportName;
    std::string trussName;
    std::string rClassID = "0";
    std::string conMode = "0";

    // Columns 1 and 3 hold "1" and "3", column 15 "end".
    CsvRow Row() const;
};

// A row of the equipment files (86 cells): class id, name, then 14 blocks of
// six floats (position x, y, z, pitch, yaw, roll).
struct EquipmentCsv {
    static constexpr size_t BlockCount = 14;

    std::string classID = "0";
    std::string name;
    std::vector<std::string> values = std::vector<std::string>(BlockCount * 6, "0");

    // Block b as its six values.
    EquipmentCsv& SetBlock(size_t block, const std::vector<std::string>& six);
    CsvRow Row() const;
};
