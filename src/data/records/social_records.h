// Small records of the social lists, the town and tribe lists, the building
// list and the infirmary list.
#pragma once

#include "core/text.h"
#include "world/position.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// One entry of the social lists and the member record of the rank request,
// 136 bytes:
//   0 value1 int32 | 4 value2 int32 | 8 name char[64] | 72 value3 int32 |
//   76 bytes u8[3] | 79 flags u8[55] | 134 pad[2]
struct SocialEntry {
    static constexpr size_t Size = 136;

    int32_t value1;
    int32_t value2;
    char name[64];
    int32_t value3;
    uint8_t bytes[3];
    uint8_t flags[55];
    uint8_t padding[2];

    // Numbers zero, name and flags empty.
    SocialEntry();
    // value1, value2, value3 and the flags zero; the name stays.
    void ClearValues();
    // value1, value2, value3 and the flags from source; the name stays.
    void AssignValues(const SocialEntry& source);
    // The whole entry from received bytes, the name cut at 63 characters.
    // False (entry as new) when size is below 136.
    bool Assign(const void* source, size_t size);
};

// One entry of the infirmary list, 136 bytes:
//   0 value1 int32 | 4 value2 int32 | 8 name1 char[64] | 72 name2 char[64]
struct InfirmaryEntry {
    static constexpr size_t Size = 136;

    int32_t value1;
    int32_t value2;
    char name1[64];
    char name2[64];

    // All zero and empty.
    InfirmaryEntry();
    // From received bytes, each name cut at 63 characters. False (entry as
    // new) when size is below 136.
    bool Assign(const void* source, size_t size);
};

#pragma pack(pop)

static_assert(sizeof(SocialEntry) == 136, "SocialEntry is 136 bytes");
static_assert(offsetof(SocialEntry, value3) == 72, "SocialEntry layout");
static_assert(offsetof(SocialEntry, flags) == 79, "SocialEntry layout");
static_assert(sizeof(InfirmaryEntry) == 136, "InfirmaryEntry is 136 bytes");

// A social entry whose owner keeps a 16-character tag right after it; the
// tag is copied with the values.
struct SocialEntryWithTag {
    SocialEntry entry;
    char tag[16];

    SocialEntryWithTag();
    // The entry's values and the 16 tag bytes as they are; the name stays.
    void AssignValues(const SocialEntryWithTag& source);
};

// One entry of the town window's list, 1100 bytes.
struct TownListEntry {
    int32_t id;
    int32_t value;
    char name[64];
    char text[1024];
    uint8_t padding[4];  // to the entry's 1100 bytes

    // All zero and empty.
    TownListEntry();
};

static_assert(sizeof(TownListEntry) == 1100, "TownListEntry is 1100 bytes");

// One entry of the tribe window's list.
struct TribeListEntry {
    int32_t id;
    char name[64];

    // All zero and empty.
    TribeListEntry();
};

// One row of the building list. The message carries the first 52 bytes:
//   0 id int32 | 4 position (28) | 32 values int32[5] ([1], [2] state codes)
// then the tribe name, which comes separately.
struct BuildingListRow {
    static constexpr size_t WireSize = 52;

    int32_t id;
    YPosition position;
    int32_t values[5];
    char tribeName[64];

    // All zero and empty.
    BuildingListRow();
    // The 52 bytes of a message row; the name is emptied. False (row as new)
    // when size is below 52.
    bool Assign(const void* source, size_t size);
    // Type 3 names the first state code (values[1]), type 4 the second
    // (values[2]), any other type code 0: 0 "none", 1 "active", 2 "inactive",
    // 3 "blocked", any other "none".
    void GetStatusText(int32_t type, YTextShort& text) const;
};
