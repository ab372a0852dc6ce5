// What the scene render calls, one operation per service it uses: the
// device and renderer, the culling and object passes, and the terrain,
// vegetation and environment subsystems. Each operation's own body is the
// least one: it names itself through Note (a recorder keeps the names, the
// client's adapter ignores them) and does nothing else; the client's
// adapter overrides the ones whose subsystems exist. Main thread.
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
// The cameras a pass sets.
enum class SceneCamera { Main, World, Far, Portrait, Preview };

class SceneServices {
public:
    virtual ~SceneServices() = default;
    virtual void Note(const std::string&) {}

    // Frame and device.
    virtual void RunSteamCallbacks() { Note("SteamAPI_RunCallbacks"); }
    virtual bool BeginFrame(bool wireframe) { Note(wireframe ? "BeginFrame(wireframe)" : "BeginFrame"); return true; }
    virtual void StartOcclusionFrame() { Note("DXOcclusionQueries::StartFrame"); }
    virtual void SetSceneStates() { Note("SetSceneStates"); }
    virtual void SetCamera(SceneCamera camera, float nearPlane, float farPlane);
    virtual void StoreMainViewProjection() { Note("StoreMainViewProjection"); }
    virtual void SetWireframe(bool on) { Note(on ? "FillMode(wireframe)" : "FillMode(solid)"); }
    virtual void SetFog(const SceneColour&, float start, float end) { Note("SetFog"); }
    virtual void SetFogEnabled(bool on) { Note(on ? "Fog(on)" : "Fog(off)"); }
    virtual void SetAmbient(uint32_t argb) { Note("Ambient"); }
    virtual void SetLight0(const SceneColour& ambient, const SceneColour& specular, const SceneColour& diffuse)
    {
        Note("SetLight(0)");
    }
    virtual void UnbindTextures() { Note("UnbindTextures"); }
    virtual void SaveTargets() { Note("SaveTargets"); }
    virtual void SetCubeFace(int32_t face) { Note("SetCubeFace(" + std::to_string(face) + ")"); }
    virtual void RestoreTargets() { Note("RestoreTargets"); }
    virtual void SetViewportDepth(float minimum, float maximum) { Note("ViewportDepth"); }
    virtual void MainViewStates(bool multisampling) { Note("MainViewStates"); }
    // Cull counter-clockwise, no blending or alpha test, z test and write.
    virtual void DepthPassStates() { Note("DepthPassStates"); }
    virtual void SetMultisample(bool on) { Note("Multisample"); }
    virtual void WorldIdentity() { Note("WorldIdentity"); }
    virtual void AlphaStates(bool blending) { Note(blending ? "AlphaBlend(on)" : "AlphaBlend(off)"); }
    virtual void SetSpecialTarget(bool on) { Note(on ? "SpecialTarget(set)" : "SpecialTarget(clear)"); }
    virtual void SelectTechniqueForAll(SceneTechnique technique)
    {
        static const char* const names[] = {"Depth", "ShadowGenerate", "Hidden"};
        Note(std::string("SelectTechniqueForAll(") + names[static_cast<int>(technique)] + ")");
    }
    virtual void RestoreTechniques() { Note("RestoreTechniques"); }
    virtual void BeginEvent(const char* name) { Note(std::string("BeginEvent(") + name + ")"); }
    virtual void EndEvent() { Note("EndEvent"); }
    virtual void HoldSharedEffect() { Note("GetSharedEffect(geometry)"); }
    virtual void ReleaseSharedEffect() { Note("ReleaseSharedEffect"); }
    virtual void EndScene() { Note("EndScene"); }
    virtual bool Present() { Note("Present"); return true; }
    virtual void SetDeviceLost() { Note("DeviceLost"); }

