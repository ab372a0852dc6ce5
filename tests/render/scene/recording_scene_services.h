// The scene services as a list of the calls made, each by its name and
// arguments; the frame-order and pass tests run the render over it. Every
// operation of the interface records, those of the subsystems not built
// yet too, so a test sees the whole frame.
#pragma once

#include "render/scene/scene_services.h"

#include <algorithm>
#include <string>
#include <vector>

// Calls are noted as they are made, so the list has the order of the frame. Operations that return
// something answer from the switches at the end or with a fixed value, and these answers decide
// which branches of the render a test reaches.
struct RecordingSceneServices : SceneServices {
    // Records one call; a test may watch them as they come.
    virtual void Note(const std::string& name) { calls.push_back(name); }

    // Joins the flags with commas, so {true, false, true} gives "1,0,1". Empty text marks the
    // first item, which works because each item adds a character.
    static std::string Flags(std::initializer_list<bool> flags)
    {
        std::string text;
        for (bool flag : flags)
            text += (text.empty() ? "" : ",") + std::string(flag ? "1" : "0");
        return text;
    }
    // Joins as Flags does, with the sign kept: {2, -1} gives "2,-1".
    static std::string Numbers(std::initializer_list<int32_t> numbers)
    {
        std::string text;
        for (int32_t n : numbers)
            text += (text.empty() ? "" : ",") + std::to_string(n);
        return text;
    }

    // Frame and device.
    void RunSteamCallbacks() override { Note("SteamAPI_RunCallbacks"); }
    // The call is noted before the answer, so a frame refused by an unusable device is in the list
    // too. A wireframe frame has a name of its own and is not found by counting "BeginFrame".
    bool BeginFrame(bool wireframe) override
    {
        Note(wireframe ? "BeginFrame(wireframe)" : "BeginFrame");
        return deviceUsable;
    }
    void StartOcclusionFrame() override { Note("DXOcclusionQueries::StartFrame"); }
    void SetSceneStates() override { Note("SetSceneStates"); }
    void ComputeRenderOrigin() override { Note("RenderOrigin"); }
    // Only the camera is noted, not the two numbers. The names are picked by the enum's value, so
    // the array must follow the order of SceneCamera, and a fourth camera needs a fourth name or
    // the read goes past the end.
    void SetCamera(SceneCamera camera, float, float) override
    {
        static const char* const names[] = {"main", "world", "far"};
        Note(std::string("SetCamera(") + names[static_cast<int>(camera)] + ")");
    }
    void StoreMainViewProjection() override { Note("StoreMainViewProjection"); }
    void SetWireframe(bool on) override { Note(on ? "FillMode(wireframe)" : "FillMode(solid)"); }
    // The arguments are not noted, so two calls with different fog look alike in the list. A test
    // of the values has to override this method.
    void SetFog(const SceneColour&, float, float) override { Note("SetFog"); }
    void SetFogEnabled(bool on) override { Note(on ? "Fog(on)" : "Fog(off)"); }
    void SetAmbient(uint32_t) override { Note("Ambient"); }
    void SetLight0(const SceneLight&) override { Note("SetLight(0)"); }
    void UnbindTextures() override { Note("UnbindTextures"); }
    void BeginCubeMap() override { Note("BeginCubeMap"); }
    // The face is part of the name: a test looks for "SetCubeFace(0)", and a search for
    // "SetCubeFace" finds nothing.
    void SetCubeFace(int32_t face) override { Note("SetCubeFace(" + std::to_string(face) + ")"); }
    void EndCubeMap() override { Note("EndCubeMap"); }
    void BeginDepthPass() override { Note("BeginDepthPass"); }
    void EndDepthPass() override { Note("EndDepthPass"); }
    void SaveViewProjection() override { Note("SaveViewProjection"); }
    void RestoreViewProjection() override { Note("RestoreViewProjection"); }
    void SetViewportDepth(float, float) override { Note("ViewportDepth"); }
    void MainViewStates(bool) override { Note("MainViewStates"); }
    void DepthPassStates() override { Note("DepthPassStates"); }
    void SetMultisample(bool) override { Note("Multisample"); }
    void WorldIdentity() override { Note("WorldIdentity"); }
    void AlphaStates(bool blending) override { Note(blending ? "AlphaBlend(on)" : "AlphaBlend(off)"); }
    void SetSpecialTarget(bool on) override { Note(on ? "SpecialTarget(set)" : "SpecialTarget(clear)"); }
    // As with the cameras, the names must stay in the order of the enum.
    void SelectTechniqueForAll(SceneTechnique technique) override
    {
        static const char* const names[] = {"Depth", "ShadowGenerate", "Hidden"};
        Note(std::string("SelectTechniqueForAll(") + names[static_cast<int>(technique)] + ")");
    }
    void RestoreTechniques() override { Note("RestoreTechniques"); }
    // The end of an event carries no name, so begin and end can be paired only by their order in
    // the list.
    void BeginEvent(const char* name) override { Note(std::string("BeginEvent(") + name + ")"); }
    void EndEvent() override { Note("EndEvent"); }
    void HoldSharedEffect() override { Note("GetSharedEffect(geometry)"); }
    void ReleaseSharedEffect() override { Note("ReleaseSharedEffect"); }
    void EndScene() override { Note("EndScene"); }
    // Noted whether or not it works, so with presentWorks false the list still has "Present",
    // followed by whatever the render does about the failure.
    bool Present() override
    {
        Note("Present");
        return presentWorks;
    }
    void SetDeviceLost() override { Note("DeviceLost"); }

