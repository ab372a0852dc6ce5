// Items: the record the client keeps for every item, its three wire forms
// (the full item message, the compact vendor-list entry and the world object
// entry), containers of 64 items and the local player's inventory.
//
// Plain data copied by value: no virtual operations, no heap memory. Wire
// forms are read from received bytes only through their Assign(source, size),
// which reads no further than size.
#pragma once

#include "world/position.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ItemMessage;
struct CompactItemMessage;

// Colour of a new item and of a new tribe: alpha 255, red 248, green 248,
// blue 255.
constexpr uint32_t DefaultItemColour = 0xFFF8F8FFu;

// An item as the client keeps it.
struct ItemRecord {
    static constexpr int32_t QuantityIndex = 6;  // in values
    static constexpr int32_t CapacityIndex = 2;  // in values2
    static constexpr int32_t OwnerIndex = 0;     // in values6

    int32_t values[10];       // values[6] is the quantity on the item's icon
    int32_t value10;
    uint32_t colour;          // ARGB
    uint8_t flags[3];
    int32_t values2[6];       // [2] capacity of a container item
    float reals[3];
    YPosition position;       // where the item lies in the world
    int32_t slot;             // inventory slot, -1 none
    int32_t link;             // -1 none
    int32_t values3[3];
    int32_t value4;
    float real4;
    int32_t value5;
    uint8_t flag5;
    int32_t values6[9];       // [2] tooltip shows text2, [5] permission code, [6] lock code
    uint8_t flag6;
    int16_t shorts[6];
    int32_t itemId;
    int32_t classId;          // object class
    char name[64];
    char text2[64];
    char text3[64];
    char description[1024];
    char ownerName[64];       // tooltip: "Property of " + owner
    char permName1[64];       // permission word for digit 7 of the permission code
    char permName2[64];       // permission word for digit 7 of the lock code

    // Position and texts cleared, then Clear.
    ItemRecord();
    // Every number, flag and short zero, slot and link -1; the position and
    // the texts stay.
    void Clear();
    // Stores the ids, the name (null gives the empty text), link, quantity
    // and flag (values6[4]); value10 0 and the default colour. Nothing else
    // changes.
    void Set(int32_t itemId, int32_t classId, const char* name, int32_t link, int32_t quantity,
             uint8_t flag);
    void SetQuantity(int32_t quantity) { values[QuantityIndex] = quantity; }
    int32_t GetQuantity() const { return values[QuantityIndex]; }
    // The id of the item's owner (a window's id for an interface slot's
    // empty item).
    int32_t GetOwnerId() const { return values6[OwnerIndex]; }
    void SetOwnerId(int32_t id) { values6[OwnerIndex] = id; }
    int32_t GetCapacity() const { return values2[CapacityIndex]; }
    void SetSlot(int32_t index) { slot = index; }
    // Named fields of the item values that the inventory and the world
    // objects read.
    int32_t GetKind() const { return values[0]; }
    int32_t GetSubKind() const { return values[4]; }
    // The equipment slot the item is worn or carried in: below 20 worn on
    // the body, 20 to 34 a carried object.
    int32_t GetEquipmentSlot() const { return link; }
    int32_t GetGradeCode() const { return values3[0]; }
    // Quality from 0 to 1.
    float GetQualityFraction() const { return real4; }
    // The second flag byte: 0 when the class has no physical world object.
    bool IsPhysical() const { return flags[1] != 0; }
    // An equipped slot's record: the object's ids, values2[3], values2[4]
    // and reals[1].
    void SetSlotLink(int32_t itemId, int32_t classId, int32_t a, int32_t b, float f);

    // Every field from the full wire form; the texts are emptied first.
    void SetFromMessage(const ItemMessage& message);
    // A world object's item: the fixed fields except reals[0] and the
    // position, which the object entry carries itself; the texts name, text2,
    // text3, description and owner are appended, the permission names are
    // passed over and left as they were.
    void SetFromObject(const ItemMessage& message);
    // The fields of a vendor-list entry; text2, owner and description are
    // appended, so the record is normally a new one.
    void UpdateFromMessage(const CompactItemMessage& message);
};

