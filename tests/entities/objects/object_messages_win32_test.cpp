// The object messages from the scripted server over the real socket: an
// update with its light and fall (49), a batch (50), a dropped item (47)
// whose resting place reaches the server byte for byte as request 48, a
// character's light (53) and a removal (51).
#include "core/engine.h"
#include "core/math/angles.h"
#include "entities/objects/object_place_request.h"
#include "entities/player.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/engine_dispatch_host.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "net/recording_session_host.h"
#include "support/object_mesh_fixture.h"
#include "support/writers/record_writer.h"
#include "support/client/scripted_server_peer.h"
#include "world/sectors/sector.h"
#include "world/trees/falling_tree.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>
#include <winsock2.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Serves both as the local player's id and as the target of message 53, which makes that light the
// local player's own.
constexpr uint32_t ObjectsPlayerId = 77;
constexpr int32_t Centre = 3281;

// Class ids follow the item id, so item 34 has class 534; the test registers its classes by the
// same sum. Item(0) yields the record without an item id.
ItemFixture Item(int32_t id)
{
    ItemFixture item;
    item.itemId = id;
    item.classId = 500 + id;
    item.flags[1] = 1;  // a physical object
    item.name = "Thing " + std::to_string(id);
    return item;
}

// Leaves the angles at the defaults of YPosition; callers that need a yaw set it afterwards.
YPosition At(int32_t sector, float x, float y, float z)
{
    YPosition p;
    p.sector = sector;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// The item record follows the head directly, without padding, so the head must already end at the
// offset where the message expects its item.
MessageBytes WithItemMessage(uint16_t id, const ByteWriter& head, const ItemFixture& item)
{
    ByteWriter w;
    w.Bytes(head.Data(), head.Size());
    const RecordBytes bytes = WriteItemMessage(item);
    w.Bytes(bytes.data(), bytes.size());
    return BuildMessage(id, w);
}

// 49: +12 position, +40 scale, +52 state, +56 effect, +60 colour, +64 range,
// +68 fade, +72 fall flag, +76 the item.
MessageBytes ObjectUpdate(const ItemFixture& item, const YPosition& p, uint32_t colour, float range, int32_t fall)
{
    ByteWriter head;
    WritePosition(head, p);
    // The offsets above count from the start of the message, whose header takes 12 bytes. The
    // position fills 28, so the scale lands at 40; the 8 zero bytes after it bring the state to
    // 52, and the fall flag ends at 76, where the item starts.
    head.F32(1.0f).Zeros(8).I32(2).I32(0).U32(colour).F32(range).F32(0.5f).I32(fall);
    return WithItemMessage(49, head, item);
}

TEST(ObjectMessagesTest, ScriptedServerPlacesUpdatesLightsAndRemovesObjects)
{
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    WSADATA data;
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));

    ObjectMeshFixture files;
    for (int32_t id : {31, 32, 33, 34}) {
        files.AddClass(500 + id, "thing" + std::to_string(id));
        ASSERT_TRUE(files.AddBoxSet("thing" + std::to_string(id) + ".mesh", {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}));
    }
    ASSERT_TRUE(files.LoadClasses());

    YorvuEngine& engine = Engine();
    YorvuPlayer local{ObjectsPlayerId};
    YorvuWorld world;
    // Slots run row by row: slot 4 is the centre sector and slot 5 its neighbour at x + 512, which
    // is sector Centre + 1. The slot checks at the end rely on this.
    for (int32_t k = 0; k < GridSlotCount; ++k) {
        world.sectors[k] = new YorvuSector(512, (k % 3 - 1) * 512, (k / 3 - 1) * 512, Centre);
        world.sectors[k]->gridSlot = k;
    }
    world.meshLists.device.device = MeshTestDevice();
    world.player = &local;
    world.frameInputLock = &engine.frameInputLock;
    world.placementPlayer.position = At(Centre, 100.0f, 0.0f, 100.0f);
    engine.world = &world;
    engine.player = &local;

    EngineDispatchHost host;
    YorvuSocket socket{host};
    world.socket = &socket;
    // Carries progress from the receiving loop to the peer's script, whose wait conditions read it
    // while the loop writes it.
    std::atomic<size_t> handled{0};

    // Message 50: two records, the first without an item id.
    ByteWriter batch;
    batch.U32(2);
    ObjectFixture entries[2];
    entries[0].item = Item(0);
    entries[1].item = Item(32);
    // Places this object in slot 5, away from the others, so the table to search after its removal
    // is known.
    entries[1].position = At(Centre + 1, 40.0f, 0.0f, 40.0f);
    entries[1].lightColour = 0xFF00FF00u;
    entries[1].lightRange = 3.0f;
    for (const ObjectFixture& entry : entries) {
        const RecordBytes bytes = WriteObjectRecord(entry);
        batch.Bytes(bytes.data(), bytes.size());
    }
    // The zeroed tail lies behind the two announced records and must not be read as further ones.
    batch.Zeros(892 * 8);

    // Message 47: item 34 dropped far off; it comes to rest 0.75 ahead of
    // the player, its angles kept.
    YPosition dropped = At(Centre, 300.0f, 9.0f, 300.0f);
    dropped.yaw = 0.5f;
    ByteWriter place;
    WritePosition(place, dropped);
    place.F32(1.0f).Zeros(32);
    // The player stands at x 100, z 100, so 0.75 ahead gives z 100.75. The height comes from there
    // too: 0, not the 9 that the message carried.
    YPosition rest = At(Centre, 100.0f, 0.0f, 100.75f);
    rest.yaw = 0.5f;
    // Built by the program's own function, so this proves the values and the sending; the byte
    // layout itself is pinned down by the test of request 48.
    const ObjectPlaceRequest expected = MakeObjectPlace(34, 534, rest);
    const MessageBytes expectedBytes(reinterpret_cast<const uint8_t*>(&expected),
                                     reinterpret_cast<const uint8_t*>(&expected) + sizeof expected);

    ScriptedServerPeer peer;
    // Messages 50 and 53 wait in a worker queue while the others are handled in the pump, so a
    // later message could overtake them. The waits prevent this: at 3 both updates and the batch
    // are done, and at 5 so are the drop and the player's light. Only then do the two removals of
    // object 32 follow.
    peer.Expect(6).Send(LoginReply(0)).Accept(2);
    peer.Send(ObjectUpdate(Item(31), At(Centre, 10.0f, 0.0f, 10.0f), 0x80FF2010u, 6.0f, 1))
        .Send(ObjectUpdate(Item(33), At(Centre, 20.0f, 0.0f, 10.0f), 0xFFFFFFFFu, 0.0f, 0))
        .Send(BuildMessage(50, batch))
        .WaitUntil([&] { return handled.load() >= 3; })
        .Send(WithItemMessage(47, place, Item(34)))
        .Expect(48, [&](const MessageBytes& m) { return m == expectedBytes; })
        .Send(BuildMessage(53, ByteWriter().U32(ObjectsPlayerId).U8(1).Zeros(3).U32(0xFFFFFFFFu).F32(8.0f).F32(1.0f)))
        .WaitUntil([&] { return handled.load() >= 5; })
        .Send(BuildMessage(51, ByteWriter().U32(32)))
        .Send(BuildMessage(51, ByteWriter().U32(32)));

    uint8_t ticket[1024] = {};
    ASSERT_TRUE(peer.Start());
    ASSERT_EQ(0, socket.ConnectWithTicket("127.0.0.1", static_cast<int32_t>(peer.Port()), ticket, 40));
    // This loop does the client's work, so the script advances only while it runs. Seven messages
    // are due: two of 49, one each of 50, 47 and 53, and two of 51. The login reply is not among
    // them.
    const bool allHandled = WaitFor(
        [&] {
            socket.PumpMessages();
            socket.DrainWorkerQueue(YRouteTarget::QueueB);  // 50 and 53
            handled = host.Dispatched().size();
            return handled.load() == 7;
        },
        10000);
    ASSERT_TRUE(allHandled) << host.Dispatched().size();
    EXPECT_TRUE(peer.Finish());

    {
        // Held while the world is read, and released at the end of the block, before the
        // connection is closed.
        YScopedLock hold(engine.engineLock);
        // 49 with a light and the fall flag: the tree stands up to fall.
        const YObject* tree = world.FindServerObject(31, true);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->placementState, 2);
        EXPECT_FLOAT_EQ(tree->pitch, -HalfPi);
        // Only item 31 was sent with the fall flag, so one controller is expected although two
        // updates arrived.
        ASSERT_EQ(world.motionControllers.size(), 1u);
        EXPECT_EQ(world.motionControllers[0]->entityId, 31u);
        // 49 with range 0 makes no light; 50's second record has one, which
        // its removal switched off.
        ASSERT_NE(world.FindServerObject(33, true), nullptr);
        ASSERT_EQ(world.lights.size(), 3u);
        EXPECT_EQ(world.lights[0].owner, 31u);
        // Green is the third byte of 0x80FF2010 from the top, 0x20 or 32.
        EXPECT_FLOAT_EQ(world.lights[0].light.Diffuse.g, 32.0f / 255.0f);
        EXPECT_FLOAT_EQ(world.lights[0].light.Range, 6.0f);
        EXPECT_FLOAT_EQ(world.lights[0].dayFactor, 1.0f);
        EXPECT_EQ(world.lights[1].owner, 32u);
        // A removed object's light stays in the list, switched off, which is why three lights are
        // counted above.
        EXPECT_FALSE(world.lights[1].on);
        EXPECT_EQ(world.lights[2].owner, ObjectsPlayerId);
        EXPECT_FLOAT_EQ(world.lights[2].dayFactor, 2.5f) << "the local player's own light";
        // 51 twice: the object is deactivated once, in its table.
        EXPECT_EQ(world.FindServerObject(32, true), nullptr);
        // Removal leaves the object in its table, marked as not loaded, while lookups no longer
        // return it. The second removal therefore meets an entry that is still there.
        YObject* const* gone = world.slotObjects[5].itemObjects.Find(32);
        ASSERT_TRUE(gone != nullptr && *gone != nullptr);
        EXPECT_FALSE((*gone)->IsLoaded());
        // 47: made where it came to rest.
        int32_t slot = -1;
        const YObject* item = world.FindServerObject(34, true, &slot);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(slot, 4);
        EXPECT_FLOAT_EQ(item->z, 100.75f);
    }

    // The list holds plain pointers, so the controllers are deleted here and the list is then
    // emptied to leave no dangling ones.
    for (YorvuMoticController* controller : world.motionControllers)
        delete controller;
    world.motionControllers.clear();
    socket.pair.skipDrain = true;
    socket.DisconnectServer();
    // The engine outlives this test while the world and the player are locals, so its pointers to
    // them must be cleared before they go out of scope.
    engine.world = nullptr;
    engine.player = nullptr;
    world.frameInputLock = nullptr;
    WSACleanup();
}

} // namespace
