/*
 * Runs the scene frame against a recorder instead of a device and judges the frame by the list of
 * calls it made, each kept as a string with its arguments. RunFrame takes a Frame of settings and
 * state through RenderSceneFrame and hands back the recorder, which the helpers then search for
 * order, pairing and presence. Tests of a lost device or a failed present build their own
 * recorder, since its answers must be set before the frame runs. The SceneValues tests at the end
 * need no frame: they check the fog, light, depth and origin arithmetic on worked numbers.
 */
#include "render/scene/scene_render.h"
#include "render/scene/recording_scene_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Recorder = RecordingSceneServices;

// Default settings with the world marked ready, so an untouched Frame draws the world and a test
// states only what differs from that.
struct Frame {
    SceneSettings settings;
    SceneFrameState state;
    Frame() { state.worldReady = true; }
};

// The recorder keeps its default answers here, a usable device and a present that works, so a
// frame run this way ends in "Present".
Recorder RunFrame(const Frame& frame, SceneFrameResult* out = nullptr, bool* drawn = nullptr)
{
    Recorder recorder;
    SceneFrameResult result;
    const bool ok = RenderSceneFrame(frame.settings, frame.state, recorder, result);
    if (out != nullptr)
        *out = result;
    if (drawn != nullptr)
        *drawn = ok;
    return recorder;
}

// Pairs open and close in order, never closing what is not open, and end
// balanced.
void ExpectBalanced(const std::vector<std::string>& calls, const std::string& open, const std::string& close,
                    const char* what)
{
    // Counting opens and closes alone would accept a close that comes first: close, open also ends
    // at 0, but here it drops to -1 and fails at once.
    int depth = 0;
    for (const std::string& call : calls) {
        // The opening call is matched by its beginning, so "SelectTechniqueForAll" counts
        // "SelectTechniqueForAll(Depth)" too. The closing call must match whole, so it has to be
        // passed exactly as it is recorded.
        if (call.compare(0, open.size(), open) == 0)
            ++depth;
        if (call == close) {
            --depth;
            // A failed ASSERT leaves only this helper; the test that called it carries on with its
            // other checks.
            ASSERT_GE(depth, 0) << what;
        }
    }
    EXPECT_EQ(depth, 0) << what;
}

// The special-target flag is set only to be cleared again before the next
// set, and the frame ends with it clear.
void ExpectSpecialTargetCleared(const std::vector<std::string>& calls, const char* what)
{
    // A flag rather than a depth, because the two calls need not pair one to one: a clear with
    // nothing set is accepted, while a second set without a clear between is a failure.
    bool set = false;
    for (const std::string& call : calls) {
        if (call == "SpecialTarget(set)") {
            EXPECT_FALSE(set) << what;
            set = true;
        } else if (call == "SpecialTarget(clear)") {
            set = false;
        }
    }
    EXPECT_FALSE(set) << what;
}

// Checks relative order only: calls that are not named may lie anywhere between. A name is looked
// up at the one position At gives for it, so repeats of a call are not compared.
void ExpectInOrder(const Recorder& r, const std::vector<std::string>& names)
{
    size_t last = 0;
    for (const std::string& name : names) {
        const size_t at = r.At(name);
        // A position at or past the end of the list means the name was not found. The helper stops
        // there, as that position would spoil the comparison for the names after it.
        ASSERT_LT(at, r.calls.size()) << name << " missing";
        EXPECT_GE(at, last) << name << " out of order";
        last = at;
    }
}

} // namespace

// The exact call list shows where the frame stops: the callbacks still run and BeginFrame is
// tried, but nothing is drawn, ended or presented. The counter goes from 0 to 1 all the same.
TEST(SceneRender, ALostDeviceSkipsTheWholeFrameButCountsIt)
{
    Frame frame;
    Recorder recorder;
    // Has to be set before the frame starts, since BeginFrame is where the frame learns of it.
    recorder.deviceUsable = false;
    SceneFrameResult result;
    EXPECT_FALSE(RenderSceneFrame(frame.settings, frame.state, recorder, result));
    EXPECT_EQ(result.frameCounter, 1u);
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"SteamAPI_RunCallbacks", "BeginFrame"}));
}

