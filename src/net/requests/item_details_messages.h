// The item-details request (181) a hovered icon slot sends and the server's
// answer (182) that fills the tooltip.
#pragma once

#include "data/records/item_record.h"
#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t ItemDetailsRequestId = 181;
constexpr uint16_t ItemDetailsMessageId = 182;

#pragma pack(push, 1)

// Request 181, 24 bytes:
//   +0 header (181, 24) | +12 int32 item id | +16 f32 anchor x: the icon
//   slot's left edge | +20 f32 anchor y: the slot's top edge
struct ItemDetailsRequest {
    YMessageHeader header;
    int32_t itemId;
    float anchorX;
    float anchorY;
};

#pragma pack(pop)

static_assert(sizeof(ItemDetailsRequest) == 24, "request 181 is 24 bytes");

ItemDetailsRequest MakeItemDetailsRequest(int32_t itemId, float anchorX, float anchorY);

// Message 182, 860 bytes:
//   +0 header | +12 f32 anchor x | +16 f32 anchor y (those of request 181) |
//   +20 the item in its wire form (ItemMessage, 840 bytes)
struct ItemDetails {
    static constexpr size_t MessageSize = 860;

    float anchorX = 0.0f;
    float anchorY = 0.0f;
    ItemRecord item;
};

// Reads a whole message 182 (header included). False, details unchanged,
// when the message is shorter than its fields or the item's text lengths
// ask for more than the message holds; every text is kept within its field
// and terminated.
bool ReadItemDetails(const uint8_t* message, size_t size, ItemDetails& details);
