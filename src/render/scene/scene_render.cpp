/*
 * Draws a frame by calling a SceneServices object in a fixed order; the order is decided here and
 * the drawing is left to that object. RenderSceneFrame begins the frame, has RenderWorld draw the
 * world once it is ready, then lays interface and screen texts over it in 2D.
 * RenderLoadingSceneFrame draws only window backgrounds and alerts. Both end in EndSceneFrame, and
 * both return false without presenting when BeginFrame refuses. Camera, viewport depth range and
 * techniques are state shared between the passes, so moving a step can change what later ones draw
 * with.
 */
#include "render/scene/scene_render.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Formatted(const char* label, float value)
{
    char text[64];
    // Text that does not fit is cut by snprintf to 63 characters and the terminator. "speed: "
    // with 3.14159 gives "speed: 3.14".
    std::snprintf(text, sizeof(text), "%s%.2f", label, static_cast<double>(value));
    return text;
}

// Screen texts are cut to 63 characters.
std::string Cut(std::string text)
{
    if (text.size() > 63)
        text.resize(63);
    return text;
}

// Steps 5 to 40: the world.
void RenderWorld(const SceneSettings& s, const SceneFrameState& f, SceneServices& x, SceneFrameResult& result)
{
    // 5. Lights changed: every object relights this frame.
    result.lightsChanged = f.lightsChanged;
    // Turns the change into a relight request that lasts for the world passes: it is set here,
    // before objects are handled, and cleared after the HDR step.
    if (result.lightsChanged) {
        result.lightsChanged = false;
        result.relightThisFrame = true;
    }
    // 6. Terrain offsets and change queues, slot order.
    for (int32_t slot = 0; slot < 9; ++slot)
        x.ProcessTerrainChanges(slot);
    // 7, 8. Render origin, statistics and the count of dynamic objects.
    x.ComputeRenderOrigin();
    x.CountSectorObjects();
    // 9.
    const float farPlane = static_cast<float>(s.terrainDistance) * std::sqrt(2.0f);
    x.SetSceneStates();
    x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
    // Has to follow SetCamera, so that the main camera's matrices are the ones stored.
    x.StoreMainViewProjection();
    // 10, 11.
    x.UpdateTowedCharacters();
    x.CollectSectorObjects();
    x.ObjectScanPick();
    // 12.
    if (s.wireframe)
        x.SetWireframe(true);
    // 13, 14. Fog and light.
    SceneColour fog;
    float fogEnd = 0.0f;
    FogFromClouds(x.HorizonColour(), f.cloudDensity, fog, fogEnd);
    SceneColour sample{0, 0, 0, 255};
    float fogDistance = 0.0f, weight = 0.0f;
    SceneColour tint{0, 0, 0, 255};
    float tintWeight = 0.0f;
    // The fog from the clouds stands unless a sample is found; then it is blended over. In god
    // mode the sample is not even asked for, and the tint stays black with weight 0.
    if (!f.godMode && x.SampleEnvironment(sample, fogDistance, weight)) {
        const SceneLight body = x.CelestialLight();
        BlendEnvironmentFog(sample, fogDistance, weight, body.diffuse, body.ambient, fog, fogEnd, tint);
        tintWeight = weight;
    }
    // Called on every path, so a frame without a sample replaces the last tint with weight 0.
    x.SetAmbientTint(tint, tintWeight);
    result.fogColour = fog;
    result.fogEnd = fogEnd;
    // 15.
    x.SetFog(fog, 0.0f, fogEnd);
    x.SetAmbient(0xFF202020u);
    // 16.
    SceneLight light = x.CelestialLight();
    // Changes only this copy of the light. The fog and tint above were already worked out from the
    // unchanged colours.
    if (f.nightVision) {
        light.ambient = NightVisionColour(light.ambient, 0.7f);
        light.specular = NightVisionColour(light.specular, 0.3f);
        light.diffuse = NightVisionColour(light.diffuse, 0.3f);
    }
    x.SetLight0(light);
    // 17.
    x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
    x.UnbindTextures();
    // 18. The environment cube map.
    x.BeginCubeMap();
    for (int32_t face = 0; face < 6; ++face) {
        x.SetCubeFace(face);
        x.DrawSkyDome(true);
        // Face 3, negative Y in Direct3D's face order, gets the sky dome but no clouds.
        if (face != 3 && s.drawClouds)
            x.DrawClouds(false);
    }
    x.EndCubeMap();
    // 19, 20.
    x.MarkVisiblePatches();
    // Collected ahead of the depth pre-pass because that pass and the later terrain passes all
    // draw from the same list.
    x.CollectTerrainPatches();
    x.ComputeTerrainPatchSortKeys();
    if (s.drawGrass)
        x.UpdateGrassVisibility();
    // 21.
    x.SetSpecialTarget(false);
    x.CullLights();
    // 22. Depth pre-pass.
    if (f.hasSceneDepth) {
        x.SetSpecialTarget(true);
        x.BeginDepthPass();
        // Stays in force for all draws of this pass until RestoreTechniques, which must run before
        // the coloured passes.
        x.SelectTechniqueForAll(SceneTechnique::Depth);
        x.DrawPlayer(true, false, false);
        x.DepthPassStates();
        x.DrawTerrainPatches(TerrainTechnique::Depth);
        x.DrawObjectsWithOcclusion();
        // Trees enter the depth only when soft shadows are on as well, unlike grass, which needs
        // just its own setting.
        if (s.drawTrees && s.softShadows)
            x.DrawTrees(1);
        if (s.drawGrass)
            x.DrawGrass(1, 0);
        x.BeginEvent("filldepth");
        x.DrawCharacters(1, 1, 0, 0, 0);
        x.RestoreTechniques();
        x.EndDepthPass();
        x.SetSpecialTarget(false);
        x.EndEvent();
    }
    // 23. Weather occlusion map.
    if (f.precipitationNeedsOcclusion) {
        // The map is drawn with a view of its own; the main camera and the saved matrices are put
        // back once it is finished.
        x.SaveViewProjection();
        x.BeginEvent("WeatherSmDrawBegin");
        x.BeginOcclusionMap();
        x.SetSpecialTarget(true);
        // Held until the techniques are restored and the main view is back; the release is the
        // last call of the block.
        x.HoldSharedEffect();
        x.SelectTechniqueForAll(SceneTechnique::ShadowGenerate);
        x.DrawSectorObjects(true, false, true, false);
        x.RestoreTechniques();
        x.SetSpecialTarget(false);
        x.EndOcclusionMap();
        if (f.multisampling)
            x.SetMultisample(true);
        x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
        x.RestoreViewProjection();
        x.EndEvent();
        x.ReleaseSharedEffect();
    }
    // 24, 25.
    x.SetupSunShadowCamera();
    x.MainViewStates(f.multisampling);
    // 26.
    if (f.hasLowResTerrain)
        x.SetViewportDepth(0.0f, 0.8f);
    // 27. Terrain.
    x.DrawTerrainPatches(TerrainTechnique::Textured);
    if (s.terrainWireframe) {
        // The textured call after the wireframe draw does not draw the patches again: it only puts
        // the textured terrain states back for what follows.
        x.DrawTerrainPatches(TerrainTechnique::Wireframe);
        x.DrawTerrainPatchesTextured();
    }
    // Draws the same patches once more for snow, unless a season other than 0 is forced.
    if (f.snowCover != 0.0f && (s.forcedSeason == -1 || s.forcedSeason == 0))
        x.DrawTerrainPatches(TerrainTechnique::Snow);
    // 28.
    if (s.drawTrees)
        x.DrawTrees(0);
    if (s.drawGrass)
        x.DrawGrass(0, 1);
    // 29, 30. Sky and far terrain.
    const float sector = f.sectorSize;
    const float width = static_cast<float>(f.worldWidth);
    if (f.hasLowResTerrain) {
        // The near world was drawn into depths 0 to 0.8, so sky and far terrain, squeezed into 0.8
        // to 1, end up behind it although their projections differ. A far point with projected
        // depth 0 lands at 0.8, and one with 0.5 at 0.9.
        x.SetViewportDepth(0.8f, 1.0f);
        // For a sector size of 64 and a world 10 sectors wide, the planes are 16 and 5120 here,
        // and 24 and 640 for the far terrain below.
        x.SetCamera(SceneCamera::World, sector / 4.0f, width * sector * 8.0f);
    }
    x.DrawSkyDome(false);
    if (s.drawSunAndMoon)
        x.DrawSunAndMoon();
    if (s.drawClouds)
        x.DrawClouds(true);
    if (f.hasLowResTerrain) {
        x.SetFogEnabled(true);
        x.SetCamera(SceneCamera::Far, sector * 3.0f / 8.0f, width * sector);
        x.DrawLowResTerrain(0);
        // Back to the near camera and its depth range before the objects, which must be tested
        // against the terrain drawn with them.
        x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
        x.SetViewportDepth(0.0f, 0.8f);
    }
    // 31. Opaque objects.
    x.DrawSectorObjects(false, true, false, true);
    x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
    // 32.
    if (f.freeCameraMode == 0)
        x.DrawSelection();
    x.DrawCharacters(0, 0, 1, 0, 0);
    // 33.
    if (f.playerCollisionDisplay || f.boundingBoxDisplay)
        x.QueuePlayerDebugShapes(f.playerCollisionDisplay, f.boundingBoxDisplay);
    // 34. The player, then water.
    x.DrawPlayer(false, false, false);
    x.WorldIdentity();
    x.ComputeNearPlaneOutline();
    x.RenderWater();
    // 35.
    if (s.drawObjects)
        x.DrawTransparentObjects();
    x.AlphaStates(false);
    x.DrawPlayer(false, false, true);
    x.WorldIdentity();
    // 36.
    if (s.drawParticles)
        x.DrawParticles();
    // 37.
    x.RenderPrecipitation();
    x.RenderDebugShapes();
    x.AlphaStates(true);
    if (s.drawSunAndMoon && f.sunHasHalo)
        x.DrawHalo();
    if (f.selectionHasTarget) {
        x.GlowBegin();
        x.DrawSelectionGlow();
        x.GlowEnd();
    }
    if (f.hasLowResTerrain)
        x.SetViewportDepth(0.0f, 1.0f);
    // 38. Post-processing.
    if (f.hasPostProcess && !s.hdr) {
        const DepthTerms terms = PostProcessDepthTerms(f.projection33, f.projection43);
        // The free camera brings its own distance; otherwise it is 2000 times the setting. A scale
        // of 0.5 gives 1000, passed on as 1 / 1000 = 0.001, and a distance of 0 is passed as 0 to
        // avoid the division.
        const float distance = f.freeCameraMode != 0 ? f.freeCameraDepthOfField : 2000.0f * s.depthOfFieldScale;
        float rows[3][3];
        DownColourMatrix(f.playerDown, f.playerDownValue, rows);
        x.RunPostProcess(terms, distance != 0.0f ? 1.0f / distance : 0.0f, rows);
    }
    // 39.
    if (f.portraitOpen)
        x.DrawPortrait();
    // 40. HDR and light shafts.
    x.HdrProcess();
    x.HdrCompose();
    result.relightThisFrame = false;
    if (f.hasSceneDepth && (s.transparency || s.softShadows)) {
        // The portrait pass sets a camera of its own on the renderer, so the main one is needed
        // again before the light shafts.
        x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
        x.PrepareLightShafts();
        // On false no mask was begun, so neither the end of the pass nor the shafts may follow.
        if (x.BeginOccluderPass()) {
            if (f.hasLowResTerrain) {
                x.SetViewportDepth(0.8f, 1.0f);
                x.SetCamera(SceneCamera::World, sector / 4.0f, width * sector * 8.0f);
                if (s.drawClouds)
                    x.DrawClouds(true);
                // The near plane is half a sector here against three eighths in the coloured pass:
                // 32 instead of 24 for a size of 64.
                x.SetCamera(SceneCamera::Far, sector / 2.0f, width * sector);
                x.DrawLowResTerrain(1);
                x.SetCamera(SceneCamera::Main, 0.1f, farPlane);
                x.SetViewportDepth(0.0f, 0.8f);
            } else if (s.drawClouds) {
                x.DrawClouds(true);
            }
            x.EndOccluderPass();
            x.ApplyLightShafts();
        }
    }
    if (f.multisampling)
        x.SetMultisample(true);
    x.SetFogEnabled(false);
    // Last, because the passes above still read the lists.
    x.FreeFrameLists();
}

