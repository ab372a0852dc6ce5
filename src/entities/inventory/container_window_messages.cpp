/*
 * Turns raw server messages into plain records for the container and object windows. Each reader
 * starts past the 12 header bytes, takes the fields in wire order and checks Ok after the last
 * fixed one. The caller's record is written only after that check, so a short message changes
 * nothing in it.
 */
#include "entities/inventory/container_window_messages.h"

#include "core/byte_reader.h"
#include "data/records/item_record.h"
#include "data/packed_text.h"

#include <algorithm>

namespace {

constexpr int32_t LootLocations = 36;

bool IsLootKind(int32_t kind) { return kind >= 0 && kind <= 2; }

} // namespace

bool ReadContainerClosed(const uint8_t* message, size_t size, ContainerClosedMessage& out)
{
    ByteReader reader(message, size);
    reader.Seek(12);
    const int32_t objectId = reader.I32();
    if (!reader.Ok())
        return false;
    // Resets the whole record, so containerId becomes 0 and no id from an earlier message stays
    // behind.
    out = ContainerClosedMessage();
    out.objectId = objectId;
    return true;
}

bool ReadContainersClosed(const uint8_t* message, size_t size, ContainerClosedMessage& out)
{
    ByteReader reader(message, size);
    reader.Seek(12);
    const int32_t containerId = reader.I32();
    const int32_t objectId = reader.I32();
    if (!reader.Ok())
        return false;
    out.containerId = containerId;
    out.objectId = objectId;
    return true;
}

bool ReadContainerOpen(const uint8_t* message, size_t size, ContainerOpenMessage& out)
{
    ByteReader reader(message, size);
    ContainerOpenMessage read;
    reader.Seek(12);
    read.containerId = reader.I32();
    read.value = reader.I32();
    read.kind = reader.I32();
    read.capacity = reader.I32();
    read.parentId = reader.I32();
    read.parentKind = reader.I32();
    ReadPosition(reader, read.position);
    reader.Seek(65);
    read.refreshOnly = reader.U8();
    reader.Seek(68);
    const int32_t sent = reader.I32();
    reader.Text(read.title, 64);
    if (!reader.Ok() || !reader.Seek(ContainerOpenMessage::ItemsOffset))
        return false;
    const size_t held = reader.Remaining() / ContainerOpenMessage::ItemSize;
    const size_t room = IsLootKind(read.kind) ? LootLocations : ItemContainer::ItemCount;
    // The sign test comes before the cast, which would turn a negative count into a huge one.
    // Division drops a partly held item: 1900 bytes leave 1764 after the offset, so 5 sent items
    // give 2.
    read.count = sent > 0 ? static_cast<int32_t>(std::min({static_cast<size_t>(sent), held, room})) : 0;
    // Points into the caller's buffer without a copy, so that buffer must outlive the use of
    // items.
    read.items = read.count > 0 ? message + ContainerOpenMessage::ItemsOffset : nullptr;
    out = read;
    return true;
}

bool ReadObjectPanel(const uint8_t* message, size_t size, ObjectPanelMessage& out)
{
    ByteReader reader(message, size);
    ObjectPanelMessage read;
    reader.Seek(12);
    read.windowId = reader.I32();
    read.objectId = reader.I32();
    read.kind = reader.I32();
    ReadPosition(reader, read.position);
    read.distance = reader.F32();
    if (!reader.Ok())
        return false;
    out = read;
    return true;
}
