/*
 * Serialises fixtures and game records into fixed-size byte records, field by field, so the order
 * of the writer calls is the wire layout. Small helpers handle the recurring shapes: integer
 * arrays, positions, fixed text fields, and several texts packed into one area with their lengths
 * stored ahead of it. The item writer's output is embedded whole in the object record. The sample
 * functions supply fixtures whose values reveal which field they came from.
 */
#include "protocol/record_writer.h"

#include "data/records/social_records.h"
#include "data/records/town_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Joins the texts without separators, cuts the result at areaSize and fills the rest with filler.
// "ab" and "cde" give "abcd" in an area of 4, and five characters plus three filler bytes in an
// area of 8. A reader can split the texts only by the length bytes written before the area.
void WritePacked(ByteWriter& writer, const std::vector<const std::string*>& texts, size_t areaSize,
                 uint8_t filler)
{
    std::string area;
    for (const std::string* text : texts) {
        area += *text;
    }
    area.resize(std::min(area.size(), areaSize));
    writer.Bytes(area.data(), area.size());
    for (size_t i = area.size(); i < areaSize; ++i) {
        writer.U8(filler);
    }
}

void Filler(ByteWriter& writer, uint8_t filler, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        writer.U8(filler);
    }
}

// Clamps before narrowing: a text of 300 characters gives 255, where the cast alone would give 44.
uint8_t LengthByte(const std::string& text)
{
    return static_cast<uint8_t>(std::min<size_t>(text.size(), 255));
}

// Stops at the first zero or at size, so a field filled to its last byte without a terminator is
// not read past its end. Bytes behind the terminator are dropped, and WriteField then writes zeros
// in their place.
std::string FieldText(const char* field, size_t size)
{
    size_t n = 0;
    while (n < size && field[n] != '\0') {
        ++n;
    }
    return std::string(field, n);
}

// The element count comes from the array type, so resizing an array in a fixture or record moves
// every field written after it.
template <size_t N>
void WriteInts(ByteWriter& writer, const int32_t (&values)[N])
{
    for (int32_t v : values) {
        writer.I32(v);
    }
}

}  // namespace

void WriteField(ByteWriter& writer, const std::string& text, size_t fieldSize)
{
    const size_t n = std::min(text.size(), fieldSize);
    writer.Bytes(text.data(), n);
    writer.Zeros(fieldSize - n);
}

// Takes 28 bytes: the sector and six floats, pitch before yaw before roll.
void WritePosition(ByteWriter& writer, const YPosition& position)
{
    writer.I32(position.sector)
        .F32(position.x)
        .F32(position.y)
        .F32(position.z)
        .F32(position.pitch)
        .F32(position.yaw)
        .F32(position.roll);
}

// The fractions are exact in binary, so a reader's result can be compared without a tolerance.
YPosition SamplePosition(int32_t sector)
{
    YPosition position;
    position.sector = sector;
    position.x = 10.5f;
    position.y = -2.25f;
    position.z = 511.75f;
    position.pitch = 0.125f;
    position.yaw = 3.0f;
    position.roll = -0.5f;
    return position;
}

// The fixed fields take 224 bytes, the seven length bytes follow, the text area starts at 231 and
// one filler byte at 839 completes the 840.
RecordBytes WriteItemMessage(const ItemFixture& item)
{
    ByteWriter w;
    w.I32(item.itemId).I32(item.classId);
    WriteInts(w, item.values);
    w.I32(item.value10).U32(item.colour);
    w.Bytes(item.flags, 3);
    Filler(w, item.filler, 1);
    WriteInts(w, item.values2);
    for (float r : item.reals) {
        w.F32(r);
    }
    WritePosition(w, item.position);
    w.I32(item.slot).I32(item.link);
    WriteInts(w, item.values3);
    w.I32(item.value4).F32(item.real4).I32(item.value5).U8(item.flag5);
    Filler(w, item.filler, 3);
    WriteInts(w, item.values6);
    w.U8(item.flag6);
    Filler(w, item.filler, 3);
    for (uint32_t v : item.shortSlots) {
        w.U32(v);
    }
    if (item.rawLengths) {
        w.Bytes(item.lengths, 7);
    } else {
        // The owner's length comes fourth, but its text is packed last below. Its start is
        // therefore the sum of the other six lengths, and it is the first text to be cut when the
        // area overflows.
        for (const std::string* text : {&item.name, &item.text2, &item.text3, &item.owner,
                                         &item.description, &item.perm1, &item.perm2}) {
            w.U8(LengthByte(*text));
        }
    }
    WritePacked(w, {&item.name, &item.text2, &item.text3, &item.description, &item.perm1,
                    &item.perm2, &item.owner},
                608, item.filler);
    Filler(w, item.filler, 1);
    return w.Release();
}