// The screen texts: alerts, ping, the free camera's and the debug texts,
// the zone line, the chat fade and the crosshair.
void DrawScreenTexts(const SceneSettings& s, const SceneFrameState& f, SceneServices& x)
{
    x.AgeAndDrawAlerts();
    if (s.showPing)
        x.DrawScreenText(Cut("Ping: " + std::to_string(f.ping) + " ms"), 20.0f, 20.0f, TextAlign::Left);
    // The first two entries of cameraTexts must both be set, and the free camera must be active.
    if (s.cameraTexts[0] && s.cameraTexts[1] && f.freeCameraMode != 0 && f.hasPlayer && f.interfaceExists) {
        x.DrawScreenText(f.freeCameraMode == 1 ? "Axial Machina Mode" : "Directional Machina Mode", 20.0f, 50.0f,
                   TextAlign::Left);
        static const char* const labels[] = {"Camera Speed: ", "Camera Rotate Speed: ", "Camera Focus: ",
                                             "Camera FoV: ", "Camera Depth of Field: ", "Camera Tilt: "};
        // One line every 16 pixels, from y = 66 to y = 146. The labels and cameraValues are
        // matched by index, so both must keep the same order.
        for (int32_t i = 0; i < 6; ++i)
            x.DrawScreenText(Formatted(labels[i], f.cameraValues[i]), 20.0f, 66.0f + 16.0f * static_cast<float>(i),
                       TextAlign::Left);
    }
    const bool inWorld = f.hasPlayer && f.hasWorld && f.worldReady;
    if (inWorld) {
        char line[160];
        std::snprintf(line, sizeof(line), "Zone: %d | %.2f | %.2f | %.2f", f.zone, static_cast<double>(f.zoneX),
                      static_cast<double>(f.zoneZ), static_cast<double>(f.playerY));
        x.ShowZoneLine(line);
    }
    // Needs the ping setting too. In the world the frame rate goes to y = 36, just under the ping
    // line at y = 20; elsewhere it is centred.
    if (s.debugInformation && s.showPing) {
        x.MoveErrorToChat();
        const std::string fps = Formatted("", f.framesPerSecond);
        if (inWorld) {
            x.DrawScreenText(fps, 20.0f, 36.0f, TextAlign::Left);
            x.DrawScreenText(Formatted("speed: ", f.playerSpeed) + " m/s", 20.0f, 52.0f, TextAlign::Left);
        } else {
            const float centre = f.screenWidth / 2.0f;
            x.DrawScreenText(fps, centre, 24.0f, TextAlign::Centred);
            x.DrawScreenText("20210525", centre, 8.0f, TextAlign::Centred);
        }
    }
    if (f.screenMode == 2 || f.loadingFlag)
        x.ResetChatFade();
    // Only over the world: the login and character screens show none.
    x.UpdateCrosshair(inWorld && f.cameraMode != 0 && !f.playerHidesCrosshair);
}

