// The scene render's services on the device: the frame, the camera, the
// culling of the sector lists and the opaque object pass over them; every
// other service keeps its least body until its subsystem exists. Main
// thread, under the engine lock.
#pragma once

#include "core/math/matrix4.h"
#include "render/scene/debug_shapes.h"
#include "render/scene/object_passes.h"
#include "render/scene/scene_services.h"
#include "render/scene/sector_culling.h"
#include "render/scene/visible_patches.h"
#include "render/shadows/shadow_casters.h"

#include <vector>

struct IDirect3DBaseTexture9;
struct IDirect3DDevice9;
class DXCamera;
class YorvuWorld;
class AlertList;
class DXRenderer;
class DXSkinMesh;
class DXTexturePack;
class YorvuPlayer;
struct DXSavedTechniques;

// The view x projection the device holds.
YMatrix4 DeviceViewProjection(IDirect3DDevice9* device);

class DeviceSceneServices : public SceneServices {
public:
    // world, camera and alerts may be null; playerSector is the player's
    // sector index.
    DeviceSceneServices(IDirect3DDevice9* device, YorvuWorld* world, DXCamera* camera, SectorCullState& cull,
                        int32_t playerSector);

    void RunSteamCallbacks() override;
    bool BeginFrame(bool wireframe) override;
    void StartOcclusionFrame() override;
    void SetSceneStates() override;
    void SetCamera(SceneCamera camera, float nearPlane, float farPlane) override;
    void SetWireframe(bool on) override;
    void WorldIdentity() override;
    void AlphaStates(bool blending) override;
    // Every effect with the technique switched to it, and back; nested
    // switches come back in reverse order.
    void SelectTechniqueForAll(SceneTechnique technique) override;
    void RestoreTechniques() override;
    void CountSectorObjects() override;
    void CollectSectorObjects() override;
    // The object passes, the lights and the water (device_object_passes_win32.cpp).
    void SetSpecialTarget(bool on) override;
    void MarkVisiblePatches() override;
    void CullLights() override;
    void DrawObjectsWithOcclusion() override;
    void DrawSectorObjects(bool skipLights, bool useQueries, bool shadowCasters, bool count) override;
    void DrawTransparentObjects() override;
    void RenderWater() override;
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
    // The local player's model by its plan for the pass.
    void DrawPlayer(bool depthPass, bool opaqueOnly, bool translucent) override;
    void QueueCharacterDebugShapes(const DebugBody& body, bool collision, bool box) override;
    void SetupSunShadowCamera() override;
    // Trees of the pass kind (0 main view, 1 depth pre-pass, 2 casters,
    // which also give the eye) and grass, through the world's forest and
    // grass; nothing without them.
    void DrawTrees(int32_t kind) override;
    void DrawGrass(int32_t depthPass, int32_t mainView) override;
    void QueuePlayerDebugShapes(bool collision, bool box) override;
    void RenderDebugShapes() override;
    // The sky, sun, moon, clouds, halo and particle effects of the world
    // (environment_passes_win32.cpp); nothing without the world's objects.
    SceneColour HorizonColour() override;
    bool SampleEnvironment(SceneColour& colour, float& fogDistance, float& weight) override;
    void CelestialLight(SceneColour& ambient, SceneColour& specular, SceneColour& diffuse) override;
    void SetAmbientTint(const SceneColour& colour, float weight) override;
    void DrawSkyDome(bool cubeMap) override;
    void DrawClouds(bool mainView) override;
    void DrawSunAndMoon() override;
    void DrawHalo() override;
    void DrawParticles() override;
    void AgeAndDrawAlerts() override;
    void EndScene() override;
    bool Present() override;

    // The graphics object: its frame begin (with the loss and reset
    // handling), end and present, and its occlusion queries. Null draws on
    // the bare device.
    DXRenderer* renderer = nullptr;
    AlertList* alerts = nullptr;
    uint32_t frameMilliseconds = 0;
    // Construction-mode objects shown (the setting).
    bool showConstructionObjects = true;
    // The local player's collision body for its debug shapes; null: none.
    const DebugBody* playerBody = nullptr;
    // The clear colour of the frame.
    uint32_t clearColour = 0xFF000000u;
    // The engine's shadow map (null: no shadows), its caster settings and
    // the terrain distance the main camera is set again with.
    DXShadowMap* shadowMap = nullptr;
    ShadowCasterSettings casterSettings;
    int32_t terrainDistance = 0;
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
    // Characters drawn this frame.
    int32_t drawnCharacters = 0;
    // The object passes with their counters and the frame's lights; the
    // visible patches of the frame (step by MarkVisiblePatches).
    ObjectPasses objectPasses;
    std::vector<VisiblePatch> visiblePatches;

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

    IDirect3DDevice9* m_device;
    YorvuWorld* m_world;
    DXCamera* m_camera;
    SectorCullState& m_cull;
    SectorCullView m_view;
    bool m_cameraSet = false;
    // The main view x projection the character passes measure sizes with.
    YMatrix4 m_viewProjection;
    // The world's character tables, copied once per character pass.
    std::vector<DXSkinMesh*> m_characterMeshes;
    std::vector<DXTexturePack*> m_characterTextures;
    // The world's outline of the near plane under water (none yet).
    std::vector<YVector3> m_nearPlane;

    ObjectPasses& Objects();
    std::vector<DXSavedTechniques*> m_savedTechniques;
};
