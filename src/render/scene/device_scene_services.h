// The scene render's services on the client's graphics object: every
// operation of the rendering core and of the built subsystems on the
// device; the subsystems not built yet keep their least bodies. Main
// thread, under the engine lock.
#pragma once

#include "core/math/matrix4.h"
#include "environment/selection/selection_target_drawer.h"
#include "render/scene/debug_shapes.h"
#include "render/scene/passes/object_passes.h"
#include "render/scene/scene_services.h"
#include "render/scene/sector_culling.h"
#include "render/shadows/shadow_casters.h"
#include "terrain/patches/terrain_render_list.h"

#include <vector>

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct WaterSectorMesh;
class DXShaderEffect;
class YorvuAction_ObjectScan;
class DXRenderTargetOverlay;
class DXCamera;
class YorvuWorld;
class AlertList;
class DXRenderer;
class DXSkinMesh;
class DXTexturePack;
class YorvuPlayer;
class YorvuCircleSelection;
class DXGlow;
class YorvuTransitionEffect;
struct DXSavedTechniques;

// The view x projection the device holds.
YMatrix4 DeviceViewProjection(IDirect3DDevice9* device);

class DeviceSceneServices : public SceneServices, public SelectionTargetDrawer {
public:
    // world, camera and alerts may be null; playerSector is the player's
    // sector index.
    DeviceSceneServices(DXRenderer& renderer, YorvuWorld* world, DXCamera* camera, SectorCullState& cull,
                        int32_t playerSector);
    ~DeviceSceneServices() override;
    DeviceSceneServices(const DeviceSceneServices&) = delete;
    DeviceSceneServices& operator=(const DeviceSceneServices&) = delete;

    // Frame and device (device_frame_states_win32.cpp).
    void RunSteamCallbacks() override;
    bool BeginFrame(bool wireframe) override;
    void StartOcclusionFrame() override;
    void SetSceneStates() override;
    void ComputeRenderOrigin() override;
    // The world camera with the render origin (Main, World), or the far
    // pass's copy of it moved to the far origin (Far).
    void SetCamera(SceneCamera camera, float nearPlane, float farPlane) override;
    void StoreMainViewProjection() override;
    void SetWireframe(bool on) override;
    void SetFog(const SceneColour& colour, float start, float end) override;
    void SetFogEnabled(bool on) override;
    void SetAmbient(uint32_t argb) override;
    void SetLight0(const SceneLight& light) override;
    void UnbindTextures() override;
    void BeginCubeMap() override;
    void SetCubeFace(int32_t face) override;
    void EndCubeMap() override;
    void BeginDepthPass() override;
    void EndDepthPass() override;
    void SaveViewProjection() override;
    void RestoreViewProjection() override;
    void SetViewportDepth(float minimum, float maximum) override;
    void MainViewStates(bool multisampling) override;
    void DepthPassStates() override;
    void SetMultisample(bool on) override;
    void WorldIdentity() override;
    void AlphaStates(bool blending) override;
    // Every effect with the technique switched to it, and back; nested
    // switches come back in reverse order.
    void SelectTechniqueForAll(SceneTechnique technique) override;
    void RestoreTechniques() override;
    void BeginEvent(const char* name) override;
    void EndEvent() override;
    void HoldSharedEffect() override;
    void ReleaseSharedEffect() override;
    void EndScene() override;
    bool Present() override;
    void SetDeviceLost() override;