TEST(SceneRender, TheWorldFrameRunsItsPassesInOrder)
{
    Frame frame;
    // These four states bring in passes named in the list below: the precipitation's occlusion
    // map, the low-resolution terrain, the post-processing chain and the selection marker.
    frame.state.precipitationNeedsOcclusion = true;
    frame.state.hasLowResTerrain = true;
    frame.state.hasPostProcess = true;
    frame.state.selectionHasTarget = true;
    const Recorder r = RunFrame(frame);
    // The order carries dependencies: the depth pass comes before the textured one, and the
    // precipitation map is drawn between saving and restoring the main view and projection, so the
    // main passes get their own camera back.
    ExpectInOrder(r, {"SteamAPI_RunCallbacks", "BeginFrame", "DXOcclusionQueries::StartFrame",
                      "ProcessChangeRequests(0)", "ProcessChangeRequests(8)", "RenderOrigin", "CountSectorObjects",
                      "SetSceneStates",
                      "SetCamera(main)", "StoreMainViewProjection", "UpdateTowedCharacters", "CollectSectorObjects",
                      "ObjectScan", "DXSkyDome::GetHorizonColour", "SetFog", "SetLight(0)", "UnbindTextures",
                      "BeginCubeMap", "SetCubeFace(0)", "DXSkyDome::Draw(cube)", "SetCubeFace(5)", "EndCubeMap",
                      "MarkVisiblePatches", "DXTerrainSector::CollectVisiblePatches",
                      "ComputeTerrainPatchSortKeys", "CullLights", "BeginDepthPass", "SelectTechniqueForAll(Depth)",
                      "DrawPlayer(1,0,0)", "DrawTerrainPatches(Depth)", "DrawObjectsWithOcclusion",
                      "BeginEvent(filldepth)", "DrawCharacters(1,1,0,0,0)", "EndDepthPass", "SaveViewProjection",
                      "BeginEvent(WeatherSmDrawBegin)",
                      "DXPrecipitation::BeginOcclusionMap", "SelectTechniqueForAll(ShadowGenerate)",
                      "DrawSectorObjects(1,0,1,0)", "DXPrecipitation::EndOcclusionMap", "RestoreViewProjection",
                      "SetupSunShadowCamera",
                      "MainViewStates", "DrawTerrainPatches(Textured)", "DrawTrees(0)", "DrawGrass(0,1)",
                      "LowResTerrain::Draw(0)", "DrawSectorObjects(0,1,0,1)", "YorvuSelection::Draw",
                      "DrawCharacters(0,0,1,0,0)", "DrawPlayer(0,0,0)", "ComputeNearPlaneOutline", "YorvuWater::Render",
                      "DrawTransparentObjects", "DrawPlayer(0,0,1)", "DrawParticles", "DXPrecipitation::Render",
                      "DebugShapeRenderer::Render", "DXGlow::Begin", "DXGlow::End", "PostProcessChain::Run",
                      "DXHdr::Process", "DXHdr::Compose", "DXHdr::PrepareLightShafts", "DXHdr::ApplyLightShafts",
                      "FreeFrameLists", "UpdateCharInteract", "DrawWindowBackgrounds", "DrawInterface",
                      "AlertList::Update", "YorvuTransitionEffect::Render", "EndScene", "Present"});
    // Six cube faces; the clouds on every face but -Y.
    EXPECT_EQ(r.Count("DXSkyDome::Draw(cube)"), 6u);
    EXPECT_EQ(r.Count("DXClouds::Draw"), 5u);
    // The ordered list leaves out closing calls such as RestoreTechniques and EndEvent, so pairing
    // is checked separately over the whole frame.
    ExpectBalanced(r.calls, "SelectTechniqueForAll", "RestoreTechniques", "techniques");
    ExpectBalanced(r.calls, "BeginEvent", "EndEvent", "events");
    ExpectBalanced(r.calls, "UILock", "UIUnlock", "interface lock");
    ExpectBalanced(r.calls, "BeginCubeMap", "EndCubeMap", "cube map targets");
    ExpectBalanced(r.calls, "BeginDepthPass", "EndDepthPass", "depth pass targets");
    ExpectBalanced(r.calls, "SaveViewProjection", "RestoreViewProjection", "view and projection");
    ExpectSpecialTargetCleared(r.calls, "special target");
    ExpectBalanced(r.calls, "GetSharedEffect", "ReleaseSharedEffect", "shared effect");
    // The interface lock is held only around the two interface passes.
    for (size_t i = 0; i < r.calls.size(); ++i) {
        if (r.calls[i] == "UILock") {
            EXPECT_TRUE(r.calls[i + 1] == "DrawWindowBackgrounds" || r.calls[i + 1] == "DrawInterface");
        }
    }
}

