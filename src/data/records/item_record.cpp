/*
 * Turns raw message bytes into the item records that containers and the inventory hold. The
 * byte-reading Assign methods parse field by field into a temporary and take it over only when the
 * whole read succeeded; otherwise they clear the object and return false. ItemRecord then copies
 * the fields of a parsed message and cuts its texts out of the message's text area, using the
 * lengths sent beside it. Containers and the inventory hold their items by value and reset them
 * through ItemRecord::Clear.
 */
#include "data/records/item_record.h"

#include "core/byte_reader.h"
#include "data/packed_text.h"

#include <cstring>

namespace {

// Ending each text at its first character is enough, because Append looks for the terminator to
// find where to write.
void ClearTexts(ItemRecord& item)
{
    item.name[0] = '\0';
    item.text2[0] = '\0';
    item.text3[0] = '\0';
    item.description[0] = '\0';
    item.ownerName[0] = '\0';
    item.permName1[0] = '\0';
    item.permName2[0] = '\0';
}

// Keeps the low 16 bits as a signed value: 0x00012345 gives 0x2345, and 65535 gives -1.
int16_t LowHalf(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

// The fixed fields both item message readers take; reals[0] and the position
// are left to the caller.
void CopyCommonFields(ItemRecord& item, const ItemMessage& message)
{
    item.itemId = message.itemId;
    item.classId = message.classId;
    // The sizes of these copies come from the record's arrays, so the message's arrays must be at
    // least as long.
    std::memcpy(item.values, message.values, sizeof(item.values));
    item.value10 = message.value10;
    item.colour = message.colour;
    std::memcpy(item.flags, message.flags, sizeof(item.flags));
    std::memcpy(item.values2, message.values2, sizeof(item.values2));
    item.reals[1] = message.reals[1];
    item.reals[2] = message.reals[2];
    item.slot = message.slot;
    item.link = message.link;
    std::memcpy(item.values3, message.values3, sizeof(item.values3));
    item.value4 = message.value4;
    item.real4 = message.real4;
    item.value5 = message.value5;
    item.flag5 = message.flag5;
    std::memcpy(item.values6, message.values6, sizeof(item.values6));
    item.flag6 = message.flag6;
    // The message carries these six values in 32-bit slots, while the record stores 16 bits of
    // each.
    for (int32_t i = 0; i < 6; ++i) {
        item.shorts[i] = LowHalf(message.shortSlots[i]);
    }
}

}  // namespace

// The position and the text buffers are set here because Clear does not cover them.
ItemRecord::ItemRecord()
{
    position.Clear();
    std::memset(name, 0, sizeof(name));
    std::memset(text2, 0, sizeof(text2));
    std::memset(text3, 0, sizeof(text3));
    std::memset(description, 0, sizeof(description));
    std::memset(ownerName, 0, sizeof(ownerName));
    std::memset(permName1, 0, sizeof(permName1));
    std::memset(permName2, 0, sizeof(permName2));
    Clear();
}

// Resets the numeric fields and flags; slot and link go to -1, not 0. The position and the texts
// keep their contents.
void ItemRecord::Clear()
{
    std::memset(values, 0, sizeof(values));
    value10 = 0;
    colour = 0;
    std::memset(flags, 0, sizeof(flags));
    std::memset(values2, 0, sizeof(values2));
    std::memset(reals, 0, sizeof(reals));
    slot = -1;
    link = -1;
    std::memset(values3, 0, sizeof(values3));
    value4 = 0;
    real4 = 0.0f;
    value5 = 0;
    flag5 = 0;
    std::memset(values6, 0, sizeof(values6));
    flag6 = 0;
    std::memset(shorts, 0, sizeof(shorts));
    itemId = 0;
    classId = 0;
}

// Replaces the ids, name, link, quantity, values6[4], value10 and colour; everything else keeps
// its value. A null name gives an empty one, and a long name is cut to fit.
void ItemRecord::Set(int32_t newItemId, int32_t newClassId, const char* newName, int32_t newLink,
                     int32_t quantity, uint8_t flag)
{
    itemId = newItemId;
    classId = newClassId;
    CopyFieldText(name, sizeof(name), newName, sizeof(name));
    link = newLink;
    values[QuantityIndex] = quantity;
    values6[4] = flag;
    value10 = 0;
    colour = DefaultItemColour;
}

// Writes just the two ids, two entries of values2 and reals[1]. The slot and link fields are not
// touched.
void ItemRecord::SetSlotLink(int32_t newItemId, int32_t newClassId, int32_t a, int32_t b, float f)
{
    itemId = newItemId;
    classId = newClassId;
    values2[3] = a;
    values2[4] = b;
    reals[1] = f;
}

// Takes over the full message, including reals[0] and the position, which CopyCommonFields leaves
// out.
void ItemRecord::SetFromMessage(const ItemMessage& message)
{
    CopyCommonFields(*this, message);
    reals[0] = message.reals[0];
    position = message.position;
    // Must come before the appends below, which would otherwise continue the old texts.
    ClearTexts(*this);

    const uint8_t* n = message.lengths;
    PackedTextReader texts(message.texts, ItemMessage::TextAreaSize);
    // The order of these calls is the order of the texts in the area. Swapping two of them would
    // give each the other's characters.
    texts.Append(name, n[ItemMessage::NameLength]);
    texts.Append(text2, n[ItemMessage::Text2Length]);
    texts.Append(text3, n[ItemMessage::Text3Length]);
    texts.Append(description, n[ItemMessage::DescriptionLength]);
    texts.Append(permName1, n[ItemMessage::Perm1Length]);
    texts.Append(permName2, n[ItemMessage::Perm2Length]);
    texts.Append(ownerName, n[ItemMessage::OwnerLength]);
}

// Unlike SetFromMessage, this leaves reals[0], the position and both permission names as they are.
void ItemRecord::SetFromObject(const ItemMessage& message)
{
    CopyCommonFields(*this, message);

    // The owner's characters come after both permission names: pass over
    // them so that the owner is read from its own bytes.
    const uint8_t* n = message.lengths;
    PackedTextReader texts(message.texts, ItemMessage::TextAreaSize);
    texts.Append(name, n[ItemMessage::NameLength]);
    texts.Append(text2, n[ItemMessage::Text2Length]);
    texts.Append(text3, n[ItemMessage::Text3Length]);
    texts.Append(description, n[ItemMessage::DescriptionLength]);
    texts.Skip(n[ItemMessage::Perm1Length]);
    texts.Skip(n[ItemMessage::Perm2Length]);
    texts.Append(ownerName, n[ItemMessage::OwnerLength]);
}

// Writes only the fields the compact message carries; others, such as flags, slot and link, keep
// their values. The single array elements set here are the same ones that the full message fills
// as part of whole arrays.
void ItemRecord::UpdateFromMessage(const CompactItemMessage& message)
{
    itemId = message.itemId;
    classId = message.classId;
    values[QuantityIndex] = message.quantity;
    value10 = message.value10;
    colour = message.colour;
    value5 = message.value5;
    values3[1] = message.value3Second;
    values3[2] = message.value3Third;
    value4 = message.value4;
    values6[2] = message.value6Third;
    values6[8] = message.value6Ninth;
    reals[1] = message.realSecond;
    reals[2] = message.realThird;
    position = message.position;

    // The compact area has its own order: text2, owner, description.
    PackedTextReader texts(message.texts, CompactItemMessage::TextAreaSize);
    texts.Append(text2, message.text2Length);
    texts.Append(ownerName, message.ownerLength);
    texts.Append(description, message.descriptionLength);
}

ItemMessage::ItemMessage()
{
    position.Clear();
    Clear();
}

// Does not touch position, which is why the constructor clears that first.
void ItemMessage::Clear()
{
    itemId = 0;
    classId = 0;
    std::memset(values, 0, sizeof(values));
    value10 = 0;
    colour = 0;
    std::memset(flags, 0, sizeof(flags));
    padding59 = 0;
    std::memset(values2, 0, sizeof(values2));
    std::memset(reals, 0, sizeof(reals));
    slot = -1;
    link = -1;
    std::memset(values3, 0, sizeof(values3));
    value4 = 0;
    real4 = 0.0f;
    value5 = 0;
    flag5 = 0;
    std::memset(padding157, 0, sizeof(padding157));
    std::memset(values6, 0, sizeof(values6));
    flag6 = 0;
    std::memset(padding197, 0, sizeof(padding197));
    std::memset(shortSlots, 0, sizeof(shortSlots));
    std::memset(lengths, 0, sizeof(lengths));
    std::memset(texts, 0, sizeof(texts));
    padding839 = 0;
}

// Bytes of the text area in use. The cap keeps copies within the area even if the lengths add up
// to more than it holds.
size_t ItemMessage::TextByteCount() const
{
    return PackedTextCount(lengths, LengthCount, TextAreaSize);
}

// Copies the fixed part and then only the text bytes in use: lengths adding up to 40 copy 40
// bytes. Whatever lies behind them in this object's text area stays, so texts must be read by
// their lengths. The self check is needed because memcpy must not be given overlapping memory.
void ItemMessage::Assign(const ItemMessage& source)
{
    if (&source == this) {
        return;
    }
    std::memcpy(static_cast<void*>(this), &source, FixedSize);
    std::memcpy(texts, source.texts, source.TextByteCount());
}

// Reads one message from raw bytes. The order of the reads is the layout of the source, so a field
// added or moved here shifts everything after it.
bool ItemMessage::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    ItemMessage read;
    read.itemId = reader.I32();
    read.classId = reader.I32();
    for (int32_t& v : read.values) {
        v = reader.I32();
    }
    read.value10 = reader.I32();
    read.colour = reader.U32();
    reader.Bytes(read.flags, sizeof(read.flags));
    // Padding takes up room in the source, so it is skipped to keep the later fields in step; in
    // the temporary it stays zero.
    reader.Skip(1);
    for (int32_t& v : read.values2) {
        v = reader.I32();
    }
    for (float& v : read.reals) {
        v = reader.F32();
    }
    ReadPosition(reader, read.position);
    read.slot = reader.I32();
    read.link = reader.I32();
    for (int32_t& v : read.values3) {
        v = reader.I32();
    }
    read.value4 = reader.I32();
    read.real4 = reader.F32();
    read.value5 = reader.I32();
    read.flag5 = reader.U8();
    reader.Skip(sizeof(padding157));
    for (int32_t& v : read.values6) {
        v = reader.I32();
    }
    read.flag6 = reader.U8();
    reader.Skip(sizeof(padding197));
    for (int32_t& v : read.shortSlots) {
        v = reader.I32();
    }
    reader.Bytes(read.lengths, sizeof(read.lengths));
    // The lengths must be read first, since they decide how many text bytes follow. Nothing is
    // read after those, so the source may end at the last text byte in use.
    reader.Bytes(read.texts, read.TextByteCount());
    // The only check of the reader, made after the last read, so it has to cover all the reads
    // above.
    if (!reader.Ok()) {
        Clear();
        return false;
    }
    Assign(read);
    return true;
}

