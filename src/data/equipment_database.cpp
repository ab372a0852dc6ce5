// Equipment placement databases of the game data.
#include "data/game_data.h"

#include <memory>

#include "core/files/packer.h"
#include "data/csv_database.h"

namespace {

// Columns: 0 class id, 1 name, then six floats per block (position x, y, z,
// pitch, yaw, roll) for blocks 0 to 13.
constexpr int32_t EquipmentColumns = 86;
constexpr size_t FirstBlockColumn = 2;

constexpr int32_t FirstSlot = 20;
constexpr int32_t LastSlot = 34;
// The placement block of each equipment slot from 20 to 34.
constexpr int32_t SlotBlocks[LastSlot - FirstSlot + 1] = {
    1,  // 20
    2,  // 21
    7,  // 22
    8,  // 23
    9,  // 24
    10, // 25
    0,  // 26
    3,  // 27
    4,  // 28
    5,  // 29
    6,  // 30
    0,  // 31
    11, // 32
    12, // 33
    13, // 34
};

} // namespace

bool YorvuGameData::ParseEquipmentRow(const std::vector<YTextLong>& row, EquipmentRecord& record)
{
    if (row.size() < static_cast<size_t>(EquipmentColumns)) {
        return true;  // the loader hands over whole rows only
    }
    // A cell that does not begin with a number, or whose number does not fit,
    // leaves its field as it was.
    CsvDecimalInt(row[0], record.classID);
    record.name = row[1].c_str();
    size_t column = FirstBlockColumn;
    for (EquipmentBlock& block : record.blocks) {
        float* fields[] = {&block.position.x, &block.position.y, &block.position.z,
                           &block.rotation.x, &block.rotation.y, &block.rotation.z};
        for (float* field : fields) {
            CsvDecimalFloat(row[column++], *field);
        }
    }
    return true;
}

bool YorvuGameData::LoadEquipment(const char* packName)
{
    struct EquipmentFile {
        const char* fileName;
        YIdTable<EquipmentRecord> YorvuGameData::*table;
    };
    const EquipmentFile files[] = {
        {"data_equipment.csv", &YorvuGameData::equipment},
        {"data_equipment_action.csv", &YorvuGameData::equipmentAction},
        {"data_equipment_female.csv", &YorvuGameData::equipmentFemale},
        {"data_equipment_female_action.csv", &YorvuGameData::equipmentFemaleAction},
    };
    std::unique_ptr<YPacker> pack(OpenPack(packName));
    for (const EquipmentFile& file : files) {
        YIdTable<EquipmentRecord>& table = this->*file.table;
        const bool loaded = LoadCsvDatabase(
            *pack, file.fileName, EquipmentColumns, NamedDatabaseWarnings(file.fileName),
            [&table](const std::vector<YTextLong>& row) {
                EquipmentRecord record;
                ParseEquipmentRow(row, record);
                table.FindOrInsert(record.classID) = record;
            });
        if (!loaded) {
            return false;
        }
    }
    return true;
}

void YorvuGameData::GetEquipmentInfo(int32_t classID, int32_t slot, YVector3& position,
                                     YVector3& rotation, bool female, bool action) const
{
    if (slot < FirstSlot || slot > LastSlot) {
        return;
    }
    const YIdTable<EquipmentRecord>& table =
        female ? (action ? equipmentFemaleAction : equipmentFemale)
               : (action ? equipmentAction : equipment);
    const EquipmentRecord* record = table.Find(classID);
    if (record == nullptr) {
        position = YVector3();
        rotation = YVector3();
        return;
    }
    const EquipmentBlock& block = record->blocks[SlotBlocks[slot - FirstSlot]];
    position = block.position;
    rotation = block.rotation;
}
