/*
 * Fills the fixed-layout messages behind two item actions, putting an item down and closing a
 * container window, and leaves sending to the caller. One is handed back as raw bytes, the other
 * as a typed struct.
 */
#include "panels/hud/items/item_requests.h"

#include "world/character_requests.h"

#include <cstring>

std::vector<uint8_t> BuildPutDownRequest(uint32_t itemId, uint32_t firstValue, const YPosition& position,
                                         uint32_t amount, uint32_t secondValue)
{
    DetachRequest request;
    InitDetachRequest(request);
    request.objectId = itemId;
    // The two placement values and the amount have no named field in the shared release record, so
    // they are copied into its reserved bytes. Only the first four bytes of reserved1 are written
    // here.
    std::memcpy(request.reserved1, &firstValue, sizeof firstValue);
    request.sector = position.sector;
    request.x = position.x;
    request.y = position.y;
    request.z = position.z;
    request.pitch = position.pitch;
    request.yaw = position.yaw;
    request.roll = position.roll;
    std::memcpy(request.reserved2, &amount, sizeof amount);
    // Offset 4 lands right behind the four-byte amount, which puts this value at +60.
    std::memcpy(request.reserved2 + 4, &secondValue, sizeof secondValue);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&request);
    return std::vector<uint8_t>(bytes, bytes + sizeof request);
}

ContainerClosedRequest MakeContainerClosedRequest(uint32_t containerId, uint32_t lootId)
{
    ContainerClosedRequest request = {};
    request.header.id = 162;
    request.header.totalLength = sizeof(ContainerClosedRequest);
    request.containerId = containerId;
    request.lootId = lootId;
    return request;
}