static_assert(std::is_trivially_copyable<ItemRecord>::value, "ItemRecord is copied by value");

#pragma pack(push, 1)

// The full wire form of an item, 840 bytes:
//   0 itemId | 4 classId | 8 values int32[10] | 48 value10 | 52 colour u32 |
//   56 flags u8[3] | 59 pad | 60 values2 int32[6] | 84 reals f32[3] |
//   96 position (28) | 124 slot | 128 link | 132 values3 int32[3] | 144 value4 |
//   148 real4 f32 | 152 value5 | 156 flag5 u8 | 157 pad[3] | 160 values6 int32[9] |
//   196 flag6 u8 | 197 pad[3] | 200 shortSlots int32[6] (low 16 bits used) |
//   224 lengths u8[7]: name, text2, text3, owner, description, perm1, perm2 |
//   231 texts u8[608], packed as name, text2, text3, description, perm1, perm2,
//   owner | 839 pad
struct ItemMessage {
    static constexpr size_t Size = 840;
    static constexpr size_t FixedSize = 231;  // everything before the texts
    static constexpr size_t TextAreaSize = 608;
    enum LengthIndex { NameLength, Text2Length, Text3Length, OwnerLength, DescriptionLength,
                       Perm1Length, Perm2Length, LengthCount };

    int32_t itemId;
    int32_t classId;
    int32_t values[10];
    int32_t value10;
    uint32_t colour;
    uint8_t flags[3];
    uint8_t padding59;
    int32_t values2[6];
    float reals[3];
    YPosition position;
    int32_t slot;
    int32_t link;
    int32_t values3[3];
    int32_t value4;
    float real4;
    int32_t value5;
    uint8_t flag5;
    uint8_t padding157[3];
    int32_t values6[9];
    uint8_t flag6;
    uint8_t padding197[3];
    int32_t shortSlots[6];
    uint8_t lengths[LengthCount];
    uint8_t texts[TextAreaSize];
    uint8_t padding839;

    // Position cleared, then Clear.
    ItemMessage();
    // Zero everywhere, text area included, except slot and link (-1) and the
    // position, which stays.
    void Clear();
    // The fixed fields and the lengths, then as many text bytes as the
    // lengths add up to (at most the whole area); later text bytes stay.
    void Assign(const ItemMessage& source);
    // The same from received bytes. False, and the message cleared, when
    // size holds less than the fixed fields and the text bytes the lengths
    // ask for; bytes past those are not read.
    bool Assign(const void* source, size_t size);
    // Text bytes the lengths ask for, at most the area.
    size_t TextByteCount() const;
};

// One entry of the vendor lists, 532 bytes:
//   0 itemId | 4 classId | 8 quantity | 12 value10 | 16 colour u32 | 20 value5 |
//   24 values3[1] | 28 values3[2] | 32 value4 | 36 values6[2] | 40 values6[8] |
//   44 reals[1], reals[2] f32 | 52 position (28) |
//   80 lengths u8: text2, owner, description |
//   83 texts u8[448], packed in the same order | 531 pad
struct CompactItemMessage {
    static constexpr size_t Size = 532;
    static constexpr size_t TextAreaSize = 448;

    int32_t itemId;
    int32_t classId;
    int32_t quantity;
    int32_t value10;
    uint32_t colour;
    int32_t value5;
    int32_t value3Second;
    int32_t value3Third;
    int32_t value4;
    int32_t value6Third;
    int32_t value6Ninth;
    float realSecond;
    float realThird;
    YPosition position;
    uint8_t text2Length;
    uint8_t ownerLength;
    uint8_t descriptionLength;
    uint8_t texts[TextAreaSize];
    uint8_t padding531;

    // All zero, the position cleared.
    CompactItemMessage();
    // The whole entry; false (entry zeroed) when size is below 532.
    bool Assign(const void* source, size_t size);
};

// One object of the world object batch, 892 bytes:
//   0 item (ItemMessage, 840) | 840 position (28) | 868 scale f32 |
//   872 value1 int32 | 876 value2 int32 | 880 lightColour u32 (ARGB) |
//   884 lightRange f32 (0 no light) | 888 lightFade f32
struct YObjectRecord {
    static constexpr size_t Size = 892;