    // Culling and the object passes.
    void CountSectorObjects() override;
    void UpdateTowedCharacters() override;
    void CollectSectorObjects() override;
    // The object picker's id pass, drawing through this set of services
    // (actions/object_scan_win32.cpp).
    void ObjectScanPick() override;
    // The object passes, the lights and the water (device_object_passes_win32.cpp).
    void SetSpecialTarget(bool on) override;
    void MarkVisiblePatches() override;
    void CullLights() override;
    void DrawObjectsWithOcclusion() override;
    void DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count) override;
    void DrawTransparentObjects() override;
    void ComputeNearPlaneOutline() override;
    void RenderWater() override;
    void FreeFrameLists() override;
    void DrawCharacters(int32_t allOpaque, int32_t depthPass, int32_t mainView, int32_t shadowPass,
                        int32_t useShadowLists) override;
    // One world character's model at its world matrix, with the tables
    // the pass copied; false when culled.
    bool DrawWorldCharacter(YorvuCreature* character, bool translucentPass, bool issueQuery, bool useQueries,
                            bool opaqueOnly) override;
    // The object scan's picking draw of a character: no size, query,
    // opacity or lights; fully opaque, brightened when highlighted. False
    // when not shown or, unless it is the player's mount, beyond 128 units.
    bool DrawCharacterForPicking(YorvuCreature* character);
    // A glow holder's target with every effect's current technique: the
    // character's picking draw, the object's node without its lights.
    void DrawCharacter(YorvuCreature& creature) override;
    void DrawObject(YObject& object) override;
    // The local player's model by its plan for the pass.
    void DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent) override;
    void QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box) override;
    void SetupSunShadowCamera() override;
    // Trees of the pass kind (0 main view, 1 depth pre-pass, 2 casters,
    // which also give the eye) and grass, through the world's forest and
    // grass; nothing without them.
    void DrawTrees(int32_t kind) override;
    void DrawGrass(int32_t depthPass, int32_t mainView) override;
    // The terrain of the nine sectors (terrain_passes_win32.cpp).
    void ProcessTerrainChanges(int32_t slot) override;
    void CollectTerrainPatches() override;
    void ComputeTerrainPatchSortKeys() override;
    void SortTerrainPatches() override;
    void FreeTerrainPatches() override;
    void DrawTerrainPatches(TerrainTechnique technique) override;
    void DrawTerrainPatchesTextured() override;
    void UpdateGrassVisibility() override;
    // The world's distant terrain for the player's sector with the water
    // reflection (the cube target); nothing without it.
    void DrawLowResTerrain(int32_t mode) override;
    void QueuePlayerDebugShapes(bool collision, bool box) override;
    void RenderDebugShapes() override;
    // The local player's model in front of the preview camera
    // (device_screen_texts_win32.cpp).
    void DrawPreview() override;
    // The local player's model in the inventory window's character picture
    // (portrait_pass_win32.cpp); nothing without the picture.
    void DrawPortrait() override;
    // The sky, sun, moon, clouds, halo and particle effects of the world
    // (environment_passes_win32.cpp); nothing without the world's objects.
    SceneColour HorizonColour() override;
    SceneLight CelestialLight() override;
    // The world environment's fog map at the player.
    bool SampleEnvironment(SceneColour& colour, float& fogDistance, float& weight) override;
    void SetAmbientTint(const SceneColour& colour, float weight) override;
    void DrawSkyDome(bool cubeMap) override;
    void DrawClouds(bool mainView) override;
    void DrawSunAndMoon() override;
    void DrawHalo() override;
    void DrawParticles() override;
    // The world's precipitation (precipitation_passes_win32.cpp); nothing
    // without it.
    void BeginOcclusionMap() override;
    void EndOcclusionMap() override;
    void RenderPrecipitation() override;

    // The world's post-process graph, the renderer's HDR stage and its sun
    // rays (post_process_passes_win32.cpp); nothing without them.
    void RunPostProcess(const DepthTerms& terms, float focus, const float rows[3][3]) override;
    void HdrProcess() override;
    void HdrCompose() override;
    void PrepareLightShafts() override;
    bool BeginOccluderPass() override;
    void EndOccluderPass() override;
    void ApplyLightShafts() override;

    // 2D and screen texts (device_screen_texts_win32.cpp).
    void SetOrthoProjection() override;
    void Begin2D() override;
    void End2D() override;
    void LockInterface() override;
    void UnlockInterface() override;
    void DrawWindowBackgrounds() override;
    // The interface draw pass (UI lock held by the frame).
    void DrawInterface() override;
    // Screen overlay 0 of the interface.
    void UpdateCrosshair(bool shown) override;
    void AgeAndDrawAlerts() override;
    void DrawScreenText(const std::string& text, float x, float y, TextAlign align) override;
    // The player's place in the terraforming window's title
    // (panels/hud/skills/).
    void ShowZoneLine(const std::string& text) override;

    // The selection circle, glow and transition
    // (device_selection_passes_win32.cpp); nothing without their objects.
    void DrawSelection() override;
    void GlowBegin() override;
    void DrawSelectionGlow() override;
    void GlowEnd() override;
    void CaptureScreen() override;
    void RenderTransition() override;

    DXRenderer& renderer;
    AlertList* alerts = nullptr;
    // The engine's circle marker, glow pass and screen transition (null:
    // none) and the frame's seconds the transition fades by.
    YorvuCircleSelection* circleSelection = nullptr;
    YorvuAction_ObjectScan* objectScan = nullptr;
    DXGlow* glow = nullptr;
    YorvuTransitionEffect* transition = nullptr;
    float frameSeconds = 0.0f;
    uint32_t frameMilliseconds = 0;
    // Construction-mode objects shown (the setting).
    bool showConstructionObjects = true;
    // The settings' shadow distance, squared: objects nearer the camera
    // cast shadows.
    float shadowDistance = 10000.0f;
    // The local player's collision body for its debug shapes; null: none.
    const DebugBody* playerBody = nullptr;
    // The engine's shadow map (null: no shadows), its caster settings and
    // the terrain distance the main camera is set again with.
    DXShadowMap* shadowMap = nullptr;
    // The map's caster callback, pointed at the frame's caster pass while
    // the map renders.
    ShadowCasterRelay* shadowCasters = nullptr;
    ShadowCasterSettings casterSettings;
    int32_t terrainDistance = 512;
    // The tree detail distance handed to the forest; the frame timer's
    // running total the grass sways by.
    int32_t treeDistance = 384;
    uint32_t totalMilliseconds = 0;
    // The local player's mount (0: none), drawn without the size, query
    // and distance tests; set once the player has entered the world (a
    // character too far away then loses its visible flag).
    uint32_t playerMountId = 0;
    // The local player (null: none) and the engine's switches of its draw:
    // the player and body switches, the free camera and the camera mode (0
    // first person, 1 third person).
    YorvuPlayer* player = nullptr;
    bool playerSwitch = true;
    bool bodySwitch = true;
    bool nameSwitch = true;
    int32_t freeCamera = 0;
    int32_t cameraMode = 1;
    bool playerInWorld = true;
    // The engine's field of view of the character preview.
    float previewFieldOfView = 0.7853982f;
    // The inventory window's character picture (null: none; the
    // interface's).
    DXRenderTargetOverlay* portrait = nullptr;
    // Characters drawn this frame.
    int32_t drawnCharacters = 0;
    // The object passes with their counters and the frame's lights; the
    // water surfaces in view this frame (step by MarkVisiblePatches).
    ObjectPasses objectPasses;
    std::vector<WaterSectorMesh*> visibleWater;
    // The frame's terrain list; the "Bloom" option and the forced season
    // (-1 none, 0 winter) of the snow pass.
    TerrainRenderList terrainList;
    bool bloom = false;
    int32_t forcedSeason = -1;
    // The shadow casters' own terrain list: the frame's list stays for the
    // main pass that follows the sun-shadow step.
    TerrainRenderList casterTerrainList;
    // The frame's render origin (the player's sector corner) and the main
    // view x projection (read back from the device once the main camera is
    // set).
    YVector3 renderOrigin{0.0f, 0.0f, 0.0f};
    YMatrix4 mainViewProjection;
    // The world's water line on the near plane (screen fractions), two
    // points or more while the camera is under water.
    std::vector<YVector3> nearPlaneOutline;