TEST(SceneRender, SettingCombinationsGateTheirSteps)
{
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
        // a case needs is written into the Frame it is given.
        void (*apply)(Frame&);
        std::vector<std::string> present, absent;
    };
    const Case cases[] = {
        {"no scene depth: no pre-pass, no light shafts even with soft shadows",
         [](Frame& f) { f.state.hasSceneDepth = false; f.settings.softShadows = true; },
         {"DrawSectorObjects(0,1,0,1)"},
         {"BeginEvent(filldepth)", "SelectTechniqueForAll(Depth)", "DXHdr::PrepareLightShafts"}},
        {"neither transparency nor soft shadows: no light shafts",
         [](Frame& f) { f.settings.transparency = false; f.settings.softShadows = false; },
         {"BeginEvent(filldepth)"}, {"DXHdr::PrepareLightShafts", "DrawTrees(1)"}},
        {"forced season 2 keeps the snow off", [](Frame& f) { f.state.snowCover = 0.5f; f.settings.forcedSeason = 2; },
         {"DrawTerrainPatches(Textured)"}, {"DrawTerrainPatches(Snow)"}},
        {"snow with the clock's season", [](Frame& f) { f.state.snowCover = 0.5f; },
         {"DrawTerrainPatches(Snow)"}, {}},
        {"terrain wireframe overlay", [](Frame& f) { f.settings.terrainWireframe = true; },
         {"DrawTerrainPatches(Wireframe)", "DrawTerrainPatchesTextured"}, {}},
        {"wireframe", [](Frame& f) { f.settings.wireframe = true; },
         {"BeginFrame(wireframe)", "FillMode(wireframe)", "FillMode(solid)"}, {}},
        {"HDR skips the post-processing chain",
         [](Frame& f) { f.state.hasPostProcess = true; f.settings.hdr = true; }, {}, {"PostProcessChain::Run"}},
        {"no precipitation update", [](Frame&) {}, {}, {"BeginEvent(WeatherSmDrawBegin)"}},
        {"without low-resolution terrain the sky uses the main camera", [](Frame&) {},
         {"DXSkyDome::Draw"}, {"LowResTerrain::Draw(0)", "ViewportDepth", "SetCamera(far)"}},
        {"objects, trees, grass, clouds, sun and particles off",
         [](Frame& f) {
             // Even with these switches off, DrawSectorObjects(0,1,0,1) must still be called; it
             // is the transparent objects, trees, grass, clouds, sun and particles that have to
             // vanish.
             f.settings.drawObjects = f.settings.drawTrees = f.settings.drawGrass = false;
             f.settings.drawClouds = f.settings.drawSunAndMoon = f.settings.drawParticles = false;
         },
         {"DrawSectorObjects(0,1,0,1)"},
         {"DrawTransparentObjects", "DrawTrees(0)", "DrawGrass(0,1)", "DXClouds::Draw", "YorvuCelestialBody::Draw",
          "DrawParticles", "YorvuArborGrass::UpdateVisibility"}},
        {"free camera: no selection marker", [](Frame& f) { f.state.freeCameraMode = 1; },
         {"DrawCharacters(0,0,1,0,0)"}, {"YorvuSelection::Draw"}},
        {"world not ready: interface only", [](Frame& f) { f.state.worldReady = false; },
         {"DrawInterface", "Present"}, {"CollectSectorObjects", "SetSceneStates", "DXHdr::Process"}},
        {"hidden texts", [](Frame& f) { f.settings.hideScreenTexts = true; f.settings.showPing = true; },
         {}, {"AlertList::Update", "Text:Ping: 0 ms", "Crosshair(shown)", "Crosshair(hidden)"}},
        {"ping shown", [](Frame& f) { f.settings.showPing = true; f.state.ping = 42; }, {"Text:Ping: 42 ms"}, {}},
        {"debug information without ping stays quiet",
         [](Frame& f) {
             // debugInformation does nothing visible by itself: neither the frame rate nor the
             // report history appears until showPing is on too, as in the next case.
             f.settings.debugInformation = true;
             f.state.framesPerSecond = 60.0f;
         },
         {}, {"PopReportHistory", "Text:60.00"}},
        {"debug information with ping in the world",
         [](Frame& f) {
             // With both switches on, the frame rate and speed are printed to two decimals, 57 as
             // "57.00" and 3.25 as "3.25".
             f.settings.debugInformation = f.settings.showPing = true;
             f.state.framesPerSecond = 57.0f;
             f.state.playerSpeed = 3.25f;
         },
         {"PopReportHistory", "Text:57.00", "Text:speed: 3.25 m/s"}, {"Text:20210525"}},
        {"debug information with ping before the world",
         [](Frame& f) {
             // Before the world is ready the speed line gives way to the "20210525" line. The
             // speed is left unset here, so a wrongly shown line would read 0.00.
             f.settings.debugInformation = f.settings.showPing = true;
             f.state.worldReady = false;
             f.state.framesPerSecond = 30.0f;
         },
         {"Text:30.00", "Text:20210525"}, {"Text:speed: 0.00 m/s"}},
        {"the zone line in the world",
         [](Frame& f) {
             // The line prints zone, x, z and then the height, so playerY comes last: 112, 15.50,
             // 342.25, 20.00. Four different values make a swapped pair show up.
             f.state.zone = 112;
             f.state.zoneX = 15.5f;
             f.state.zoneZ = 342.25f;
             f.state.playerY = 20.0f;
         },
         {"ZoneLine:Zone: 112 | 15.50 | 342.25 | 20.00"}, {}},
        {"no zone line without a world", [](Frame& f) { f.state.hasWorld = false; }, {},
         {"ZoneLine:Zone: 0 | 0.00 | 0.00 | 0.00"}},
        {"a pending reload captures the screen", [](Frame& f) { f.state.loadRequestPending = true; },
         {"YorvuTransitionEffect::CaptureScreen"}, {"YorvuTransitionEffect::Render"}},
        {"collision display queues debug shapes", [](Frame& f) { f.state.playerCollisionDisplay = true; },
         {"QueueDebugShapes"}, {}},
        {"portrait and preview", [](Frame& f) { f.state.portraitOpen = f.state.previewFlag = f.state.playerHasModel = true; },
         {"Portrait", "Preview"}, {}},
        {"free camera texts",
         [](Frame& f) {
             f.settings.cameraTexts[0] = f.settings.cameraTexts[1] = true;
             f.state.freeCameraMode = 2;
             // Element 5 is the value printed after "Camera Tilt"; moving it in the array changes
             // which number the text shows.
             f.state.cameraValues[5] = 0.25f;
         },
         {"Text:Directional Machina Mode", "Text:Camera Tilt: 0.25"}, {}},
    };
    for (const Case& c : cases) {
        // A new Frame for each case, so no setting leaks from one row of the table into the next.
        Frame frame;
        c.apply(frame);
        const Recorder r = RunFrame(frame);
        for (const std::string& name : c.present)
            EXPECT_TRUE(r.Has(name)) << c.what << ": " << name << " missing";
        for (const std::string& name : c.absent)
            EXPECT_FALSE(r.Has(name)) << c.what << ": " << name << " present";
        // A setting that skips an opening call must skip its closing call as well, so the pairing
        // is checked again under each combination and not just for the full frame.
        ExpectBalanced(r.calls, "SelectTechniqueForAll", "RestoreTechniques", c.what);
        ExpectBalanced(r.calls, "BeginEvent", "EndEvent", c.what);
        ExpectSpecialTargetCleared(r.calls, c.what);
        // Whatever is switched off, the frame still has to reach the screen, even when only the
        // interface is drawn.
        EXPECT_EQ(r.calls.back(), "Present") << c.what;
    }
}

