// The frame's scene render on the engine's device.
#include "core/engine.h"
#include "entities/player.h"
#include "environment/selection/selection.h"
#include "environment/sky/celestial_body.h"
#include "environment/weather/precipitation.h"
#include "environment/sky/low_res_terrain.h"
#include "render/camera.h"
#include "render/engine_selection_drawer.h"
#include "render/engine_scene_binding.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "ui/interface.h"
#include "ui/widgets/render_target_overlay.h"
#include "ui/windows/panel.h"
#include "world/position.h"
#include "world/world.h"

#include <d3d9.h>

#include <memory>

namespace {

constexpr int32_t InventoryWindowId = 26;

// Copies the options afresh on each call, so a changed option takes effect with the next frame
// rendered.
SceneSettings SettingsOf(const GameOptions& options)
{
    SceneSettings settings;
    settings.wireframe = options.wireframe;
    settings.terrainWireframe = options.terrainWireframe;
    // The extra diagnostics keep the reporter's history that the debug
    // texts move into the chat.
    settings.debugInformation = options.debugOutput;
    settings.forcedSeason = options.terrainDebugIndex;
    settings.showPing = options.showPing;
    settings.terrainDistance = options.terrainDistance;
    settings.transparency = options.waterTransparency;
    settings.softShadows = options.softShadows;
    settings.hdr = options.hdr;
    settings.depthOfFieldScale = options.dofDistance;
    settings.hideScreenTexts = options.interfaceHidden;
    // One option switches both camera texts.
    settings.cameraTexts[0] = settings.cameraTexts[1] = options.cameraText;
    settings.drawObjects = options.drawObjects;
    settings.drawTrees = options.drawTrees;
    settings.drawGrass = options.drawGrass;
    settings.drawClouds = options.drawClouds;
    settings.drawSunAndMoon = options.drawSunAndMoon;
    settings.drawParticles = options.drawParticles;
    return settings;
}

// Passes on the general tree switch beside the tree shadow switch; SettingsOf hands the same
// drawTrees option to the scene, so both sides see one value.
ShadowCasterSettings CastersOf(const GameOptions& options)
{
    ShadowCasterSettings casters;
    casters.player = options.shadowsPlayer;
    casters.characters = options.shadowsCharacters;
    casters.objects = options.shadowsObjects;
    casters.trees = options.shadowsTrees;
    casters.terrain = options.shadowsTerrain;
    casters.drawTrees = options.drawTrees;
    return casters;
}

// The inventory window's character picture while the window is open; null
// otherwise.
DXRenderTargetOverlay* OpenInventoryPicture(YorvuEngine& engine)
{
    DXInterface* ui = engine.renderer != nullptr ? engine.renderer->ui : nullptr;
    const DXPanel* window = ui != nullptr ? ui->FindPanel(InventoryWindowId) : nullptr;
    if (window == nullptr || window->open == 0 || window->frameImages.empty())
        return nullptr;
    // The cast yields null when the window's first image is of another kind, so callers must
    // expect null even with the window open.
    return dynamic_cast<DXRenderTargetOverlay*>(window->frameImages[0]);
}

// Takes a snapshot of the engine for one frame. The loading frame uses it too, when the world or
// the player may not exist, so each source is tested on its own and fields without a source keep
// the defaults of SceneFrameState.
SceneFrameState FrameOf(YorvuEngine& engine)
{
    SceneFrameState state;
    const GameOptions& options = engine.options;
    DXRenderer* renderer = engine.renderer;
    YorvuPlayer* player = engine.player;
    state.worldReady = engine.world != nullptr && engine.clientState.IsWorldReady();
    state.hasSceneDepth = renderer != nullptr && renderer->sceneDepth != nullptr;
    state.multisampling = renderer != nullptr && renderer->multisampleType != 0;
    // The backdrop terrain counts only once it reports itself drawable; its mere existence is not
    // enough.
    state.hasLowResTerrain = engine.world != nullptr && engine.world->backdropTerrain != nullptr &&
                             engine.world->backdropTerrain->Drawable();
    state.interfaceExists = renderer != nullptr && renderer->ui != nullptr;
    state.screenshotPending = engine.clientState.IsScreenshot();
    state.loadRequestPending = engine.clientState.GetWorldLoadRequest() != 0;
    state.selectionHasTarget = engine.circleSelection != nullptr && engine.circleSelection->HasTarget();
    state.hasPlayer = player != nullptr;
    state.hasWorld = engine.world != nullptr;
    state.ping = engine.pingMs.load();
    state.screenMode = engine.clientState.GetScreenMode();
    state.loadingFlag = engine.clientState.IsLoading();
    state.previewFlag = engine.clientState.characterScreen.load();
    // The cast selects the model member of the creature base class.
    state.playerHasModel = player != nullptr && static_cast<YorvuCreature*>(player)->model != nullptr;
    // Relies on worldReady and playerHasModel set above. The window is looked up only when both
    // hold.
    state.portraitOpen = state.worldReady && state.playerHasModel && OpenInventoryPicture(engine) != nullptr;
    state.freeCameraMode = FreeCameraMode(options);
    state.freeCameraDepthOfField = options.dofFocus;
    // Without a camera the mode falls back to follow mode, as it does in BindEngineServices; the
    // two must agree within a frame.
    state.cameraMode = engine.camera != nullptr ? engine.camera->mode : DXCamera::FollowMode;
    state.playerHidesCrosshair = player != nullptr && player->hideCrosshair != 0;
    // The camera values come from three sources: entries 0 to 3 from the camera, 4 from the depth
    // of field option, 5 from the player's roll. An entry whose source is absent keeps its
    // default.
    if (engine.camera != nullptr) {
        const DXCamera& camera = *engine.camera;
        state.cameraValues[0] = camera.moveSpeed;
        state.cameraValues[1] = camera.rotateSpeed;
        state.cameraValues[2] = camera.distance;
        state.cameraValues[3] = camera.verticalFov;
    }
    state.cameraValues[4] = options.dofFocus;
    if (engine.frameTimer != nullptr)
        state.framesPerSecond = static_cast<float>(engine.frameTimer->framesPerSecond);
    if (renderer != nullptr)
        state.screenWidth = static_cast<float>(renderer->window.width);
    if (player != nullptr) {
        // A knocked-out player greys the screen by the seconds left on its
        // death timer.
        state.playerDown = player->unconscious != 0;
        state.playerDownValue = player->deathTimer;
        state.cameraValues[5] = player->position.roll;
        state.playerSpeed = player->speed;
        state.playerY = player->position.y;
        // The conversion rewrites the position it is given, so it gets a copy and the player stays
        // in its world sector. When it fails, the zone fields keep their defaults.
        YPosition zone = player->position;
        if (WorldSectorToZone(zone)) {
            state.zone = zone.sector;
            state.zoneX = zone.x;
            state.zoneZ = zone.z;
        }
    }
    // These values are read before the scene is drawn; lightsChanged is the one that
    // RenderEngineScene writes back to the world afterwards.
    if (engine.world != nullptr) {
        state.lightsChanged = engine.world->lightsChanged;
        state.snowCover = engine.world->snowAmount;
        state.cloudDensity = engine.world->cloudCover;
        state.nightVision = engine.world->postProcessSettings.nightVision != 0;
        state.hasPostProcess = engine.world->postProcessChain != nullptr;
        state.playerCollisionDisplay = engine.world->playerCollisionDisplay;
        state.boundingBoxDisplay = engine.world->boundingBoxDisplay;
        state.worldWidth = engine.world->worldWidth;
        state.sectorSize = static_cast<float>(engine.world->cellsPerSector * engine.world->cellSize);
        state.sunHasHalo = engine.world->sun != nullptr && engine.world->sun->halo != nullptr;
    }
    return state;
}

// The player's collision shapes: the half extents of its box, its two
// ellipse radii.
DebugBody PlayerDebugBody(const YorvuPlayer& player)
{
    const YBoundingVolume& box = player.box;
    DebugBody body;
    body.position = YVector3(player.position.x, player.position.y, player.position.z);
    // The centre is the player's position, not the middle of the box, so the two differ when the
    // box is not symmetric about that position.
    body.centre = body.position;
    body.yaw = player.position.yaw;
    // Half the size on each axis: a box from -30 to 50 on x gives 40. Only the difference counts,
    // so the box's place does not matter.
    body.extentX = (box.maximum.x - box.minimum.x) / 2;
    body.extentZ = (box.maximum.z - box.minimum.z) / 2;
    body.halfHeight = (box.maximum.y - box.minimum.y) / 2;
    body.radius1 = player.radiusX;
    body.radius2 = player.radiusZ;
    body.bounds = box;
    return body;
}

} // namespace

