// World initialisation and teardown of what it creates: sky, water, forest,
// surfaces and the post-process chain.
#include "audio/sound_manager.h"
#include "core/alert_list.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/game_options.h"
#include "core/text.h"
#include "data/game_data.h"
#include "data/tree_species.h"
#include "entities/creature.h"
#include "entities/player.h"
#include "environment/lighting/hdr.h"
#include "environment/lighting/post_process_chain.h"
#include "environment/lighting/post_process_device_win32.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/clouds.h"
#include "environment/sky/low_res_terrain.h"
#include "environment/sky/sky_dome.h"
#include "environment/water_effects.h"
#include "environment/weather/precipitation.h"
#include "environment/ambient/world_environment.h"
#include "render/renderer.h"
#include "render/scene/scene_depth.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/patches/terrain_geometry.h"
#include "world/world.h"
#include "world/world_constants.h"
#include "world/world_init.h"
#include "world/terrain/grass_services.h"
#include "world/terrain/water_mesh_services.h"
#include "world/trees/forest_sector.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <memory>

namespace {

// Progress text: the alert lines replaced by it.
void Show(AlertList* alerts, const char* text)
{
    if (alerts == nullptr)
        return;
    alerts->ClearAlerts();
    alerts->ShowAlert(text, 0, false);
}

// Writes the fading alpha into every texel of one A8R8G8B8 surface; the
// first texel of a one-texel-high level comes back in colour.
void FadeLockedLevel(IDirect3DSurface9* surface, uint8_t alpha, bool oneHigh, uint32_t& colour,
                     bool& colourSet)
{
    D3DSURFACE_DESC desc;
    D3DLOCKED_RECT locked;
    // A level whose description or lock fails is left as it was, and colour and colourSet with it.
    if (FAILED(surface->GetDesc(&desc)) || FAILED(surface->LockRect(&locked, nullptr, 0)))
        return;
    for (UINT y = 0; y < desc.Height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < desc.Width; ++x)
            row[x] = (row[x] & 0x00ffffffu) | (static_cast<uint32_t>(alpha) << 24);
    }
    if (oneHigh) {
        // Read after the loop, so the colour carries the new alpha. Several levels can be one
        // texel high: a 256x64 texture has 4x1, 2x1 and 1x1 at levels 6 to 8, and the last one
        // written wins.
        colour = *static_cast<uint32_t*>(locked.pBits);
        colourSet = true;
    }
    surface->UnlockRect();
}

// The same for a level of another format: copied into a temporary A8R8G8B8
// surface, faded there and copied back. False when the copy cannot be made.
bool FadeConvertedLevel(IDirect3DSurface9* level, const D3DSURFACE_DESC& desc, uint8_t alpha, bool oneHigh,
                        uint32_t& colour, bool& colourSet)
{
    IDirect3DDevice9* device = nullptr;
    if (FAILED(level->GetDevice(&device)))
        return false;
    IDirect3DSurface9* temporary = nullptr;
    const HRESULT created = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8,
                                                                D3DPOOL_SCRATCH, &temporary, nullptr);
    // GetDevice added a reference; it is given back before the result is tested, so both outcomes
    // release it.
    device->Release();
    if (FAILED(created))
        return false;
    // D3DX does the format conversion. Both surfaces have the level's size, so no filter is
    // needed, and a colour key of 0 turns keying off.
    bool copied = SUCCEEDED(D3DXLoadSurfaceFromSurface(temporary, nullptr, nullptr, level, nullptr, nullptr,
                                                       D3DX_FILTER_NONE, 0));
    if (copied) {
        FadeLockedLevel(temporary, alpha, oneHigh, colour, colourSet);
        copied = SUCCEEDED(D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, temporary, nullptr, nullptr,
                                                      D3DX_FILTER_NONE, 0));
    }
    temporary->Release();
    return copied;
}

} // namespace

// Walks the mip chain below the top level and writes the alpha that SurfaceMipAlpha gives for the
// level. Returns true once a one-texel-high level has supplied colour; on false, colour is still
// what the caller passed in.
bool FadeSurfaceTextureMips(IDirect3DTexture9* texture, uint32_t& colour)
{
    bool colourSet = false;
    const DWORD levels = texture->GetLevelCount();
    // Level 0 keeps its own alpha; a texture with a single level passes through untouched and
    // gives false.
    for (DWORD m = 1; m < levels; ++m) {
        const uint8_t alpha = SurfaceMipAlpha(m, levels);
        D3DSURFACE_DESC desc;
        IDirect3DSurface9* level = nullptr;
        if (FAILED(texture->GetLevelDesc(m, &desc)) || FAILED(texture->GetSurfaceLevel(m, &level)))
            continue;
        const bool oneHigh = desc.Height == 1;
        if (desc.Format == D3DFMT_A8R8G8B8)
            FadeLockedLevel(level, alpha, oneHigh, colour, colourSet);
        else if (!FadeConvertedLevel(level, desc, alpha, oneHigh, colour, colourSet))
            LogText("Surface texture level could not be converted for its fade");
        level->Release();
    }
    return colourSet;
}

