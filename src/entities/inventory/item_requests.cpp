/*
 * Builds the two item requests as packed structs and hands them to the socket. The send functions
 * check their arguments first, then call the matching Make function. Send gets a bare pointer, so
 * the size goes along only in the header's totalLength.
 */
#include "entities/inventory/item_requests.h"

#include "net/socket.h"

// The parameters are all int32_t and their order differs from the struct's, so swapped arguments
// compile unnoticed.
ItemMoveRequest MakeItemMove(int32_t itemId, int32_t sourceSlot, int32_t sourceContainerId, int32_t characterId,
                             int32_t sourceValue, int32_t targetItemId, int32_t targetSlot,
                             int32_t targetContainerId, int32_t secondId)
{
    // The braces zero reserved, flag and padding, which no line below assigns.
    ItemMoveRequest request = {};
    request.header.id = ItemMoveRequestId;
    request.header.totalLength = sizeof(ItemMoveRequest);
    request.itemId = itemId;
    request.targetItemId = targetItemId;
    request.sourceContainerId = sourceContainerId;
    request.targetContainerId = targetContainerId;
    request.characterId = characterId;
    request.secondId = secondId;
    request.sourceSlot = sourceSlot;
    request.targetSlot = targetSlot;
    request.sourceValue = sourceValue;
    return request;
}

EquipItemRequest MakeEquipItem(int32_t itemId, int32_t classId, int32_t toolSlot)
{
    EquipItemRequest request = {};
    request.header.id = EquipItemRequestId;
    request.header.totalLength = sizeof(EquipItemRequest);
    request.itemId = itemId;
    request.classId = classId;
    request.toolSlot = toolSlot;
    return request;
}

bool SendItemMove(YNetSocket* socket, int32_t itemId, int32_t sourceSlot, int32_t sourceContainerId,
                  int32_t characterId, int32_t sourceValue, int32_t targetItemId, int32_t targetSlot,
                  int32_t targetContainerId, int32_t secondId)
{
    if (socket == nullptr)
        return false;
    // Target id 0 is ruled out first, so a source container id of 0 does not block a move to an
    // empty place. With item 7 from container 9, targets 7 and 9 are refused, 0 and 8 sent.
    if (targetItemId != 0 && (targetItemId == sourceContainerId || targetItemId == itemId))
        return false;
    const ItemMoveRequest request = MakeItemMove(itemId, sourceSlot, sourceContainerId, characterId, sourceValue,
                                                 targetItemId, targetSlot, targetContainerId, secondId);
    socket->Send(&request);
    // True says only that the request was handed to the socket.
    return true;
}

bool SendEquipItem(YNetSocket* socket, int32_t itemId, int32_t classId, int32_t toolSlot)
{
    if (socket == nullptr)
        return false;
    const EquipItemRequest request = MakeEquipItem(itemId, classId, toolSlot);
    socket->Send(&request);
    return true;
}
