// What the scene render calls, one operation per service it uses. What the
// rendering core and the other built subsystems own is pure: the client's
// device services (device_scene_services.h) implement every one of them, so
// a service the game forgets to bind fails to compile. The subsystems that
// are not built yet keep their least bodies, grouped by subsystem at the
// end; each group goes once its subsystem lands. Main thread.
#pragma once

#include "render/scene/scene_values.h"

#include <cstdint>
#include <string>

// Technique names of the effect name table the render switches to.
enum class SceneTechnique { Depth, ShadowGenerate, Hidden };
// Terrain techniques: 0 "Wireframe", 1 "Textured", 3 "Depth",
// 4 "ShadowGenerate", 5 "Snow".
enum class TerrainTechnique { Wireframe = 0, Textured = 1, Depth = 3, ShadowGenerate = 4, Snow = 5 };

class YorvuCreature;
struct DebugBody;
// The cameras a pass sets: the main camera (the world camera at the frame's
// near and far planes), the world camera at other planes and the far pass's
// copy of it.
enum class SceneCamera { Main, World, Far };

// How a screen text is placed on x.
enum class TextAlign { Left, Centred };

class SceneServices {
public:
    virtual ~SceneServices() = default;

    // --- Frame and device ---
    // The platform layer's callbacks (the login ticket completes here).
    virtual void RunSteamCallbacks() = 0;
    // Clears (the target too with wireframe) and begins the scene; false
    // when the device cannot draw this frame.
    virtual bool BeginFrame(bool wireframe) = 0;
    virtual void StartOcclusionFrame() = 0;
    virtual void SetSceneStates() = 0;
    // The frame's render origin: the corner of the player's sector in its
    // own frame, (0, 0, 0).
    virtual void ComputeRenderOrigin() = 0;
    virtual void SetCamera(SceneCamera camera, float nearPlane, float farPlane) = 0;
    // view x projection read back from the device after the main camera.
    virtual void StoreMainViewProjection() = 0;
    virtual void SetWireframe(bool on) = 0;
    // Colour on the 0..255 scale.
    virtual void SetFog(const SceneColour& colour, float start, float end) = 0;
    virtual void SetFogEnabled(bool on) = 0;
    virtual void SetAmbient(uint32_t argb) = 0;
    // Light 0 set and enabled.
    virtual void SetLight0(const SceneLight& light) = 0;
    virtual void UnbindTextures() = 0;
    // The environment cube map: the targets, view and projection saved, no
    // depth surface, a 90-degree square projection; each face a target with
    // its view; then everything restored.
    virtual void BeginCubeMap() = 0;
    virtual void SetCubeFace(int32_t face) = 0;
    virtual void EndCubeMap() = 0;
    // The depth pre-pass's target: render target 0 and the depth surface
    // saved, the scene depth's surfaces set and cleared to the far value;
    // EndDepthPass puts the saved ones back.
    virtual void BeginDepthPass() = 0;
    virtual void EndDepthPass() = 0;
    // The view and projection kept across a pass that changes them.
    virtual void SaveViewProjection() = 0;
    virtual void RestoreViewProjection() = 0;
    virtual void SetViewportDepth(float minimum, float maximum) = 0;
    // z test and write on, no blending or alpha test, culling
    // counter-clockwise, fog on; multisampling on when the device uses it.
    virtual void MainViewStates(bool multisampling) = 0;
    // Cull counter-clockwise, no blending or alpha test, z test and write.
    virtual void DepthPassStates() = 0;
    virtual void SetMultisample(bool on) = 0;
    virtual void WorldIdentity() = 0;
    // Alpha blending on (source alpha, inverse source alpha) or off; alpha
    // test off with blending off.
    virtual void AlphaStates(bool blending) = 0;
    virtual void SetSpecialTarget(bool on) = 0;
    virtual void SelectTechniqueForAll(SceneTechnique technique) = 0;
    virtual void RestoreTechniques() = 0;
    virtual void BeginEvent(const char* name) = 0;
    virtual void EndEvent() = 0;
    virtual void HoldSharedEffect() = 0;
    virtual void ReleaseSharedEffect() = 0;
    virtual void EndScene() = 0;
    virtual bool Present() = 0;
    virtual void SetDeviceLost() = 0;