// Builds the world in dependency order: sky, water and weather objects, then the dimensions the
// sectors use, then forest and base trees, surfaces, sectors and terrain. It returns false when
// the forest cannot be allocated; what was made before that stays in the world's fields for the
// teardown to free.
bool YorvuWorld::Initialize(GameOptions& settings, int32_t clockSeason)
{
    YorvuEngine& engine = Engine();
    options = &settings;
    IDirect3DDevice9* graphics = device;

    // 1-2. Season, shared terrain geometry.
    season = settings.terrainDebugIndex != -1 ? settings.terrainDebugIndex : clockSeason;
    DXTerrain* geometry = new DXTerrain();
    geometry->Create(graphics);
    DXTerrain*& shared = SharedTerrainGeometry();
    // The shared pointer belongs to the process, not to this world, so geometry left by an earlier
    // initialisation is released and deleted before it is replaced.
    if (shared != nullptr && shared != geometry) {
        shared->Release();
        delete shared;
    }
    shared = geometry;

    // 3. Post-process parameters and chain.
    postProcessSettings = PostProcessSettings();
    // The defaults are set first because OnResetDevice overwrites bloomScale and luminance in them
    // and builds the graph from the result.
    StartPostProcessChain();

    // 4-9. Environment, sky bodies, water, snow, precipitation.
    Show(alerts, "Initializing Environment");
    LogText("Creating environment");
    environment = new WorldEnvironment(engine.soundManager, settings.ambientParams[0], settings.ambientParams[1],
                                       settings.ambientParams[3], settings.ambientParams[2]);
    LogText("Creating sun");
    sun = new DXRegistered<YorvuSun>(settings.latitude, settings.longitude);
    sun->Create(graphics);
    LogText("Creating moon");
    moon = new DXRegistered<YorvuMoon>(settings.latitude, settings.longitude);
    moon->Create(graphics);
    moon->phase = 1.0f;
    currentBody = sun;
    LogText("Creating water");
    water = new DXRegistered<YorvuWater>(graphics, settings.waterTransparency, settings.waterInteraction, settings.waterRefraction);
    LogText("Creating snow");
    snow = new SnowCover(graphics);
    LogText("Creating precipitation");
    precipitation = new DXRegistered<DXPrecipitation>(this);
    precipitation->Create(graphics, settings.rainRefraction);
    LogText("Loading ambient sound set");
    environment->Load(season, device);
    // The sound listener follows the local player from here on.
    if (engine.soundManager != nullptr && engine.player != nullptr)
        engine.soundManager->SetListenerSource(&engine.player->position);

    // 10. World dimensions; the process-wide constants follow the world.
    cellsPerSector = SectorUnits;
    cellSize = 1;
    heightScale = 1.0f;
    zoneBitmapSize = 1024;
    zonesPerRow = 40;
    worldWidth = WorldWidth;
    SectorSize = static_cast<float>(SectorUnits);
    SectorUnits = cellSize * cellsPerSector;
    WorldWidth = worldWidth;
    const float distances[7] = {8.0f, 120.0f, 80.0f, 50.0f, 20.0f, 8.0f, 32.0f};
    for (int i = 0; i < 7; ++i)
        drawDistances[i] = distances[i];

    // 11-12. Animations, move sectors.
    Show(alerts, "Loading Animations");
    LoadAnimationTable();
    Show(alerts, "Creating Terrain System");
    LogText("Creating move sectors");
    {
        YWriteHold hold(sectorsCS);
        for (YorvuSector*& sector : moveSectors) {
            delete sector;
            sector = new YorvuSector(cellsPerSector);
        }
    }

    // 13. Forest and base trees.
    Show(alerts, "Loading Base Trees");
    LogText("Creating base trees");
    forest = new (std::nothrow) DXArborForest();
    if (forest == nullptr) {
        ReportOutOfMemory(nullptr, "Arbor Forest");
        return false;
    }
    // Terrain edits hold the forest while they move its trees.
    terrainEdit.forestLock = &forest->lock;
    ConnectForestServices(*this);
    ConnectGrassServices(*this);
    ConnectWaterMeshServices(*this);
    if (graphics != nullptr) {
        // The device must be in the forest before LoadBaseTrees, which hands forest->device to the
        // trees it makes.
        forest->SetDevice(graphics);
        Arbor::SetRuntimeCoordinateSystemId(3);
        Arbor::SelectCoordinateSystem(3);
        forest->LoadEffects();
    }
    LoadBaseTrees();

    // 14-16. Patch size, surfaces, sectors (each builds its terrain).
    Show(alerts, "Loading Zones");
    // settings is the caller's object and options points to it, so the patch values are seen
    // through both. They are set before CreateSectors because the sectors build their terrain
    // there.
    settings.patchSize = 128;
    settings.patchUnit = 1;
    LogText("Creating surfaces");
    CreateSurfaces();
    LogText("Creating sectors");
    CreateSectors();

    // 17-18. Backdrop and the terrain's grass.
    Show(alerts, "Loading Terrain");
    LogText("Creating backdrop terrain");
    backdropTerrain = new LowResTerrain(graphics, season, worldWidth, static_cast<float>(cellsPerSector * cellSize));
    LogText("Creating terrain");
    CreateTerrain();

    // 19. Local play: a human player without a server.
    if (settings.offlineMode && player != nullptr) {
        const YorvuGameData& data = GameData();
        player->box = CreatureClassBox(data.GetCreatureSizeX(50000), data.GetCreatureSizeY(50000),
                                       data.GetCreatureSizeZ(50000), player->scale);
        // The gauge value and the health gauge {maximum, current}.
        player->gaugeValue = 0.9f;
        player->gauges[0][0] = 100.0f;
        player->gauges[0][1] = 100.0f;
        LoadCreatureModel(*player, CreatureLooks::EyesOnly);
        // No server sends a packed skin colour: the one of its looks (else
        // the skin stays see-through).
        player->UpdateSkinColor();
        // No server sends weather: the clock's own time, no wind, half
        // cloud cover, no precipitation, no snow. Applied on the main thread
        // before the entry looks for the sky.
        const uint64_t now = static_cast<uint64_t>(Engine().gameClock.realTime);
        // The clock's time goes in as its low and high 32 bits: 5,000,000,000 would be passed as
        // 705,032,704 and 1.
        SetEnvironment(static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32), Engine().gameClock,
                       0.0f, 0.0f, 0, 0.5f, 0.0f, 0, 0.0f, 0.0f, 0);
    }

    Show(alerts, "World Loaded");
    LogText("World loaded");
    return true;
}

