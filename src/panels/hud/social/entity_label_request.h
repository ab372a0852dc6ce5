// Request 214: the label the player wrote for an entity.
#pragma once

#include "net/message_header.h"

#include <cstdint>

constexpr uint16_t EntityLabelRequestId = 214;

#pragma pack(push, 1)
// Entity label request, 48 bytes:
//   +0   header    id 214, total length 48
//   +12  u32       entity id
//   +16  char[32]  the label, zero-padded; no terminator at 32 characters
struct EntityLabelRequest {
    YMessageHeader header;
    uint32_t entityId;
    char label[32];
};
#pragma pack(pop)
static_assert(sizeof(EntityLabelRequest) == 48, "request 214 is 48 bytes");

// The label's first 32 characters; the rest of the field zero.
EntityLabelRequest MakeEntityLabelRequest(uint32_t entityId, const char* label);
