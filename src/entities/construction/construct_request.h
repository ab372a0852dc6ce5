// Request (and message) 82, the construction record: every construction
// operation sends it with its sub-code. Built zeroed on the stack, its
// fields set, sent and dropped.
#pragma once

#include "net/message_header.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t ConstructRequestId = 82;
// The support state of a re-seated construction site.
constexpr uint32_t ReseatSubCode = 129;

#pragma pack(push, 1)

// 1656 bytes:
//   +0 header (82, 1656) | +12 u32 sub-code | +16 u32 placement id |
//   +20 u32 object id | +24 u32 support state | +28 scheme record (1600) |
//   +1628 position (28)
struct ConstructRequest {
    static constexpr size_t SchemeSize = 1600;

    // Every byte zero, then the id and the length.
    ConstructRequest();

    YMessageHeader header;
    uint32_t subCode;
    uint32_t placementId;
    uint32_t objectId;
    uint32_t supportState;
    uint8_t scheme[SchemeSize];
    YPosition position;
};

#pragma pack(pop)

static_assert(sizeof(ConstructRequest) == 1656, "request 82 is 1656 bytes");
static_assert(offsetof(ConstructRequest, subCode) == 12 && offsetof(ConstructRequest, objectId) == 20 &&
                  offsetof(ConstructRequest, supportState) == 24 && offsetof(ConstructRequest, scheme) == 28 &&
                  offsetof(ConstructRequest, position) == 1628,
              "request 82 layout");
