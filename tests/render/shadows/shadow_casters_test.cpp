// The caster pass the shadow map calls for each split: the camera culls
// from the light with five planes while the casters of the settings are
// drawn, inside the special-target flag; the sun's set-up does nothing
// without a shadow map.
#include "render/shadows/shadow_casters.h"

#include "core/math/view_matrices.h"
#include "render/camera.h"
#include "render/scene/recording_scene_services.h"
#include "render/shadows/sun_shadow_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stores the camera's plane count beside each noted step, so calls and planeCounts run in parallel
// and a test can look up how many planes were culling at a given draw.
struct CasterRecorder : RecordingSceneServices {
    explicit CasterRecorder(DXCamera& camera_) : camera(camera_) {}
    void Note(const std::string& name) override
    {
        calls.push_back(name);
        planeCounts.push_back(camera.frustum.planeCount);
    }
    // The kind goes into the noted text, so the expected lists also check which trees were asked
    // for.
    void DrawTrees(int32_t kind) override { Note("DrawTrees(" + std::to_string(kind) + ")"); }
    // This must be the camera the pass itself works on, and it must outlive the recorder;
    // otherwise the counts say nothing about the pass.
    DXCamera& camera;
    std::vector<int32_t> planeCounts;
};

// A shadow map of one split that remembers the light it was given and
// draws its casters through its callback.
struct OneSplitMap : DXShadowMap {
    // The callback is a member of the base class, so it is assigned in the body and cannot stand
    // in the initialiser list.
    explicit OneSplitMap(DXShadowMap::Callback* callback_) : DXShadowMap(nullptr) { callback = callback_; }
    void OnLostDevice() override {}
    void OnResetDevice() override {}
    bool IsReady() override { return true; }
    // Render takes the viewer's matrices first, while the callback takes the light's first. All
    // four have the same type, so the compiler would not notice a swap.
    bool Render(const YMatrix4& view, const YMatrix4& projection, const YMatrix4& lightView,
                const YMatrix4& lightProjection) override
    {
        seenView = lightView;
        seenProjection = lightProjection;
        callback->DrawShadowCasters(lightView, lightProjection, view, projection, 0);
        return true;
    }
    YMatrix4 seenView, seenProjection;
};

// The light looks straight down the y axis, so z serves as the up direction; y would be parallel
// to the view and leave no sideways axis.
const YMatrix4 LightView = LookAtLH(YVector3(0, 3000, 0), YVector3(0, 0, 0), YVector3(0, 0, 1));
// Seen from a height of 3000, the depth range of 100 to 3000 covers heights from 2900 down to 0.
const YMatrix4 LightProjection = OrthoLH(2000.0f, 2000.0f, 100.0f, 3000.0f);

} // namespace

