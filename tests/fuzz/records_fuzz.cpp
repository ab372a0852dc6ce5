// The wire records of the game data as a message hands them over: the first
// byte picks the record, the rest are its received bytes. Each record read
// is then used the way the windows use it.
#include "data/records/item_record.h"
#include "data/records/scheme_record.h"
#include "data/records/social_records.h"
#include "data/records/town_record.h"
#include "data/records/vendor_history.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Hands the received bytes to one of ten record readers, picked from a table by the first byte.
// Nearly all of them stop when Assign refuses the bytes, and otherwise convert, copy or query the
// record they got. Four also pass the record's position through UsePosition. Results of the
// queries are ignored: what is exercised is that the calls complete on whatever values Assign
// accepted.
void UsePosition(YPosition position)
{
    const YPosition origin;
    position.Difference(origin);
    position.HorizontalDistance(origin);
    // The position is a by-value parameter, so the caller's record keeps its own; the zone
    // conversion comes after this step and works on the same local copy.
    NormalizePosition(position.sector, position.x, position.z);
    WorldSectorToZone(position);
}

void ReadItem(const uint8_t* data, size_t size)
{
    ItemMessage message;
    if (!message.Assign(data, size))
        return;
    std::unique_ptr<ItemRecord> record(new ItemRecord());
    record->SetFromMessage(message);
    // A second new record, so that SetFromObject does not start from fields SetFromMessage has
    // already filled.
    std::unique_ptr<ItemRecord> object(new ItemRecord());
    object->SetFromObject(message);
    ItemMessage copy;
    copy.Assign(message);
    UsePosition(message.position);
}

void ReadCompactItem(const uint8_t* data, size_t size)
{
    CompactItemMessage message;
    if (!message.Assign(data, size))
        return;
    std::unique_ptr<ItemRecord> record(new ItemRecord());
    // The record holds only its constructor's values here, so the update is applied to an
    // otherwise unfilled item.
    record->UpdateFromMessage(message);
    UsePosition(message.position);
}

void ReadObject(const uint8_t* data, size_t size)
{
    std::unique_ptr<YObjectRecord> object(new YObjectRecord());
    if (!object->Assign(data, size))
        return;
    std::unique_ptr<ItemRecord> record(new ItemRecord());
    record->SetFromObject(object->item);
    UsePosition(object->position);
}

void ReadVendorHistory(const uint8_t* data, size_t size)
{
    VendorHistoryMessage message;
    if (!message.Assign(data, size))
        return;
    VendorHistoryEntry entry;
    entry.SetFromMessage(message);
    VendorHistoryMessage copy;
    copy.Assign(message);
}

void ReadScheme(const uint8_t* data, size_t size)
{
    std::unique_ptr<SchemeRecord> scheme(new SchemeRecord());
    if (!scheme->Assign(data, size))
        return;
    // Copy construction and assignment are both run, the assignment onto an object that already
    // holds a full copy.
    std::unique_ptr<SchemeRecord> copy(new SchemeRecord(*scheme));
    *copy = *scheme;
}

void ReadTribeHeader(const uint8_t* data, size_t size)
{
    TribeHeader header;
    if (!header.Assign(data, size))
        return;
    std::unique_ptr<TribeInfo> tribe(new TribeInfo(header));
    // The four steps act on one object in turn, starting from whatever colours and banner the
    // header led to.
    tribe->NextColor1();
    tribe->PreviousColor2();
    tribe->NextBanner();
    tribe->PreviousBanner();
    YTextShort sizeName;
    GetTribeSizeName(header.value1, sizeName);
}

void ReadTownDetails(const uint8_t* data, size_t size)
{
    TownDetails details;
    if (!details.Assign(data, size))
        return;
    // Goes one past each end on purpose: with a StockCount of 8, k would run from -1 to 8, so
    // every getter must cope with an index outside the stock.
    for (int32_t k = -1; k <= TownDetails::StockCount; ++k) {
        details.GetClassId(k);
        details.GetAmount(k);
        details.GetCapacity(k);
        details.GetFillRatio(k);
        details.GetBonusType(k);
        details.GetValue(k);
        details.IsFull(k);
    }
    details.GetBonusFraction();
}

void ReadSocialEntry(const uint8_t* data, size_t size)
{
    SocialEntryWithTag entry;
    if (!entry.entry.Assign(data, size))
        return;
    SocialEntryWithTag copy;
    copy.AssignValues(entry);
}

void ReadInfirmaryEntry(const uint8_t* data, size_t size)
{
    InfirmaryEntry entry;
    // The result can be ignored because the entry is not used afterwards.
    entry.Assign(data, size);
}

void ReadBuildingRow(const uint8_t* data, size_t size)
{
    BuildingListRow row;
    if (!row.Assign(data, size))
        return;
    YTextShort text;
    for (int32_t type = 0; type <= 5; ++type)
        row.GetStatusText(type, text);
    UsePosition(row.position);
}

using RecordReader = void (*)(const uint8_t* data, size_t size);

// Indexed by the first byte, modulo the count.
constexpr RecordReader Readers[] = {
    ReadItem,        ReadCompactItem,   ReadObject,      ReadVendorHistory,  ReadScheme,
    ReadTribeHeader, ReadTownDetails,   ReadSocialEntry, ReadInfirmaryEntry, ReadBuildingRow,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Taken from the table, so adding a reader changes which record a given byte picks; with ten
    // entries, 23 picks index 3, ReadVendorHistory.
    constexpr size_t readerCount = sizeof(Readers) / sizeof(Readers[0]);
    // Needs at least one byte, which the check above ensures; a one-byte input gives the reader a
    // size of 0.
    Readers[data[0] % readerCount](data + 1, size - 1);
    return 0;
}