CompactItemMessage::CompactItemMessage()
{
    itemId = 0;
    classId = 0;
    quantity = 0;
    value10 = 0;
    colour = 0;
    value5 = 0;
    value3Second = 0;
    value3Third = 0;
    value4 = 0;
    value6Third = 0;
    value6Ninth = 0;
    realSecond = 0.0f;
    realThird = 0.0f;
    position.Clear();
    text2Length = 0;
    ownerLength = 0;
    descriptionLength = 0;
    std::memset(texts, 0, sizeof(texts));
    padding531 = 0;
}

// Works like ItemMessage's byte reader, but a failure puts a newly constructed message in place,
// so the position is reset too.
bool CompactItemMessage::Assign(const void* source, size_t size)
{
    ByteReader reader(source, size);
    CompactItemMessage read;
    read.itemId = reader.I32();
    read.classId = reader.I32();
    read.quantity = reader.I32();
    read.value10 = reader.I32();
    read.colour = reader.U32();
    read.value5 = reader.I32();
    read.value3Second = reader.I32();
    read.value3Third = reader.I32();
    read.value4 = reader.I32();
    read.value6Third = reader.I32();
    read.value6Ninth = reader.I32();
    read.realSecond = reader.F32();
    read.realThird = reader.F32();
    ReadPosition(reader, read.position);
    read.text2Length = reader.U8();
    read.ownerLength = reader.U8();
    read.descriptionLength = reader.U8();
    // The whole text area is read, however short the three lengths are, so the source must hold
    // all of it.
    reader.Bytes(read.texts, sizeof(read.texts));
    reader.Skip(1);
    if (!reader.Ok()) {
        *this = CompactItemMessage();
        return false;
    }
    *this = read;
    return true;
}

