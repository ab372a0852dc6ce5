// The tribe-name check the tribe-name window sends (169); the tribe window
// reads the answer.
#pragma once

#include "net/message_header.h"

#include <cstdint>

constexpr uint16_t TribeNameRequestId = 169;

#pragma pack(push, 1)

// Tribe-name check, 44 bytes:
//   +0  header     id 169, total length 44
//   +12 char[32]   the name, zero-padded; no terminator at 32 characters
struct TribeNameRequest {
    YMessageHeader header;
    char name[32];
};
static_assert(sizeof(TribeNameRequest) == 44, "request 169 is 44 bytes");

#pragma pack(pop)

// The first 32 characters of the name; a null name sends an empty one.
TribeNameRequest MakeTribeNameRequest(const char* name);