private:
// The view and projection the device holds into the frustum and the
    // main view-projection.
    void TakeDeviceView();
    // The character's position in the player's sector frame (offset moves
    // it there), on its mount's seat when it rides.
    YVector3 SeatedPosition(const YorvuCreature& character, const YVector3& offset) const;
    // The character's size on screen in pixels, false when it is not above
    // the world's minimum (always false without a player).
    bool CharacterSizeAboveMinimum(const YorvuCreature& character, const YVector3& offset, float& size) const;

    // The world camera set on the device with origin and clip planes.
    void SetWorldCamera(DXCamera& camera, const YVector3& origin, float nearPlane, float farPlane);

    IDirect3DDevice9* m_device;
    YorvuWorld* m_world;
    DXCamera* m_camera;
    SectorCullState& m_cull;
    SectorCullView m_view;
    bool m_cameraSet = false;
    // The main view x projection the character passes measure sizes with.
    YMatrix4 m_viewProjection;
    // The world's character tables, copied once per character pass into
    // lists the render thread keeps from frame to frame (a copy into their
    // room allocates nothing).
    std::vector<DXSkinMesh*>& m_characterMeshes;
    std::vector<DXTexturePack*>& m_characterTextures;
    // What the cube map, the depth pre-pass and the weather pass keep to
    // put back: render target 0, the depth surface, view and projection.
    IDirect3DSurface9* m_savedTarget = nullptr;
    IDirect3DSurface9* m_savedDepth = nullptr;
    YMatrix4 m_savedView;
    YMatrix4 m_savedProjection;
    // The shared "geometry" effect held across the weather pass.
    DXShaderEffect* m_heldEffect = nullptr;

    ObjectPasses& Objects();
    std::vector<DXSavedTechniques*> m_savedTechniques;
};
