// Server messages about world characters as the server lays them out: the
// spawn (102), the 68-byte movement snapshot record (105 at +12, 106 from
// +16) and the state messages 56, 57, 58 and 60.
#pragma once

#include "core/byte_writer.h"
#include "protocol/message_builder.h"

#include <cstdint>

struct SpawnFields {
    uint32_t id = 0;
    int32_t sector = 0;
    float x = 0.0f, y = 1.0f, z = 0.0f, yaw = 0.0f;
    float scale = 1.0f;
    float halfX = 0.5f, halfY = 1.0f, halfZ = 0.5f;
    const char* name = "Walker";
    uint32_t mountId = 0;
    uint32_t riderId = 0;
    int32_t classId = 7;
    int32_t kind = 1;  // 1: a player's character
    int32_t creatureClass = 50000;
    const char* modelName = "human";
    // Appearance values in message order: 0, 1, 2 (gender), 3 (body
    // variant), 6 (head), 5 (skin colour), 7 (eyes), 8 (hair), 9 (hair
    // colour), 10 (beard); then the weight.
    int32_t looks[10] = {};
    int32_t weight = 0;
};

// 448 bytes; the fields after the header in order.
inline MessageBytes SpawnMessage(const SpawnFields& s)
{
    ByteWriter w;
    w.U32(s.id).I32(s.classId).I32(s.kind).I32(s.creatureClass).I32(0);
    w.Text(s.name, 64).Text(s.modelName, 64).Text(s.name, 64).Text("", 64).Text("", 32).Text("", 16);
    for (int32_t value : s.looks)
        w.I32(value);
    w.Zeros(4).I32(s.weight).F32(10.0f);
    w.I32(s.sector).F32(s.x).F32(s.y).F32(s.z).F32(s.yaw).F32(s.scale);
    w.F32(s.halfX).F32(s.halfY).F32(s.halfZ).F32(2.0f);
    w.U32(s.mountId).I32(0).U32(s.riderId).Zeros(4).U8(0).Zeros(3);
    return BuildMessage(102, w);
}

struct SnapshotFields {
    uint32_t id = 0;
    int32_t sector = 0;
    float x = 0.0f, y = 1.0f, z = 0.0f;
    float heading = 0.0f;
    float lookPitch = 0.0f;
    uint16_t animation = 0;
    float speed = 0.0f;
    uint32_t riderId = 0;
    uint8_t rate = 10;
};

inline ByteWriter& WriteSnapshotRecord(ByteWriter& w, const SnapshotFields& s)
{
    w.U32(s.id).I32(s.sector).F32(s.x).F32(s.y).F32(s.z).Zeros(12);
    w.F32(s.heading).F32(s.lookPitch).U16(s.animation).Zeros(2);
    w.U32(0).U32(0xDEADBEEF).U32(0x7FFFFFFF).F32(s.speed).U32(s.riderId).U8(s.rate).Zeros(3);
    return w;
}

// The record alone (68 bytes), as one entry of message 106.
inline MessageBytes SnapshotRecord(const SnapshotFields& s)
{
    ByteWriter w;
    WriteSnapshotRecord(w, s);
    return MessageBytes(w.Data(), w.Data() + w.Size());
}

// Message 105: the record at +12.
inline MessageBytes SnapshotMessage(const SnapshotFields& s)
{
    ByteWriter w;
    return BuildMessage(105, WriteSnapshotRecord(w, s));
}
