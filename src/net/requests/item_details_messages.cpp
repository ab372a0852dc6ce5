/*
 * Builds the item-details request and decodes its answer, using locals so that a failed read
 * leaves the caller's details alone.
 */
#include "net/requests/item_details_messages.h"

#include "core/byte_reader.h"

ItemDetailsRequest MakeItemDetailsRequest(int32_t itemId, float anchorX, float anchorY)
{
    ItemDetailsRequest request = {};
    request.header.id = ItemDetailsRequestId;
    request.header.totalLength = sizeof(ItemDetailsRequest);
    request.itemId = itemId;
    request.anchorX = anchorX;
    request.anchorY = anchorY;
    return request;
}

bool ReadItemDetails(const uint8_t* message, size_t size, ItemDetails& details)
{
    ByteReader reader(message, size);
    reader.Take(MessageHeaderSize);
    const float x = reader.F32();
    const float y = reader.F32();
    if (!reader.Ok())
        return false;
    ItemMessage wire;
    // The item takes the rest of the message: in one of 860 bytes, 12 of header and 8 of anchors
    // leave 840 from offset 20.
    if (!wire.Assign(message + reader.Offset(), reader.Remaining()))
        return false;
    details.anchorX = x;
    details.anchorY = y;
    details.item.SetFromMessage(wire);
    return true;
}
