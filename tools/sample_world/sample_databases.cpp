// The databases start-up reads from the "Source" pack, a few rows each: the
// object classes of the sample objects, what is fixed to them, the sign
// board placement and where a held tool sits.
#include "sample_world/sample_world.h"

#include "formats/csv_writer.h"

namespace {

CsvRow ObjectClassHeader()
{
    return {"ClassID", "Unused1",   "CatID",     "Unused3",    "ClassName", "DisplayName", "ColName", "VolName",
            "RooName", "PlaceName", "MatchName", "SupportName", "TrussName", "RClassID",    "ConMode", "Note"};
}

ObjectClassCsv ObjectClass(const char* id, const char* category, const char* className, const char* displayName)
{
    ObjectClassCsv row;
    row.classID = id;
    row.catID = category;
    row.className = className;
    row.displayName = displayName;
    return row;
}

CsvRow EquipmentHeader()
{
    CsvRow row = {"ClassID", "Name"};
    for (size_t block = 0; block < EquipmentCsv::BlockCount; ++block) {
        for (const char* field : {"X", "Y", "Z", "Pitch", "Yaw", "Roll"})
            row.push_back("B" + std::to_string(block) + field);
    }
    return row;
}

// The sample axe: in the right hand (slot 26/31, block 0) and on the back
// (slot 20, block 1); the working placement swings it forward.
CsvRow AxeRow(bool female, bool action)
{
    EquipmentCsv axe;
    axe.classID = "1005";
    axe.name = "sample_axe";
    const std::string y = female ? "0.05" : "0.08";
    axe.SetBlock(0, {"0.02", y, "0.01", action ? "1.2" : "0", "0", "1.57"});
    axe.SetBlock(1, {"-0.1", "0.3", "-0.15", "0", "0", "0.4"});
    return axe.Row();
}

// The sample lantern carried in either hand (slots 32 and 33, blocks 11 and
// 12), hanging just below the hand; the same in every table.
CsvRow LanternRow()
{
    EquipmentCsv lantern;
    lantern.classID = "1006";
    lantern.name = "sample_lantern";
    lantern.SetBlock(11, {"0", "-0.04", "0", "0", "0", "0"});
    lantern.SetBlock(12, {"0", "-0.04", "0", "0", "0", "0"});
    return lantern.Row();
}

} // namespace

SamplePack SampleSourcePack()
{
    std::vector<CsvRow> classes = {ObjectClassHeader()};
    ObjectClassCsv rock = ObjectClass("1001", "1", "sample_rock", "Rock");
    rock.colName = "sample_rock_col";
    classes.push_back(rock.Row());
    ObjectClassCsv crate = ObjectClass("1002", "2", "sample_crate", "Crate");
    crate.conMode = "1";
    classes.push_back(crate.Row());
    classes.push_back(ObjectClass("1003", "3", "sample_post", "Lamp Post").Row());
    classes.push_back(ObjectClass("1004", "6", "sample_sign", "Sign").Row());
    classes.push_back(ObjectClass("1005", "4", "sample_axe", "Axe").Row());
    classes.push_back(ObjectClass("1006", "3", "sample_lantern", "Lantern").Row());
    classes.push_back(ObjectClass("11845", "3", "sample_sign_board", "Sign Board").Row());

    const std::vector<CsvRow> attached = {
        {"ClassID", "AttachedClassID", "X", "Y", "Z"},
        {"1003", "1006", "0", "2.5", "0.3"}, // a lantern hanging from the post
    };
    const std::vector<CsvRow> signs = {
        {"ClassID", "Unused1", "Unused2", "YawOffset", "X", "Y", "Z"},
        {"1004", "0", "0", "90", "0", "1.6", "0"},
    };

    SamplePack pack;
    pack.name = "Source";
    pack.files = {
        {"data_object_client.csv", CsvBytes(classes, "\r\n")},
        {"data_object_attached.csv", CsvBytes(attached, "\r\n")},
        {"data_object_signs.csv", CsvBytes(signs, "\r\n")},
        {"data_equipment.csv", CsvBytes({EquipmentHeader(), AxeRow(false, false), LanternRow()}, "\r\n")},
        {"data_equipment_action.csv", CsvBytes({EquipmentHeader(), AxeRow(false, true), LanternRow()}, "\r\n")},
        {"data_equipment_female.csv", CsvBytes({EquipmentHeader(), AxeRow(true, false), LanternRow()}, "\r\n")},
        {"data_equipment_female_action.csv",
         CsvBytes({EquipmentHeader(), AxeRow(true, true), LanternRow()}, "\r\n")},
    };
    return pack;
}