    // World, culling and passes.
    void CountSectorObjects() override { Note("CountSectorObjects"); }
    void UpdateTowedCharacters() override { Note("UpdateTowedCharacters"); }
    void CollectSectorObjects() override { Note("CollectSectorObjects"); }
    void MarkVisiblePatches() override { Note("MarkVisiblePatches"); }
    void CullLights() override { Note("CullLights"); }
    // The flags stand in the order of the parameters: a depth pass with the other two off is
    // "DrawPlayer(1,0,0)".
    void DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent) override
    {
        Note("DrawPlayer(" + Flags({depthPass, opaqueOnly, translucent}) + ")");
    }
    void DrawObjectsWithOcclusion() override { Note("DrawObjectsWithOcclusion"); }
    // Queries and counting on, the other two off, gives "DrawSectorObjects(0,1,0,1)".
    void DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count) override
    {
        Note("DrawSectorObjects(" + Flags({skipLights, useQueries, shadowCasters, count}) + ")");
    }
    void DrawTransparentObjects() override { Note("DrawTransparentObjects"); }
    void DrawCharacters(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override
    {
        Note("DrawCharacters(" + Numbers({a, b, c, d, e}) + ")");
    }
    // The creature is not noted, so two characters drawn with the same flags leave equal entries
    // and can only be counted. The answer is true each time, so a caller's path for false is not
    // reached.
    bool DrawWorldCharacter(YorvuCreature*, bool translucentPass, bool issueQuery, bool useQueries,
                            bool opaqueOnly) override
    {
        Note("DrawWorldCharacter(" + Flags({translucentPass, issueQuery, useQueries, opaqueOnly}) + ")");
        return true;
    }
    // Gives "QueueDebugShapes(box)" or "QueueDebugShapes()". The empty brackets keep a character's
    // entry apart from the player's, which has none.
    void QueueCharacterDebugShapes(const DebugBody&, bool, bool box) override
    {
        Note(std::string("QueueDebugShapes(") + (box ? "box" : "") + ")");
    }
    void SetupSunShadowCamera() override { Note("SetupSunShadowCamera"); }
    void QueuePlayerDebugShapes(bool, bool) override { Note("QueueDebugShapes"); }
    void RenderDebugShapes() override { Note("DebugShapeRenderer::Render"); }
    void ComputeNearPlaneOutline() override { Note("ComputeNearPlaneOutline"); }
    void RenderWater() override { Note("YorvuWater::Render"); }
    void DrawPreview() override { Note("Preview"); }
    void FreeFrameLists() override { Note("FreeFrameLists"); }

    // 2D and texts.
    void SetOrthoProjection() override { Note("SetOrthoProjection"); }
    void Begin2D() override { Note("Begin2D"); }
    void End2D() override { Note("End2D"); }
    void LockInterface() override { Note("UILock"); }
    void UnlockInterface() override { Note("UIUnlock"); }
    void DrawWindowBackgrounds() override { Note("DrawWindowBackgrounds"); }
    void AgeAndDrawAlerts() override { Note("AlertList::Update"); }
    // The text goes into both lists: into calls for its order among the other operations, and into
    // texts with its place and alignment, which the call's name leaves out.
    void DrawScreenText(const std::string& text, float x, float y, TextAlign align) override
    {
        Note("Text:" + text);
        texts.push_back({text, x, y, align});
    }

    // 7 Terrain and vegetation.
    void ProcessTerrainChanges(int32_t slot) override { Note("ProcessChangeRequests(" + std::to_string(slot) + ")"); }
    void CollectTerrainPatches() override { Note("DXTerrainSector::CollectVisiblePatches"); }
    void ComputeTerrainPatchSortKeys() override { Note("ComputeTerrainPatchSortKeys"); }
    void SortTerrainPatches() override { Note("SortTerrainPatches"); }
    void FreeTerrainPatches() override { Note("FreeTerrainPatches"); }
    void UpdateGrassVisibility() override { Note("YorvuArborGrass::UpdateVisibility"); }
    // The empty third name holds the place of its enum value so that the names after it keep their
    // index. A call with that value is noted as "DrawTerrainPatches()".
    void DrawTerrainPatches(TerrainTechnique technique) override
    {
        static const char* const names[] = {"Wireframe", "Textured", "", "Depth", "ShadowGenerate", "Snow"};
        Note(std::string("DrawTerrainPatches(") + names[static_cast<int>(technique)] + ")");
    }
    void DrawTerrainPatchesTextured() override { Note("DrawTerrainPatchesTextured"); }
    void DrawTrees(int32_t kind) override { Note("DrawTrees(" + std::to_string(kind) + ")"); }
    void DrawGrass(int32_t a, int32_t b) override { Note("DrawGrass(" + Numbers({a, b}) + ")"); }

    // 8 Environment and effects.
    SceneColour HorizonColour() override
    {
        Note("DXSkyDome::GetHorizonColour");
        return SceneColour{0, 0, 0, 255};
    }
    // Answers false and leaves the three reference arguments as they were, so a caller must not
    // count on values from here.
    bool SampleEnvironment(SceneColour&, float&, float&) override
    {
        Note("WorldEnvironment::SampleMap");
        return false;
    }
    SceneLight CelestialLight() override
    {
        Note("YorvuCelestialBody::Light");
        return SceneLight{};
    }
    void SetAmbientTint(const SceneColour&, float) override { Note("SetAmbientTint"); }
    void DrawSkyDome(bool cubeMap) override { Note(cubeMap ? "DXSkyDome::Draw(cube)" : "DXSkyDome::Draw"); }
    void DrawClouds(bool update) override { Note(update ? "DXClouds::Draw(update)" : "DXClouds::Draw"); }
    void DrawSunAndMoon() override { Note("YorvuCelestialBody::Draw"); }
    void DrawLowResTerrain(int32_t mode) override { Note("LowResTerrain::Draw(" + std::to_string(mode) + ")"); }
    void BeginOcclusionMap() override { Note("DXPrecipitation::BeginOcclusionMap"); }
    void EndOcclusionMap() override { Note("DXPrecipitation::EndOcclusionMap"); }
    void RenderPrecipitation() override { Note("DXPrecipitation::Render"); }
    void DrawHalo() override { Note("CelestialHalo::Draw"); }
    void DrawSelection() override { Note("YorvuSelection::Draw"); }
    void GlowBegin() override { Note("DXGlow::Begin"); }
    void DrawSelectionGlow() override { Note("YorvuSelection::Glow"); }
    void GlowEnd() override { Note("DXGlow::End"); }
    void DrawParticles() override { Note("DrawParticles"); }
    void RunPostProcess(const DepthTerms&, float, const float[3][3]) override { Note("PostProcessChain::Run"); }
    void HdrProcess() override { Note("DXHdr::Process"); }
    void HdrCompose() override { Note("DXHdr::Compose"); }
    void PrepareLightShafts() override { Note("DXHdr::PrepareLightShafts"); }
    // The begin is noted even when the answer is false, so finding it in the list does not prove
    // that the pass was drawn; a test looks at what follows it.
    bool BeginOccluderPass() override
    {
        Note("DXHdr::BeginOccluderPass");
        return hdrActive;
    }
    void EndOccluderPass() override { Note("DXHdr::EndOccluderPass"); }
    void ApplyLightShafts() override { Note("DXHdr::ApplyLightShafts"); }
    void CaptureScreen() override { Note("YorvuTransitionEffect::CaptureScreen"); }
    void RenderTransition() override { Note("YorvuTransitionEffect::Render"); }

    // 10 to 13.
    void DrawInterface() override { Note("DrawInterface"); }
    void DrawPortrait() override { Note("Portrait"); }
    void UpdateCrosshair(bool shown) override { Note(shown ? "Crosshair(shown)" : "Crosshair(hidden)"); }
    void ObjectScanPick() override { Note("ObjectScan"); }
    void UpdateCharInteract() override { Note("UpdateCharInteract"); }
    void MoveErrorToChat() override { Note("PopReportHistory"); }
    void ResetChatFade() override { Note("ResetChatFade"); }
    // The whole line is part of the name, so a test must know the exact text to find it.
    void ShowZoneLine(const std::string& text) override { Note("ZoneLine:" + text); }

    // Compares whole names, arguments included. After DrawTrees(0) and DrawTrees(1),
    // "DrawTrees(0)" counts 1 and "DrawTrees" counts 0. A misspelt name also counts 0 and would
    // pass a check that a call is absent.
    size_t Count(const std::string& name) const
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), name));
    }
    bool Has(const std::string& name) const { return Count(name) != 0; }
    // The position of the first call of that name; calls.size() when none.
    size_t At(const std::string& name) const
    {
        // A missing call sorts behind all others, so At(a) < At(b) also holds when a was made and
        // b was not. An order check therefore needs Has(b) beside it.
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), name) - calls.begin());
    }

    struct Text {
        std::string text;
        float x, y;
        TextAlign align;
    };
    // Nothing here clears the lists, so a test that runs several frames clears them itself or
    // counts over all of them.
    std::vector<std::string> calls;
    std::vector<Text> texts;
    // These start as a device that works, and a test turns one off to send the render down the
    // failing path. Each is read after its call is noted, so an overridden Note can still change
    // the answer to that same call.
    bool deviceUsable = true;
    bool presentWorks = true;
    bool hdrActive = true;
};
