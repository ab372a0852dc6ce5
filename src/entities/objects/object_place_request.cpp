/*
 * Builds the placement request by value and passes its address to the socket in a single Send. A
 * true result means only that a socket was given, because the outcome of Send is not looked at.
 */
#include "entities/objects/object_place_request.h"

#include "net/socket.h"

#include <cstring>

ObjectPlaceRequest MakeObjectPlace(uint32_t itemId, uint32_t classId, const YPosition& position)
{
    ObjectPlaceRequest request;
    // Any header byte other than id and totalLength goes out as zero instead of leftover stack
    // data.
    std::memset(static_cast<void*>(&request), 0, sizeof(request));
    request.header.id = ObjectPlaceRequestId;
    request.header.totalLength = sizeof(ObjectPlaceRequest);
    request.itemId = itemId;
    request.classId = classId;
    request.position.sector = position.sector;
    request.position.x = position.x;
    request.position.y = position.y;
    request.position.z = position.z;
    request.position.pitch = position.pitch;
    request.position.yaw = position.yaw;
    request.position.roll = position.roll;
    return request;
}

bool SendObjectPlace(YNetSocket* socket, uint32_t itemId, uint32_t classId, const YPosition& position)
{
    if (socket == nullptr)
        return false;
    const ObjectPlaceRequest request = MakeObjectPlace(itemId, classId, position);
    socket->Send(&request);
    return true;
}
