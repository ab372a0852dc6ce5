// The requests the console's words build: ignore (208), social invitations
// (95) and spawn (25); the game-master request (24) is net/requests/gm_request.h.
// Each is built zero-filled with its header; the socket frames, packs and
// scrambles a copy.
#pragma once

#include "net/requests/gm_request.h"
#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t IgnoreRequestId = 208;
constexpr uint16_t SocialRequestId = 95;
constexpr uint16_t SpawnRequestId = 25;

#pragma pack(push, 1)

// Ignore request, 32 bytes:
//   +0   header    id 208, total length 32
//   +12  char[16]  player name, no terminator at 16 characters
//   +28  u8        1 ignore, 0 stop ignoring
//   +29  3 bytes padding
struct IgnoreRequest {
    YMessageHeader header;
    char name[16];
    uint8_t ignore;
    uint8_t padding[3];
};
static_assert(sizeof(IgnoreRequest) == 32, "request 208 is 32 bytes");

// Social request, 156 bytes:
//   +0   header    id 95, total length 156
//   +12  u32       sub-code
//   +16  u32       value
//   +20  u32       target id
//   +24  u32       value
//   +28  char[64]  text 1
//   +92  char[64]  text 2
struct SocialRequest {
    YMessageHeader header;
    uint32_t subCode;
    uint32_t value1;
    uint32_t targetId;
    uint32_t value2;
    char text1[64];
    char text2[64];
};
static_assert(sizeof(SocialRequest) == 156, "request 95 is 156 bytes");

// Spawn request, 136 bytes:
//   +0   header    id 25, total length 136
//   +12  u32       class id (0 when named)
//   +16  char[64]  class name, no terminator at 64 characters
//   +80  u32       position: sector index
//   +84  f32 x3    position: x, y (height), z
//   +96  f32 x3    position: pitch, yaw, roll
//   +108 f32       1.0
//   +112 f32       value 1
//   +116 f32       value 2
//   +120 u32       count
//   +124 u32       colour, ARGB
//   +128 u32       material id
//   +132 f32       quality
struct SpawnRequest {
    YMessageHeader header;
    uint32_t classId;
    char className[64];
    uint32_t sector;
    float x, y, z;
    float pitch, yaw, roll;
    float one;
    float value1;
    float value2;
    uint32_t count;
    uint32_t colour;
    uint32_t materialId;
    float quality;
};
static_assert(sizeof(SpawnRequest) == 136, "request 25 is 136 bytes");

#pragma pack(pop)

IgnoreRequest MakeIgnoreRequest(const char* name, bool ignore);
// Sub-code and the name in text 2 (cut at 63 characters); the rest zero.
SocialRequest MakeSocialInvite(uint32_t subCode, const char* name);
SpawnRequest MakeSpawnRequest();

// Copies the first Size characters of text into a request's field,
// zero-padded; a text of Size characters or more has no terminator.
template <size_t Size>
void CopyRequestText(char (&field)[Size], const char* text)
{
    size_t i = 0;
    for (; text != nullptr && i < Size && text[i] != '\0'; ++i)
        field[i] = text[i];
    for (; i < Size; ++i)
        field[i] = '\0';
}
