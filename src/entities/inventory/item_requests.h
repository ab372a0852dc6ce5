// The requests that move items between slots and containers (117) and put
// an item on the tool belt (118). Built zeroed, every field written, so no
// byte of the client's memory reaches the server.
#pragma once

#include "net/message_header.h"

#include <cstdint>

class YNetSocket;

constexpr uint16_t ItemMoveRequestId = 117;
constexpr uint16_t EquipItemRequestId = 118;

#pragma pack(push, 1)

// Request 117, 56 bytes:
//   +0 header (117, 56) | +12 u32 0 | +16 item id | +20 id of the item in the
//   target position (0 empty) | +24 source container id | +28 target
//   container id | +32 character id | +36 second id | +40 source slot |
//   +44 target slot | +48 source value | +52 u8 0 | +53 3 zero bytes
struct ItemMoveRequest {
    YMessageHeader header;
    uint32_t reserved;
    int32_t itemId;
    int32_t targetItemId;
    int32_t sourceContainerId;
    int32_t targetContainerId;
    int32_t characterId;
    int32_t secondId;
    int32_t sourceSlot;
    int32_t targetSlot;
    int32_t sourceValue;
    uint8_t flag;
    uint8_t padding[3];
};

// Request 118, 24 bytes:
//   +0 header (118, 24) | +12 item id | +16 class id | +20 tool-belt slot
struct EquipItemRequest {
    YMessageHeader header;
    int32_t itemId;
    int32_t classId;
    int32_t toolSlot;
};

#pragma pack(pop)

static_assert(sizeof(ItemMoveRequest) == 56, "request 117 is 56 bytes");
static_assert(sizeof(EquipItemRequest) == 24, "request 118 is 24 bytes");

ItemMoveRequest MakeItemMove(int32_t itemId, int32_t sourceSlot, int32_t sourceContainerId, int32_t characterId,
                             int32_t sourceValue, int32_t targetItemId, int32_t targetSlot,
                             int32_t targetContainerId, int32_t secondId);
EquipItemRequest MakeEquipItem(int32_t itemId, int32_t classId, int32_t toolSlot);

// Sends request 117 on the socket. Nothing is sent (false) without a socket
// and for a move onto the item itself or onto the icon of the container it
// comes from (a target item id equal to the item's or the source container's
// id). Main thread, from the item windows' drag rules.
bool SendItemMove(YNetSocket* socket, int32_t itemId, int32_t sourceSlot, int32_t sourceContainerId,
                  int32_t characterId, int32_t sourceValue, int32_t targetItemId, int32_t targetSlot,
                  int32_t targetContainerId, int32_t secondId);
// Sends request 118; false without a socket.
bool SendEquipItem(YNetSocket* socket, int32_t itemId, int32_t classId, int32_t toolSlot);