// Fills surfaceTextures with indices into textures for the known surface ids and for water, then
// fades the mips of those already loaded. Ids whose texture still waits go to surfacesWaiting,
// which FinishWaitingDeviceWork works off.
bool YorvuWorld::CreateSurfaces()
{
    for (int32_t& index : surfaceTextures)
        index = -1;
    const int32_t quality = options != nullptr ? TextureQualityLevel(options->textureDetail) : 1;
    const bool filter = options != nullptr && options->textureFilter != 0;
    const YorvuGameData& data = GameData();
    for (int32_t id = 0; id <= 256; ++id) {
        if (!data.IsKnownSurface(id))
            continue;
        YTextShort name;
        SurfaceTextureName(name, season, id);
        surfaceTextures[id] = GetTextureIndexPack(device, textures, name.c_str(), "Environment", ".dds",
                                                  true, false, static_cast<uint32_t>(quality), filter);
    }
    // Slot 256 is water's, whatever the loop above put there. The fade loop below stops at 255, so
    // water's mips are not faded here.
    surfaceTextures[256] = GetTextureIndexPack(device, textures, "water", "Texture", ".dds", true, false,
                                               static_cast<uint32_t>(quality), filter);
    surfacesWaiting.clear();
    for (int32_t id = 0; id < 256; ++id) {
        const int32_t index = surfaceTextures[id];
        // An id without a texture also takes the else branch; FadeSurfaceTexture returns at its
        // own index check.
        if (index >= 0 && index < static_cast<int32_t>(textures.size()) && textures[index]->Waiting())
            surfacesWaiting.push_back(id);
        else
            FadeSurfaceTexture(id);
    }
    return true;
}

// Fades the surface's texture and stores the colour of its one-texel-high level in surfaceColours.
// Without a usable texture or such a level the stored colour keeps its earlier value.
void YorvuWorld::FadeSurfaceTexture(int32_t id)
{
    const int32_t index = surfaceTextures[id];
    if (index < 0 || index >= static_cast<int32_t>(textures.size()))
        return;
    IDirect3DBaseTexture9* texture = textures[index]->GetCurrentTexture();
    if (texture == nullptr || texture->GetType() != D3DRTYPE_TEXTURE)
        return;
    uint32_t colour = 0;
    if (FadeSurfaceTextureMips(static_cast<IDirect3DTexture9*>(texture), colour))
        surfaceColours[id] = colour;
}

