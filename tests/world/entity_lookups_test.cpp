// Entities found by id and kind, and whether the player is near one: by
// boxes across sector borders, or by distance for a bare position.
#include "entities/creature.h"
#include "entities/player.h"
#include "world/placement/placement_fixtures.h"

#include "support/recorders/recording_socket.h"

#include <gtest/gtest.h>

using placement_fixture::At;
using placement_fixture::Centre;
using placement_fixture::PlacementWorld;

namespace {

// The player stands at x 100 and character 44 at x 103 of the same sector, both with a box of half
// width 0.5, so their centres are 3 units apart and their boxes 2.
class EntityLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.player = &player;
        player.position = At(Centre, 100.0f, 0.0f, 100.0f);
        player.box.SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 2.0f, 0.5f));
        // The world box comes from the position and the local box, so this call has to follow both
        // assignments.
        player.ComputeWorldBounds();
        auto* c = new YorvuCreature();
        c->setUp = 1;
        c->id = 44;
        c->position = At(Centre, 103.0f, 0.0f, 100.0f);
        c->box = player.box;
        c->ComputeWorldBounds();
        world.characters.push_back(c);
    }
    // The player member is declared last and so destroyed first; without this the world would hold
    // a dangling pointer while the fixture goes.
    void TearDown() override { world.player = nullptr; }

    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    YorvuPlayer player{1};
};

} // namespace

TEST_F(EntityLookups, KindsPickTheirTables)
{
    fixture.AddSectorObject(4, 500, At(Centre, 110.0f, 0.0f, 100.0f));
    fixture.AddItem(5, 500, At(Centre + 1, 20.0f, 0.0f, 100.0f));
    YObject& hidden = fixture.AddItem(3, 501, At(Centre - 1, 20.0f, 0.0f, 100.0f));
    // The item stays in its table, but with its placed flag cleared the lookup must miss it.
    hidden.flags[YEntity::PlacedFlag] = 0;

    // Id 500 is both a sector object and an item, so only the kind tells them apart: 9 gives the
    // one at x 110, 3 the one at x 20 of the next sector.
    const struct {
        uint32_t id;
        int32_t kind;
        bool found;
        int32_t sector;
        float x;
    } cases[] = {
        {44, 0, true, Centre, 103.0f},  {44, 2, true, Centre, 103.0f},  {44, 13, false, 0, 0.0f},
        {500, 9, true, Centre, 110.0f}, {500, 3, true, Centre + 1, 20.0f}, {44, 9, false, 0, 0.0f},
        {501, 3, false, 0, 0.0f},       {45, 0, false, 0, 0.0f},
    };
    for (const auto& c : cases) {
        YPosition position;
        YBoundingVolume box;
        EXPECT_EQ(world.FindEntity(c.id, c.kind, position, box), c.found) << c.id << " kind " << c.kind;
        if (!c.found)
            continue;
        EXPECT_EQ(position.sector, c.sector) << c.id << " kind " << c.kind;
        EXPECT_FLOAT_EQ(position.x, c.x) << c.id << " kind " << c.kind;
        EXPECT_GT(box.radius, 0.0f) << c.id << " kind " << c.kind;
    }
}

TEST_F(EntityLookups, NearByBoxesOrByDistance)
{
    YBoundingVolume empty;
    const YPosition distant = At(Centre, 200.0f, 0.0f, 200.0f);
    EXPECT_TRUE(world.IsPlayerNear(At(0, 5000.0f, 0.0f, 0.0f), empty, 0.0f)) << "sector 0 is anywhere";
    EXPECT_TRUE(world.IsPlayerNear(At(Centre, 102.9f, 0.0f, 100.0f), empty, 3.0f));
    EXPECT_FALSE(world.IsPlayerNear(At(Centre, 103.0f, 0.0f, 100.0f), empty, 3.0f)) << "less than, not equal";
    // Across the border: x 2 of the next sector is 414 units east.
    EXPECT_FALSE(world.IsPlayerNear(At(Centre + 1, 2.0f, 0.0f, 100.0f), empty, 400.0f));
    // With sectors 512 wide the distance is 512 - 100 + 2 = 414, so a range of 415 reaches it.
    EXPECT_TRUE(world.IsPlayerNear(At(Centre + 1, 2.0f, 0.0f, 100.0f), empty, 415.0f));

    // The character 3 units away: its box (half width 0.5) meets the
    // player's widened by 2, not by 1.9.
    EXPECT_TRUE(world.IsPlayerNearEntity(44, 0, distant, 2.0f));
    // The player's box ends at x 100.5 and the character's starts at 102.5. Widening by 2 makes
    // them touch, which counts, unlike an equal distance above.
    EXPECT_FALSE(world.IsPlayerNearEntity(44, 0, distant, 1.9f));
    // Not found: the fallback position decides.
    EXPECT_FALSE(world.IsPlayerNearEntity(99, 0, distant, 10.0f));
    // Kind 13 finds nothing, so the fallback 1 unit from the player decides.
    EXPECT_TRUE(world.IsPlayerNearEntity(99, 13, At(Centre, 101.0f, 0.0f, 100.0f), 2.0f));

    // A box in the next sector is moved into the player's frame.
    fixture.AddItem(5, 600, At(Centre + 1, 0.0f, 0.0f, 100.0f));
    player.position = At(Centre, 511.0f, 0.0f, 100.0f);
    // Moving the player leaves its world box stale until this call. It then ends at x 511.5, while
    // the item's origin lies at 512 in the player's frame; the fallback is too far away to give
    // true.
    player.ComputeWorldBounds();
    EXPECT_TRUE(world.IsPlayerNearEntity(600, 3, distant, 0.1f));
}

TEST_F(EntityLookups, DieRequestNeedsAWayToSend)
{
    EXPECT_FALSE(world.SendDieRequest());
    RecordingSocket socket;
    world.socket = &socket;
    EXPECT_TRUE(world.SendDieRequest());
    // The socket is a local of this test, so the world must let go of it before it is destroyed.
    world.socket = nullptr;
    ASSERT_EQ(socket.sent.size(), 1u);
    const std::vector<uint8_t> expected = {141, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(socket.sent[0], expected);
}
