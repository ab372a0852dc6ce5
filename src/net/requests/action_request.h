// The player's action request (111): starts, confirms or reports a skill
// action or a use. Built zero-filled and handed to the socket, which frames,
// packs and scrambles it.
#pragma once

#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t ActionRequestId = 111;
// Action 82: hiding (also sent when combat mode ends with a target).
constexpr uint32_t HidingAction = 82;

#pragma pack(push, 1)
// Action request, 28 bytes:
//   +0  header   id 111, total length 28
//   +12 u8       flag: 1 asks to start or confirms, 0 reports
//   +13 u8[3]    zero
//   +16 u32      action (skill id, 204 gathering, 82 hiding, 83 jumping)
//   +20 u32      value
//   +24 u32      extra (a float32 for some actions)
struct ActionRequest {
    YMessageHeader header;
    uint8_t flag;
    uint8_t pad[3];
    uint32_t action;
    uint32_t value;
    uint32_t extra;

    // Id 111, length 28, every other byte 0.
    void Init();
};
#pragma pack(pop)
static_assert(sizeof(ActionRequest) == 28, "request 111 is 28 bytes");
static_assert(offsetof(ActionRequest, flag) == 12 && offsetof(ActionRequest, action) == 16 &&
                  offsetof(ActionRequest, value) == 20 && offsetof(ActionRequest, extra) == 24,
              "request 111 layout");
