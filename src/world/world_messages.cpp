/*
 * Fills the outgoing requests that carry a player id and decodes incoming zone-load and relocation
 * messages field by field, with the reader's final state telling whether the bytes sufficed.
 */
#include "world/world_messages.h"

#include "core/byte_reader.h"

YPlayerRequest MakePlayerRequest(uint16_t id, uint32_t playerId)
{
    YPlayerRequest request = {};
    request.header.id = id;
    request.header.totalLength = sizeof(YPlayerRequest);
    request.playerId = playerId;
    return request;
}

bool ReadZoneLoad(const uint8_t* message, size_t size, ZoneLoadMessage& out)
{
    ByteReader reader(message, size);
    reader.Skip(MessageHeaderSize);
    out.zoneNumber = reader.U32();
    for (char(&text)[64] : out.texts)
        reader.Text(text, 64);
    return reader.Ok();
}

bool ReadRelocate(const uint8_t* message, size_t size, RelocateMessage& out)
{
    ByteReader reader(message, size);
    reader.Skip(MessageHeaderSize);
    out.characterId = reader.U32();
    out.afterDeath = reader.U8() != 0;
    // The flag byte sits at +16 and the sector at +20, so three bytes are passed over.
    reader.Skip(3);
    out.sector = reader.I32();
    out.x = reader.F32();
    out.y = reader.F32();
    out.z = reader.F32();
    return reader.Ok();
}
