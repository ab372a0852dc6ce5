// The game-master request (message 24): a command code, four values and two
// texts. Built zero-filled with its header; the socket frames, packs and
// scrambles a copy.
#pragma once

#include "net/message_header.h"

#include <cstdint>

constexpr uint16_t GmRequestId = 24;
// The hide code the free camera's switch sends.
constexpr uint32_t GmHideCode = 14;

#pragma pack(push, 1)

// Game-master request, 160 bytes:
//   +0   header    id 24, total length 160
//   +12  u32       command code
//   +16  u32       value A
//   +20  u32       value B
//   +24  u32       value C
//   +28  u32       value D (a float for some codes)
//   +32  char[64]  text 1, no terminator at 64 characters
//   +96  char[64]  text 2, the same
struct GMRequest {
    YMessageHeader header;
    uint32_t code;
    uint32_t valueA;
    uint32_t valueB;
    uint32_t valueC;
    uint32_t valueD;
    char text1[64];
    char text2[64];
};
static_assert(sizeof(GMRequest) == 160, "request 24 is 160 bytes");

#pragma pack(pop)

// All zero but the header and the code.
GMRequest MakeGmRequest(uint32_t code);