TEST(SceneRender, TheCrosshairShowsInTheWorldWithTheFollowingCameraOnly)
{
    struct Case {
        const char* what;
        void (*apply)(Frame&);
        // With a name here, exactly one crosshair call is expected in the frame.
        const char* call;  // null: the crosshair is left as it was
    };
    const Case cases[] = {
        {"in the world, the camera following", [](Frame&) {}, "Crosshair(shown)"},
        {"first person", [](Frame& f) { f.state.cameraMode = 0; }, "Crosshair(hidden)"},
        {"the player hides it", [](Frame& f) { f.state.playerHidesCrosshair = true; }, "Crosshair(hidden)"},
        {"the login screen", [](Frame& f) { f.state.worldReady = false; }, "Crosshair(hidden)"},
        {"no player", [](Frame& f) { f.state.hasPlayer = false; }, "Crosshair(hidden)"},
        {"a screenshot pending", [](Frame& f) { f.state.screenshotPending = true; }, nullptr},
    };
    for (const Case& c : cases) {
        Frame frame;
        c.apply(frame);
        const Recorder r = RunFrame(frame);
        // Both calls are counted together, so a frame that shows the crosshair and then hides it
        // gives 2 and fails, which looking for the expected name alone would miss.
        const size_t calls = r.Count("Crosshair(shown)") + r.Count("Crosshair(hidden)");
        EXPECT_EQ(calls, c.call != nullptr ? 1u : 0u) << c.what;
        // The screenshot case has no name to look for; its count of 0 above is the whole check.
        if (c.call != nullptr) {
            EXPECT_TRUE(r.Has(c.call)) << c.what;
        }
    }
}

