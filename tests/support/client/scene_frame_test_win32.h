// A test fixture drawing frames of the scene render on a Side x Side test
// device: the graphics object over it, the scene's camera (its eye and
// look-at point the test's), and the frame's settings and state for a ready
// world without scene depth or interface.
#pragma once

#include "render/camera.h"
#include "render/scene/scene_render.h"
#include "render/scene/sector_culling.h"

#include "render/render_device_win32.h"
#include "support/client/capturing_scene_services_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

template <int32_t Side>
class SceneFrameTest : public ::testing::Test {
protected:
    SceneFrameTest()
    {
        camera.verticalFov = 1.0f;
        camera.aspect = 1.0f;
        state.worldReady = true;
        state.hasSceneDepth = false;
        state.interfaceExists = false;
        settings.terrainDistance = 512;
    }

    // The pixel where a world point lands with the scene's main camera.
    uint32_t At(const std::vector<uint32_t>& pixels, const YVector3& point) const
    {
        return ScenePixelAt(pixels, Side, camera, settings.terrainDistance, point);
    }

    RenderTestDevice screen{Side, Side};
    RendererOverDevice graphics{screen.Device(), Side, Side};
    IDirect3DDevice9* device = screen.Device();
    DXCamera camera;
    SectorCullState cull;
    SceneSettings settings;
    SceneFrameState state;
};
