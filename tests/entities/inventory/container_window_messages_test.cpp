/*
 * Builds server messages byte by byte and checks how the readers take them apart. Header writes
 * the leading bytes, ContainerOpen adds the fixed part and the item records, and each reader gets
 * a pointer, a size and a struct to fill. A size too small for the fixed part is refused and
 * leaves the struct alone, while an opening's item list is only cut to what fits. Its item pointer
 * leads into the message buffer, so the buffer must outlive any use of the items.
 */
#include "entities/inventory/container_window_messages.h"

#include "core/byte_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Takes 2 + 2 + 4 + 2 + 2 = 12 bytes, so the first field written after it lies at +12.
ByteWriter Header(uint16_t id, uint32_t length)
{
    ByteWriter writer;
    writer.U16(id).U16(0).U32(length).U16(0).U16(0);
    return writer;
}

// Message 163 with the count field as given and items whole 840-byte
// records of one byte value each.
Bytes ContainerOpen(int32_t kind, int32_t count, int32_t itemsCarried)
{
    // The fixed part is 12 header bytes, 24 of numbers, 28 of position, 4 single bytes, 4 of count
    // and 64 of title, 136 in all. The length follows itemsCarried and not count, so the two can
    // disagree.
    ByteWriter w = Header(163, static_cast<uint32_t>(136 + 840 * itemsCarried));
    w.I32(800).I32(5).I32(kind).I32(25).I32(950).I32(3);
    w.I32(4100).F32(1.0f).F32(2.0f).F32(3.0f).F32(0.5f).F32(0.25f).F32(0.125f);  // +36 position
    w.U8(0).U8(1).U8(0).U8(0);                                                   // +64, refresh at +65
    w.I32(count).Text("Chest", 64);
    for (int32_t i = 0; i < itemsCarried; ++i) {
        // Record i is filled with i + 1, so reading 2 at byte 840 shows that the second record
        // starts there.
        const std::vector<uint8_t> item(840, static_cast<uint8_t>(i + 1));
        w.Bytes(item.data(), item.size());
    }
    return w.Release();
}

} // namespace

TEST(ContainerWindowMessages, AnOpeningIsReadFieldByField)
{
    const Bytes message = ContainerOpen(5, 2, 2);
    ContainerOpenMessage open;
    ASSERT_TRUE(ReadContainerOpen(message.data(), message.size(), open));
    EXPECT_EQ(800, open.containerId);
    EXPECT_EQ(5, open.value);
    EXPECT_EQ(5, open.kind);
    EXPECT_EQ(25, open.capacity);
    EXPECT_EQ(950, open.parentId);
    EXPECT_EQ(3, open.parentKind);
    EXPECT_EQ(4100, open.position.sector);
    EXPECT_FLOAT_EQ(2.0f, open.position.y);
    EXPECT_FLOAT_EQ(0.125f, open.position.roll);
    EXPECT_EQ(1, open.refreshOnly);
    EXPECT_STREQ("Chest", open.title.c_str());
    EXPECT_EQ(2, open.count);
    ASSERT_EQ(message.data() + 136, open.items);
    EXPECT_EQ(2, open.items[840]);
}