TEST(SceneRender, ScreenTextsGoWhereTheyAreShown)
{
    struct Case {
        const char* what;
        bool inWorld;
        // Listed in the order the frame emits them, not from top to bottom: before the world, the
        // text at y 24 comes before the one at y 8.
        std::vector<RecordingSceneServices::Text> texts;
    };
    const Case cases[] = {
        {"in the world", true,
         {{"Ping: 42 ms", 20, 20, TextAlign::Left},
          {"61.00", 20, 36, TextAlign::Left},
          {"speed: 1.50 m/s", 20, 52, TextAlign::Left}}},
        {"before the world", false,
         {{"Ping: 42 ms", 20, 20, TextAlign::Left},
          {"61.00", 400, 24, TextAlign::Centred},
          {"20210525", 400, 8, TextAlign::Centred}}},
    };
    for (const Case& c : cases) {
        Frame frame;
        // Both are needed: showPing gives the first line, and the lines after it appear only with
        // the two together.
        frame.settings.showPing = frame.settings.debugInformation = true;
        frame.state.worldReady = c.inWorld;
        frame.state.ping = 42;
        frame.state.framesPerSecond = 61.0f;
        frame.state.playerSpeed = 1.5f;
        // Centred texts are placed at half the width, 800 / 2 = 400. The left-aligned ones stay at
        // x 20, in rows 16 apart: 20, 36, 52.
        frame.state.screenWidth = 800.0f;
        const Recorder r = RunFrame(frame);
        // Must stop the test on a mismatch, because the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(r.texts.size(), c.texts.size()) << c.what;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(r.texts[i].text, c.texts[i].text) << c.what;
            EXPECT_FLOAT_EQ(r.texts[i].x, c.texts[i].x) << c.what << " " << c.texts[i].text;
            EXPECT_FLOAT_EQ(r.texts[i].y, c.texts[i].y) << c.what << " " << c.texts[i].text;
            EXPECT_EQ(r.texts[i].align, c.texts[i].align) << c.what << " " << c.texts[i].text;
        }
    }
}