// scale starts at 1, not 0; item is set up by its own constructor.
YObjectRecord::YObjectRecord()
{
    position.Clear();
    scale = 1.0f;
    value1 = 0;
    value2 = 0;
    lightColour = 0;
    lightRange = 0.0f;
    lightFade = 0.0f;
}

// Reads an item message followed by the object's own position, scale, values and light. Every
// failure leaves a default object, so no half-read state remains.
bool YObjectRecord::Assign(const void* source, size_t size)
{
    if (source == nullptr || size < Size) {
        *this = YObjectRecord();
        return false;
    }
    YObjectRecord read;
    ByteReader reader(source, size);
    // The item is taken as a block of full size even when its texts are short, so the fields after
    // it start at a fixed offset.
    if (!read.item.Assign(reader.Take(ItemMessage::Size), ItemMessage::Size)) {
        *this = YObjectRecord();
        return false;
    }
    ReadPosition(reader, read.position);
    read.scale = reader.F32();
    read.value1 = reader.I32();
    read.value2 = reader.I32();
    read.lightColour = reader.U32();
    read.lightRange = reader.F32();
    read.lightFade = reader.F32();
    if (!reader.Ok()) {
        *this = YObjectRecord();
        return false;
    }
    *this = read;
    return true;
}

ItemContainer::ItemContainer()
{
    Clear();
}