// Loads one model per species, taking ids from 1 upwards until GetTreeSpecies returns null. The
// ids must therefore have no gap: with 1, 2 and 4 defined, 4 is not loaded.
bool YorvuWorld::LoadBaseTrees()
{
    if (forest == nullptr)
        return false;
    const YorvuGameData& data = GameData();
    const int32_t quality = options != nullptr ? TextureQualityLevel(options->textureDetail) : 1;
    for (int32_t id = 1;; ++id) {
        const TreeSpecies* species = data.GetTreeSpecies(id);
        if (species == nullptr)
            break;
        DXArbor* tree = new DXArbor(forest->device, &forest->textures);
        // A loaded tree is handed to the forest; one that fails is deleted here and the loop goes
        // on, so a bad species does not stop the later ones.
        if (tree->Load(id, species->name.c_str(), 0.3048f, season, quality))
            forest->AddModel(tree);
        else
            delete tree;
    }
    return true;
}

void YorvuWorld::StopCharacterSounds()
{
    for (YorvuCreature* character : characters)
        character->StopSounds();
}

bool YorvuWorld::DeleteCharacters()
{
    // Their queued snapshots and tree entries go with them.
    for (size_t i = 0; i < characters.size(); ++i) {
        // Both removals need the character still in place: the snapshots go by its id and the
        // trees by its index. They therefore come before the delete, and the vector keeps its
        // length until the loop ends.
        if (characters[i]->setUp != 0)
            snapshotQueue.RemoveEntity(characters[i]->id);
        RemoveFromCharacterTrees(static_cast<int32_t>(i));
        delete characters[i];
    }
    characters.clear();
    return true;
}

// Replaces the grid sectors and the filled move slots while the world lives on. Without a player
// the old grid is still deleted, but its slots stay null because BuildGrid is not called.
bool YorvuWorld::RecreateSectors()
{
    YorvuEngine& engine = Engine();
    if (player != nullptr)
        ResetGridOrigin();
    // One write hold from deleting the old grid to seating the new one; the
    // forest's list changes with it.
    YForestHold forestHold(forest);
    // DestroySectors takes the forest hold and the sector hold in this same order; taking them the
    // other way round elsewhere could deadlock.
    YWriteHold hold(sectorsCS);
    for (YorvuSector*& sector : sectors) {
        delete sector;
        sector = nullptr;
    }
    for (int32_t i = 0; i < MoveSlotCount; ++i) {
        // Null slots, as DestroySectors leaves them, are not refilled here; Initialize creates
        // them.
        if (moveSectors[i] == nullptr)
            continue;
        const int32_t cells = moveSectors[i]->cellsPerSide;
        moveSectors[i]->AccessBegin(i);
        moveSectors[i]->AccessEnd(i);
        delete moveSectors[i];
        moveSectors[i] = new YorvuSector(cells);
    }
    if (engine.sectorMoveThread != nullptr) {
        CloseHandle(engine.sectorMoveThread);
        engine.sectorMoveThread = nullptr;
    }
    if (player != nullptr)
        BuildGrid();
    return true;
}

bool YorvuWorld::DestroySectors()
{
    {
        YForestHold forestHold(forest);
        YWriteHold hold(sectorsCS);
        for (YorvuSector*& sector : sectors) {
            delete sector;
            sector = nullptr;
        }
        for (YorvuSector*& sector : moveSectors) {
            delete sector;
            sector = nullptr;
        }
    }
    YorvuEngine& engine = Engine();
    if (engine.sectorMoveThread != nullptr) {
        CloseHandle(engine.sectorMoveThread);
        engine.sectorMoveThread = nullptr;
    }
    return true;
}

// Builds the chain if the device lock is obtained within DeviceLockWait. Otherwise it sets
// postProcessWaiting and returns, and FinishWaitingDeviceWork builds the chain later, so
// initialisation does not stall on a busy device.
void YorvuWorld::StartPostProcessChain()
{
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    if (!hold.IsHeld()) {
        LogText("Device lock busy: the post-process chain waits for a later frame");
        postProcessWaiting = true;
        return;
    }
    postProcessWaiting = false;
    postProcess.OnLostDevice();
    postProcess.OnResetDevice();
}

