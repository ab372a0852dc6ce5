// The player's view of a tribe and its town: the tribe's description, the
// town's three stocks and the town record that holds them with the lists
// the tribe and town windows show.
#pragma once

#include "core/text.h"
#include "data/records/social_records.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The twelve tribe colours (ARGB) in stepping order; the last one is the
// colour of a new tribe.
constexpr int32_t TribeColourCount = 12;
extern const uint32_t TribeColours[TribeColourCount];
constexpr uint32_t DefaultTribeColour = 0xFFF8F8FFu;

// Highest tribe banner index (the images "tribe_banner_" + index).
constexpr int32_t LastTribeBanner = 10;

#pragma pack(push, 1)

// The first fields of a tribe's description, as a message carries them,
// 28 bytes:
//   0 alignment int32 (1 neutral, 2 good, 3 evil, 0 none) | 4 banner int32 |
//   8 colour1 u32 | 12 colour2 u32 (ARGB) | 16 value1 int32 | 20 value2 int32 |
//   24 flag u8 | 25 pad[3]
struct TribeHeader {
    static constexpr size_t Size = 28;

    int32_t alignment;
    int32_t banner;
    uint32_t colour1;
    uint32_t colour2;
    int32_t value1;
    int32_t value2;
    uint8_t flag;
    uint8_t padding[3];

    // Both colours DefaultTribeColour, everything else 0.
    TribeHeader();
    // From received bytes; false (header as new) when size is below 28.
    bool Assign(const void* source, size_t size);
};

// One stock of a town, 20 bytes:
//   0 classId int32 (the stocked goods) | 4 amount f32 | 8 capacity f32 |
//   12 bonusType int32 | 16 value int32
struct TownStock {
    int32_t classId;
    float amount;
    float capacity;
    int32_t bonusType;
    int32_t value;
};

// The town's three stocks, 60 bytes, stock k at byte 20k; stock 0 is the
// upkeep.
struct TownDetails {
    static constexpr size_t Size = 60;
    static constexpr int32_t StockCount = 3;
    static constexpr int32_t DefaultUpkeepClass = 2155;

    TownStock stocks[StockCount];

    // Class 2155 in stock 0, every other byte 0.
    TownDetails();
    // From received bytes; false (details as new) when size is below 60.
    bool Assign(const void* source, size_t size);

    // Per stock; a stock index outside 0..2 gives 0.
    int32_t GetClassId(int32_t k) const;
    // Amount and capacity rounded up to whole numbers.
    int32_t GetAmount(int32_t k) const;
    int32_t GetCapacity(int32_t k) const;
    // amount / capacity; 0 when the capacity is 0.
    float GetFillRatio(int32_t k) const;
    int32_t GetBonusType(int32_t k) const;
    int32_t GetValue(int32_t k) const;
    // amount >= capacity; false for a stock index outside 0..2.
    bool IsFull(int32_t k) const;
    // The upkeep stock's fill mapped to the tribe bonus: no bonus at 20 % or
    // less, all of it from 70 %; 0 when the capacity is 0.
    float GetBonusFraction() const;
};

#pragma pack(pop)

static_assert(sizeof(TribeHeader) == 28, "TribeHeader is 28 bytes");
static_assert(offsetof(TribeHeader, flag) == 24, "TribeHeader layout");
static_assert(sizeof(TownStock) == 20, "TownStock is 20 bytes");
static_assert(sizeof(TownDetails) == 60, "TownDetails is 60 bytes");

// A tribe's description.
struct TribeInfo {
    static constexpr int32_t TextCount = 5;

    TribeHeader header;
    char name[64];
    char texts[TextCount][1024];  // the information window shows texts[2] and texts[4]

    // Header as new, name and texts empty.
    TribeInfo();
    // The same, then the header copied.
    explicit TribeInfo(const TribeHeader& source);
    // Header, name (cut at 63 characters) and texts (cut at 1023).
    void Assign(const TribeInfo& source);
    // Each cut at 1023 characters; null gives the empty text.
    void SetTexts(const char* t1, const char* t2, const char* t3, const char* t4, const char* t5);
    void GetText3(YTextLong& out) const;
    void GetText5(YTextLong& out) const;

    uint32_t GetColor1() const { return header.colour1; }
    uint32_t GetColor2() const { return header.colour2; }
    uint8_t GetFlag() const { return header.flag; }

    // Steps a colour one place along TribeColours (next: towards the end);
    // false, colour unchanged, at the ends and for a colour not in the table.
    bool NextColor1();
    bool PreviousColor1();
    bool NextColor2();
    bool PreviousColor2();
    // Steps the banner within 0..LastTribeBanner; false at the ends.
    bool PreviousBanner();
    bool NextBanner();
};

// 1 "Homestead", 2 "Band", 3 "Clan", any other "Tribe".
void GetTribeSizeName(int32_t size, YTextShort& text);

// An opaque 80-byte entry of the town record's first list.
struct TownRecordRow {
    uint8_t bytes[80];
};
static_assert(sizeof(TownRecordRow) == 80, "TownRecordRow is 80 bytes");

// The player's town: name, tribe, stocks and the lists of the town windows.
// The lists belong to the record.
struct TownRecord {
    int32_t values1[5];
    int32_t value2;
    char name[64];
    int32_t values3[6];
    int16_t short3;
    uint8_t byte3;
    TribeInfo tribe;
    TownDetails stocks;
    std::vector<TownRecordRow> rows;
    std::vector<uint32_t> listsA[3];
    int32_t values4[2];
    uint8_t flag1;
    int32_t values5[3];
    uint8_t flag2;
    std::vector<uint32_t> listsB[3];
    std::vector<SocialEntry> members;
    std::vector<TownListEntry> entries;
    int32_t lastValue;

    // Tribe and stocks as new, every other field zero or empty, both flags 1.
    TownRecord();
};