TEST(SceneRender, AFailedPresentMarksTheDeviceLostAndTheRelightFlagEndsWithTheFrame)
{
    Frame frame;
    // Set going in, so that the clear flags checked in the result below belong to a frame that
    // started with a relight asked for.
    frame.state.lightsChanged = true;
    Recorder recorder;
    recorder.presentWorks = false;
    SceneFrameResult result;
    // True although the present failed: the return value says that the frame was drawn, not that
    // it was shown. The failure is reported through the DeviceLost call.
    EXPECT_TRUE(RenderSceneFrame(frame.settings, frame.state, recorder, result));
    EXPECT_EQ(recorder.calls.back(), "DeviceLost");
    EXPECT_FALSE(result.lightsChanged);
    EXPECT_FALSE(result.relightThisFrame);
}

TEST(SceneRender, TheLoadingFrameDrawsTheBackgroundsAlertsAndTransition)
{
    // The loading frame takes no settings, only the state, which is left at its defaults.
    SceneFrameState state;
    Recorder recorder;
    EXPECT_TRUE(RenderLoadingSceneFrame(state, recorder));
    // Compared whole, so an added call fails too. The interface lock covers just the window
    // backgrounds, and the transition is drawn after End2D, over the backgrounds and alerts.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"BeginFrame", "SetOrthoProjection", "Begin2D", "UILock",
                                        "DrawWindowBackgrounds", "UIUnlock", "AlertList::Update", "End2D",
                                        "YorvuTransitionEffect::Render", "AlphaBlend(on)", "EndScene", "Present"}));
    // The same recorder serves a second frame, now with an unusable device, where only the return
    // value is checked.
    recorder.calls.clear();
    recorder.deviceUsable = false;
    EXPECT_FALSE(RenderLoadingSceneFrame(state, recorder));
}

TEST(SceneValues, FogFollowsCloudDensity)
{
    const SceneColour horizon{200, 100, 50, 255};
    struct Case {
        // The end distance grows evenly, 4500 + 1500 x density, so 0.7 gives 5550. The colour
        // stays the horizon's up to 0.7 and then moves to grey 130 at 1.0: 0.85 is halfway, so red
        // is (200 + 130) / 2 = 165 and blue (50 + 130) / 2 = 90.
        float density, r, g, b, end;
    } cases[] = {{0.0f, 200, 100, 50, 4500}, {0.7f, 200, 100, 50, 5550}, {1.0f, 130, 130, 130, 6000},
                 {0.85f, 165, 115, 90, 5775}};
    for (const Case& c : cases) {
        SceneColour fog;
        float end = 0.0f;
        FogFromClouds(horizon, c.density, fog, end);
        EXPECT_NEAR(fog.r, c.r, 1e-3f) << c.density;
        EXPECT_NEAR(fog.g, c.g, 1e-3f) << c.density;
        EXPECT_NEAR(fog.b, c.b, 1e-3f) << c.density;
        EXPECT_NEAR(end, c.end, 1e-2f) << c.density;
    }
}