// The count at +68 never reaches past the items the message carries, nor
// past the record that takes them: 64 places, 36 looted locations.
TEST(ContainerWindowMessages, TheItemCountIsHeldToTheMessageAndTheRecord)
{
    // Worked rows: count 10 with 3 carried reads 3, 70 with 70 carried stops at 64, and kind 0
    // with 40 stops at 36. A negative count reads as 0.
    const struct {
        int32_t kind, count, carried, read;
    } cases[] = {
        {5, 3, 3, 3},     {5, 10, 3, 3},     {5, -1, 3, 0},  {5, INT32_MIN, 1, 0}, {5, 0, 2, 0},
        {5, 70, 70, 64},  {5, 64, 64, 64},   {0, 40, 40, 36}, {2, 36, 37, 36},     {1, 1000000, 5, 5},
        {13, 65, 65, 64}, {-1, 40, 40, 40},
    };
    for (const auto& c : cases) {
        const Bytes message = ContainerOpen(c.kind, c.count, c.carried);
        ContainerOpenMessage open;
        ASSERT_TRUE(ReadContainerOpen(message.data(), message.size(), open)) << c.count;
        EXPECT_EQ(c.read, open.count) << c.kind << " " << c.count;
        // With nothing to read the pointer is null, even when the message carries items.
        EXPECT_EQ(c.read > 0, open.items != nullptr) << c.count;
    }
    // A part of an item is no item.
    Bytes cut = ContainerOpen(5, 2, 2);
    // 1816 bytes become 1815. Less the fixed 136 that leaves 1679, which holds one whole record of
    // 840, although both the count and the length field still speak of two.
    cut.resize(cut.size() - 1);
    ContainerOpenMessage open;
    ASSERT_TRUE(ReadContainerOpen(cut.data(), cut.size(), open));
    EXPECT_EQ(1, open.count);
}

TEST(ContainerWindowMessages, ShortMessagesAreRefusedAndChangeNothing)
{
    const Bytes open = ContainerOpen(5, 0, 0);
    // These sizes end before and inside the header, right after it, among the fields, and one byte
    // short of the fixed 136.
    for (size_t size : {size_t(0), size_t(11), size_t(12), size_t(67), size_t(135)}) {
        ContainerOpenMessage read;
        read.containerId = 42;
        EXPECT_FALSE(ReadContainerOpen(open.data(), size, read)) << size;
        EXPECT_EQ(42, read.containerId) << size;
    }
    // A null pointer is refused even with a size that would be long enough.
    EXPECT_FALSE(ReadContainerOpen(nullptr, 500, *std::make_unique<ContainerOpenMessage>()));

    // One number follows the header, so 12 + 4 = 16 bytes is the least that is accepted, and 15 is
    // refused.
    const Bytes closed = Header(158, 16).I32(77).Release();
    ContainerClosedMessage one;
    ASSERT_TRUE(ReadContainerClosed(closed.data(), closed.size(), one));
    EXPECT_EQ(77, one.objectId);
    EXPECT_EQ(0, one.containerId);
    EXPECT_FALSE(ReadContainerClosed(closed.data(), 15, one));

    const Bytes both = Header(162, 20).I32(800).I32(950).Release();
    ContainerClosedMessage two;
    ASSERT_TRUE(ReadContainersClosed(both.data(), both.size(), two));
    EXPECT_EQ(800, two.containerId);
    EXPECT_EQ(950, two.objectId);
    // Emptied again because the read above left 800 in it, which would hide whether the refused
    // read wrote anything.
    two = ContainerClosedMessage();
    EXPECT_FALSE(ReadContainersClosed(both.data(), 19, two));
    EXPECT_EQ(0, two.containerId);

    // 12 header bytes, 16 of numbers, 24 of coordinates and angles and 4 of distance make 56. The
    // yaw is the second of the three angles.
    const Bytes panel = Header(168, 56)
                            .I32(54).I32(3300).I32(4).I32(4100)
                            .F32(1.0f).F32(2.0f).F32(3.0f).F32(0.0f).F32(0.5f).F32(0.0f)
                            .F32(6.5f)
                            .Release();
    ObjectPanelMessage read;
    ASSERT_TRUE(ReadObjectPanel(panel.data(), panel.size(), read));
    EXPECT_EQ(54, read.windowId);
    EXPECT_EQ(3300, read.objectId);
    EXPECT_EQ(4, read.kind);
    EXPECT_EQ(4100, read.position.sector);
    EXPECT_FLOAT_EQ(0.5f, read.position.yaw);
    EXPECT_FLOAT_EQ(6.5f, read.distance);
    ObjectPanelMessage untouched;
    EXPECT_FALSE(ReadObjectPanel(panel.data(), 55, untouched));
    EXPECT_EQ(0, untouched.windowId);
}
