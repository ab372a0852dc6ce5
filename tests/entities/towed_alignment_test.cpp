#include "entities/animation/animation_test_files.h"

#include "core/math/angles.h"
#include "entities/creature.h"
#include "world/towed_object.h"
#include "world/world.h"
#include "world/world_object.h"
#include "world/world_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int32_t Centre = 3281;

// A character at the middle of the centre sector towing a cart with one
// wheel 1.5 behind it (half extents 0.5, 0.4, 0.25), over ground given in
// tenths per cell.
class TowedAlignment : public ::testing::Test {
protected:
    TowedAlignment()
    {
        PlaceGridAround(world, Centre);
        Ground([](int32_t, int32_t) { return 100; });
        c.position.sector = Centre;
        c.position.x = 256.0f;
        c.position.y = 10.0f;
        c.position.z = 256.0f;
        c.previousPosition = c.position;
        c.SetModel(SmallModel().release());
        cart = new YObject();
        wheel = new YObject();
        wheel->volumes[0].SetFromPoints(YVector3(-0.5f, -0.4f, -0.25f), YVector3(0.5f, 0.4f, 0.25f));
        wheel->z = -1.5f;
        wheel->attachOffset = YVector3(0.0f, -0.2f, 0.5f);
        cart->attached.push_back(wheel);
        TowedObjectPlace(*c.model) = cart;
    }
    template <typename Level>
    void Ground(Level level)
    {
        for (YorvuSector* s : world.sectors) {
            for (int32_t x = 0; x < s->cellsPerSide; ++x) {
                for (int32_t z = 0; z < s->cellsPerSide; ++z)
                    s->groundLevels[x * s->cellsPerSide + z] = static_cast<int16_t>(level(x, z));
            }
        }
    }

    YorvuWorld world;
    YorvuCreature c;
    YObject* cart = nullptr;   // owned by the model
    YObject* wheel = nullptr;  // owned by the cart
};

} // namespace

TEST_F(TowedAlignment, WheelTurnsByTheDistanceAndWraps)
{
    struct Case {
        float start;
        float movedZ;  // along the heading (yaw 0: +z)
        float angle;
    };
    const Case cases[] = {
        {6.2f, 0.2f, 6.0f},
        {6.2f, -0.2f, 6.4f - TwoPi},
        {0.05f, 0.1f, 0.05f - 0.1f + TwoPi},
        {1.0f, 0.0f, 1.0f},
    };
    for (const Case& k : cases) {
        wheel->turnAngle = k.start;
        c.previousPosition.z = c.position.z - k.movedZ;
        c.AlignToTerrain(world);
        EXPECT_NEAR(wheel->turnAngle, k.angle, 1e-4f) << k.start << " " << k.movedZ;
    }
    // In water the wheel does not turn.
    c.swimming = 1;
    wheel->turnAngle = 2.0f;
    c.AlignToTerrain(world);
    EXPECT_FLOAT_EQ(wheel->turnAngle, 2.0f);
    EXPECT_FLOAT_EQ(wheel->y, 0.0f);
}

TEST_F(TowedAlignment, WheelAndCartFollowTheGround)
{
    struct Case {
        const char* ground;
        float characterY;
        float wheelY;  // in the character's frame
        float roll;
        float pitch;
    };
    const Case cases[] = {
        {"flat", 10.0f, 0.4f, 0.0f, 0.0f},
        // Rising 0.1 a cell along +x: 0.1 across the wheel's 1.0 width.
        {"across", 25.6f, 0.4f, -std::atan(0.1f), 0.0f},
        // Three units above flat ground: the back drops 4 below the
        // character, the rest stays at its height.
        {"above", 13.0f, 0.4f, 0.0f, std::atan(8.0f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ground);
        if (std::string(k.ground) == "across")
            Ground([](int32_t x, int32_t) { return x; });
        else
            Ground([](int32_t, int32_t) { return 100; });
        c.position.y = k.characterY;
        c.AlignToTerrain(world);
        EXPECT_NEAR(wheel->y, k.wheelY, 1e-3f);
        EXPECT_NEAR(wheel->x, 0.0f, 1e-4f);
        EXPECT_NEAR(wheel->z, -1.5f, 1e-4f);
        EXPECT_NEAR(wheel->roll, k.roll, 1e-4f);
        EXPECT_NEAR(wheel->pitch, k.pitch, 1e-4f);
        EXPECT_FLOAT_EQ(cart->roll, wheel->roll);
        EXPECT_FLOAT_EQ(cart->pitch, wheel->pitch);
    }
    // Level (the last case tilted it; the flat ground again): the cart
    // hangs from the wheel by the wheel's offset.
    Ground([](int32_t, int32_t) { return 100; });
    c.position.y = 10.0f;
    c.AlignToTerrain(world);
    EXPECT_NEAR(cart->x, 0.0f, 1e-4f);
    EXPECT_NEAR(cart->y, 0.4f + 0.2f, 1e-4f);
    EXPECT_NEAR(cart->z, -1.5f - 0.5f, 1e-4f);
}

TEST_F(TowedAlignment, NothingWithoutWheels)
{
    cart->attached.clear();
    delete wheel;
    c.previousPosition.z -= 1.0f;
    cart->y = 3.0f;
    c.AlignToTerrain(world);
    EXPECT_FLOAT_EQ(cart->y, 3.0f);
}