// Forgets the container itself, ids and capacity included, as well as its items; Empty is the call
// that keeps the container.
void ItemContainer::Clear()
{
    containerId = 0;
    classId = 0;
    capacity = 0;
    free = 0;
    std::memset(reals, 0, sizeof(reals));
    for (ItemRecord& item : items) {
        item.Clear();
    }
}

// Clears first, so items held before are gone afterwards. The free count is stored as given, not
// worked out from the capacity.
void ItemContainer::Set(int32_t newContainerId, int32_t newClassId, int32_t newCapacity,
                        int32_t newFree, float r0, float r1, float r2, float r3)
{
    Clear();
    containerId = newContainerId;
    classId = newClassId;
    capacity = newCapacity;
    free = newFree;
    reals[0] = r0;
    reals[1] = r1;
    reals[2] = r2;
    reals[3] = r3;
}

// Clears the items but keeps the ids, capacity and reals. With a capacity of 20, free becomes 20
// again.
void ItemContainer::Empty()
{
    for (ItemRecord& item : items) {
        item.Clear();
    }
    free = capacity;
}

// Copies the item into the slot, replacing what was there. The index is checked against ItemCount,
// not against capacity, and free is not adjusted; the caller keeps that count.
bool ItemContainer::SetItem(const ItemRecord& item, int32_t index)
{
    if (index < 0 || index >= ItemCount) {
        return false;
    }
    items[index] = item;
    return true;
}

// Sets only the two plain fields; the items and containers are set up by their own constructors.
InventoryRecord::InventoryRecord()
{
    updated = 0;
    freeContainerSlots = 0;
}

// Goes through each element's own Clear, so the item texts and positions that ItemRecord::Clear
// leaves alone stay here as well. An emptied item is recognisable by its item id of 0.
void InventoryRecord::Clear()
{
    updated = 0;
    freeContainerSlots = 0;
    for (ItemRecord& item : items) {
        item.Clear();
    }
    for (ItemContainer& container : containers) {
        container.Clear();
    }
}
