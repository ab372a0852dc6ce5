// The sun's shadows each frame: the shadow camera placed behind the eye
// along the light, and the caster pass the shadow map calls for each of its
// splits (terrain, trees, the player, the world characters and the sector
// objects, each by its setting). Main thread, under the engine lock.
#pragma once

#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "render/shadows/shadow_map.h"

#include <cstdint>

class DXCamera;
class SceneServices;

// The options window's caster settings; trees also need the draw-trees
// setting.
struct ShadowCasterSettings {
    bool player = true;
    bool characters = true;
    bool objects = true;
    bool trees = true;
    bool terrain = true;
    bool drawTrees = true;
};

class SunShadowPass final : public DXShadowMap::Callback {
public:
    SunShadowPass(SceneServices& services, DXCamera& camera) : m_services(services), m_camera(camera) {}

    // YorvuEngine::SetupSunShadowCamera: with a shadow map, the light looks
    // at the eye of view from 3000 units back along lightDirection; the map
    // updates, its caster callback (the relay) handing each split to this
    // pass; then the main camera is set again (far = terrain distance x
    // sqrt 2). Nothing without a map.
    void Setup(DXShadowMap* map, ShadowCasterRelay* relay, const YMatrix4& view, const YMatrix4& projection,
               const YVector3& lightDirection, int32_t terrainDistance);

    // The camera's frustums turned to the light (five planes) for the
    // casters of the settings, then six planes again; the special-target
    // flag is set throughout.
    void DrawShadowCasters(const YMatrix4& lightView, const YMatrix4& lightProjection, const YMatrix4& splitView,
                           const YMatrix4& splitProjection, uint32_t split) override;

    ShadowCasterSettings settings;
    // The render origin of the frame (the world camera's frustum in world
    // space is moved by it).
    YVector3 renderOrigin{0.0f, 0.0f, 0.0f};

private:
    SceneServices& m_services;
    DXCamera& m_camera;
};
