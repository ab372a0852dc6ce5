/*
 * Builds one-row tables in memory, packs them into one archive and writes it below the given
 * folder. The rows share class id 1000, so the object, attachment, sign and equipment tables speak
 * of the same class.
 */
#include "support/writers/client_data_writer.h"

#include "support/writers/csv_writer.h"
#include "support/writers/pack_writer.h"

#include <filesystem>

bool WriteClientSourcePack(const std::string& folder)
{
    ObjectClassCsv stone;
    stone.classID = "1000";
    stone.catID = "1";
    stone.className = "stone";
    stone.displayName = "Stone";
    EquipmentCsv axe;
    axe.classID = "1000";
    axe.name = "stone";
    const CsvRow attached = {"1000", "2000", "0", "0", "0"};
    const CsvRow sign = {"1000", "0", "0", "0", "0", "0", "0"};

    // The width given to CsvHeader has to match the row: 5 for attached, 7 for sign.
    std::vector<PackFixtureFile> files = {
        {"data_object_client.csv", CsvBytes({CsvHeader(16), stone.Row()})},
        {"data_object_attached.csv", CsvBytes({CsvHeader(5), attached})},
        {"data_object_signs.csv", CsvBytes({CsvHeader(7), sign})},
    };
    for (const char* name : {"data_equipment.csv", "data_equipment_action.csv",
                             "data_equipment_female.csv", "data_equipment_female_action.csv"})
        files.push_back({name, CsvBytes({CsvHeader(86), axe.Row()})});

    std::filesystem::path data = std::filesystem::path(folder) / "Data";
    // This overload throws when a folder cannot be created, so that failure does not come back as
    // false.
    std::filesystem::create_directories(data);
    return WriteFixtureFile((data / "Source.ysip").string(),
                            BuildPackArchive(files, 2, PackFixtureZlib).bytes);
}