// The hundreds name the array and the last digit the index: 204 is values2[4], 608 is values6[8].
// Texts stay empty, so a caller that needs them sets them afterwards.
ItemFixture SampleItem()
{
    ItemFixture item;
    item.itemId = 70001;
    item.classId = 2155;
    for (int32_t i = 0; i < 10; ++i) {
        item.values[i] = 100 + i;
    }
    item.value10 = -7;
    item.colour = 0x80402010u;
    item.flags[0] = 1;
    item.flags[1] = 2;
    item.flags[2] = 255;
    for (int32_t i = 0; i < 6; ++i) {
        item.values2[i] = 200 + i;
    }
    item.reals[0] = 0.25f;
    item.reals[1] = 1.5f;
    item.reals[2] = -8.0f;
    item.position = SamplePosition(3241);
    item.slot = 27;
    item.link = 4;
    item.values3[0] = 300;
    item.values3[1] = 301;
    item.values3[2] = 302;
    item.value4 = 400;
    item.real4 = 0.75f;
    item.value5 = 500;
    item.flag5 = 5;
    for (int32_t i = 0; i < 9; ++i) {
        item.values6[i] = 600 + i;
    }
    item.flag6 = 6;
    // The high halves differ from a plain sign extension in several slots, so reading the whole
    // word gives another result than reading the signed low half.
    item.shortSlots[0] = 0x00011234u;   // low half 0x1234
    item.shortSlots[1] = 0xFFFF8001u;   // low half -32767
    item.shortSlots[2] = 0x0000FFFFu;   // low half -1
    item.shortSlots[3] = 7u;
    item.shortSlots[4] = 0xABCD0000u;   // low half 0
    item.shortSlots[5] = 0x7FFFu;
    return item;
}

// Thirteen 4-byte values and the position take 80 bytes; three lengths, the 448-byte area and one
// filler byte bring the record to 532. Unlike in the full item, the lengths and the packed texts
// share one order.
RecordBytes WriteCompactItem(const CompactItemFixture& item)
{
    ByteWriter w;
    w.I32(item.itemId).I32(item.classId).I32(item.quantity).I32(item.value10).U32(item.colour);
    w.I32(item.value5).I32(item.value3Second).I32(item.value3Third).I32(item.value4);
    w.I32(item.value6Third).I32(item.value6Ninth).F32(item.realSecond).F32(item.realThird);
    WritePosition(w, item.position);
    if (item.rawLengths) {
        w.Bytes(item.lengths, 3);
    } else {
        w.U8(LengthByte(item.text2)).U8(LengthByte(item.owner)).U8(LengthByte(item.description));
    }
    WritePacked(w, {&item.text2, &item.owner, &item.description}, 448, item.filler);
    Filler(w, item.filler, 1);
    return w.Release();
}

// The 840-byte item comes first, so the object's own position starts at 840 and its six remaining
// values at 868.
RecordBytes WriteObjectRecord(const ObjectFixture& object)
{
    ByteWriter w;
    const RecordBytes item = WriteItemMessage(object.item);
    w.Bytes(item.data(), item.size());
    WritePosition(w, object.position);
    w.F32(object.scale).I32(object.value1).I32(object.value2).U32(object.lightColour);
    w.F32(object.lightRange).F32(object.lightFade);
    return w.Release();
}

// Eight integers, two lengths and the 128-byte area make 162 bytes; no filler byte follows the
// area here.
RecordBytes WriteVendorHistory(const VendorHistoryFixture& sale)
{
    ByteWriter w;
    WriteInts(w, sale.values);
    if (sale.rawLengths) {
        w.Bytes(sale.lengths, 2);
    } else {
        w.U8(LengthByte(sale.text1)).U8(LengthByte(sale.text2));
    }
    WritePacked(w, {&sale.text1, &sale.text2}, 128, sale.filler);
    return w.Release();
}