// Connects freshly built services to the engine and must run before anything is drawn with them.
// The scene frame, the loading frame and the selection drawer all go through here, so a new
// service set here reaches all three. Most engine parts are handed over as pointers that the
// engine keeps, while the option values are copies from this moment.
void BindEngineServices(YorvuEngine& engine, DeviceSceneServices& services)
{
    const GameOptions& options = engine.options;
    services.alerts = engine.alertList;
    // Without a frame timer the times are zero, so nothing that depends on elapsed time advances.
    services.frameMilliseconds = engine.frameTimer != nullptr ? engine.frameTimer->frameMilliseconds : 0;
    services.totalMilliseconds = engine.frameTimer != nullptr ? engine.frameTimer->totalMilliseconds : 0;
    services.shadowMap = engine.shadowMap;
    // Points at the engine's own member, so the services must not outlive the engine.
    services.shadowCasters = &engine.shadowCasters;
    services.shadowDistance = options.shadowDistanceFar;
    services.casterSettings = CastersOf(options);
    services.showConstructionObjects = options.showConstructionObjects;
    services.terrainDistance = options.terrainDistance;
    services.treeDistance = options.treeDistance;
    services.bloom = options.bloom;
    // The same option that SettingsOf passes as the forced season; change both together, or the
    // scene and its services would disagree.
    services.forcedSeason = options.terrainDebugIndex;
    services.previewFieldOfView = options.fieldOfView;
    // Looked up again at each binding, because the window may have been opened or closed since the
    // last one. Null while there is no picture to draw.
    services.portrait = OpenInventoryPicture(engine);
    services.playerInWorld = engine.clientState.HasEnteredWorld();
    // The free-camera mode as the player's control reads it; the camera's
    // own mode tells first person (0) from third (1).
    services.freeCamera = FreeCameraMode(options);
    services.cameraMode = engine.camera != nullptr ? engine.camera->mode : DXCamera::FollowMode;
    services.playerSwitch = options.showPlayer;
    services.bodySwitch = engine.bodySwitch;
    services.nameSwitch = engine.nameSwitch;
    // Without a player both fields keep the defaults the services were built with.
    if (engine.player != nullptr) {
        services.player = engine.player;
        services.playerMountId = engine.player->mountId;
    }
    services.circleSelection = engine.circleSelection;
    services.objectScan = engine.objectScan;
    services.glow = engine.glow;
    services.transition = engine.transition;
    services.frameSeconds = engine.frameTimer != nullptr ? engine.frameTimer->frameSeconds : 0.0f;
}

