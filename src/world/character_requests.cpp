/*
 * Fills the packed request structs and returns each as a byte vector the caller owns. A struct is
 * zeroed first, so reserved bytes go out as zero, then gets its header id, its total length and
 * its own fields.
 */
#include "world/character_requests.h"

namespace {

// Copies the record's memory as it lies, in the host's byte order, so Record must be a packed,
// trivially copyable struct.
template <typename Record>
std::vector<uint8_t> AsBytes(const Record& record)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof(Record));
}

} // namespace

void InitDetachRequest(DetachRequest& request)
{
    request = DetachRequest{};
    request.header.id = DetachRequestId;
    request.header.totalLength = sizeof(DetachRequest);
}

std::vector<uint8_t> BuildCharacterIdRequest(uint16_t requestId, uint32_t characterId)
{
    CharacterIdRequest request{};
    request.header.id = requestId;
    request.header.totalLength = sizeof(CharacterIdRequest);
    request.characterId = characterId;
    return AsBytes(request);
}

std::vector<uint8_t> BuildDetachRequest(uint32_t objectId, const YPosition& position)
{
    DetachRequest request;
    InitDetachRequest(request);
    request.objectId = objectId;
    request.sector = position.sector;
    request.x = position.x;
    request.y = position.y;
    request.z = position.z;
    request.pitch = position.pitch;
    request.yaw = position.yaw;
    request.roll = position.roll;
    return AsBytes(request);
}