    ItemMessage item;
    YPosition position;
    float scale;
    int32_t value1;
    int32_t value2;
    uint32_t lightColour;
    float lightRange;
    float lightFade;

    // A cleared item and position, scale 1, the rest 0.
    YObjectRecord();
    // The item as ItemMessage::Assign reads it, then the 52 bytes after it.
    // False (record as new) when size is below 892.
    bool Assign(const void* source, size_t size);
};

#pragma pack(pop)

static_assert(sizeof(ItemMessage) == 840, "ItemMessage is 840 bytes");
static_assert(offsetof(ItemMessage, padding59) == 59, "ItemMessage layout");
static_assert(offsetof(ItemMessage, position) == 96, "ItemMessage layout");
static_assert(offsetof(ItemMessage, slot) == 124, "ItemMessage layout");
static_assert(offsetof(ItemMessage, flag5) == 156, "ItemMessage layout");
static_assert(offsetof(ItemMessage, values6) == 160, "ItemMessage layout");
static_assert(offsetof(ItemMessage, flag6) == 196, "ItemMessage layout");
static_assert(offsetof(ItemMessage, shortSlots) == 200, "ItemMessage layout");
static_assert(offsetof(ItemMessage, lengths) == 224, "ItemMessage layout");
static_assert(offsetof(ItemMessage, texts) == ItemMessage::FixedSize, "ItemMessage layout");
static_assert(offsetof(ItemMessage, padding839) == 839, "ItemMessage layout");
static_assert(sizeof(CompactItemMessage) == 532, "CompactItemMessage is 532 bytes");
static_assert(offsetof(CompactItemMessage, position) == 52, "CompactItemMessage layout");
static_assert(offsetof(CompactItemMessage, text2Length) == 80, "CompactItemMessage layout");
static_assert(offsetof(CompactItemMessage, texts) == 83, "CompactItemMessage layout");
static_assert(sizeof(YObjectRecord) == 892, "YObjectRecord is 892 bytes");
static_assert(offsetof(YObjectRecord, position) == 840, "YObjectRecord layout");
static_assert(offsetof(YObjectRecord, scale) == 868, "YObjectRecord layout");
static_assert(offsetof(YObjectRecord, lightColour) == 880, "YObjectRecord layout");

// One container's contents: a header and 64 item slots.
struct ItemContainer {
    static constexpr int32_t ItemCount = 64;

    int32_t containerId;  // the container object, or a construction site
    int32_t classId;
    int32_t capacity;
    int32_t free;         // what is left of the capacity
    float reals[4];
    ItemRecord items[ItemCount];

    // Header zero, every item cleared.
    ItemContainer();
    void Clear();
    // Clears, then stores the header.
    void Set(int32_t containerId, int32_t classId, int32_t capacity, int32_t free, float r0,
             float r1, float r2, float r3);
    // Every item cleared and free back to the capacity.
    void Empty();
    // Copies item into slot index; false for an index outside 0..63.
    bool SetItem(const ItemRecord& item, int32_t index);
};

// The local player's inventory. The item in slot 26 + k is a container whose
// contents are containers[k]. About 1 MB: keep it on the heap.
struct InventoryRecord {
    static constexpr int32_t SlotCount = 37;
    static constexpr int32_t ContainerCount = 10;
    static constexpr int32_t FirstContainerSlot = 26;

    uint8_t updated;             // set after a change so that the windows redraw
    int32_t freeContainerSlots;
    ItemRecord items[SlotCount];
    ItemContainer containers[ContainerCount];

    InventoryRecord();
    // Flag and count zero, every item and container cleared.
    void Clear();
};

// The inventory's updated flag.
inline void SetUpdatedFlag(InventoryRecord& record) { record.updated = 1; }
inline void ClearUpdatedFlag(InventoryRecord& record) { record.updated = 0; }
inline uint8_t GetByteFlag(const InventoryRecord& record) { return record.updated; }