namespace {

// Each draw on a fresh set of the device services the frame would bind;
// nothing without the graphics object.
class EngineTargetDrawer final : public SelectionTargetDrawer {
public:
    // Keeps a reference only; the engine must outlive the drawer.
    explicit EngineTargetDrawer(YorvuEngine& engine) : m_engine(engine) {}
    void DrawCharacter(YorvuCreature& creature) override
    {
        // The services live just for this if statement and are destroyed as soon as the draw
        // returns, so nothing bound here carries over to the next target.
        if (auto services = Services())
            services->DrawCharacter(creature);
    }
    void DrawObject(YObject& object) override
    {
        if (auto services = Services())
            services->DrawObject(object);
    }

private:
    // Builds and binds one set of services; the caller owns it. Null without a renderer, which
    // makes both draw calls do nothing.
    std::unique_ptr<DeviceSceneServices> Services()
    {
        YorvuEngine& e = m_engine;
        if (e.renderer == nullptr)
            return nullptr;
        // The player's sector is read at the time of the draw, so a target is placed correctly
        // after the player has crossed into another sector. Sector 0 stands in when there is no
        // player.
        auto services = std::make_unique<DeviceSceneServices>(*e.renderer, e.world, e.camera, e.sceneCull,
                                                              e.player != nullptr ? e.player->position.sector : 0);
        BindEngineServices(e, *services);
        return services;
    }
    YorvuEngine& m_engine;
};

} // namespace