// Does the device work that was put off while the device lock was busy or textures were still
// loading: water meshes, terrain, post-process chain, backdrop and surface fades. It can be called
// repeatedly; a chain or fade that still cannot be done stays recorded for the next call.
void YorvuWorld::FinishWaitingDeviceWork()
{
    // First: the rebuilds take the world's read hold before the device lock.
    RebuildWaitingWaterMeshes(*this);
    const bool land = backdropTerrain != nullptr && backdropTerrain->WaitsForDevice();
    if (!terrainWaiting && !postProcessWaiting && !land && surfacesWaiting.empty())
        return;
    YBoundedLock hold(DeviceLock(), DeviceLockWait());
    // The flags tested above are still unchanged here, so a busy lock merely puts their work off
    // to the next call.
    if (!hold.IsHeld())
        return;
    if (terrainWaiting)
        CreateTerrain();
    // exchange reads and clears the flag in one step, so a request set by another thread after it
    // is kept for the next call.
    if (postProcessWaiting.exchange(false)) {
        postProcess.OnLostDevice();
        postProcess.OnResetDevice();
    }
    if (land)
        backdropTerrain->BuildWhenWaiting();
    // Made by the texture sets' own turn of this frame, or a later one.
    std::vector<int32_t> still;
    // Ids whose texture still waits are collected in still and swapped in at the end. The others
    // are faded, or dropped if they have no valid index; either way they leave the list.
    for (int32_t id : surfacesWaiting) {
        const int32_t index = surfaceTextures[id];
        if (index >= 0 && index < static_cast<int32_t>(textures.size()) && textures[index]->Waiting())
            still.push_back(id);
        else
            FadeSurfaceTexture(id);
    }
    surfacesWaiting.swap(still);
}

// Drops the chain so that nothing it holds stays on the device through a reset. Deleting a null
// chain does nothing, so this can be called twice in a row.
void YorvuWorld::PostProcessManager::OnLostDevice()
{
    delete world->postProcessChain;
    world->postProcessChain = nullptr;
}

// Builds a new chain from the current options: the bloom values are copied into
// postProcessSettings, and the graph is made from them, the scene copy and the depth texture.
// Without a device the chain stays null.
void YorvuWorld::PostProcessManager::OnResetDevice()
{
    YorvuWorld& w = *world;
    const GameOptions& settings = w.options != nullptr ? *w.options : Engine().options;
    // A reset without a loss before it replaces the chain instead of leaking it.
    delete w.postProcessChain;
    w.postProcessChain = nullptr;
    if (w.device == nullptr)
        return;
    PostProcessSettings& values = w.postProcessSettings;
    values.bloomScale = settings.bloomScale;
    values.luminance = settings.bloomLuminance;
    // The unique_ptr passes ownership of the device wrapper to the chain. The world holds the
    // chain by raw pointer, deleted in OnLostDevice, above in this method and in the destructor.
    auto* chain = new PostProcessChain(std::make_unique<D3DPostProcessDevice>(w.device));
    w.postProcessChain = chain;
    const DXRenderer* renderer = Engine().renderer;
    IDirect3DTexture9* depth =
        renderer != nullptr && renderer->sceneDepth != nullptr ? renderer->sceneDepth->depthTexture : nullptr;
    chain->Build(WorldPostProcessGraph(values, settings.depthOfField != 0, settings.bloom != 0, chain->SceneCopy(),
                                       GraphTexture(depth)));
}

YorvuWorld::PostProcessManager::~PostProcessManager()
{
    delete world->postProcessChain;
    world->postProcessChain = nullptr;
}

// Deletes what the world owns through raw pointers. Apart from the shared geometry the single
// pointers keep their old values, so nothing may go through them afterwards.
YorvuWorld::OwnedObjects::~OwnedObjects()
{
    YorvuWorld& w = *world;
    DXTerrain*& shared = SharedTerrainGeometry();
    if (shared != nullptr) {
        shared->Release();
        delete shared;
        shared = nullptr;
    }
    for (DXTexturePack* texture : w.textures)
        delete texture;
    w.textures.clear();
    delete w.forest;
    delete w.skyDome;
    delete w.clouds;
    delete w.environment;
    delete w.sun;
    delete w.moon;
    delete w.water;
    delete w.snow;
    delete w.precipitation;
    if (w.backdropTerrain != nullptr)
        w.backdropTerrain->Release();
    delete w.backdropTerrain;
}

// Loads the HDR and precipitation effects again. The renderer, its HDR part and the precipitation
// can be null independently, so one missing does not keep the other from reloading.
void YorvuWorld::ReloadEffects()
{
    const DXRenderer* renderer = Engine().renderer;
    if (renderer != nullptr && renderer->hdr != nullptr)
        renderer->hdr->LoadEffect();
    if (precipitation != nullptr)
        precipitation->LoadEffect();
}
