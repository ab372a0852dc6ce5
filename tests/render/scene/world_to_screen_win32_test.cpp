// The engine's world-to-screen projection: positions of other sectors are
// taken into the player's sector frame before the world camera projects
// them.
#include "core/engine.h"
#include "entities/player.h"
#include "render/camera.h"

#include <gtest/gtest.h>

TEST(ScreenProjection, TheEngineProjectsFromThePlayersSectorThroughTheWorldCamera)
{
    YorvuEngine& engine = Engine();
    DXCamera camera;
    camera.eye = YVector3(500.0f, 0.0f, 10.0f);
    camera.lookAt = YVector3(600.0f, 0.0f, 10.0f);
    camera.verticalFov = 1.5707964f;
    camera.aspect = 1.0f;
    YorvuPlayer player(1);
    player.position.Set(3281, YVector3(256.0f, 0.0f, 256.0f));
    YPosition next, same;
    next.Set(3282, YVector3(5.0f, 0.0f, 10.0f));  // 517 along x from the player's sector origin
    same.Set(3281, YVector3(5.0f, 0.0f, 10.0f));  // behind the eye
    float x = -1.0f, y = -1.0f;
    EXPECT_FALSE(engine.WorldToScreen(next, x, y)) << "no camera or player";
    engine.camera = &camera;
    engine.player = &player;
    EXPECT_TRUE(engine.WorldToScreen(next, x, y));
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
    EXPECT_FALSE(engine.WorldToScreen(same, x, y));
    engine.camera = nullptr;
    engine.player = nullptr;
}
