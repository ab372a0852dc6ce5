/*
 * Compares three outgoing item requests with byte strings written out by hand through ByteWriter,
 * so offsets, widths and field order are pinned independently of the struct declarations. Two
 * requests come back as records and are turned into bytes by a local helper; the put-down request
 * is compared directly as returned. In all three, the u32 at +4 equals the length of the whole
 * request.
 */
#include "panels/hud/items/item_requests.h"

#include "entities/inventory/item_requests.h"

#include "core/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Copies the record's raw memory, gaps between members included. The zero u16 expected at +2 and
// +10 is therefore checked too, and a record with those bytes left unset could fail at random.
std::vector<uint8_t> Bytes(const void* record, size_t size)
{
    const uint8_t* p = static_cast<const uint8_t*>(record);
    return std::vector<uint8_t>(p, p + size);
}

} // namespace

TEST(ItemRequests, TheToolBeltRequestIsSpelledByteForByte)
{
    const struct {
        // 0x01020304 has four different bytes, so a reversed or shifted field shows up, while -1
        // and INT32_MIN check that negative values keep all 32 bits.
        int32_t item, cls, place;
    } cases[] = {{0, 0, 2}, {0x01020304, 1005, 0}, {-1, INT32_MIN, 4}};
    for (const auto& c : cases) {
        // +0 u16 118, +4 u32 24, +8 u16 0, +12 item, +16 class, +20 place.
        const std::vector<uint8_t> expected =
            ByteWriter().U16(118).U16(0).U32(24).U16(0).U16(0).I32(c.item).I32(c.cls).I32(c.place).Release();
        const EquipItemRequest request = MakeEquipItem(c.item, c.cls, c.place);
        EXPECT_EQ(Bytes(&request, sizeof request), expected) << c.place;
    }
}

TEST(ItemRequests, ThePutDownRequestIsSpelledByteForByte)
{
    YPosition at;
    // Each position member gets its own value, so two swapped members would change the bytes. The
    // floats are matched bit for bit, without tolerance.
    at.sector = 452;
    at.x = 15.5f;
    at.y = 12.25f;
    at.z = 342.0f;
    at.pitch = 0.1f;
    at.yaw = 1.5f;
    at.roll = -0.2f;
    // +0 u16 120, +4 u32 64, +8 u16 0, +12 item, +16 first placement value,
    // +20 and +24 zero, +28 the position, +56 amount, +60 second value.
    const std::vector<uint8_t> expected = ByteWriter()
                                              .U16(120)
                                              .U16(0)
                                              .U32(64)
                                              .U16(0)
                                              .U16(0)
                                              .U32(77)
                                              .U32(3)
                                              .U32(0)
                                              .U32(0)
                                              .I32(452)
                                              .F32(15.5f)
                                              .F32(12.25f)
                                              .F32(342.0f)
                                              .F32(0.1f)
                                              .F32(1.5f)
                                              .F32(-0.2f)
                                              .U32(5)
                                              .U32(9)
                                              .Release();
    // 77, 3, 5 and 9 differ so that exchanged arguments are caught. The length adds up as 28 bytes
    // before the position, 28 for its seven values and 8 after it, giving 64.
    EXPECT_EQ(BuildPutDownRequest(77, 3, at, 5, 9), expected);
}

TEST(ItemRequests, TheContainerClosedRequestIsSpelledByteForByte)
{
    const struct {
        // Either id may be zero while the other is set, and both fields are still written, so the
        // length stays 20.
        uint32_t container, loot;
    } cases[] = {{800, 0}, {0, 950}, {0xFFFFFFFFu, 0x01020304u}};
    for (const auto& c : cases) {
        // +0 u16 162, +4 u32 20, +8 u16 0, +12 container, +16 looted character.
        const std::vector<uint8_t> expected =
            ByteWriter().U16(162).U16(0).U32(20).U16(0).U16(0).U32(c.container).U32(c.loot).Release();
        const ContainerClosedRequest request = MakeContainerClosedRequest(c.container, c.loot);
        EXPECT_EQ(Bytes(&request, sizeof request), expected) << c.container;
    }
}
