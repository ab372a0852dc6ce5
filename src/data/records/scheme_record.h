// A crafting or construction scheme: the same 1600 bytes in memory and in
// the scheme messages.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

//   0 id int32 | 4 category int32 | 8 real1 f32 | 12 value12 int32 |
//   16 real16 f32 | 20 values int32[9] | 56 real56 f32 | 60 value60 int32 |
//   64 componentA int32[5] (0 = unused slot) | 84 componentB int32[5] |
//   104 componentC u8[5] | 109 pad[3] | 112 toolA int32[5] | 132 toolB int32[5] |
//   152 toolC int32[5] | 172 value172 int32 | 176 value176 int32 |
//   180 bytes u8[3] | 183 pad | 184 value184 int32 | 188 value188 int32 |
//   192 name char[64] | 256 displayName char[64] |
//   320 componentNames char[5][64] (icon "icon_" + name) |
//   640 componentDisplayNames char[5][64] | 960 toolNames char[5][64] |
//   1280 toolDisplayNames char[5][64]
struct SchemeRecord {
    static constexpr size_t Size = 1600;
    static constexpr int32_t SlotCount = 5;

    int32_t id;
    int32_t category;  // the crafting and construction lists are refilled by category
    float real1;
    int32_t value12;
    float real16;
    int32_t values[9];
    float real56;
    int32_t value60;
    int32_t componentA[SlotCount];
    int32_t componentB[SlotCount];
    uint8_t componentC[SlotCount];
    uint8_t padding109[3];
    int32_t toolA[SlotCount];
    int32_t toolB[SlotCount];
    int32_t toolC[SlotCount];
    int32_t value172;
    int32_t value176;
    uint8_t bytes[3];
    uint8_t padding183;
    int32_t value184;
    int32_t value188;
    char name[64];
    char displayName[64];
    char componentNames[SlotCount][64];
    char componentDisplayNames[SlotCount][64];
    char toolNames[SlotCount][64];
    char toolDisplayNames[SlotCount][64];

    // Every number zero, every name empty.
    SchemeRecord();
    // Constructs, then Assign: every name ends up terminated.
    SchemeRecord(const SchemeRecord& source);
    SchemeRecord& operator=(const SchemeRecord& source);

    // Every number and byte zero; the names stay.
    void ResetFields();
    // The same, and every name emptied.
    void Reset();
    // Every number and byte, and every name cut at 63 characters.
    void Assign(const SchemeRecord& source);
    // From received bytes, every name cut at 63 characters. False (record as
    // new) when size is below 1600.
    bool Assign(const void* source, size_t size);
};

#pragma pack(pop)

static_assert(sizeof(SchemeRecord) == 1600, "SchemeRecord is 1600 bytes");
static_assert(offsetof(SchemeRecord, componentA) == 64, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, componentC) == 104, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, toolA) == 112, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, bytes) == 180, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, name) == 192, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, componentNames) == 320, "SchemeRecord layout");
static_assert(offsetof(SchemeRecord, toolDisplayNames) == 1280, "SchemeRecord layout");
