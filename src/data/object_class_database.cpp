// Object class, attachment and sign databases of the game data.
#include "data/game_data.h"

#include <memory>

#include "core/files/packer.h"
#include "data/csv_database.h"

namespace {

// Column counts handed to the CSV loader. The row handlers index cells directly, up to row[14],
// row[4] and row[6], so a count must stay above the highest index its handler uses.
constexpr int32_t ObjectClassColumns = 16;
constexpr int32_t AttachmentColumns = 5;
constexpr int32_t SignColumns = 7;

// Object class columns: 0 class id, 1 not used, 2 category, 3 not used, 4 to
// 12 the names below, 13 related class, 14 mode (1 when above 0), 15 ignored.
YTextShort ObjectClassRecord::*const NameColumns[] = {
    &ObjectClassRecord::ClassName,   &ObjectClassRecord::DisplayName, &ObjectClassRecord::ColName,
    &ObjectClassRecord::VolName,     &ObjectClassRecord::RooName,     &ObjectClassRecord::PlaceName,
    &ObjectClassRecord::MatchName,   &ObjectClassRecord::SupportName, &ObjectClassRecord::TrussName,
};
// NameColumns is in file order, so entry i comes from column 4 + i; MatchName, entry 6, is column
// 10.
constexpr size_t FirstNameColumn = 4;

// Opens the pack, runs the CSV load with onRow as the row handler, and frees the pack when the
// load returns.
bool LoadFromPack(const char* packName, const char* fileName, int32_t columns,
                  const CsvDatabaseWarnings& warnings, const CsvRowHandler& onRow)
{
    std::unique_ptr<YPacker> pack(OpenPack(packName));
    return LoadCsvDatabase(*pack, fileName, columns, warnings, onRow);
}

} // namespace

// Each row becomes a record stored under its class id, and largestClassID is raised along the way;
// CheckClassID depends on that bound.
bool YorvuGameData::LoadObjectClasses(const char* packName)
{
    const CsvDatabaseWarnings warnings = {"Could not load data_object_client.csv file",
                                          "Object Class Database Missing!"};
    return LoadFromPack(packName, "data_object_client.csv", ObjectClassColumns, warnings,
                        [this](const std::vector<YTextLong>& row) {
                            ObjectClassRecord record;
                            record.classID = CsvInt(row[0]);
                            // Rows with id 0 are dropped, so a lookup of class 0 passes the range
                            // check but finds no record from here.
                            if (record.classID == 0) {
                                return;
                            }
                            record.CatID = CsvInt(row[2]);
                            size_t column = FirstNameColumn;
                            for (YTextShort ObjectClassRecord::*name : NameColumns) {
                                record.*name = row[column++].c_str();
                            }
                            record.RClassID = CsvInt(row[13]);
                            // Any positive cell becomes 1: 3 gives 1, while 0 and -2 give 0.
                            record.ConMode = CsvInt(row[14]) > 0 ? 1 : 0;
                            // A repeated id overwrites the earlier record, so the last row wins.
                            objectClasses.FindOrInsert(record.classID) = record;
                            // Compared unsigned to match CheckClassID. The bound only grows: ids
                            // 7, 300 and 12 leave it at 300.
                            const uint32_t unsignedID = static_cast<uint32_t>(record.classID);
                            if (unsignedID > largestClassID) {
                                largestClassID = unsignedID;
                            }
                        });
}

// One row is one attachment. Rows with the same class id add to the same list in file order, so
// loading a file again would append its entries a second time.
bool YorvuGameData::LoadAttachedObjects(const char* packName)
{
    const char* fileName = "data_object_attached.csv";
    return LoadFromPack(packName, fileName, AttachmentColumns, NamedDatabaseWarnings(fileName),
                        [this](const std::vector<YTextLong>& row) {
                            std::unique_ptr<AttachmentList>& list =
                                attachedObjects.FindOrInsert(CsvInt(row[0]));
                            // A newly inserted id holds a null pointer, so its first row has to
                            // create the list.
                            if (!list) {
                                list.reset(new AttachmentList);
                            }
                            AttachmentEntry entry;
                            entry.attachedClassID = CsvInt(row[1]);
                            entry.offset =
                                YVector3(CsvFloat(row[2]), CsvFloat(row[3]), CsvFloat(row[4]));
                            list->push_back(entry);
                        });
}

// Columns 1 and 2 are not read. Rows with class id 0 are dropped, and a repeated id replaces the
// earlier placement.
bool YorvuGameData::LoadSignPlacements(const char* packName)
{
    const char* fileName = "data_object_signs.csv";
    return LoadFromPack(packName, fileName, SignColumns, NamedDatabaseWarnings(fileName),
                        [this](const std::vector<YTextLong>& row) {
                            SignPlacement sign;
                            sign.classID = CsvInt(row[0]);
                            if (sign.classID == 0) {
                                return;
                            }
                            sign.yawOffset = CsvFloat(row[3]);
                            sign.offset =
                                YVector3(CsvFloat(row[4]), CsvFloat(row[5]), CsvFloat(row[6]));
                            signPlacements.FindOrInsert(sign.classID) = sign;
                        });
}

// Null both for an absent id and for an entry without a list. The table keeps ownership of the
// list.
const AttachmentList* YorvuGameData::FindAttached(int32_t classID) const
{
    const std::unique_ptr<AttachmentList>* list = attachedObjects.Find(classID);
    return list != nullptr ? list->get() : nullptr;
}

// Both outputs stay unchanged when the class has no sign.
bool YorvuGameData::GetSignPlacement(int32_t classID, YVector3& offset, float& yawOffset) const
{
    const SignPlacement* sign = signPlacements.Find(classID);
    if (sign == nullptr) {
        return false;
    }
    offset = sign->offset;
    yawOffset = sign->yawOffset;
    return true;
}

int32_t YorvuGameData::GetSignBoardClassID(int32_t style)
{
    constexpr int32_t BoardClassBase = 11843;  // styles 1 to 4
    // Style 1 gives 11844 and style 4 gives 11847; any other style gives 0.
    return style >= 1 && style <= 4 ? BoardClassBase + style : 0;
}