TEST(ShadowCasters, EachSettingAddsItsCastersInOrder)
{
    // Terrain accounts for four of these steps, collect, sort, draw and free, and they must stay
    // together in that order. Every draw lies between setting and clearing the special target.
    const std::vector<std::string> everything = {
        "SpecialTarget(set)", "AlphaBlend(off)", "DXTerrainSector::CollectVisiblePatches", "SortTerrainPatches",
        "DrawTerrainPatches(ShadowGenerate)", "FreeTerrainPatches", "DrawTrees(2)", "DrawPlayer(1,1,0)",
        "DrawCharacters(1,0,0,1,1)", "DrawSectorObjects(1,0,1,0)", "SpecialTarget(clear)"};
    // The flags are positional. The first three stand for player, characters and objects, the
    // fourth for trees and the fifth for terrain. Trees also need the sixth: the third case sets
    // the fourth alone and draws nothing, while the last sets both and gets DrawTrees(2).
    const struct {
        ShadowCasterSettings settings;
        std::vector<std::string> calls;
    } cases[] = {
        {{true, true, true, true, true, true}, everything},
        {{false, false, false, false, false, true}, {"SpecialTarget(set)", "AlphaBlend(off)", "SpecialTarget(clear)"}},
        {{false, false, false, true, false, false}, {"SpecialTarget(set)", "AlphaBlend(off)", "SpecialTarget(clear)"}},
        {{true, false, true, false, false, true},
         {"SpecialTarget(set)", "AlphaBlend(off)", "DrawPlayer(1,1,0)", "DrawSectorObjects(1,0,1,0)",
          "SpecialTarget(clear)"}},
        {{false, true, false, true, false, true},
         {"SpecialTarget(set)", "AlphaBlend(off)", "DrawTrees(2)", "DrawCharacters(1,0,0,1,1)", "SpecialTarget(clear)"}},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // A new camera for each case keeps the frustums left by one case from satisfying the
        // checks of the next.
        DXCamera camera;
        CasterRecorder x(camera);
        SunShadowPass pass(x, camera);
        pass.settings = cases[i].settings;
        // An origin away from zero makes the local matrix differ from the plain one, so mixing up
        // the two frustums would fail below.
        pass.renderOrigin = YVector3(100.0f, 0.0f, 200.0f);
        pass.DrawShadowCasters(LightView, LightProjection, YMatrix4(), YMatrix4(), 0);
        EXPECT_EQ(x.calls, cases[i].calls) << "case " << i;

        // The frustums were turned to the light even with nothing to draw,
        // five planes while drawing, six after.
        const YMatrix4 lightBoth = MatrixProduct(LightView, LightProjection);
        // The local matrix applies the render origin's translation before the light, so a local
        // point at zero is projected as (100, 0, 200).
        for (int k = 0; k < 16; ++k) {
            EXPECT_FLOAT_EQ(camera.viewProjection.m[k], lightBoth.m[k]) << k;
            EXPECT_NEAR(camera.viewProjectionLocal.m[k],
                        MatrixProduct(TranslationMatrix(pass.renderOrigin), lightBoth).m[k], 1e-3f)
                << k;
        }
        // The first and last entries, the special target's set and clear, are left out. With
        // eleven calls this checks 1 to 9, with three only the alpha blend step. Writing c + 1
        // keeps the unsigned size from wrapping when the list is empty.
        for (size_t c = 1; c + 1 < x.planeCounts.size(); ++c)
            EXPECT_EQ(x.planeCounts[c], 5) << x.calls[c];
        EXPECT_EQ(camera.frustum.planeCount, 6);
        EXPECT_EQ(camera.frustumLocal.planeCount, 6);
    }
}

TEST(ShadowCasters, TheSunSetUpRendersThroughTheMapAndSetsTheCameraAgain)
{
    const YMatrix4 view = LookAtLH(YVector3(10, 20, 30), YVector3(10, 20, 60), YVector3(0, 1, 0));
    const YMatrix4 projection = PerspectiveFovLH(1.0f, 1.0f, 0.1f, 1000.0f);
    const YVector3 down(0.0f, -1.0f, 0.0f);
    DXCamera camera;
    {
        CasterRecorder x(camera);
        SunShadowPass pass(x, camera);
        pass.Setup(nullptr, nullptr, view, projection, down, 500);
        EXPECT_TRUE(x.calls.empty()) << "no shadow map: nothing, not even the camera";
    }
    CasterRecorder x(camera);
    SunShadowPass pass(x, camera);
    pass.settings = ShadowCasterSettings{false, true, false, false, false, false};
    // The map is built with the relay before any pass is attached to it. The relay reaches the
    // pass only during Setup, and the character draw noted below shows that the call got through.
    ShadowCasterRelay relay;
    DXRegistered<OneSplitMap> map(&relay);
    pass.Setup(&map, &relay, view, projection, down, 500);
    EXPECT_EQ(relay.target, nullptr) << "the relay lets go of the frame's pass";
    // The camera is set again last, after the special target is cleared, because the caster pass
    // had turned its frustums to the light.
    const std::vector<std::string> expected = {"SpecialTarget(set)", "AlphaBlend(off)", "DrawCharacters(1,0,0,1,1)",
                                               "SpecialTarget(clear)", "SetCamera(main)"};
    EXPECT_EQ(x.calls, expected);
    // The expected matrices come from the same view and light direction that Setup was given, so
    // this checks that they reach the map unchanged.
    const SunShadowMatrices light = ComputeSunShadowMatrices(view, down);
    for (int k = 0; k < 16; ++k) {
        EXPECT_FLOAT_EQ(map.seenView.m[k], light.lightView.m[k]) << k;
        EXPECT_FLOAT_EQ(map.seenProjection.m[k], light.lightProjection.m[k]) << k;
    }
}
