// Towed characters move with the character that tows them, the local
// player's first, before the frame's lists are built.
#include "render/scene/towed_characters.h"

#include "entities/creature.h"
#include "entities/player.h"
#include "world/world.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

namespace {

// The characters stand in this sector and in the ones numbered one below and one above it, so
// moving with a tower can mean changing sector.
constexpr int32_t TowedCentre = 3362;

struct TowedCharacters : ::testing::Test {
    void SetUp() override
    {
        PlaceGridAround(world, TowedCentre);
        player.position.Set(TowedCentre, YVector3(256.0f, 3.0f, 256.0f));
        // Yaw, speed 4 and state 0 belong to the player; the horse gets speed 6 and state 5, so a
        // cart that followed the wrong tower would show.
        player.position.yaw = 1.25f;
        player.speed = 4.0f;
        player.movementState = 0;
        world.player = &player;
    }
    // Members are destroyed in reverse order, the player before the world, so the pointer is
    // cleared while both still exist.
    void TearDown() override { world.player = nullptr; }

    // The world's list holds pointers, so the returned reference stays good when later calls make
    // the list grow.
    YorvuCreature& Add(uint32_t id, int32_t sector, float x, float z)
    {
        auto* c = new YorvuCreature;
        c->id = id;
        c->setUp = 1;
        c->position.Set(sector, YVector3(x, 0.0f, z));
        c->box.SetFromPoints(YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 2.0f, 0.5f));
        // The bounds depend on the position and the box, so both are set first. The box reaches
        // 0.5 to either side, which puts the centre of the world bounds at the character's own x.
        c->ComputeWorldBounds();
        world.characters.push_back(c);
        // The index is that of the character just pushed, 0 for the first, so the push has to come
        // before this.
        world.PlaceInCharacterTrees(static_cast<int32_t>(world.characters.size()) - 1, *c);
        return *c;
    }

    YorvuWorld world;
    YorvuPlayer player{1};
};

} // namespace

TEST_F(TowedCharacters, TheTowedFollowTheirTowersIntoTheirSectors)
{
    YorvuCreature& cart = Add(40, TowedCentre + 1, 100.0f, 100.0f);
    YorvuCreature& horse = Add(41, TowedCentre - 1, 50.0f, 60.0f);
    horse.speed = 6.0f;
    horse.movementState = 5;
    YorvuCreature& sled = Add(42, TowedCentre, 400.0f, 10.0f);
    YorvuCreature& loose = Add(43, TowedCentre, 10.0f, 10.0f);
    player.towedCharacterId = 40;
    horse.towedCharacterId = 42;
    loose.towedCharacterId = 99;  // no such character

    UpdateTowedCharacters(world);

    struct Case {
        const char* what;
        const YorvuCreature& towed;
        const YorvuCreature& tower;
        // The sector the towed character stood in before the update: 3363 for the cart, although
        // it ends in the player's 3362.
        int32_t previousSector;
        // Exactly one slot is expected, so the cart's entry for its starting sector must be gone
        // as well as the new one made.
        std::vector<int32_t> slots;
    };
    const Case cases[] = {
        {"the player's cart", cart, player, TowedCentre + 1, {4}},
        {"the horse's sled", sled, horse, TowedCentre, {3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.towed.position.sector, c.tower.position.sector) << c.what;
        EXPECT_FLOAT_EQ(c.towed.position.x, c.tower.position.x) << c.what;
        EXPECT_FLOAT_EQ(c.towed.position.z, c.tower.position.z) << c.what;
        EXPECT_FLOAT_EQ(c.towed.position.yaw, c.tower.position.yaw) << c.what;
        EXPECT_FLOAT_EQ(c.towed.speed, c.tower.speed) << c.what;
        EXPECT_EQ(c.towed.movementState, c.tower.movementState) << c.what;
        EXPECT_EQ(c.towed.previousPosition.sector, c.previousSector) << c.what;
        EXPECT_NEAR(c.towed.worldBox.centre.x, c.tower.position.x, 1e-3f) << c.what << ": bounds moved along";
        EXPECT_EQ(world.CharacterTreeSlots(c.towed.id), c.slots) << c.what;
    }
    EXPECT_FLOAT_EQ(loose.position.x, 10.0f) << "a tower of nobody moves nothing";
}
