// Typed accessors of the object class table.
#include "data/game_data.h"

#include "core/error_reporter.h"

// Tests the range only, so an id that passes can still be absent from the table. The bound is the
// largest id that LoadObjectClasses has stored. The cast lets one comparison refuse negative ids
// as well: with a bound of 500, ids 0 and 500 pass, while 501 and -1 (4294967295 unsigned) are
// refused with a warning.
bool YorvuGameData::CheckClassID(int32_t classID) const
{
    if (static_cast<uint32_t>(classID) <= largestClassID) {
        return true;
    }
    ReportWarning(YTextLong("Invalid ClassID Sought: ").AppendInt(classID));
    return false;
}

// Null when the id is refused (with the accessor's warning after the check's)
// or not in the table.
const ObjectClassRecord* YorvuGameData::FindCheckedClass(int32_t classID,
                                                         const char* accessor) const
{
    if (!CheckClassID(classID)) {
        ReportWarning(YTextLong("Invalid classID in ") + accessor + ".");
        return nullptr;
    }
    // An id within the range but without a record gives null with no warning; callers that want
    // one must report it themselves.
    return objectClasses.Find(classID);
}

// Shared body of the name getters: the member pointer picks the text to copy, and accessor only
// goes into the warning. On false, out is unchanged; true means the record exists, even if its
// name is empty.
bool YorvuGameData::GetObjectClientName(int32_t classID, YTextShort ObjectClassRecord::*field,
                                        const char* accessor, YTextShort& out) const
{
    const ObjectClassRecord* record = FindCheckedClass(classID, accessor);
    if (record == nullptr) {
        return false;
    }
    out = record->*field;
    return true;
}

int32_t YorvuGameData::GetObjectClientCatID(int32_t classID) const
{
    const ObjectClassRecord* record = FindCheckedClass(classID, "GetObjectClientCatID");
    // 0 stands for a refused id, a missing record and a stored category of 0 alike.
    return record != nullptr ? record->CatID : 0;
}

// Looks the record up itself instead of using FindCheckedClass, because a missing record gets its
// own warning here. A refused id gives two warnings, the check's and this one.
uint8_t YorvuGameData::GetObjectClientConMode(int32_t classID) const
{
    if (!CheckClassID(classID)) {
        ReportWarning("Invalid classID in GetObjectClientConMode.");
        return 0;
    }
    const ObjectClassRecord* record = objectClasses.Find(classID);
    if (record == nullptr) {
        ReportWarning("Missing classID sought in GetObjectClientConMode.");
        return 0;
    }
    return record->ConMode;
}

// Follows the same steps as GetObjectClientConMode; a result of 0 can also be the stored value.
int32_t YorvuGameData::GetObjectClientRClassID(int32_t classID) const
{
    if (!CheckClassID(classID)) {
        ReportWarning("Invalid classID in GetObjectClientRClassID.");
        return 0;
    }
    const ObjectClassRecord* record = objectClasses.Find(classID);
    if (record == nullptr) {
        ReportWarning("Missing classID sought in GetObjectClientRClassID.");
        return 0;
    }
    return record->RClassID;
}

// This getter and the name getters below differ only in the member they pass and in the name used
// for the warning.
bool YorvuGameData::GetObjectClientClassName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::ClassName, "GetObjectClientClassName", out);
}

bool YorvuGameData::GetObjectClientDisplayName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::DisplayName, "GetObjectClientDisplayName",
                               out);
}

bool YorvuGameData::GetObjectClientColName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::ColName, "GetObjectClientColName", out);
}

bool YorvuGameData::GetObjectClientVolName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::VolName, "GetObjectClientVolName", out);
}

bool YorvuGameData::GetObjectClientRooName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::RooName, "GetObjectClientRooName", out);
}

bool YorvuGameData::GetObjectClientPlaceName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::PlaceName, "GetObjectClientPlaceName", out);
}

bool YorvuGameData::GetObjectClientMatchName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::MatchName, "GetObjectClientMatchName", out);
}

bool YorvuGameData::GetObjectClientSupportName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::SupportName, "GetObjectClientSupportName",
                               out);
}

// Reads the last of the nine names, which the loader fills from column 12.
bool YorvuGameData::GetObjectClientTrussName(int32_t classID, YTextShort& out) const
{
    return GetObjectClientName(classID, &ObjectClassRecord::TrussName, "GetObjectClientTrussName", out);
}
