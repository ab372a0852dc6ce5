/*
 * Fills, clears and copies the fixed-size records behind the social, infirmary, town, tribe and
 * building lists. Where a record is read from received bytes, the fields go into a fresh local
 * record in wire order and the reader is checked once at the end. The target is therefore either
 * replaced as a whole or reset to its new state, not left half filled. The building row then turns
 * the state codes it received into display text.
 */
#include "data/records/social_records.h"

#include "core/byte_reader.h"
#include "data/packed_text.h"

#include <cstring>

SocialEntry::SocialEntry()
{
    value1 = 0;
    value2 = 0;
    std::memset(name, 0, sizeof(name));
    value3 = 0;
    std::memset(bytes, 0, sizeof(bytes));
    std::memset(flags, 0, sizeof(flags));
    std::memset(padding, 0, sizeof(padding));
}

void SocialEntry::ClearValues()
{
    value1 = 0;
    value2 = 0;
    value3 = 0;
    std::memset(flags, 0, sizeof(flags));
}

// The name, bytes and padding keep what this entry had, so source may describe someone else
// without changing whose entry this is.
void SocialEntry::AssignValues(const SocialEntry& source)
{
    value1 = source.value1;
    value2 = source.value2;
    value3 = source.value3;
    std::memmove(flags, source.flags, sizeof(flags));
}

bool SocialEntry::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    SocialEntry read;
    read.value1 = reader.I32();
    read.value2 = reader.I32();
    reader.Text(read.name, sizeof(read.name));
    read.value3 = reader.I32();
    reader.Bytes(read.bytes, sizeof(read.bytes));
    reader.Bytes(read.flags, sizeof(read.flags));
    // The two pad bytes are consumed to complete the 136 but not stored; they stay zero from the
    // constructor.
    reader.Skip(sizeof(read.padding));
    if (!reader.Ok()) {
        *this = SocialEntry();
        return false;
    }
    *this = read;
    return true;
}

InfirmaryEntry::InfirmaryEntry()
{
    value1 = 0;
    value2 = 0;
    std::memset(name1, 0, sizeof(name1));
    std::memset(name2, 0, sizeof(name2));
}

bool InfirmaryEntry::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    InfirmaryEntry read;
    read.value1 = reader.I32();
    read.value2 = reader.I32();
    reader.Text(read.name1, sizeof(read.name1));
    reader.Text(read.name2, sizeof(read.name2));
    if (!reader.Ok()) {
        *this = InfirmaryEntry();
        return false;
    }
    *this = read;
    return true;
}

SocialEntryWithTag::SocialEntryWithTag()
{
    std::memset(tag, 0, sizeof(tag));
}

void SocialEntryWithTag::AssignValues(const SocialEntryWithTag& source)
{
    entry.AssignValues(source.entry);
    std::memmove(tag, source.tag, sizeof(tag));
}

TownListEntry::TownListEntry()
{
    id = 0;
    value = 0;
    std::memset(name, 0, sizeof(name));
    std::memset(text, 0, sizeof(text));
    std::memset(padding, 0, sizeof(padding));
}

TribeListEntry::TribeListEntry()
{
    id = 0;
    std::memset(name, 0, sizeof(name));
}

BuildingListRow::BuildingListRow()
{
    id = 0;
    std::memset(values, 0, sizeof(values));
    std::memset(tribeName, 0, sizeof(tribeName));
}

bool BuildingListRow::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    BuildingListRow read;
    read.id = reader.I32();
    // The position must be read between id and values: 4 + 28 + 20 gives the 52 bytes. tribeName
    // is not among them, so set it after this call, since the final copy empties it.
    ReadPosition(reader, read.position);
    for (int32_t& v : read.values) {
        v = reader.I32();
    }
    if (!reader.Ok()) {
        *this = BuildingListRow();
        return false;
    }
    *this = read;
    return true;
}

void BuildingListRow::GetStatusText(int32_t type, YTextShort& text) const
{
    int32_t code = 0;
    // For example, type 4 with values[2] = 3 gives "blocked", while type 5 leaves code at 0 and
    // gives "none" whatever the values hold.
    if (type == 3) {
        code = values[1];
    } else if (type == 4) {
        code = values[2];
    }
    switch (code) {
    case 1:
        text = "active";
        break;
    case 2:
        text = "inactive";
        break;
    case 3:
        text = "blocked";
        break;
    default:
        text = "none";
        break;
    }
}
