// The server's messages about container windows, read from the whole
// message (header included) through the bounds-checked reader:
//   158  +12 u32 an object whose windows close (20 bytes from the router's
//        check on, 16 read here)
//   162  +12 u32 container id, +16 u32 object id
//   163  +12 container id, +16 a value for the record header, +20 kind,
//        +24 capacity, +28 parent id, +32 parent kind, +36 position (28),
//        +65 u8 refresh only, +68 u32 item count, +72 title (64), +136 the
//        items, 840 bytes each
//   168  +12 window id, +16 object id, +20 kind, +24 position (28),
//        +52 f32 distance
// Each reader answers false, and leaves its record as it was made, when
// the message is shorter than its fixed fields.
#pragma once

#include "core/text.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

struct ContainerClosedMessage {
    int32_t objectId = 0;
    int32_t containerId = 0;
};

struct ContainerOpenMessage {
    static constexpr size_t ItemsOffset = 136;
    static constexpr size_t ItemSize = 840;

    int32_t containerId = 0;
    int32_t value = 0;
    int32_t kind = 0;
    int32_t capacity = 0;
    int32_t parentId = 0;
    int32_t parentKind = 0;
    YPosition position;
    uint8_t refreshOnly = 0;
    // The items to read: the count sent, but no more than the message holds
    // and than the record that takes them (64 container places, 36 looted
    // locations for the loot kinds 0 to 2); 0 for a negative count.
    int32_t count = 0;
    YTextShort title;
    const uint8_t* items = nullptr;  // into the message; count items of 840 bytes
};

struct ObjectPanelMessage {
    int32_t windowId = 0;
    int32_t objectId = 0;
    int32_t kind = 0;
    YPosition position;
    float distance = 0.0f;
};

bool ReadContainerClosed(const uint8_t* message, size_t size, ContainerClosedMessage& out);   // 158
bool ReadContainersClosed(const uint8_t* message, size_t size, ContainerClosedMessage& out);  // 162
bool ReadContainerOpen(const uint8_t* message, size_t size, ContainerOpenMessage& out);       // 163
bool ReadObjectPanel(const uint8_t* message, size_t size, ObjectPanelMessage& out);            // 168
