// The sector objects of server message 45.
//
// Message 45: 12-byte header, then
//   +12  u16  record count
//   +14  2    padding
//   +16  u32  sector number (row x world width + column)
//   +20  count x 44-byte records
// Record:
//   +0   u32      object id
//   +4   u32      class id
//   +8   u32      kind
//   +12  3 x f32  local x, y, z
//   +24  3 x f32  pitch, yaw, roll (radians)
//   +36  f32      scale
//   +40  u8       state byte
//   +41  3        padding
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t ObjectBatchHeaderSize = 20;
constexpr uint32_t SectorObjectRecordSize = 44;

struct SectorObjectRecord {
    uint32_t id = 0;
    uint32_t classId = 0;
    int32_t kind = 0;
    float x = 0, y = 0, z = 0;
    float pitch = 0, yaw = 0, roll = 0;
    float scale = 0;
    uint8_t state = 0;
};

// One record from entry; false when fewer than 44 bytes are given.
bool ReadSectorObjectRecord(const uint8_t* entry, size_t size, SectorObjectRecord& record);

// How many whole records a message 45 of size bytes carries for the count
// it announces: the count, or fewer when the message is shorter than the
// count says (short is then set).
uint32_t ObjectBatchRecordCount(uint32_t announced, size_t messageSize, bool& shortMessage);
