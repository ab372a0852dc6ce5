// The requests the confirm dialog's answers send: the item discard (121),
// the trade answer (92), the tribe (98) and alliance (96) answers, the
// destroy-or-remove use (145), the scheme unlearn (79) and the container
// stack (183). Built zero-filled with their header; the socket frames,
// packs and scrambles a copy.
#pragma once

#include "data/records/item_record.h"
#include "net/message_header.h"

#include <cstddef>
#include <cstdint>

constexpr uint16_t ItemDiscardRequestId = 121;
constexpr uint16_t TradeMessageId = 92;
constexpr uint16_t AllianceMessageId = 96;
constexpr uint16_t TribeMessageId = 98;
constexpr uint16_t ItemActionRequestId = 145;
constexpr uint16_t UnlearnSchemeRequestId = 79;
constexpr uint16_t ContainerStackRequestId = 183;

#pragma pack(push, 1)

// Item discard, 20 bytes:
//   +0  header   id 121, total length 20
//   +12 u32      item id
//   +16 u32      amount
struct ItemDiscardRequest {
    YMessageHeader header;
    uint32_t itemId;
    uint32_t amount;
};
static_assert(sizeof(ItemDiscardRequest) == 20, "request 121 is 20 bytes");

// Trade message, 972 bytes:
//   +0   header      id 92, total length 972
//   +12  u32         sub-code
//   +16  u32         the player's id
//   +20  u32         the trade partner's id
//   +24  char[16]    the player's name, no terminator at 16 characters
//   +40  char[16]    the partner's name
//   +56  u8[28]      zero
//   +84  u32         item id
//   +88  u32         quantity
//   +92  u8[40]      zero
//   +132 ItemMessage an item in its wire form (840 bytes)
struct YMessage92 {
    YMessageHeader header;
    uint32_t subCode;
    uint32_t playerId;
    uint32_t partnerId;
    char playerName[16];
    char partnerName[16];
    uint8_t reserved1[28];
    uint32_t itemId;
    uint32_t quantity;
    uint8_t reserved2[40];
    ItemMessage item;

    // Id 92, length 972, every field 0 and the item empty.
    YMessage92();
};
static_assert(sizeof(YMessage92) == 972, "message 92 is 972 bytes");
static_assert(offsetof(YMessage92, playerName) == 24 && offsetof(YMessage92, partnerName) == 40 &&
                  offsetof(YMessage92, itemId) == 84 && offsetof(YMessage92, item) == 132,
              "message 92 layout");

// Alliance message, 124 bytes:
//   +0  header   id 96, total length 124
//   +12 u32      sub-code
//   +16 u32      zero in the answers
//   +20 u32      value
//   +24 u8[100]  zero
struct YMessage96 {
    YMessageHeader header;
    uint32_t subCode;
    uint32_t first;
    uint32_t value;
    uint8_t reserved[100];

    // Id 96, length 124, every other byte 0.
    YMessage96();
};
static_assert(sizeof(YMessage96) == 124, "message 96 is 124 bytes");

// Tribe message, 80 bytes:
//   +0  header   id 98, total length 80
//   +12 u32      sub-code
//   +16 u32      value
//   +20 u8[60]   zero in the answers
struct YMessage98 {
    YMessageHeader header;
    uint32_t subCode;
    uint32_t value;
    uint8_t reserved[60];

    // Id 98, length 80, every other byte 0.
    YMessage98();
};
static_assert(sizeof(YMessage98) == 80, "message 98 is 80 bytes");

// Item action, 28 bytes:
//   +0  header   id 145, total length 28
//   +12 u32      object id
//   +16 u32      action code
//   +20 u32      zero
//   +24 u8       flag
//   +25 u8[3]    zero
struct ItemActionRequest {
    YMessageHeader header;
    uint32_t objectId;
    uint32_t action;
    uint32_t third;
    uint8_t flag;
    uint8_t reserved[3];

    // Id 145, length 28, ids 0, flag 1.
    void Init();
};
static_assert(sizeof(ItemActionRequest) == 28, "request 145 is 28 bytes");

// Scheme unlearn (79) and container stack (183), 16 bytes:
//   +0  header   id, total length 16
//   +12 u32      scheme id or container id
struct IdRequest {
    YMessageHeader header;
    uint32_t id;
};
static_assert(sizeof(IdRequest) == 16, "an id request is 16 bytes");

#pragma pack(pop)

ItemDiscardRequest MakeItemDiscardRequest(uint32_t itemId, uint32_t amount);
// Sub-code 14 accepts the trade invitation, 13 declines it; names cut to 16
// characters.
YMessage92 MakeTradeAnswer(uint32_t subCode, uint32_t playerId, const char* playerName, uint32_t partnerId,
                           const char* partnerName);
YMessage96 MakeAllianceAnswer(uint32_t subCode, uint32_t value);
YMessage98 MakeTribeAnswer(uint32_t subCode, uint32_t value);
ItemActionRequest MakeItemActionRequest(uint32_t objectId, uint32_t action);
IdRequest MakeUnlearnSchemeRequest(uint32_t schemeId);
IdRequest MakeContainerStackRequest(uint32_t containerId);
