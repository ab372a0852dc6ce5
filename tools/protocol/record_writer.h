// Writers of the item, town, social and scheme wire records: each
// lays the fields out byte by byte as the server sends them.
#pragma once

#include "core/byte_writer.h"
#include "world/position.h"

#include <cstdint>
#include <string>
#include <vector>

struct TribeHeader;
struct TownDetails;
struct SocialEntry;
struct InfirmaryEntry;
struct BuildingListRow;

using RecordBytes = std::vector<uint8_t>;

// A text in a fixed field: at most fieldSize bytes of text, zero-padded; a
// text of fieldSize characters or more fills the field without terminator.
void WriteField(ByteWriter& writer, const std::string& text, size_t fieldSize);
void WritePosition(ByteWriter& writer, const YPosition& position);

// A position whose every field differs.
YPosition SamplePosition(int32_t sector);

// The full item message (840 bytes). Texts are packed without terminators;
// the packed bytes are cut at the end of the 608-byte area.
struct ItemFixture {
    int32_t itemId = 0;
    int32_t classId = 0;
    int32_t values[10] = {};
    int32_t value10 = 0;
    uint32_t colour = 0;
    uint8_t flags[3] = {};
    int32_t values2[6] = {};
    float reals[3] = {};
    YPosition position;
    int32_t slot = -1;
    int32_t link = -1;
    int32_t values3[3] = {};
    int32_t value4 = 0;
    float real4 = 0.0f;
    int32_t value5 = 0;
    uint8_t flag5 = 0;
    int32_t values6[9] = {};
    uint8_t flag6 = 0;
    uint32_t shortSlots[6] = {};
    std::string name, text2, text3, owner, description, perm1, perm2;
    // When set, these length bytes (name, text2, text3, owner, description,
    // perm1, perm2) are written instead of the texts' own lengths.
    bool rawLengths = false;
    uint8_t lengths[7] = {};
    // Written into every padding byte and the unused end of the text area.
    uint8_t filler = 0;
};
RecordBytes WriteItemMessage(const ItemFixture& item);
// An item fixture with a distinct value in every fixed field.
ItemFixture SampleItem();

// The vendor-list entry (532 bytes); texts text2, owner, description.
struct CompactItemFixture {
    int32_t itemId = 0;
    int32_t classId = 0;
    int32_t quantity = 0;
    int32_t value10 = 0;
    uint32_t colour = 0;
    int32_t value5 = 0;
    int32_t value3Second = 0;
    int32_t value3Third = 0;
    int32_t value4 = 0;
    int32_t value6Third = 0;
    int32_t value6Ninth = 0;
    float realSecond = 0.0f;
    float realThird = 0.0f;
    YPosition position;
    std::string text2, owner, description;
    bool rawLengths = false;
    uint8_t lengths[3] = {};
    uint8_t filler = 0;
};
RecordBytes WriteCompactItem(const CompactItemFixture& item);

// The world object entry (892 bytes).
struct ObjectFixture {
    ItemFixture item;
    YPosition position;
    float scale = 1.0f;
    int32_t value1 = 0;
    int32_t value2 = 0;
    uint32_t lightColour = 0;
    float lightRange = 0.0f;
    float lightFade = 0.0f;
};
RecordBytes WriteObjectRecord(const ObjectFixture& object);

// One sale of the vendor history (162 bytes).
struct VendorHistoryFixture {
    int32_t values[8] = {};
    std::string text1, text2;
    bool rawLengths = false;
    uint8_t lengths[2] = {};
    uint8_t filler = 0;
};
RecordBytes WriteVendorHistory(const VendorHistoryFixture& sale);

// The scheme record (1600 bytes).
struct SchemeFixture {
    int32_t id = 0;
    int32_t category = 0;
    float real1 = 0.0f;
    int32_t value12 = 0;
    float real16 = 0.0f;
    int32_t values[9] = {};
    float real56 = 0.0f;
    int32_t value60 = 0;
    int32_t componentA[5] = {};
    int32_t componentB[5] = {};
    uint8_t componentC[5] = {};
    int32_t toolA[5] = {};
    int32_t toolB[5] = {};
    int32_t toolC[5] = {};
    int32_t value172 = 0;
    int32_t value176 = 0;
    uint8_t bytes[3] = {};
    int32_t value184 = 0;
    int32_t value188 = 0;
    std::string name, displayName;
    std::string componentNames[5], componentDisplayNames[5], toolNames[5], toolDisplayNames[5];
    uint8_t filler = 0;
};
RecordBytes WriteScheme(const SchemeFixture& scheme);
SchemeFixture SampleScheme();

// Town and social records, written from the field values of the records.
RecordBytes WriteTribeHeader(const TribeHeader& header, uint8_t filler = 0);
RecordBytes WriteTownDetails(const TownDetails& details);
RecordBytes WriteSocialEntry(const SocialEntry& entry, uint8_t filler = 0);
RecordBytes WriteInfirmaryEntry(const InfirmaryEntry& entry);
// The 52 bytes of a building list row.
RecordBytes WriteBuildingRow(const BuildingListRow& row);
