// Tree messages handled on a message thread while the player walks: the
// movement's collision and the camera's clip ask the forests those messages
// change.
#include "entities/player/player_control.h"
#include "player_world_fixture.h"
#include "render/camera.h"
#include "world/trees/grid_forests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

bool Handle(YorvuWorld& world, const MessageBytes& message)
{
    return world.HandleTerrainEditMessage(message.data(), message.size());
}

// Batches of trees east of the walk, ended by species 0, then their
// removal, until stop is set.
void ChurnTrees(YorvuWorld& world, const std::atomic<bool>& stop)
{
    constexpr uint16_t kCount = 12;
    for (uint32_t round = 0; !stop; ++round) {
        for (const uint32_t sector : {uint32_t{kCentreSector}, uint32_t{kCentreSector + 80}}) {
            ByteWriter batch;
            batch.U16(kCount + 1).U16(0).U32(sector);
            for (uint16_t i = 0; i < kCount; ++i) {
                const uint16_t z = static_cast<uint16_t>(200 + 4 * i + round % 4);
                batch.U32(1000 + i).U32(0).U16(300).U16(z).U8(2).Zeros(3).F32(0.5f).F32(0.25f);
            }
            batch.U32(0).U32(0).U16(0).U16(0).U8(0).Zeros(3).F32(0.0f).F32(0.0f);
            EXPECT_TRUE(Handle(world, BuildMessage(40, batch)));
            for (uint16_t i = 0; i < kCount; ++i)
                EXPECT_TRUE(Handle(world, TreeRemoved(sector, 300, 200 + 4 * i + round % 4)));
        }
    }
}

// The player on flat ground at 2 in the grid's forests, and a message
// thread that churns trees while a test runs.
class PlayerAmongTrees : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.Flat(2.0f);
        PlantGridForests(w.world);
    }
    void TearDown() override
    {
        stop = true;
        if (messages.joinable())
            messages.join();
        ClearGridForests(w.world);
    }

    PlayerWorld w;
    std::atomic<bool> stop{false};
    std::thread messages;
};

} // namespace

TEST_F(PlayerAmongTrees, WalksIntoATreeAndKeepsTheCameraClearWhileTreeMessagesArrive)
{
    // A fir across the walk (the player faces +z) and one between the camera
    // and the player; at the message's scale 0.25 a trunk is 1.28016 x
    // 3.28084 x 0.25 = 1.05.
    ASSERT_TRUE(Handle(w.world, TreeAdded(1, kCentreSector, 256, 250, 2, 0.25f)));
    ASSERT_TRUE(Handle(w.world, TreeAdded(2, kCentreSector, 256, 230, 2, 0.25f)));
    w.player.position.z = 240.0f;
    w.player.position.y = 2.0f;
    w.player.previousPosition = w.player.position;
    w.Settle();

    messages = std::thread([this] { ChurnTrees(w.world, stop); });
    DXCamera camera;
    // The trunk turns the player aside: straight on, its centre would pass
    // through the trunk's axis; it slides past about the trunk's radius away.
    float nearest = 1.0e9f;
    for (int32_t frame = 0; frame < 300; ++frame) {
        w.player.requests.forward = 1;
        w.Frame(0.02f);
        const float dx = w.player.position.x - 256.0f, dz = w.player.position.z - 250.0f;
        nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
        ASSERT_GT(nearest, 1.0f) << "frame " << frame;
        camera.lookAt = YVector3(256.0f, 3.5f, 240.0f);
        camera.eye = YVector3(256.0f, 3.5f, 220.0f);
        ClipCameraToWorld(w.world, camera, kCentreSector);
        ASSERT_NEAR(camera.eye.z, 231.05f, 0.01f) << "frame " << frame;
    }
    EXPECT_LT(nearest, 1.5f) << "the player reached the trunk";
    EXPECT_GT(w.player.position.z, 252.0f) << "and went on past it";
}
