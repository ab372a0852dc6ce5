// The frame's scene render on the engine's device.
#include "core/engine.h"
#include "entities/player.h"
#include "environment/sky/celestial_body.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "world/world.h"

#include <d3d9.h>

namespace {

SceneSettings SettingsOf(const GameOptions& options)
{
    SceneSettings settings;
    settings.showPing = options.showPing;
    settings.terrainDistance = options.terrainDistance;
    settings.transparency = options.waterTransparency;
    settings.softShadows = options.softShadows;
    settings.hdr = options.hdr;
    settings.depthOfFieldScale = options.dofDistance;
    settings.hideScreenTexts = options.interfaceHidden;
    settings.cameraTexts[0] = settings.cameraTexts[1] = options.cameraText;
    settings.drawObjects = options.drawObjects;
    settings.drawTrees = options.drawTrees;
    settings.drawGrass = options.drawGrass;
    settings.drawClouds = options.drawClouds;
    settings.drawSunAndMoon = options.drawSunAndMoon;
    settings.drawParticles = options.drawParticles;
    return settings;
}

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

SceneFrameState FrameOf(YorvuEngine& engine)
{
    SceneFrameState state;
    state.worldReady = engine.world != nullptr && engine.clientState.IsWorldReady();
    state.hasSceneDepth = engine.renderer != nullptr && engine.renderer->sceneDepth != nullptr;
    state.multisampling = engine.renderer != nullptr && engine.renderer->multisampleType != 0;
    state.hasLowResTerrain = false;
    state.interfaceExists = engine.renderer != nullptr && engine.renderer->ui != nullptr;
    state.screenshotPending = engine.clientState.IsScreenshot();
    state.loadRequestPending = engine.clientState.GetWorldLoadRequest() != 0;
    state.hasPlayer = engine.player != nullptr;
    state.ping = engine.pingMs.load();
    state.screenMode = engine.clientState.GetScreenMode();
    state.loadingFlag = engine.clientState.IsLoading();
    if (engine.world != nullptr) {
        state.lightsChanged = engine.world->lightsChanged;
        state.snowCover = engine.world->snowAmount;
        state.cloudDensity = engine.world->cloudCover;
        state.nightVision = engine.world->nightVision != 0;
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
    body.centre = body.position;
    body.yaw = player.position.yaw;
    body.extentX = (box.maximum.x - box.minimum.x) / 2;
    body.extentZ = (box.maximum.z - box.minimum.z) / 2;
    body.halfHeight = (box.maximum.y - box.minimum.y) / 2;
    body.radius1 = player.radiusX;
    body.radius2 = player.radiusZ;
    body.bounds = box;
    return body;
}

} // namespace

void YorvuEngine::RenderScene()
{
    DeviceSceneServices services(renderer != nullptr ? renderer->device : nullptr, world, camera, sceneCull,
                                 player != nullptr ? player->position.sector : 0);
    services.renderer = renderer;
    services.alerts = alertList;
    services.frameMilliseconds = frameTimer != nullptr ? frameTimer->frameMilliseconds : 0;
    services.shadowMap = shadowMap;
    services.terrainDistance = SettingsOf(options).terrainDistance;
    services.casterSettings = CastersOf(options);
    services.treeDistance = options.treeDistance;
    services.totalMilliseconds = frameTimer != nullptr ? frameTimer->totalMilliseconds : 0;
    DebugBody playerBody;
    if (player != nullptr) {
        playerBody = PlayerDebugBody(*player);
        services.playerBody = &playerBody;
        services.player = player;
        services.playerMountId = player->mountId;
    }
    services.playerInWorld = clientState.HasEnteredWorld();
    // The free-camera mode as the player's control reads it; the camera's
    // own mode tells first person (0) from third (1).
    services.freeCamera = options.freeCamera ? options.cameraMode : 0;
    services.cameraMode = camera != nullptr ? camera->mode : DXCamera::FollowMode;
    services.playerSwitch = playerSwitch;
    services.bodySwitch = bodySwitch;
    services.nameSwitch = nameSwitch;
    SceneFrameResult result;
    result.frameCounter = renderFrameCounter;
    RenderSceneFrame(SettingsOf(options), FrameOf(*this), services, result);
    renderFrameCounter = result.frameCounter;
    if (world != nullptr)
        world->lightsChanged = result.lightsChanged;
}

bool YorvuEngine::RenderLoadingFrame()
{
    DeviceSceneServices services(renderer != nullptr ? renderer->device : nullptr, world, camera, sceneCull, 0);
    services.renderer = renderer;
    services.alerts = alertList;
    services.frameMilliseconds = frameTimer != nullptr ? frameTimer->frameMilliseconds : 0;
    return RenderLoadingSceneFrame(FrameOf(*this), services);
}

void YorvuEngine::SortSectorObjectLists()
{
    if (world != nullptr && player != nullptr)
        CollectObjectsNearPlayer(*world, sceneCull, YVector3(player->position.x, player->position.y, player->position.z),
                                 player->position.sector);
}