TEST(SceneValues, EnvironmentSampleBlendsIntoTheFog)
{
    // Fog and end are both input and output: they hold the values to blend from and are
    // overwritten with the result, while tint is only written.
    SceneColour fog{100, 100, 100, 255};
    float end = 5000.0f;
    SceneColour tint;
    // Brightness 0.3 x 1.5 + 0.15 x 3 = 0.9.
    BlendEnvironmentFog({200, 100, 0, 255}, 1000.0f, 0.5f, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, fog, end, tint);
    // The tint is the sample times the brightness, 200 x 0.9 = 180. The weight of 0.5 then moves
    // the fog halfway to it: red from 100 to 140, blue from 100 to 50, and the end from 5000 to
    // 3000.
    EXPECT_NEAR(tint.r, 180.0f, 1e-3f);
    EXPECT_NEAR(fog.r, 140.0f, 1e-3f);
    EXPECT_NEAR(fog.b, 50.0f, 1e-3f);
    EXPECT_NEAR(end, 3000.0f, 1e-3f);
    // Bright light caps at 1.
    BlendEnvironmentFog({200, 100, 0, 255}, 1000.0f, 1.0f, {1, 1, 1, 1}, {1, 1, 1, 1}, fog, end, tint);
    // The brightness would be 0.3 x 3 + 0.15 x 3 = 1.35 and the tint 270; capped at 1, the tint
    // stays at the sample's own 200.
    EXPECT_NEAR(tint.r, 200.0f, 1e-3f);
}

TEST(SceneValues, NightVisionDepthTermsColourMatrixAndOrigins)
{
    // The colour is scaled to length 1 before the factor is applied: (3, 0, 4) has length 5, so
    // red is 3 / 5 x 0.7 = 0.42 and blue 4 / 5 x 0.7 = 0.56. The alpha of 1 takes no part in the
    // length.
    const SceneColour c = NightVisionColour({3, 0, 4, 1}, 0.7f);
    EXPECT_NEAR(c.r, 0.42f, 1e-5f);
    EXPECT_NEAR(c.b, 0.56f, 1e-5f);
    // A projection with near 0.1 and far 1000.
    const float p33 = 1000.0f / (1000.0f - 0.1f), p43 = -0.1f * 1000.0f / (1000.0f - 0.1f);
    const DepthTerms terms = PostProcessDepthTerms(p33, p43);
    // The near plane follows from the two terms as -p43 / p33, where the shared factor 1000 /
    // 999.9 cancels and leaves 0.1.
    EXPECT_NEAR(terms.nearPlane, 0.1f, 1e-5f);
    // The far plane is p43 / (1 - p33). p33 is about 1.0001, so the difference keeps only a few
    // digits of a float, hence the tolerance of half a unit.
    EXPECT_NEAR(terms.farPlane, 1000.0f, 0.5f);
    float rows[3][3];
    // With false, the entries checked are those of the identity matrix, and the 5.0 has no effect
    // on them.
    DownColourMatrix(false, 5.0f, rows);
    EXPECT_FLOAT_EQ(rows[0][0], 1.0f);
    EXPECT_FLOAT_EQ(rows[1][0], 0.0f);
    // At 6.0 the effect is complete: the entries are plain brightness weights picked by column,
    // 0.27 for the first and 0.67 for the second, whatever the row.
    DownColourMatrix(true, 6.0f, rows);
    EXPECT_FLOAT_EQ(rows[0][0], 0.27f);
    EXPECT_FLOAT_EQ(rows[2][1], 0.67f);
    // At 1.5 the matrix is halfway between the identity and the weights: the middle entry goes
    // from 1 towards 0.67, a drop of 0.33, and half of that is 0.165.
    DownColourMatrix(true, 1.5f, rows);
    EXPECT_FLOAT_EQ(rows[1][1], 1.0f - 0.165f);
    const YVector3 origin(-384.0f, 0.0f, 256.0f);
    // 3281 = 41 x 80 + 1. With column and row both odd, the origin moves one step of 512 on both
    // axes, from (-384, 256) to (128, 768).
    const YVector3 far = FarOrigin(origin, 3281, 80, 512.0f);  // column 1 odd, row 41 odd
    EXPECT_FLOAT_EQ(far.x, origin.x + 512.0f);
    EXPECT_FLOAT_EQ(far.z, origin.z + 512.0f);
    // 3360 = 42 x 80 + 0. With column and row both even, the origin stays where it is.
    const YVector3 even = FarOrigin(origin, 3280 + 80, 80, 512.0f);  // column 0, row 42
    EXPECT_FLOAT_EQ(even.x, origin.x);
    EXPECT_FLOAT_EQ(even.z, origin.z);
}
