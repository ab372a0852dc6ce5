// The inventory and container messages from the scripted server over the
// real socket: each reaches its handler on the thread its route names, the
// records and the window stand-in follow, and the item requests arrive at
// the server byte for byte.
#include "core/engine.h"
#include "entities/inventory/item_requests.h"
#include "entities/player.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/engine_dispatch_host.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "support/writers/record_writer.h"
#include "support/recorders/recording_item_windows.h"
#include "support/client/scripted_server_peer.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t PlayerId = 77;

ItemFixture Item(int32_t id, int32_t slot)
{
    ItemFixture item;
    item.itemId = id;
    item.classId = 500 + id;
    item.slot = slot;
    item.link = slot;
    item.name = "Thing " + std::to_string(id);
    return item;
}

MessageBytes WithItem(uint16_t id, const ByteWriter& head, const ItemFixture& item)
{
    ByteWriter w;
    w.Bytes(head.Data(), head.Size());
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(id, w);
}

// 163: +12 id, +16 class, +20 kind, +24 capacity, +28 a, +32 b, +36 place,
// +65 byte, +68 count, +72 name, +136 the items.
MessageBytes ContainerOpen(int32_t id, int32_t kind, int32_t capacity, const std::vector<ItemFixture>& items)
{
    ByteWriter w;
    w.I32(id).I32(77).I32(kind).I32(capacity).I32(5).I32(6);
    WritePosition(w, YPosition());
    w.Zeros(1).U8(4).Zeros(2).U32(static_cast<uint32_t>(items.size())).Text("Chest", 64);
    for (const ItemFixture& item : items) {
        const RecordBytes bytes = WriteItemMessage(item);
        w.Bytes(bytes.data(), bytes.size());
    }
    return BuildMessage(163, w);
}

// A 32-bit value at a byte offset (the 16-bit ids of the headers are the
// low half of a zero word).
void PutLittleEndian(MessageBytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

size_t CountOf(const std::vector<uint16_t>& ids, const std::vector<uint16_t>& wanted)
{
    return static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [&](uint16_t id) {
        return std::find(wanted.begin(), wanted.end(), id) != wanted.end();
    }));
}