// The end of both frames: the capture for a pending world load or the
// transition, then (53) alpha states, end of scene and present.
void EndSceneFrame(const SceneFrameState& f, SceneServices& x)
{
    // A pending load takes its picture here, after everything has been drawn and before Present,
    // and no transition is drawn in that frame.
    if (f.loadRequestPending && f.worldReady)
        x.CaptureScreen();
    else
        x.RenderTransition();
    x.AlphaStates(true);
    x.EndScene();
    // A failed Present only marks the device as lost; the frame functions still return true.
    if (!x.Present())
        x.SetDeviceLost();
}

} // namespace

bool RenderSceneFrame(const SceneSettings& s, const SceneFrameState& f, SceneServices& x, SceneFrameResult& result)
{
    // 1, 2.
    ++result.frameCounter;
    x.RunSteamCallbacks();
    // The counter and the Steam callbacks come before this check, so they advance even in frames
    // that cannot be drawn.
    if (!x.BeginFrame(s.wireframe))
        return false;
    // 3.
    x.StartOcclusionFrame();
    // 4 to 40.
    if (f.worldReady)
        RenderWorld(s, f, x, result);
    // 41, 42.
    x.UpdateCharInteract();
    x.SetOrthoProjection();
    x.Begin2D();
    // Wireframe was switched on for the world; ending it here keeps the interface filled.
    if (s.wireframe)
        x.SetWireframe(false);
    if (f.interfaceExists) {
        // The interface is locked twice, for backgrounds and for contents, and is free in between,
        // so nothing read under the first lock may be relied on under the second.
        x.LockInterface();
        x.DrawWindowBackgrounds();
        x.UnlockInterface();
    }
    x.End2D();
    // 43.
    if (f.previewFlag && f.playerHasModel)
        x.DrawPreview();
    // 44.
    x.SetOrthoProjection();
    x.Begin2D();
    if (f.interfaceExists) {
        x.AlphaStates(true);
        x.LockInterface();
        x.DrawInterface();
        x.UnlockInterface();
    }
    // 45 to 50.
    if (!f.screenshotPending && !s.hideScreenTexts)
        DrawScreenTexts(s, f, x);
    // 51, 52.
    x.End2D();
    EndSceneFrame(f, x);
    return true;
}

bool RenderLoadingSceneFrame(const SceneFrameState& f, SceneServices& x)
{
    // Always begins without wireframe. Unlike the full frame, this one neither counts itself nor
    // runs the Steam callbacks.
    if (!x.BeginFrame(false))
        return false;
    x.SetOrthoProjection();
    x.Begin2D();
    if (f.interfaceExists) {
        x.LockInterface();
        x.DrawWindowBackgrounds();
        x.UnlockInterface();
    }
    x.AgeAndDrawAlerts();
    x.End2D();
    EndSceneFrame(f, x);
    return true;
}