// Numbers in the field names are byte offsets: value12 lies at 12, real56 at 56, value188 at 188.
// The two filler runs keep this true, padding 109 to 112 and 183 to 184. The names start at 192.
RecordBytes WriteScheme(const SchemeFixture& s)
{
    ByteWriter w;
    w.I32(s.id).I32(s.category).F32(s.real1).I32(s.value12).F32(s.real16);
    WriteInts(w, s.values);
    w.F32(s.real56).I32(s.value60);
    WriteInts(w, s.componentA);
    WriteInts(w, s.componentB);
    w.Bytes(s.componentC, 5);
    Filler(w, s.filler, 3);
    WriteInts(w, s.toolA);
    WriteInts(w, s.toolB);
    WriteInts(w, s.toolC);
    w.I32(s.value172).I32(s.value176);
    w.Bytes(s.bytes, 3);
    Filler(w, s.filler, 1);
    w.I32(s.value184).I32(s.value188);
    WriteField(w, s.name, 64);
    WriteField(w, s.displayName, 64);
    // Each group is written whole before the next, so the display name of component i lies 320
    // bytes after its name, not beside it.
    for (const std::string* names :
         {s.componentNames, s.componentDisplayNames, s.toolNames, s.toolDisplayNames}) {
        for (int32_t i = 0; i < 5; ++i) {
            WriteField(w, names[i], 64);
        }
    }
    return w.Release();
}

// Many values repeat their place in the record: value172 holds 172, and componentA starts at 640,
// ten times its offset of 64. A misread field thus shows where it was read from.
SchemeFixture SampleScheme()
{
    SchemeFixture s;
    s.id = 9001;
    s.category = 130;
    s.real1 = 42.5f;
    s.value12 = 12;
    s.real16 = 16.25f;
    for (int32_t i = 0; i < 9; ++i) {
        s.values[i] = 20 + i;
    }
    s.real56 = -5.5f;
    s.value60 = 60;
    for (int32_t i = 0; i < 5; ++i) {
        s.componentA[i] = 640 + i;
        s.componentB[i] = 840 + i;
        s.componentC[i] = static_cast<uint8_t>(104 + i);
        s.toolA[i] = 1120 + i;
        s.toolB[i] = 1320 + i;
        s.toolC[i] = 1520 + i;
        s.componentNames[i] = "component_" + std::to_string(i);
        s.componentDisplayNames[i] = "Component " + std::to_string(i);
        s.toolNames[i] = "tool_" + std::to_string(i);
        s.toolDisplayNames[i] = "Tool " + std::to_string(i);
    }
    s.value172 = 172;
    s.value176 = 176;
    s.bytes[0] = 1;
    // The top bit is set, so reading this byte as signed would give -128.
    s.bytes[1] = 0x80;
    s.bytes[2] = 3;
    s.value184 = 184;
    s.value188 = -188;
    s.name = "stone_axe";
    s.displayName = "Stone Axe";
    return s;
}

// Six 4-byte values, the flag and three filler bytes make 28 bytes.
RecordBytes WriteTribeHeader(const TribeHeader& header, uint8_t filler)
{
    ByteWriter w;
    w.I32(header.alignment).I32(header.banner).U32(header.colour1).U32(header.colour2);
    w.I32(header.value1).I32(header.value2).U8(header.flag);
    Filler(w, filler, 3);
    return w.Release();
}

// Writes 20 bytes per stock with no count in front, so a reader must know the number of stocks.
RecordBytes WriteTownDetails(const TownDetails& details)
{
    ByteWriter w;
    for (const TownStock& stock : details.stocks) {
        w.I32(stock.classId).F32(stock.amount).F32(stock.capacity).I32(stock.bonusType);
        w.I32(stock.value);
    }
    return w.Release();
}

// The parts add up to 136 bytes: 8, the 64-byte name, 4, then 3 and 55 single bytes and 2 of
// filler.
RecordBytes WriteSocialEntry(const SocialEntry& entry, uint8_t filler)
{
    ByteWriter w;
    w.I32(entry.value1).I32(entry.value2);
    WriteField(w, FieldText(entry.name, sizeof(entry.name)), 64);
    w.I32(entry.value3);
    w.Bytes(entry.bytes, 3);
    w.Bytes(entry.flags, 55);
    Filler(w, filler, 2);
    return w.Release();
}

RecordBytes WriteInfirmaryEntry(const InfirmaryEntry& entry)
{
    ByteWriter w;
    w.I32(entry.value1).I32(entry.value2);
    WriteField(w, FieldText(entry.name1, sizeof(entry.name1)), 64);
    WriteField(w, FieldText(entry.name2, sizeof(entry.name2)), 64);
    return w.Release();
}

// The id and position take 32 of the 52 bytes; the integers of row.values supply the other 20.
RecordBytes WriteBuildingRow(const BuildingListRow& row)
{
    ByteWriter w;
    w.I32(row.id);
    WritePosition(w, row.position);
    WriteInts(w, row.values);
    return w.Release();
}
