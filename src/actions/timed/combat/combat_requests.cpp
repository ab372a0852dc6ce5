/*
 * Builds the combat requests as packed values. Each builder zeroes its struct, has
 * MakeMessageHeader write the id and the struct's own size, and copies its arguments in without
 * checking or changing them. Ranges and sending are the caller's business.
 */
#include "actions/timed/combat/combat_requests.h"

#include "net/session_messages.h"

AttackRequest MakeAttackRequest(uint32_t targetId, uint32_t hand, float aimPitch, float progress, uint32_t direction)
{
    // The zero field at offset 20 has no assignment below and depends on this initialisation.
    AttackRequest request{};
    request.header = MakeMessageHeader(AttackRequestId, sizeof request);
    request.targetId = targetId;
    request.hand = hand;
    request.aimPitch = aimPitch;
    request.progress = progress;
    request.direction = direction;
    return request;
}

BowShotRequest MakeBowShotRequest(const YPosition& origin, float viewPitch)
{
    BowShotRequest request{};
    request.header = MakeMessageHeader(BowShotRequestId, sizeof request);
    // The position is copied field by field because assigning the whole origin would send its
    // angles too.
    request.origin.sector = origin.sector;
    request.origin.x = origin.x;
    request.origin.y = origin.y;
    request.origin.z = origin.z;
    request.viewPitch = viewPitch;
    return request;
}

ParryRequest MakeParryRequest(uint32_t mode, uint32_t directionCode, uint32_t hand)
{
    ParryRequest request{};
    request.header = MakeMessageHeader(ParryRequestId, sizeof request);
    request.mode = mode;
    request.directionCode = directionCode;
    request.hand = hand;
    return request;
}

ThrownDoneRequest MakeThrownDoneRequest(uint32_t objectId)
{
    ThrownDoneRequest request{};
    request.header = MakeMessageHeader(ThrownDoneRequestId, sizeof request);
    request.objectId = objectId;
    return request;
}