    // --- World, culling and the rendering core's passes ---
    virtual void CountSectorObjects() = 0;
    virtual void UpdateTowedCharacters() = 0;
    virtual void CollectSectorObjects() = 0;
    // The water surfaces of the nine sectors' patches in view.
    virtual void MarkVisiblePatches() = 0;
    virtual void CullLights() = 0;
    virtual void DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent) = 0;
    virtual void DrawObjectsWithOcclusion() = 0;
    virtual void DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count) = 0;
    virtual void DrawTransparentObjects() = 0;
    virtual void DrawCharacters(int32_t allOpaque, int32_t depthPass, int32_t mainView, int32_t shadowPass,
                                int32_t useShadowLists) = 0;
    // One world character placed and handed to the character draw.
    virtual bool DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery,
                                    bool useQueries, bool opaqueOnly) = 0;
    virtual void QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box) = 0;
    virtual void SetupSunShadowCamera() = 0;
    virtual void QueuePlayerDebugShapes(bool collision, bool box) = 0;
    virtual void RenderDebugShapes() = 0;
    // The world's water line on the near plane for the current view.
    virtual void ComputeNearPlaneOutline() = 0;
    virtual void RenderWater() = 0;
    // The character preview of the select and creation screens.
    virtual void DrawPreview() = 0;
    virtual void FreeFrameLists() = 0;

    // --- 2D and screen texts ---
    virtual void SetOrthoProjection() = 0;
    virtual void Begin2D() = 0;
    virtual void End2D() = 0;
    // The interface lock around the two interface passes.
    virtual void LockInterface() = 0;
    virtual void UnlockInterface() = 0;
    virtual void DrawWindowBackgrounds() = 0;
    // Ages the alert list by the frame and draws the lines left.
    virtual void AgeAndDrawAlerts() = 0;
    // White, with the renderer's font; nothing when it has none.
    virtual void DrawScreenText(const std::string& text, float x, float y, TextAlign align) = 0;

    // --- Sky and particle effects ---
    // The horizon colour in the view direction (0..255), the current sky
    // body's light (0..1), the fog tint of the sky and the clouds, the dome
    // (into a cube face or the main view), the clouds (mainView: with their
    // depth test), the sun and moon, the sun's glare and the particle
    // effects of the player, its carried objects, the objects in view and
    // the characters in view.
    virtual SceneColour HorizonColour() = 0;
    // The world environment's fog map at the player: colour 0..255, end
    // distance and weight; false without a fog map or a player.
    virtual bool SampleEnvironment(SceneColour& colour, float& fogDistance, float& weight) = 0;
    virtual SceneLight CelestialLight() = 0;
    virtual void SetAmbientTint(const SceneColour& colour, float weight) = 0;
    virtual void DrawSkyDome(bool cubeMap) = 0;
    virtual void DrawClouds(bool mainView) = 0;
    virtual void DrawSunAndMoon() = 0;
    virtual void DrawHalo() = 0;
    virtual void DrawParticles() = 0;

    // --- Trees ---
    // The forest's trees for a pass kind (0 main view, 1 depth pre-pass, 2
    // shadow casters).
    virtual void DrawTrees(int32_t kind) = 0;

    // --- Precipitation ---
    // The weather map's targets and top-down view around the camera target,
    // and back; the rain or snow with its splashes.
    virtual void BeginOcclusionMap() = 0;
    virtual void EndOcclusionMap() = 0;
    virtual void RenderPrecipitation() = 0;

    // --- 7 Terrain ---
    // The slot's terrain origin from the player's sector, then its queue.
    virtual void ProcessTerrainChanges(int32_t slot) = 0;
    // The frame's list of the nine sectors with the camera's frustum and
    // position, its sort keys (or all keys 0), and its release.
    virtual void CollectTerrainPatches() = 0;
    virtual void ComputeTerrainPatchSortKeys() = 0;
    virtual void SortTerrainPatches() = 0;
    virtual void FreeTerrainPatches() = 0;
    virtual void DrawTerrainPatches(TerrainTechnique technique) = 0;
    // The main pass's states again after the wireframe overlay.
    virtual void DrawTerrainPatchesTextured() = 0;

    // --- 7 Grass ---
    // The grass's unit billboard for the frame's view.
    virtual void UpdateGrassVisibility() = 0;
    // The grass: the depth pre-pass issues occlusion queries (1, 0), the
    // main view tests them (0, 1).
    virtual void DrawGrass(int32_t depthPass, int32_t mainView) = 0;

    // --- 8 Distant terrain ---
    // The distant low-resolution terrain: mode 0 the main view, 1 its depth
    // only (the sun's occluders).
    virtual void DrawLowResTerrain(int32_t mode) = 0;

    // --- Post-processing, HDR and sun rays ---
    // The world's post-process values for the frame (the projection's depth
    // terms, the focus 1 / distance, the colour rows), then its graph.
    virtual void RunPostProcess(const DepthTerms& terms, float focus, const float rows[3][3]) = 0;
    // The HDR stage's passes and its tone-mapped frame (nothing while off).
    virtual void HdrProcess() = 0;
    virtual void HdrCompose() = 0;
    // The sun for the rays (the main camera, light 0, the scene depth); the
    // occluders drawn between Begin (false: no mask this frame) and End;
    // then the rays added onto the frame.
    virtual void PrepareLightShafts() = 0;
    virtual bool BeginOccluderPass() = 0;
    virtual void EndOccluderPass() = 0;
    virtual void ApplyLightShafts() = 0;

    // --- Selection circle, glow and screen transition ---
    // The circle marker's decals in the main view; its glow pass between
    // the glow target's begin and end.
    virtual void DrawSelection() = 0;
    virtual void GlowBegin() = 0;
    virtual void DrawSelectionGlow() = 0;
    virtual void GlowEnd() = 0;
    // The back buffer kept for a pending world reload, else the
    // transition's per-frame fade.
    virtual void CaptureScreen() = 0;
    virtual void RenderTransition() = 0;

    // --- 10 Interface ---
    // The interface draw pass; the frame holds the UI lock around it.
    virtual void DrawInterface() = 0;
    // The interface's crosshair overlay shown or hidden, its state back to
    // normal; nothing without one.
    virtual void UpdateCrosshair(bool shown) = 0;
    // --- 10 Interface (least bodies) ---
    // The character window's portrait, drawn into its own target.
    virtual void DrawPortrait() {}

    // --- 11 Actions: the object scan's picking render (least body) ---
    virtual void ObjectScanPick() {}

    // --- 12 HUD, chat and labels (least bodies) ---
    virtual void UpdateCharInteract() {}
    // The reporter's most recent text moved into the chat.
    virtual void MoveErrorToChat() {}
    virtual void ResetChatFade() {}

    // --- 13 Construction: the terraforming window's title (least body) ---
    virtual void ShowZoneLine(const std::string& text) {}
};