    // World, culling and object passes.
    virtual void ProcessTerrainChanges(int32_t slot) { Note("ProcessChangeRequests(" + std::to_string(slot) + ")"); }
    virtual void CountSectorObjects() { Note("CountSectorObjects"); }
    virtual void UpdateTowedCharacters() { Note("UpdateTowedCharacters"); }
    virtual void CollectSectorObjects() { Note("CollectSectorObjects"); }
    virtual void ObjectScanPick() { Note("ObjectScan"); }
    virtual void UpdatePatchGrid() { Note("UpdatePatchGrid"); }
    virtual void MarkVisiblePatches() { Note("MarkVisiblePatches"); }
    virtual void CullLights() { Note("CullLights"); }
    virtual void DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent);
    virtual void DrawObjectsWithOcclusion() { Note("DrawObjectsWithOcclusion"); }
    virtual void DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count);
    virtual void DrawTransparentObjects() { Note("DrawTransparentObjects"); }
    virtual void DrawCharacters(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    // One world character placed and handed to the character draw.
    virtual bool DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery,
                                    bool useQueries, bool opaqueOnly);
    virtual void QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box)
    {
        Note("QueueDebugShapes(character)");
    }
    virtual void SetupSunShadowCamera() { Note("SetupSunShadowCamera"); }
    virtual void QueuePlayerDebugShapes(bool collision, bool box) { Note("QueueDebugShapes"); }
    virtual void RenderDebugShapes() { Note("DebugShapeRenderer::Render"); }
    virtual void RenderWater() { Note("YorvuWater::Render"); }
    virtual void ComputeNearPlaneOutline() { Note("ComputeNearPlaneOutline"); }
    virtual void DrawSelection() { Note("YorvuSelection::Draw"); }
    virtual void DrawSelectionGlow() { Note("YorvuSelection::Glow"); }
    virtual void DrawPortrait() { Note("Portrait"); }
    virtual void DrawPreview() { Note("Preview"); }
    virtual void FreeFrameLists() { Note("FreeFrameLists"); }

    // Sky and particle effects: the horizon colour in the view direction
    // (0..255), the current sky body's light (0..1), the fog tint of the sky
    // and the clouds, the dome (into a cube face or the main view), the
    // clouds (mainView: with their depth test), the sun and moon, the sun's
    // glare and the particle effects of the player, its carried objects, the
    // objects in view and the characters in view.
    virtual SceneColour HorizonColour() = 0;
    virtual void CelestialLight(SceneColour& ambient, SceneColour& specular, SceneColour& diffuse) = 0;
    virtual void SetAmbientTint(const SceneColour& colour, float weight) = 0;
    virtual void DrawSkyDome(bool cubeMap) = 0;
    virtual void DrawClouds(bool mainView) = 0;
    virtual void DrawSunAndMoon() = 0;
    virtual void DrawHalo() = 0;
    virtual void DrawParticles() = 0;

    // Terrain, vegetation and environment (their own subsystems).
    virtual void CollectTerrainPatches() { Note("DXTerrainSector::CollectVisiblePatches"); }
    virtual void ComputeTerrainPatchSortKeys() { Note("ComputeTerrainPatchSortKeys"); }
    virtual void SortTerrainPatches() { Note("SortTerrainPatches"); }
    virtual void FreeTerrainPatches() { Note("FreeTerrainPatches"); }
    virtual void UpdateGrassVisibility() { Note("YorvuArborGrass::UpdateVisibility"); }
    virtual void DrawTerrainPatches(TerrainTechnique technique);
    virtual void DrawTerrainPatchesTextured() { Note("DrawTerrainPatchesTextured"); }
    virtual void DrawTrees(int32_t kind) { Note("DrawTrees(" + std::to_string(kind) + ")"); }
    virtual void DrawGrass(int32_t a, int32_t b) { Note("DrawGrass(" + std::to_string(a) + "," + std::to_string(b) + ")"); }
    // The world environment's fog map (its least body: no sample).
    virtual bool SampleEnvironment(SceneColour& colour, float& fogDistance, float& weight)
    {
        Note("WorldEnvironment::SampleMap");
        return false;
    }
    virtual void DrawLowResTerrain(int32_t mode) { Note("LowResTerrain::Draw(" + std::to_string(mode) + ")"); }
    virtual void BeginOcclusionMap() { Note("DXPrecipitation::BeginOcclusionMap"); }
    virtual void EndOcclusionMap() { Note("DXPrecipitation::EndOcclusionMap"); }
    virtual void RenderPrecipitation() { Note("DXPrecipitation::Render"); }
    virtual void GlowBegin() { Note("DXGlow::Begin"); }
    virtual void GlowEnd() { Note("DXGlow::End"); }
    virtual void RunPostProcess(const DepthTerms& terms, float focus, const float rows[3][3]) { Note("PostProcessChain::Run"); }
    virtual void HdrProcess() { Note("DXHdr::Process"); }
    virtual void HdrCompose() { Note("DXHdr::Compose"); }
    virtual void PrepareLightShafts() { Note("DXHdr::PrepareLightShafts"); }
    virtual bool BeginOccluderPass() { Note("DXHdr::BeginOccluderPass"); return false; }
    virtual void EndOccluderPass() { Note("DXHdr::EndOccluderPass"); }
    virtual void ApplyLightShafts() { Note("DXHdr::ApplyLightShafts"); }
    virtual void CaptureScreen() { Note("YorvuTransitionEffect::CaptureScreen"); }
    virtual void RenderTransition() { Note("YorvuTransitionEffect::Render"); }

    // Interface and texts.
    virtual void UpdateCharInteract() { Note("UpdateCharInteract"); }
    virtual void SetOrthoProjection() { Note("SetOrthoProjection"); }
    virtual void Begin2D() { Note("Begin2D"); }
    virtual void End2D() { Note("End2D"); }
    virtual void LockInterface() { Note("UILock"); }
    virtual void UnlockInterface() { Note("UIUnlock"); }
    virtual void DrawWindowBackgrounds() { Note("DrawWindowBackgrounds"); }
    virtual void DrawInterface() { Note("DrawInterface"); }
    virtual void AgeAndDrawAlerts() { Note("AlertList::Update"); }
    virtual void DrawText(const std::string& text, float x, float y) { Note("Text:" + text); }
    virtual void MoveErrorToChat() { Note("PopReportHistory"); }
    virtual void ResetChatFade() { Note("ResetChatFade"); }
    virtual void UpdateCrosshair() { Note("Crosshair"); }
};