TEST(InventoryMessagesTest, ScriptedServerDrivesTheRecordsTheWindowsAndTheRequests)
{
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));

    YorvuPlayer local{PlayerId};
    RecordingItemWindows windows;
    YorvuWorld world;
    world.player = &local;
    world.itemWindows = &windows;
    YorvuEngine& engine = Engine();
    engine.world = &world;
    engine.player = &local;

    EngineDispatchHost host;
    YorvuSocket socket{host};
    world.socket = &socket;

    // Main-queue messages (124 to 126, 163) the test thread has run; the
    // script waits for them before a reader-thread message that depends on
    // them.
    std::atomic<size_t> mainDone{0};
    ItemFixture bag = Item(70, 27);
    bag.values2[2] = 10;  // capacity
    bag.values[0] = 3;
    ItemFixture rope = Item(72, -1);
    rope.values[6] = 4;  // quantity
    ItemFixture cart = Item(80, 34);
    cart.values2[2] = 20;

    ScriptedServerPeer peer;
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    peer.Send(WithItem(119, ByteWriter().U32(PlayerId).U32(0), bag))
        .Send(WithItem(124, ByteWriter().I32(70).I32(2), rope))
        .Send(BuildMessage(126, ByteWriter().I32(72).I32(9).U8(0).Zeros(3)))
        .WaitUntil([&] { return mainDone.load() >= 2; })
        .Send(BuildMessage(122, ByteWriter().I32(70).U32(PlayerId).U32(0).I32(3)))
        .Send(BuildMessage(125, ByteWriter().I32(72)))
        .WaitUntil([&] { return mainDone.load() >= 3; })
        .Send(BuildMessage(120, ByteWriter().I32(70).U32(0).U32(PlayerId).I32(27)))
        .Send(WithItem(123, ByteWriter().U32(PlayerId), cart))
        .Send(ContainerOpen(300, 1, 8, {Item(91, 3), Item(92, 40)}));
    // The two requests as their tables lay them out, every byte not listed
    // 0. 117: +0 id, +4 length 56, +16 item, +20 target item, +24 source
    // container, +28 target container, +32 character, +36 second id, +40
    // source slot, +44 target slot, +48 source value. 118: +0 id, +4 length
    // 24, +12 item, +16 class, +20 tool-belt slot.
    const std::pair<size_t, uint32_t> moveFields[] = {{0, 117}, {4, 56},  {16, 72},      {20, 0},
                                                      {24, 70}, {28, 80}, {32, PlayerId}, {36, 9},
                                                      {40, 2},  {44, 5},  {48, 1}};
    const std::pair<size_t, uint32_t> equipFields[] = {{0, 118}, {4, 24}, {12, 72}, {16, 572}, {20, 3}};
    MessageBytes moveBytes(56, 0);
    for (const auto& field : moveFields)
        PutLittleEndian(moveBytes, field.first, field.second);
    MessageBytes equipBytes(24, 0);
    for (const auto& field : equipFields)
        PutLittleEndian(equipBytes, field.first, field.second);
    std::string moveMismatch, equipMismatch;
    peer.Expect(117, ScriptedServerPeer::Exactly(moveBytes, &moveMismatch))
        .Expect(118, ScriptedServerPeer::Exactly(equipBytes, &equipMismatch));

    uint8_t ticket[1024] = {};
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40));
    const std::vector<uint16_t> mainIds = {124, 125, 126, 163};
    const bool allHandled = WaitFor(
        [&] {
            socket.PumpMessages();
            const std::vector<uint16_t> ids = host.Dispatched();
            mainDone = CountOf(ids, mainIds);
            return ids.size() == 8;
        },
        10000);
    ASSERT_TRUE(allHandled) << host.Dispatched().size();
    // The drag rules' requests: a move onto its own container's icon is not
    // sent, the others are.
    EXPECT_FALSE(SendItemMove(world.socket, 72, 2, 70, PlayerId, 1, 70, 5, 80, 9));
    EXPECT_TRUE(SendItemMove(world.socket, 72, 2, 70, PlayerId, 1, 0, 5, 80, 9));
    EXPECT_TRUE(SendEquipItem(world.socket, 72, 572, 3));
    EXPECT_TRUE(peer.Finish()) << moveMismatch << equipMismatch;

    const InventoryRecord& inventory = local.Items().inventory;
    EXPECT_EQ(0, inventory.items[27].itemId) << "the bag was removed";
    EXPECT_EQ(0, inventory.containers[1].containerId);
    EXPECT_EQ(0, inventory.freeContainerSlots) << "10, one item in, one out, the bag's 10 free places out";
    EXPECT_EQ(80, inventory.items[34].itemId);
    EXPECT_EQ(20, inventory.containers[8].capacity);
    EXPECT_EQ(91, local.Items().loot.items[3].itemId);
    EXPECT_EQ(1u, windows.CallsOf("SetPieceCount 41 2 9").size()) << "126 counted the rope in the bag";
    EXPECT_EQ(1u, windows.CallsOf("SetupContainerPanel 70 3 27 10").size());
    EXPECT_EQ(1u, windows.CallsOf("ClearPieceIcon 41 2").size()) << "125 emptied the rope's piece";
    EXPECT_EQ(1u, windows.CallsOf("ResetContainerPanel 41").size());
    EXPECT_EQ(1u, windows.CallsOf("SetupContainerPanel 80 0 34 20").size());
    EXPECT_EQ(1u, windows.CallsOf("OpenLootContainer 300 1 4 Chest").size());
    EXPECT_EQ(4u, windows.CallsOf("RefreshInventoryPanels").size()) << "after 119, 120, 122 and 123";

    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    engine.world = nullptr;
    engine.player = nullptr;
    WSACleanup();
}

} // namespace
