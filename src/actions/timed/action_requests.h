// The requests of the timed actions, each built whole by its one builder
// (request 111 is laid out in net/requests/action_request.h).
#pragma once

#include "net/requests/action_request.h"
#include "net/message_header.h"

#include <cstdint>

#pragma pack(push, 1)

// Request 143, use or interact (24 bytes): header (id 143, length 24), then
// u32 at 12, 16 and 20 (target id, class id or use code, a third value).
struct UseRequest {
    YMessageHeader header;
    uint32_t a;
    uint32_t b;
    uint32_t c;
};
static_assert(sizeof(UseRequest) == 24, "request 143 is 24 bytes");

// Request 148, gather from water (20 bytes): header, u32 0 at 12, u32 200
// at 16.
struct GatherWaterRequest {
    YMessageHeader header;
    uint32_t zero;
    uint32_t useCode;
};
static_assert(sizeof(GatherWaterRequest) == 20, "request 148 is 20 bytes");

// Requests 146 (cancel the pending action) and 147 (the action is done):
// the header alone.
struct ActionHeaderRequest {
    YMessageHeader header;
};
static_assert(sizeof(ActionHeaderRequest) == 12, "requests 146 and 147 are 12 bytes");

#pragma pack(pop)

constexpr uint16_t UseRequestId = 143;
constexpr uint16_t ActionCancelRequestId = 146;
constexpr uint16_t ActionDoneRequestId = 147;
constexpr uint16_t GatherWaterRequestId = 148;

// Id 111, length 28, everything else 0 (ActionRequest::Init).
ActionRequest MakeActionRequest();
ActionRequest MakeActionRequest(uint8_t flag, int32_t action, int32_t value, uint32_t extraBits = 0);
// The extra field holding a float's bits.
ActionRequest MakeActionRequestF(uint8_t flag, int32_t action, int32_t value, float extra);
UseRequest MakeUseRequest(uint32_t a, uint32_t b, uint32_t c);
GatherWaterRequest MakeGatherWaterRequest();
ActionHeaderRequest MakeActionCancelRequest();
ActionHeaderRequest MakeActionDoneRequest();