SelectionTargetDrawer& EngineSelectionDrawer(YorvuEngine& engine)
{
    // Built on the first call, from that call's engine, and kept until the program ends, so the
    // returned reference stays valid between frames.
    static EngineTargetDrawer drawer(engine);
    return drawer;
}

// Renders one world frame: the services are bound, the engine's state is gathered, the scene is
// drawn, and what the drawing changed is written back. The caller supplies services built for this
// frame.
void RenderEngineScene(YorvuEngine& engine, DeviceSceneServices& services)
{
    BindEngineServices(engine, services);
    // Lives on this function's stack while the services hold its address. It is declared out here,
    // not inside the if, so that it still exists when the scene is drawn; the pointer must not be
    // used after the return.
    DebugBody playerBody;
    if (engine.player != nullptr) {
        playerBody = PlayerDebugBody(*engine.player);
        services.playerBody = &playerBody;
    }
    SceneFrameResult result;
    // The counter goes in through the result and comes back out of it, so it has to be set before
    // the scene is drawn.
    result.frameCounter = engine.renderFrameCounter;
    // FrameOf leaves the precipitation question out because the loading frame calls it as well and
    // the question has a side effect. The worldReady test comes first and guarantees that the
    // world pointer is not null.
    SceneFrameState frame = FrameOf(engine);
    // Asked once a frame: a yes moves the map's centre to the player.
    frame.precipitationNeedsOcclusion = frame.worldReady && engine.world->precipitation != nullptr &&
                                        engine.world->precipitation->NeedsWeatherMap();
    RenderSceneFrame(SettingsOf(engine.options), frame, services, result);
    // Without this the next frame would start from the same number, and objects whose bounds and
    // matrices are computed once per frame would pass for already done.
    engine.renderFrameCounter = result.frameCounter;
    // FrameOf read this flag before the draw; storing the outcome lets the next frame start from
    // it.
    if (engine.world != nullptr)
        engine.world->lightsChanged = result.lightsChanged;
}

void YorvuEngine::RenderScene()
{
    if (renderer == nullptr)
        return;
    // The services exist for this one frame and go away on return, together with the pointer to
    // the player's debug body.
    DeviceSceneServices services(*renderer, world, camera, sceneCull, player != nullptr ? player->position.sector : 0);
    RenderEngineScene(*this, services);
}

// Draws a loading frame and returns what the scene code reports, or false without a renderer.
// Unlike RenderScene it does not ask the precipitation for its map, and it leaves the engine's
// frame counter and the world's light flag as they were.
bool YorvuEngine::RenderLoadingFrame()
{
    if (renderer == nullptr)
        return false;
    // Always sector 0, even when a player exists.
    DeviceSceneServices services(*renderer, world, camera, sceneCull, 0);
    BindEngineServices(*this, services);
    return RenderLoadingSceneFrame(FrameOf(*this), services);
}

// The near lists around the centre of the player's bounds at its present
// position.
void YorvuEngine::SortSectorObjectLists()
{
    if (world == nullptr || player == nullptr)
        return;
    // Must come before the collection, which reads the centre of these bounds; otherwise the lists
    // would be built around the place where the bounds were last computed.
    player->ComputeWorldBounds();
    CollectObjectsNearPlayer(*world, sceneCull, player->worldBox.centre, player->position.sector);
}
