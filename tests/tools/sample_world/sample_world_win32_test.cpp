// The sample world as the client reads it: the generator's set written into a
// working folder of its own, the client started there in this process
// without protocol.cfg, every file read back through the client's own
// readers, offline play into the sample world with its frames kept as PNG
// files under build/ (this program's working folder), and online play
// against the scripted server peer: objects the server sends stop the
// player and carry it, and a character's carried object is drawn in its
// hand.
#include "sample_world/sample_world.h"

#include "audio/sound_manager.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "core/time/frame_timer.h"
#include "core/time/system_clock.h"
#include "data/game_data.h"
#include "data/tree_species.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/character.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_load.h"
#include "entities/player.h"
#include "environment/ambient/world_environment.h"
#include "environment/lighting/post_process_chain.h"
#include "environment/sky/celestial_body.h"
#include "environment/sky/sky_dome.h"
#include "render/effects/effect_registry.h"
#include "render/font/font.h"
#include "core/math/projection.h"
#include "render/camera.h"
#include "render/engine_scene_binding.h"
#include "render/renderer.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/char_mesh_device.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/skin_mesh.h"
#include "render/skinned/character_texture_list.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"
#include "net/dispatch/engine_dispatch.h"
#include "net/message_frame.h"
#include "net/net_test_messages.h"
#include "platform/steam_api.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_depth.h"
#include "render/scene/scene_render.h"
#include "world/world_services.h"
#include "support/writers/mesh_writer.h"
#include "support/writers/record_writer.h"
#include "protocol/server_messages.h"
#include "support/sample_set.h"
#include "support/client/scripted_server_peer.h"
#include "support/client/pixel_checks.h"
#include "support/client/capturing_scene_services_win32.h"
#include "render/render_device_win32.h"
#include "support/client/sample_world_client.h"
#include "world/character_messages.h"
#include "terrain/patches/terrain_sector.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_bitmap.h"
#include "world/world.h"
#include "world/zones/zone_file.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"
#include "terrain/grass/sector_grass.h"
#include "environment/sky/low_res_terrain.h"
#include "render/water/water.h"
#include "core/byte_writer.h"
#include "support/writers/message_builder.h"

#include "terrain/patches/terrain_sector.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include "render/cursor.h"
#include "ui/interface.h"
#include "ui/windows/panel.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// The scene depth texture of the graphics object, row by row.
std::vector<float> SceneDepth(DXRenderer& renderer)
{
    std::vector<float> values;
    IDirect3DSurface9* target = renderer.sceneDepth != nullptr ? renderer.sceneDepth->depthSurface : nullptr;
    if (target == nullptr)
        return values;
    D3DSURFACE_DESC desc = {};
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(renderer.device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                               D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
        SUCCEEDED(renderer.device->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            for (UINT y = 0; y < desc.Height; ++y) {
                const float* row =
                    reinterpret_cast<const float*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                values.insert(values.end(), row, row + desc.Width);
            }
            copy->UnlockRect();
        }
    }
    if (copy != nullptr)
        copy->Release();
    return values;
}

// The device's back buffer as 0x00RRGGBB pixels, rows top first, saved as
// a PNG in the program's working folder (under build/) when named.
std::vector<uint32_t> BackBuffer(IDirect3DDevice9* device, const std::string& pngName, int32_t& width,
                                 int32_t& height)
{
    const std::string path = "../" + pngName;
    return ReadBackBuffer(device, pngName.empty() ? nullptr : path.c_str(), &width, &height);
}

std::vector<uint8_t> PackEntry(const char* pack, const std::string& name)
{
    std::unique_ptr<YPacker> packer(OpenPack(pack));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    packer->Load(name.c_str(), data, size);
    std::vector<uint8_t> bytes;
    if (data != nullptr)
        bytes.assign(data, data + size);
    delete[] data;
    return bytes;
}

// The device services of the scene render, keeping the back buffer before
// it is presented.
struct CapturingServices : CapturingSceneServices {
    using CapturingSceneServices::CapturingSceneServices;
    bool Present() override
    {
        png = pngName.empty() ? std::string() : "../" + pngName;
        Capture();
        if (!screenshot.empty())
            screenshotSaved = renderer.SaveScreenshot(screenshot.c_str());
        return DeviceSceneServices::Present();
    }
    void CollectTerrainPatches() override
    {
        if (drawGround)
            DeviceSceneServices::CollectTerrainPatches();
    }
    void RenderWater() override
    {
        if (drawGround)
            DeviceSceneServices::RenderWater();
    }
    // Saved in the program's working folder (under build/) when named.
    std::string pngName = "sample_world_objects.png";
    // Off: neither the ground patches nor the water are drawn.
    bool drawGround = true;
    // Saved by the graphics object's screenshot as well, when named.
    std::string screenshot;
    bool screenshotSaved = false;
};

// The client started in the sample world's folder, without protocol.cfg.
class SampleWorld : public SampleWorldClientTest {
protected:
    static void SetUpTestSuite() { StartClient("sample_run"); }
    static void TearDownTestSuite() { StopClient(); }
};

} // namespace

TEST_F(SampleWorld, StartsWithoutProtocolSettingsAndWithoutAnyReport)
{
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();
    const std::vector<std::string> texts = ClientLogTexts();
    const std::vector<std::string> milestones = {"Yorvu Version: 20210525", "No Protocol Settings: Offline Play Only",
                                                 "Data Initialized", "Player Initialized", "Creating Graphics",
                                                 "DirectGraphics Initalized"};
    size_t next = 0;
    std::string log;
    for (const std::string& text : texts) {
        log += text + "\n";
        if (next < milestones.size() && text == milestones[next])
            ++next;
        EXPECT_FALSE(IsUnexpectedReport(text)) << text;
    }
    EXPECT_EQ(next, milestones.size()) << "milestones missing or out of order:\n" << log;
}

// Online play without the protocol settings puts its alert on the list, and
// the next frame draws it where the player sees it: white letters of the
// sample font centred on the list's place.
TEST_F(SampleWorld, TheMissingProtocolSettingsAlertIsOnTheScreen)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.alertList, nullptr);
    // A frame first, as the running client has drawn many: the next one
    // then lasts a frame's time, not the whole start of the test.
    e.Frame();
    e.options.offlineMode = false;
    EXPECT_FALSE(e.Play());
    AlertLine lines[AlertList::LineCount];
    ASSERT_EQ(e.alertList->Snapshot(lines), 1);
    EXPECT_STREQ(lines[0].text, "Protocol Settings Missing: Online Play Unavailable");
    // The login screen's frame through the scene render on the client's
    // graphics object with its alert list, saved as a screenshot before it
    // is presented (the back buffer is gone after). The login window's art
    // and buttons below its top are the only other thing on the screen.
    CapturingServices services(*e.renderer, e.world, e.camera, e.sceneCull, 0);
    services.alerts = e.alertList;
    services.frameMilliseconds = 16;
    std::remove("../sample_protocol_alert.png");
    services.screenshot = "../sample_protocol_alert.bmp";
    services.pngName = "sample_protocol_alert_frame.png";
    SceneSettings settings;
    SceneFrameState state;
    state.worldReady = false;
    state.hasWorld = false;
    e.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    SceneFrameResult result;
    ASSERT_TRUE(RenderSceneFrame(settings, state, services, result));
    ASSERT_TRUE(services.screenshotSaved);

    // The screenshot's pixels.
    const int32_t width = e.renderer->window.width, height = e.renderer->window.height;
    IDirect3DSurface9* shot = nullptr;
    ASSERT_TRUE(SUCCEEDED(e.device->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                                                D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &shot, nullptr)));
    ASSERT_TRUE(SUCCEEDED(D3DXLoadSurfaceFromFileA(shot, nullptr, nullptr, "../sample_protocol_alert.png", nullptr,
                                                   D3DX_FILTER_NONE, 0, nullptr)));
    D3DLOCKED_RECT locked = {};
    ASSERT_TRUE(SUCCEEDED(shot->LockRect(&locked, nullptr, D3DLOCK_READONLY)));
    const DXPanel* login = e.renderer->ui != nullptr ? e.renderer->ui->FindPanel(1) : nullptr;
    ASSERT_NE(login, nullptr);
    const int32_t loginTop = static_cast<int32_t>(login->drawRect.top);
    auto whiteIn = [&](int32_t top, int32_t bottom, int32_t left, int32_t right) {
        int32_t count = 0;
        for (int32_t y = std::max(top, 0); y < std::min(bottom, height); ++y) {
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int32_t x = std::max(left, 0); x < std::min(right, width); ++x)
                count += PixelNear(row[x] & 0xFFFFFFu, 0xFFFFFFu, 16) && y < loginTop ? 1 : 0;
        }
        return count;
    };
    const int32_t x = static_cast<int32_t>(e.alertList->x), y = static_cast<int32_t>(e.alertList->y);
    const int32_t onLine = whiteIn(y, y + 16, x - 400, x + 400);
    const int32_t left = whiteIn(y, y + 16, 0, x - 400), below = whiteIn(y + 16, height, 0, width);
    shot->UnlockRect();
    shot->Release();
    EXPECT_GT(onLine, 100) << "the alert's letters";
    EXPECT_EQ(left, 0) << "centred on the list's x";
    EXPECT_EQ(below, 0) << "one line";
    e.alertList->ClearAlerts();
}

TEST_F(SampleWorld, EveryPackEntryLoadsAsWritten)
{
    size_t entries = 0;
    for (const SamplePack& pack : BuiltSampleSet().packs) {
        for (const PackFixtureFile& file : pack.files) {
            EXPECT_EQ(PackEntry(pack.name.c_str(), file.name), file.data) << pack.name << " " << file.name;
            ++entries;
        }
    }
    EXPECT_GT(entries, 200u);
}

TEST_F(SampleWorld, DatabasesLoadWithTheirRows)
{
    YorvuGameData& data = GameData();
    YTextShort name;
    ASSERT_TRUE(data.GetObjectClientClassName(1001, name));
    EXPECT_STREQ(name, "sample_rock");
    ASSERT_TRUE(data.GetObjectClientClassName(11845, name));
    EXPECT_STREQ(name, "sample_sign_board");
    const AttachmentList* attached = data.FindAttached(1003);
    ASSERT_NE(attached, nullptr);
    ASSERT_EQ(attached->size(), 1u);
    EXPECT_EQ((*attached)[0].attachedClassID, 1006);
    YVector3 offset;
    float yaw = 0.0f;
    ASSERT_TRUE(data.GetSignPlacement(1004, offset, yaw));
    EXPECT_EQ(yaw, 90.0f);
    EXPECT_EQ(offset.y, 1.6f);
    YVector3 position, rotation;
    data.GetEquipmentInfo(1005, 26, position, rotation, false, true);
    EXPECT_EQ(rotation.x, 1.2f) << "the working placement";
    data.GetEquipmentInfo(1005, 26, position, rotation, true, false);
    EXPECT_EQ(position.y, 0.05f) << "the female placement";
}

TEST_F(SampleWorld, ZonesDecodeToTheGeneratorsGroundWaterAndSurfaces)
{
    IDirect3DDevice9* device = Engine().device;
    for (int32_t zone : SampleZoneNumbers()) {
        const std::string stem = std::to_string(zone);
        const std::vector<uint8_t> groundFile = PackEntry("Zone", stem + ".png");
        const std::vector<uint8_t> surfaceFile = PackEntry("Zone", stem + "_surface.png");
        const std::vector<uint8_t> waterFile = PackEntry("Zone", stem + ".ywf");
        ZoneBitmap ground, surfaces;
        ASSERT_TRUE(DecodeZoneBitmap(device, groundFile.data(), static_cast<uint32_t>(groundFile.size()),
                                     ZonePixelFormat::Bgra32, 1024, ground))
            << zone;
        ASSERT_TRUE(DecodeZoneBitmap(device, surfaceFile.data(), static_cast<uint32_t>(surfaceFile.size()),
                                     ZonePixelFormat::Byte8, 1024, surfaces))
            << zone;
        // Each of the zone's four sectors, through the sector's own decoders.
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t x0 = 512 * (k % 2), z0 = 512 * (k / 2);
            YorvuSector sector(512);
            ASSERT_TRUE(DecodeGroundLevels(ground, x0, z0, 1.0f, sector));
            ASSERT_TRUE(DecodeSurfaces(surfaces, x0, z0, [](int32_t id) { return GameData().IsKnownSurface(id); },
                                       false, zone, sector));
            const int32_t worldX0 = (zone % 40) * 1024 + x0, worldZ0 = (zone / 40) * 1024 + z0;
            for (int32_t x = 0; x < 512; x += 37) {
                for (int32_t z = 0; z < 512; z += 41) {
                    const size_t cell = static_cast<size_t>(x) * 512 + z;
                    const int32_t water = SampleWaterTenths(worldX0 + x, worldZ0 + z);
                    EXPECT_EQ(sector.groundLevels[cell], SampleGroundTenths(worldX0 + x, worldZ0 + z));
                    if (water != SampleNoWater) {
                        EXPECT_EQ(sector.waterLevels[cell], water);
                    }
                    EXPECT_EQ(sector.surfaces[cell], SampleSurfaceId(worldX0 + x, worldZ0 + z))
                        << "a surface the game data does not know reads as 0";
                }
            }
            std::vector<WaterChunk> chunks;
            std::vector<uint8_t> vertices;
            EXPECT_TRUE(ReadZoneWater(waterFile.data(), waterFile.size(), x0, z0, 512, chunks, vertices));
            // The chunks (the lake's, a waterfall's) follow one another and
            // end with the vertices.
            uint32_t next = 0;
            for (const WaterChunk& chunk : chunks) {
                EXPECT_EQ(chunk.firstVertex, next);
                next = chunk.firstVertex + chunk.vertexCount;
            }
            EXPECT_EQ(next, vertices.size() / WaterVertexSize);
        }
    }
    // The lake's sector holds its water.
    const std::vector<uint8_t> lakeZone = PackEntry("Zone", "106.ywf");
    std::vector<WaterChunk> chunks;
    std::vector<uint8_t> vertices;
    ASSERT_TRUE(ReadZoneWater(lakeZone.data(), lakeZone.size(), 0, 512, 512, chunks, vertices));
    EXPECT_FALSE(chunks.empty());
}

TEST_F(SampleWorld, TexturesFontsCursorAndEffectsCreateOnTheDevice)
{
    IDirect3DDevice9* device = Engine().device;
    for (const char* pack : {"Environment", "Texture"}) {
        for (const SamplePack& sample : BuiltSampleSet().packs) {
            if (sample.name != pack)
                continue;
            for (const PackFixtureFile& file : sample.files) {
                if (file.name.size() < 4 || file.name.compare(file.name.size() - 4, 4, ".dds") != 0)
                    continue;
                const std::string name = file.name.substr(0, file.name.size() - 4);
                const std::string extension = file.name.substr(file.name.size() - 4);
                if (file.name == "stars.yvb") {
                    EXPECT_EQ(ReadStarFile(file.data.data(), file.data.size()).size(), SampleStarCount);
                    continue;
                }
                std::unique_ptr<DXTexturePack> texture(
                    GetTexturePack(device, name.c_str(), pack, extension.c_str(), 0, 0));
                ASSERT_NE(texture, nullptr) << file.name;
                EXPECT_NE(texture->GetCurrentTexture(), nullptr) << file.name;
            }
        }
    }
    // Every surface the game data knows has its texture in every season.
    for (const char* season : {"wi", "sp", "su", "fa"}) {
        for (int32_t id = 0; id < 256; ++id) {
            if (!GameData().IsKnownSurface(id))
                continue;
            char name[16];
            std::snprintf(name, sizeof name, "%s%03d.dds", season, static_cast<int>(id));
            EXPECT_FALSE(PackEntry("Environment", name).empty()) << name;
        }
    }

    // The graphics object's fonts, the interface's at their own sizes, and
    // large ones as a UI scale of 150 or 170 percent makes them (sized as
    // the normal font, on a smaller texture).
    std::vector<std::pair<std::string, uint32_t>> fonts = {{"Arial 16", 16}, {"Tempus 48", 48},
                                                           {"Bookman 21", 18}, {"Bookman 24", 20}};
    for (uint32_t size = SampleBookmanSmallest; size <= SampleBookmanLargest; ++size)
        fonts.push_back({"Bookman " + std::to_string(size), size});
    for (const auto& font : fonts) {
        DXFont loaded(font.first.c_str(), font.second, 1.0f);
        EXPECT_TRUE(loaded.Load(device)) << font.first;
        EXPECT_GT(loaded.CellWidth('A'), 0.0f) << font.first;
    }
    ASSERT_NE(Engine().renderer->cursor, nullptr);
    EXPECT_NE(Engine().renderer->cursor->texture.GetCurrentTexture(), nullptr) << "cursor.tga";

    // Each effect opens from its compiled name under each filter setting the
    // client runs with.
    const std::vector<DXMacroList> settings = {
        {{"DEF_MAG_FILTER", "Linear"}, {"DEF_MIN_FILTER", "Linear"}, {"DEF_MIP_FILTER", "Linear"}, {"DEF_ANISOTROPY", "1"}},
        {{"DEF_MAG_FILTER", "Anisotropic"}, {"DEF_MIN_FILTER", "Anisotropic"}, {"DEF_MIP_FILTER", "Linear"},
         {"DEF_ANISOTROPY", "16"}},
    };
    for (const DXMacroList& setting : settings) {
        std::vector<DXShaderMacro> macros;
        for (const auto& m : setting)
            macros.push_back({m.first.c_str(), m.second.c_str()});
        macros.push_back({nullptr, nullptr});
        SetShaderMacros(device, macros.data());
        for (const char* effect : {"color.fx", "Textured.fx", "Font.fx", "Terrain.fx"}) {
            DXShaderEffect* opened = nullptr;
            OpenEffect(&opened, effect, device, nullptr, nullptr);
            ASSERT_NE(opened, nullptr) << effect;
            EXPECT_NE(opened->effect, nullptr) << effect;
            EXPECT_FALSE(PackEntry("Scripts", opened->compiledName.c_str()).empty())
                << effect << " opened from " << opened->compiledName.c_str();
            ReleaseEffectRef(opened);
        }
    }
    // Back to the start-up settings.
    const DXShaderMacro startUp[] = {{"DEF_MAG_FILTER", "Linear"}, {"DEF_MIN_FILTER", "Linear"},
                                     {"DEF_MIP_FILTER", "Linear"}, {"DEF_ANISOTROPY", "1"}, {nullptr, nullptr}};
    SetShaderMacros(device, startUp);
}

namespace {

DXCamera LookingAt(const YVector3& point, float yaw, float distance);
std::unique_ptr<CapturingServices> SeenBy(DXCamera& camera, const std::string& png);
std::vector<uint32_t> CapturedFrame(YorvuEngine& e, const char* png, int32_t* width = nullptr,
                                    int32_t* height = nullptr);
bool PixelOf(const DXCamera& camera, const CapturingServices& picture, const YVector3& point, int32_t& x, int32_t& y);

// One body part of the sample human on the device.
struct DrawnPart {
    CharMeshFile mesh;
    std::vector<uint8_t> file;
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::unique_ptr<DXTexturePack> texture;
    std::vector<int32_t> boneMap;

    ~DrawnPart()
    {
        if (vertices != nullptr)
            vertices->Release();
        if (indices != nullptr)
            indices->Release();
        if (declaration != nullptr)
            declaration->Release();
    }
};

} // namespace

TEST_F(SampleWorld, TheHumanStandsAndWalksWithItsOwnSkeletonMeshesTexturesAndAnimations)
{
    IDirect3DDevice9* d = Engine().device;
    // The model as the description file of gender 0 builds it, read by the
    // client's loaders from the set's packs.
    const std::vector<uint8_t> actorBytes = PackEntry("Character", "human_0.actor");
    ASSERT_FALSE(actorBytes.empty());
    Character model;
    ASSERT_TRUE(LoadSkeleton(model, "", "", "human", ".skel"));
    CharacterAnimation idle, walk;
    ASSERT_TRUE(LoadAnimation(idle, "0001_idle_1", 1));
    ASSERT_TRUE(LoadAnimation(walk, "0011_walk_forward", 11));

    std::vector<std::unique_ptr<DrawnPart>> parts;
    const std::string actor(actorBytes.begin(), actorBytes.end());
    std::istringstream lines(actor);
    std::string line;
    for (int i = 0; i < 4; ++i)
        std::getline(lines, line); // the header's four lines
    while (std::getline(lines, line) && line.size() > 2) {
        std::istringstream items(line);
        std::string part, meshName, textureName;
        std::getline(items, part, '\t');
        std::getline(items, meshName, '\t');
        auto drawn = std::make_unique<DrawnPart>();
        drawn->file = PackEntry("Character", meshName + ".char");
        const char* step = nullptr;
        ASSERT_TRUE(ReadCharMesh(drawn->file.data(), drawn->file.size(), drawn->mesh, step)) << meshName << step;
        std::vector<CharMeshVertexElement> elements = drawn->mesh.elements;
        FixUpVertexElements(elements);
        ASSERT_TRUE(CreateCharMeshBuffers(d, drawn->mesh, drawn->vertices, drawn->indices, step)) << step;
        drawn->declaration = CreateCharMeshDeclaration(d, elements);
        ASSERT_NE(drawn->declaration, nullptr) << meshName;
        const std::vector<uint8_t> list = PackEntry("Character", meshName + ".ctexts");
        YTextShort base;
        ASSERT_TRUE(ReadCharacterTextureList(list.data(), list.size(), meshName.c_str(), base)) << meshName;
        drawn->texture.reset(GetTexturePack(d, CharacterTextureName(base, 0), "Texture", ".dds", 0, 0));
        ASSERT_NE(drawn->texture, nullptr) << meshName;
        BuildSkinBoneMap(drawn->boneMap, drawn->mesh.boneIds, model.boneIds);
        ASSERT_EQ(drawn->boneMap.size(), drawn->mesh.boneIds.size()) << meshName << ": bones the skeleton lacks";
        parts.push_back(std::move(drawn));
    }
    ASSERT_EQ(parts.size(), 11u);

    DXShaderEffect* effect = nullptr;
    const DXShaderMacro macros[] = {{"BONE_NUMBER", "1"}, {nullptr, nullptr}};
    OpenEffect(&effect, "Skin.fx", d, "geometry", macros);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->effect, nullptr);
    EXPECT_FALSE(PackEntry("Scripts", effect->compiledName.c_str()).empty()) << effect->compiledName.c_str();

    // Seen from its right side (+z, where the toes point, to the right of
    // the picture), 2.4 units wide and high.
    D3DXMATRIX world, view, projection;
    D3DXMatrixIdentity(&world);
    const D3DXVECTOR3 eye(5.0f, 0.0f, 0.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoOffCenterLH(&projection, -1.2f, 1.2f, -0.2f, 2.2f, 0.1f, 20.0f);
    constexpr uint32_t background = 0x00FF00FFu;

    int32_t width = 0, height = 0;
    auto drawPose = [&](const char* png) {
        model.ComputePose();
        d->SetTransform(D3DTS_WORLD, &world);
        d->SetTransform(D3DTS_VIEW, &view);
        d->SetTransform(D3DTS_PROJECTION, &projection);
        if (FAILED(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0)))
            d->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
        d->BeginScene();
        d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        ID3DXEffect* fx = effect->effect;
        for (const std::unique_ptr<DrawnPart>& part : parts) {
            const YMatrix4* palette = GatherBonePalette(part->boneMap, model.bones);
            effect->SetMatrices(d);
            fx->SetMatrixArray("worldArray", reinterpret_cast<const D3DXMATRIX*>(palette),
                               static_cast<UINT>(part->boneMap.size()));
            fx->SetTexture("tex", part->texture->GetCurrentTexture());
            const D3DXVECTOR4 tint(1, 1, 1, 0);
            fx->SetVector("tint", &tint);
            d->SetVertexDeclaration(part->declaration);
            d->SetStreamSource(0, part->vertices, 0, part->mesh.stride);
            d->SetIndices(part->indices);
            UINT passes = 0;
            fx->Begin(&passes, D3DXFX_DONOTSAVESTATE);
            fx->BeginPass(0);
            d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, part->mesh.vertexCount, 0, part->mesh.faceCount);
            fx->EndPass();
            fx->End();
        }
        d->EndScene();
        return BackBuffer(d, png, width, height);
    };
    // Picture point of a model point (z across, y up).
    auto pixel = [&](const std::vector<uint32_t>& pixels, float z, float y) {
        const int32_t px = static_cast<int32_t>((z + 1.2f) / 2.4f * static_cast<float>(width));
        const int32_t py = static_cast<int32_t>((2.2f - y) / 2.4f * static_cast<float>(height));
        return pixels[static_cast<size_t>(py) * width + px];
    };
    // The width across z of what is drawn in the rows of model heights
    // y0..y1.
    auto spread = [&](const std::vector<uint32_t>& pixels, float y0, float y1) {
        int32_t left = width, right = -1;
        for (int32_t py = static_cast<int32_t>((2.2f - y1) / 2.4f * height);
             py < static_cast<int32_t>((2.2f - y0) / 2.4f * height); ++py) {
            for (int32_t px = 0; px < width; ++px) {
                if (pixels[static_cast<size_t>(py) * width + px] != background) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                }
            }
        }
        return right < left ? 0.0f : static_cast<float>(right - left + 1) / static_cast<float>(width) * 2.4f;
    };

    AnimationPlayParams params;
    params.fadeIn = 0;
    params.startWeight = 1.0f;
    ASSERT_EQ(model.StartAnimation(&idle, params), 0);
    const std::vector<uint32_t> standing = drawPose("sample_human_standing.png");
    ASSERT_EQ(standing.size(), static_cast<size_t>(width) * height);
    // Shirt, trousers, boots and skin in their first variant's colours.
    EXPECT_TRUE(PixelNear(pixel(standing, 0.0f, 1.45f), 0x00285AAAu, 16)) << std::hex << pixel(standing, 0.0f, 1.45f);
    EXPECT_TRUE(PixelNear(pixel(standing, 0.0f, 0.75f), 0x00463C32u, 16)) << std::hex << pixel(standing, 0.0f, 0.75f);
    EXPECT_TRUE(PixelNear(pixel(standing, 0.1f, 0.04f), 0x003C2819u, 16)) << std::hex << pixel(standing, 0.1f, 0.04f);
    EXPECT_TRUE(PixelNear(pixel(standing, 0.0f, 1.78f), 0x00E0B496u, 16)) << std::hex << pixel(standing, 0.0f, 1.78f);
    EXPECT_EQ(pixel(standing, 0.0f, 2.05f), background) << "nothing above the head";
    EXPECT_EQ(pixel(standing, 0.6f, 0.3f), background) << "nothing before the legs";

    // A quarter of the way into the walk the legs are furthest apart.
    ASSERT_TRUE(model.StopAnimationSlot(0));
    ASSERT_EQ(model.StartAnimation(&walk, params), 0);
    model.UpdateAnimations(7 * AnimationFrameSeconds + 0.001f, nullptr, nullptr, nullptr, false, nullptr, nullptr,
                           true, 0);
    const std::vector<uint32_t> walking = drawPose("sample_human_walking.png");
    ASSERT_EQ(walking.size(), standing.size());
    const float feetStanding = spread(standing, 0.0f, 0.3f), feetWalking = spread(walking, 0.0f, 0.3f);
    EXPECT_LT(feetStanding, 0.35f);
    EXPECT_GT(feetWalking, feetStanding + 0.3f) << "the feet apart in the stride";
    EXPECT_NEAR(spread(walking, 1.7f, 1.85f), spread(standing, 1.7f, 1.85f), 0.03f) << "the head stays put";
    ReleaseEffectRef(effect);
}

TEST_F(SampleWorld, StartUpPlaysTheMusicThemeAndTheInterfaceSoundsLoad)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.soundManager, nullptr);
    YSoundManager& sounds = *e.soundManager;
    ASSERT_TRUE(sounds.HasDevice()) << "DirectSound on the null ALSA device";
    ASSERT_EQ(sounds.GetList(SoundKindTheme)->size(), 1u);
    const YSound& theme = *sounds.SoundAt(SoundKindTheme, 0);
    EXPECT_STREQ(theme.name, SampleThemeName);
    EXPECT_STREQ(e.options.musicTheme, SampleThemeName);
    EXPECT_FLOAT_EQ(theme.groupVolume, e.options.musicVolume / 10.0f * e.options.masterVolume / 10.0f);
    ReporterInit();
    ErrorReporter().keepHistory = true;
    for (const char* name : {"button_thump", "button_shake", "button_pack"})
        EXPECT_GE(sounds.FindSound(SoundKindInterface, name), 0) << name;
    char text[1024];
    EXPECT_FALSE(PopReportHistory(text)) << text;
    // Played again, so that it still plays when the next test enters the
    // world.
    EXPECT_TRUE(sounds.PlayTheme(e.options.musicTheme));
}

TEST_F(SampleWorld, OfflinePlayEntersTheSampleWorldWhereThePlayerStandsAndWalks)
{
    YorvuEngine& e = Engine();
    // A summer noon of the game clock: the sky's pictures below do not
    // depend on the hour the test runs at.
    e.gameClock.ForceSeason(2);
    // What the login window's offline button does.
    e.options.offlineMode = true;
    const size_t logged = ClientLogTexts().size();
    ASSERT_TRUE(e.Play());
    ASSERT_TRUE(FramesUntil([&e] { return !e.clientState.IsLoading(); }, 5)) << "the loader did not finish";
    ASSERT_TRUE(e.clientState.IsWorldReady());
    // A clean entry into the sample world reports nothing.
    const std::vector<std::string> entry = ClientLogTexts();
    for (size_t i = logged; i < entry.size(); ++i) {
        EXPECT_NE(entry[i].rfind("Warning", 0), 0u) << entry[i];
        EXPECT_NE(entry[i].rfind("Error", 0), 0u) << entry[i];
    }
    // The login theme fades out as the world is entered.
    const YSound* theme = e.soundManager->SoundAt(SoundKindTheme, 0);
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->fadingOut, 1);
    e.Frame();
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1) << "the in-world screen mode";
    ASSERT_NE(e.world, nullptr);
    // The world frame's fog and ambient stay on the device after it: fog of
    // the sky's horizon colour mixed with the fog map's (opaque, not black),
    // of weight one half, ending at the mix of the map's 2000 units and
    // (0.5 x cloud cover + 1.5) x 3000; the 0x202020 ambient the 2D passes
    // put back.
    DWORD ambient = 0, fogColour = 0, fogEndBits = 0;
    e.device->GetRenderState(D3DRS_AMBIENT, &ambient);
    e.device->GetRenderState(D3DRS_FOGCOLOR, &fogColour);
    e.device->GetRenderState(D3DRS_FOGEND, &fogEndBits);
    EXPECT_EQ(ambient, 0xFF202020u);
    ASSERT_NE(e.world->environment, nullptr);
    float mapColour[3] = {}, mapDistance = 0.0f, mapWeight = 0.0f;
    const YPosition& at = e.player->position;
    ASSERT_TRUE(e.world->environment->SampleMap(at.sector, YVector3(at.x, at.y, at.z), mapColour, mapDistance,
                                                mapWeight));
    EXPECT_NEAR(mapDistance, 2000.0f, 0.1f);
    EXPECT_NEAR(mapWeight, 128.0f / 255.0f, 1e-4f);
    if (e.renderer->capsSummary.fogMode != 0) {
        float fogEnd = 0.0f;
        std::memcpy(&fogEnd, &fogEndBits, sizeof fogEnd);
        EXPECT_EQ(fogColour >> 24, 0xFFu);
        EXPECT_NE(fogColour & 0xFFFFFFu, 0u) << "the horizon's colour";
        const float fallback = (0.5f * e.world->cloudCover + 1.5f) * 3000.0f;
        EXPECT_NEAR(fogEnd, mapDistance * mapWeight + fallback * (1.0f - mapWeight), 0.5f);
        EXPECT_LT(fogEnd, fallback - 500.0f);
    }
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    // The grid around the start is the sample world's ground.
    YorvuWorld& world = *e.world;
    const int32_t startX = 52 * 512 + 15, startZ = 5 * 512 + 342;
    EXPECT_EQ(world.GetTerrainHeightXZ(SampleStartSector, SampleStartX, SampleStartZ),
              SampleGroundTenths(startX, startZ) / 10.0f);
    const float lakeX = SampleLakeX - 52 * 512, lakeZ = SampleLakeZ - 5 * 512;
    EXPECT_EQ(world.GetWaterLevel(SampleStartSector, lakeX, lakeZ), SampleLakeLevelTenths / 10.0f);
    EXPECT_LT(world.GetTerrainHeightXZ(SampleStartSector, lakeX, lakeZ), SampleLakeLevelTenths / 10.0f);

    // Every surface has its texture for the season the clock gave, and the
    // water its own.
    for (int32_t id = 0; id < 256; ++id) {
        if (GameData().IsKnownSurface(id)) {
            EXPECT_GE(world.surfaceTextures[id], 0) << "surface " << id << " in season " << world.season;
        }
    }
    EXPECT_GE(world.surfaceTextures[256], 0) << "water";

    // The offline player is the sample human (it has no model name of its
    // own), with its eyes but no other looks, a full health gauge and the
    // gauge value 0.9.
    const YorvuCreature& self = *e.player;
    ASSERT_NE(self.model, nullptr);
    const DXSkinMesh* torso = world.characterAssets.Mesh(self.model->parts[2].mesh);
    ASSERT_NE(torso, nullptr);
    EXPECT_STREQ(torso->name.c_str(), "human_torso");
    ASSERT_NE(torso->vertexBuffer, nullptr) << "made on the graphics device";
    EXPECT_EQ(self.model->parts[CharacterPartEyes].textures[0], world.FindCharacterTextureSet("eyes_00"));
    EXPECT_GE(self.model->parts[CharacterPartEyes].textures[0], 0);
    EXPECT_EQ(self.model->hair.mesh, -1);
    EXPECT_FLOAT_EQ(self.gaugeValue, 0.9f);
    EXPECT_FLOAT_EQ(self.gauges[0][0], 100.0f);
    EXPECT_FLOAT_EQ(self.gauges[0][1], 100.0f);

    // The nine sectors' ground is built on the device by the sector loader.
    for (YorvuSector* sector : world.sectors) {
        ASSERT_NE(sector, nullptr);
        EXPECT_NE(sector->terrain->heightBuffer, nullptr) << sector->sectorIndex;
        for (const TerrainPatch& patch : sector->terrain->patches)
            EXPECT_TRUE(patch.blendTile && patch.indexBuffer != nullptr) << sector->sectorIndex;
    }
    // The frames go through the world's post-process graph (bloom and
    // depth of field by default), every pass opened from the sample's
    // effects.
    ASSERT_NE(world.postProcessChain, nullptr);
    ASSERT_NE(world.postProcessChain->Root(), nullptr);
    std::function<void(const PostProcessNode&)> opened = [&](const PostProcessNode& node) {
        if (!node.name.empty()) {
            EXPECT_NE(node.effect, nullptr) << node.name;
        }
        for (const auto& input : node.inputs)
            opened(*input);
    };
    opened(*world.postProcessChain->Root());

    // Standing: a few frames, then the picture.
    for (int i = 0; i < 10; ++i)
        e.Frame();
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> standing = CapturedFrame(e, "sample_world_standing.png", &width, &height);
    ASSERT_FALSE(standing.empty());
    EXPECT_GT(width, 0);
    EXPECT_LT(static_cast<size_t>(std::count(standing.begin(), standing.end(), 0u)), standing.size() / 2)
        << "the ground and the sky drawn";

    // Walking: auto-move holds the forward key from frame to frame, paced
    // like the main loop, until the player has gone a stretch or a second's
    // frames have passed.
    ASSERT_NE(e.player, nullptr);
    const YPosition before = e.player->position;
    auto walked = [&] {
        const YPosition& now = e.player->position;
        return std::hypot(now.x - before.x, now.z - before.z);
    };
    e.player->requests.autoMove = 1;
    for (int i = 0; i < 60 && walked() < 0.75f; ++i)
        PacedFrame();
    e.player->requests.autoMove = 0;
    e.Frame();
    const YPosition after = e.player->position;
    ASSERT_EQ(after.sector, before.sector) << "a second's walk stays in the start's sector";
    EXPECT_GT(std::hypot(after.x - before.x, after.z - before.z), 0.5f) << "the player walked";
    EXPECT_NEAR(after.y, world.GetTerrainHeightXZ(after.sector, after.x, after.z), 0.5f) << "on the ground";
    const std::vector<uint32_t> walking = CapturedFrame(e, "sample_world_walking.png", &width, &height);
    ASSERT_FALSE(walking.empty());

    // Every object class has its mesh sets: the levels of detail (the rock
    // a second one of its own), the rock's collision set, and the carried
    // objects' fallback.
    for (int32_t classId : {1001, 1002, 1003, 1004, 1005, 1006, 11845}) {
        int32_t lods[4] = {-1, -1, -1, -1};
        EXPECT_TRUE(world.LoadObjectMeshLods(classId, 0, 0, 0, lods)) << classId;
        EXPECT_GE(lods[0], 0) << classId;
    }
    int32_t rock[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(world.LoadObjectMeshLods(1001, 0, 0, 0, rock));
    EXPECT_NE(rock[1], rock[0]) << "sample_rock_lod1";
    EXPECT_GE(world.GetColMeshSet(1001, 0), 0) << "sample_rock_col";
    EXPECT_GE(world.GetNamedMeshSet("no_art_0"), 0);

    // A ring of objects around the player, set down as the server's batch
    // of sector objects places them: the frame draws them where it drew
    // nothing before.
    std::vector<SectorObjectFixture> ring;
    const int32_t classes[] = {1002, 1001, 1003, 1004, 11845};
    for (int32_t k = 0; k < 12; ++k) {
        SectorObjectFixture object;
        object.id = 9000 + static_cast<uint32_t>(k);
        object.classId = static_cast<uint32_t>(classes[k % 5]);
        const float angle = static_cast<float>(k) * 0.5235988f;
        const float x = after.x + 4.0f * std::cos(angle), z = after.z + 4.0f * std::sin(angle);
        object.position = YVector3(x, world.GetTerrainHeightXZ(after.sector, x, z), z);
        object.scale = 1.5f;
        ring.push_back(object);
    }
    const MeshBytes batch = WriteObjectBatchMessage(after.sector, ring);
    DispatchToEngine(e, batch.data(), static_cast<uint32_t>(batch.size()));
    ASSERT_NE(world.FindServerObject(9000, false), nullptr);
    e.Frame();
    EXPECT_GT(world.slotObjects[4].draw.staticOpaque.size(), 0u) << "the objects in the frame's draw list";
    // One scene frame on the engine's device, its picture taken before it
    // is presented.
    // Nothing clears the target of a frame without wireframe: the sky
    // covers it.
    e.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    CapturingServices services(*e.renderer, e.world, e.camera, e.sceneCull, after.sector);
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    SceneFrameState state;
    state.worldReady = true;
    state.hasPlayer = true;
    state.screenMode = 1;
    state.worldWidth = world.worldWidth;
    state.sectorSize = static_cast<float>(world.cellsPerSector * world.cellSize);
    SceneFrameResult result;
    EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
    const std::vector<uint32_t>& objects = services.pixels;
    ASSERT_EQ(objects.size(), walking.size());
    size_t ringChanged = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        ringChanged += objects[i] != walking[i] ? 1u : 0u;
    EXPECT_GT(ringChanged, objects.size() / 50) << "the objects cover at least 2 % of the picture";
    // The depth pre-pass left the objects' depth in the scene depth
    // texture, the far value where nothing was drawn.
    const std::vector<float> depth = SceneDepth(*e.renderer);
    ASSERT_EQ(depth.size(), objects.size());
    size_t drawnDepth = 0, farValue = 0;
    for (size_t i = 0; i < depth.size(); ++i) {
        if (objects[i] != 0u && depth[i] > 0.0f && depth[i] < 1.0f)
            ++drawnDepth;
        farValue += depth[i] == 1.0f ? 1 : 0;
    }
    EXPECT_GT(drawnDepth, objects.size() / 50) << "the objects' depth";
    EXPECT_GT(farValue, objects.size() / 10) << "the far value behind nothing";

    // The same frame in third person (the camera key's view from behind)
    // with the player handed to the pass: the player adds its pixels, its
    // chest among them where it projects.
    ASSERT_NE(e.camera, nullptr);
    e.camera->mode = DXCamera::FollowMode;
    // World entry gave the offline player the skin colour of its looks.
    EXPECT_EQ(e.player->skinMaterial.material.Diffuse.a, 1.0f);
    CapturingServices withPlayer(*e.renderer, e.world, e.camera, e.sceneCull, after.sector);
    withPlayer.pngName = "sample_world_player.png";
    withPlayer.player = e.player;
    withPlayer.cameraMode = e.camera->mode;
    EXPECT_TRUE(RenderSceneFrame(settings, state, withPlayer, result));
    ASSERT_EQ(withPlayer.pixels.size(), objects.size());
    const YVector4 chest = TransformHomogeneous(YVector3(after.x, after.y + 1.3f, after.z), e.camera->viewProjection);
    ASSERT_GT(chest.w, 0.0f) << "the player ahead of the camera";
    const int32_t chestX = static_cast<int32_t>((chest.x / chest.w + 1.0f) * 0.5f * static_cast<float>(width));
    const int32_t chestY = static_cast<int32_t>((1.0f - chest.y / chest.w) * 0.5f * static_cast<float>(height));
    ASSERT_TRUE(chestX >= 0 && chestX < width && chestY >= 0 && chestY < height) << chestX << ", " << chestY;
    size_t changed = 0;
    for (size_t i = 0; i < objects.size(); ++i)
        changed += withPlayer.pixels[i] != objects[i] ? 1 : 0;
    EXPECT_GT(changed, objects.size() / 200) << "the player covers at least 0.5 % of the picture";
    const size_t chestPixel = static_cast<size_t>(chestY * width + chestX);
    EXPECT_NE(withPlayer.pixels[chestPixel], objects[chestPixel]) << "its chest at " << chestX << ", " << chestY;
    EXPECT_NE(withPlayer.pixels[chestPixel] & 0xFFFFFFu, 0u);

    // Above it all the sky of the game clock's time and the clouds: the top
    // rows are the sky dome's (not the clear colour), and the clouds change
    // the picture where a frame without them shows the bare sky.
    ASSERT_NE(world.skyDome, nullptr);
    ASSERT_NE(world.clouds, nullptr);
    EXPECT_EQ(world.skyDome->gradients.size(), static_cast<size_t>(SampleSkyGradientCount));
    EXPECT_EQ(world.skyDome->starCount, SampleStarCount);
    const size_t topRows = static_cast<size_t>(width) * static_cast<size_t>(height / 10);
    EXPECT_EQ(std::count(objects.begin(), objects.begin() + static_cast<std::ptrdiff_t>(topRows), 0u), 0)
        << "the sky fills the top of the picture";
    CapturingServices bareSky(*e.renderer, e.world, e.camera, e.sceneCull, after.sector);
    bareSky.pngName = "sample_world_without_clouds.png";
    SceneSettings withoutClouds = settings;
    withoutClouds.drawClouds = false;
    EXPECT_TRUE(RenderSceneFrame(withoutClouds, state, bareSky, result));
    ASSERT_EQ(bareSky.pixels.size(), objects.size());
    size_t clouded = 0;
    for (size_t i = 0; i < topRows; ++i)
        clouded += PixelNear(bareSky.pixels[i], objects[i], 3) ? 0 : 1;
    EXPECT_GT(clouded, topRows / 20) << "clouds over at least 5 % of the sky";

    // The grove around the start, set down as the server's tree messages
    // (a batch a sector, ended by species 0): every tree on the ground and
    // drawn, seen from outside the grove by a camera on its centre (the
    // walk's length varies with the frames' times).
    const float startY = world.GetTerrainHeightXZ(before.sector, before.x, before.z);
    DXCamera groveCamera = LookingAt(YVector3(before.x, startY + 4.0f, before.z), 0.0f, 40.0f);
    const std::vector<uint32_t> withoutTrees = SeenBy(groveCamera, "")->pixels;
    PlantSampleGrove();
    ASSERT_NE(world.forest, nullptr);
    ASSERT_EQ(world.forest->models.size(), 8u) << "a model for every species";
    // The grid's trees, each with its sector.
    YBoundingVolume sectorBox;
    sectorBox.SetFromPoints(YVector3(0, -1000, 0), YVector3(512, 1000, 512));
    auto planted = [&] {
        std::vector<std::pair<int32_t, Arbor::CInstance>> all;
        for (YorvuSector* sector : world.sectors) {
            if (sector == nullptr || sector->forestSector == nullptr)
                continue;
            std::vector<Arbor::CInstance> found;
            sector->forestSector->GetInstancesInVolume(sectorBox, found);
            for (const Arbor::CInstance& tree : found)
                all.emplace_back(sector->sectorIndex, tree);
        }
        return all;
    };
    ASSERT_EQ(planted().size(), SampleTrees().size());
    // Each stands on the ground under its trunk: not above its base, not
    // below the lowest ground a trunk's radius (in feet, times the scale)
    // around it.
    for (const auto& [sector, tree] : planted()) {
        const float r = GameData().GetTreeSpecies(tree.species)->trunkRadius * tree.scale / 3.28084f;
        const float base = world.GetTerrainHeightXZ(sector, tree.position.x, tree.position.z);
        float lowest = base;
        for (const float dx : {-r, 0.0f, r}) {
            for (const float dz : {-r, 0.0f, r})
                lowest = std::min(lowest, world.GetTerrainHeightXZ(sector, tree.position.x + dx, tree.position.z + dz));
        }
        EXPECT_LE(tree.position.y, base + 0.01f) << "not above the ground";
        EXPECT_GE(tree.position.y, lowest - 0.01f) << "not below the ground under its trunk";
    }
    const std::vector<uint32_t> withTrees = SeenBy(groveCamera, "sample_world_trees.png")->pixels;
    ASSERT_EQ(withTrees.size(), withoutTrees.size());
    size_t greener = 0;
    for (size_t i = 0; i < withTrees.size(); ++i) {
        const uint32_t p = withTrees[i];
        if (p != withoutTrees[i] && ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF))
            ++greener;
    }
    EXPECT_GT(greener, withTrees.size() / 50) << "leaves cover at least 2 % of the picture";

    // The world's frames blow the wind through the grove: a moment later its
    // leaves cover other pixels (the light of the clock's hour changes
    // shades, not what is covered), the player's place aside. The sway is a
    // swing, so a moment may find it back near where it was: a few moments
    // are looked at, the one that moved most counted.
    size_t swayed = 0;
    for (int moment = 0; moment < 6 && swayed <= greener / 40; ++moment) {
        for (int i = 0; i < 12; ++i) {
            e.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const auto later = SeenBy(groveCamera, "sample_world_trees_later.png");
        ASSERT_EQ(later->pixels.size(), withTrees.size());
        int32_t playerX = 0, playerY = 0;
        const YPosition& stoodAt = e.player->position;
        const bool playerSeen = PixelOf(groveCamera, *later, YVector3(stoodAt.x, stoodAt.y + 1.0f, stoodAt.z),
                                        playerX, playerY);
        size_t moved = 0;
        for (size_t i = 0; i < withTrees.size(); ++i) {
            const int32_t x = static_cast<int32_t>(i % static_cast<size_t>(later->width));
            const int32_t y = static_cast<int32_t>(i / static_cast<size_t>(later->width));
            if (playerSeen && std::abs(x - playerX) < later->width / 10 && std::abs(y - playerY) < later->height / 5)
                continue;
            if ((later->pixels[i] == 0) != (withTrees[i] == 0))
                ++moved;
        }
        swayed = std::max(swayed, moved);
    }
    EXPECT_GT(swayed, greener / 40) << "the leaves sway";

    // Felled, the trees go.
    for (const SampleTree& tree : SampleTrees()) {
        const MessageBytes felled = BuildMessage(38, ByteWriter().I32(tree.sector).U32(tree.cellX).U32(tree.cellZ));
        DispatchToEngine(e, felled.data(), static_cast<uint32_t>(felled.size()));
    }
    EXPECT_TRUE(planted().empty());
    e.options.offlineMode = false;
}

TEST_F(SampleWorld, InTheWorldTheWorldsAndThePlayersSoundsPlayAndEnd)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.world, nullptr);
    ASSERT_TRUE(e.clientState.IsWorldReady());
    ASSERT_NE(e.player, nullptr);
    YSoundManager& sounds = *e.soundManager;
    e.Frame();
    ASSERT_TRUE(sounds.Playing().empty());
    // An animation event's sound and the player's splash, through the hooks
    // the engine binds.
    ASSERT_NE(e.world->characterServices, nullptr);
    e.world->characterServices->PlayEventSound("water_descending splash", YVector3(2.0f, 0.0f, 1.0f));
    ASSERT_NE(e.player->links.services, nullptr);
    e.player->links.services->PlaySound("water_descending splash", YVector3(0.0f, 0.0f, 0.0f),
                                        YVector3(0.0f, -3.0f, 0.0f));
    ASSERT_EQ(sounds.Playing().size(), 2u);
    EXPECT_TRUE(sounds.Playing()[0]->IsPlaying());
    // The frames' sound update removes them once they have played.
    for (int i = 0; i < 300 && !sounds.Playing().empty(); ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sounds.Playing().empty());
    EXPECT_EQ(sounds.GetList(SoundKindOneShot)->size(), 1u) << "the splash's source stays loaded";
}

TEST_F(SampleWorld, TheAmbientBedOfTheLakeAndTheRiverPlayAtTheStart)
{
    YorvuEngine& e = Engine();
    ASSERT_NE(e.world, nullptr);
    ASSERT_TRUE(e.clientState.IsWorldReady());
    ASSERT_NE(e.player, nullptr);
    const WorldEnvironment& environment = *e.world->environment;
    ASSERT_EQ(environment.biomeMap.size(), SampleAmbientMapSize * SampleAmbientMapSize);
    ASSERT_EQ(environment.fogMap.size(), 64u * 64u);
    // The start lies by the lake: its biome, and the river map's loudness.
    EXPECT_EQ(environment.SampleByteMap(e.player->position, environment.biomeMap, false), 4.0f);
    EXPECT_GT(environment.SampleByteMap(e.player->position, environment.riverMap, true), 0.0f);
    e.Frame();

    YSoundManager& sounds = *e.soundManager;
    const bool night = e.world->night;
    for (int32_t biome = 0; biome < BiomeCount; ++biome)
        for (bool atNight : {false, true}) {
            const YSound* bed =
                sounds.SoundAt(SoundKindAmbient, (atNight ? environment.nightBeds : environment.dayBeds)[biome]);
            ASSERT_NE(bed, nullptr) << biome;
            const bool full = bed->IsPlaying() && bed->fadingOut == 0;
            EXPECT_EQ(full, biome == 4 && atNight == night) << bed->name.c_str();
        }
    const YSound* river = sounds.SoundAt(SoundKindAmbient, environment.riverSound);
    ASSERT_NE(river, nullptr);
    EXPECT_TRUE(river->IsPlaying());
    EXPECT_GT(river->volume, 0.0f);
    for (int32_t index : environment.waterfallSounds)
        EXPECT_NE(sounds.SoundAt(SoundKindEmitter, index), nullptr);
    EXPECT_EQ(environment.dayOneShots[0].picks, (std::vector<int32_t>{0, 0, 0, 1}));
}

namespace {

// One engine frame that the frame timer measures as 33 ms however long the
// last one took: a looping animation steps through its frames as at 30
// frames a second, where a frame of a second or more (a slow machine) would
// end each pass and start it again at its first frame.
void SteadyFrame()
{
    YorvuEngine& e = Engine();
    if (e.frameTimer != nullptr)
        e.frameTimer->currentTime = TimerMilliseconds() - 33;
    e.Frame();
}

// A camera of the test looking at a point from the side given by yaw, at a
// distance, with the engine camera's field of view and aspect.
DXCamera LookingAt(const YVector3& point, float yaw, float distance)
{
    DXCamera camera;
    camera.mode = DXCamera::FollowMode;
    camera.distance = distance;
    camera.aspect = Engine().camera->aspect;
    camera.SetFieldOfView(Engine().camera->verticalFov);
    camera.UpdatePosition(point, YVector3(0.0f, yaw, 0.0f), -1.0f);
    return camera;
}

// One scene frame of the engine's world seen by the camera, the player
// drawn as the client draws it in third person; the picture is kept before
// it is presented.
std::unique_ptr<CapturingServices> SeenBy(DXCamera& camera, const std::string& png)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    auto services =
        std::make_unique<CapturingServices>(*e.renderer, e.world, &camera, e.sceneCull, e.player->position.sector);
    services->pngName = png;
    services->player = e.player;
    services->cameraMode = DXCamera::FollowMode;
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    // The bodies against a black background: no sky, clouds, sun or moon,
    // ground, water or grass.
    settings.drawClouds = false;
    settings.drawSunAndMoon = false;
    settings.drawGrass = false;
    services->drawGround = false;
    DXSkyDome* sky = world.skyDome;
    world.skyDome = nullptr;
    // Nothing else clears the target of a frame without wireframe.
    e.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    SceneFrameState state;
    state.worldReady = true;
    state.hasPlayer = true;
    state.screenMode = 1;
    state.worldWidth = world.worldWidth;
    state.sectorSize = static_cast<float>(world.cellsPerSector * world.cellSize);
    SceneFrameResult result;
    RenderSceneFrame(settings, state, *services, result);
    world.skyDome = sky;
    return services;
}

// Where a point of the player's sector frame lands in the camera's picture.
bool PixelOf(const DXCamera& camera, const CapturingServices& picture, const YVector3& point, int32_t& x, int32_t& y)
{
    const YVector4 p = TransformHomogeneous(point, camera.viewProjection);
    if (!(p.w > 0.0f))
        return false;
    x = static_cast<int32_t>((p.x / p.w + 1.0f) * 0.5f * static_cast<float>(picture.width));
    y = static_cast<int32_t>((1.0f - p.y / p.w) * 0.5f * static_cast<float>(picture.height));
    return x >= 0 && x < picture.width && y >= 0 && y < picture.height;
}

// The drawn (not black) pixels of the rows y0..y1 and columns x0..x1:
// their count and the columns of the leftmost and rightmost.
struct DrawnSpan {
    int32_t count = 0;
    int32_t left = INT32_MAX;
    int32_t right = -1;
    int32_t Width() const { return right < left ? 0 : right - left + 1; }
};
DrawnSpan SpanOf(const CapturingServices& picture, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
{
    DrawnSpan span;
    for (int32_t y = std::max(0, y0); y <= std::min(picture.height - 1, y1); ++y) {
        for (int32_t x = std::max(0, x0); x <= std::min(picture.width - 1, x1); ++x) {
            if (picture.pixels[static_cast<size_t>(y) * picture.width + x] == 0u)
                continue;
            ++span.count;
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x);
        }
    }
    return span;
}

// The player stood on the ground away from the ring of objects, facing +x.
void StandClearOfTheObjects()
{
    YorvuEngine& e = Engine();
    const YPosition at = e.player->position;
    const float x = at.x + 30.0f, z = at.z - 30.0f;
    e.SetPlayerPosition(at.sector, YVector3(x, e.world->GetTerrainHeightXZ(at.sector, x, z), z));
    e.player->position.yaw = 1.5707964f;
    for (int i = 0; i < 5; ++i)
        PacedFrame();
}

} // namespace

namespace {

// One scene frame of the engine's world through the device services the
// engine binds, seen by the engine's camera as its frames left it, with
// the distant land and the sun's shadows when the world has them; the
// picture is kept before it is presented (saved as a PNG under build/ when named).
std::vector<uint32_t> EngineScene(const std::string& png, int32_t& width, int32_t& height)
{
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    CapturingServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
    BindEngineServices(e, services);
    services.pngName = png;
    services.cameraMode = DXCamera::FollowMode;
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    settings.drawGrass = e.options.drawGrass;
    settings.softShadows = e.options.softShadows;
    SceneFrameState state;
    state.worldReady = true;
    state.hasPlayer = true;
    state.screenMode = 1;
    state.hasSceneDepth = e.renderer->sceneDepth != nullptr;
    state.hasLowResTerrain = world.backdropTerrain != nullptr && world.backdropTerrain->Drawable();
    state.worldWidth = world.worldWidth;
    state.sectorSize = static_cast<float>(world.cellsPerSector * world.cellSize);
    SceneFrameResult result;
    RenderSceneFrame(settings, state, services, result);
    width = services.width;
    height = services.height;
    return services.pixels;
}

// Pixels of rows y0..y1 that differ between two pictures by more than a
// little in some channel, and how many of those are grass-coloured in the
// first (more green than blue: green to olive, not sky or water).
struct Difference {
    int32_t count = 0;
    int32_t grassy = 0;
};
Difference Differ(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t width, int32_t y0,
                  int32_t y1, int32_t x0 = 0, int32_t x1 = INT32_MAX)
{
    Difference d;
    for (int32_t y = std::max(0, y0); y < y1 && static_cast<size_t>((y + 1) * width) <= a.size(); ++y) {
        for (int32_t x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (PixelNear(a[i], b[i], 12))
                continue;
            ++d.count;
            const int32_t g = (a[i] >> 8) & 0xFF, bl = a[i] & 0xFF;
            d.grassy += g > bl + 8 ? 1 : 0;
        }
    }
    return d;
}

// Called before each of the engine's frames after the player was moved
// before the waterfall: true once the last frame has grown every grass cell,
// drawn the distant land and the waterfall's mist, and left the camera where
// the frame before it did.
class SettledBeforeTheWaterfall {
public:
    bool operator()()
    {
        const YorvuEngine& e = Engine();
        const DXCamera& camera = *e.camera;
        const bool still = framed && Near(camera.eye, eye) && Near(camera.lookAt, lookAt) &&
                           Near(camera.angles, angles);
        framed = true;
        eye = camera.eye;
        lookAt = camera.lookAt;
        angles = camera.angles;
        const YorvuWorld& world = *e.world;
        for (const YorvuArborGrassSector* cell : world.grass->grid) {
            if (cell->dirty)
                return false;
        }
        return still && world.backdropTerrain->patchesDrawn > 0 && !world.water->frameMist.empty();
    }

private:
    static bool Near(const YVector3& a, const YVector3& b)
    {
        return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f && std::fabs(a.z - b.z) < 1e-3f;
    }

    bool framed = false;
    YVector3 eye, lookAt, angles;
};

} // namespace

// The engine's own frames in the sample world, standing before the
// waterfall, grow the grass around the player, draw the distant land beyond
// the nine sectors and puff mist at the waterfall; the scene through the
// engine's device services then shows the grass, the land and the
// waterfall in the pixels that change when it alone is left out.
TEST_F(SampleWorld, GrassTheDistantLandAndTheWaterfallWithItsMistShowInTheEnginesFrames)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.grass, nullptr);
    YorvuArborGrass& grass = *world.grass;
    EXPECT_TRUE(grass.EffectOpen()) << "ArborGrass.fx";
    EXPECT_NE(grass.texture, nullptr) << "CompositeGrass.dds";
    EXPECT_NE(grass.quadIndices, nullptr);
    EXPECT_EQ(grass.side, 3) << "grass distance " << e.options.grassDistance;
    ASSERT_NE(world.backdropTerrain, nullptr);
    LowResTerrain& land = *world.backdropTerrain;
    ASSERT_TRUE(land.Drawable());
    EXPECT_NE(land.blend, nullptr);
    EXPECT_NE(land.atlas, nullptr);
    EXPECT_NE(land.waterBump, nullptr);
    ASSERT_NE(world.water, nullptr);
    YorvuWater& water = *world.water;
    ASSERT_NE(water.waterfallEffect, nullptr);
    ASSERT_NE(water.mistEffect, nullptr);

    // 30 units before the waterfall, facing it (+z).
    const YPosition keep = e.player->position;
    const float x = static_cast<float>(SampleWaterfallX - 52 * 512 + 4);
    const float z = static_cast<float>(SampleWaterfallZ - 5 * 512 - 30);
    e.SetPlayerPosition(SampleStartSector, YVector3(x, world.GetTerrainHeightXZ(SampleStartSector, x, z), z));
    e.player->position.yaw = 0.0f;
    e.player->position.pitch = 0.0f;
    // Frames until the grass has grown, the distant land and the mist are
    // drawn and the camera has come to rest behind the player.
    SettledBeforeTheWaterfall settled;
    for (int i = 0; i < 40 && !settled(); ++i)
        PacedFrame();
    int32_t cellsWithBlades = 0;
    for (const YorvuArborGrassSector* cell : grass.grid) {
        EXPECT_FALSE(cell->dirty);
        cellsWithBlades += cell->bladeCount > 0 ? 1 : 0;
    }
    EXPECT_EQ(cellsWithBlades, 9) << "the sample world's grass surfaces";
    EXPECT_GT(land.patchesDrawn, 0) << "the distant land in view";

    EXPECT_FALSE(water.frameMist.empty()) << "puffs at the waterfall's foot";

    // The pictures, each with one of them left out.
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> all = EngineScene("sample_world_grass_land_waterfall.png", width, height);
    ASSERT_FALSE(all.empty());

    // Grass: the ground before the player, green blades.
    e.options.drawGrass = false;
    const std::vector<uint32_t> noGrass = EngineScene("sample_world_no_grass.png", width, height);
    e.options.drawGrass = true;
    const Difference grassPixels = Differ(all, noGrass, width, height / 2, height);
    EXPECT_GT(grassPixels.count, 500) << "grass below the horizon";
    EXPECT_GT(grassPixels.grassy, grassPixels.count / 2) << "green to olive blades";

    // The distant land: mountains above the horizon, where the sky was.
    world.backdropTerrain = nullptr;
    const std::vector<uint32_t> noLand = EngineScene("sample_world_no_distant_land.png", width, height);
    world.backdropTerrain = &land;
    const Difference landPixels = Differ(all, noLand, width, 0, height / 2);
    EXPECT_GT(landPixels.count, 300) << "the land beyond the nine sectors";

    // The waterfall with its mist, in the middle of the picture.
    DXShaderEffect* falls = water.waterfallEffect;
    water.waterfallEffect = nullptr;
    const std::vector<uint32_t> noFalls = EngineScene("sample_world_no_waterfall.png", width, height);
    water.waterfallEffect = falls;
    const std::vector<uint32_t> withFalls = EngineScene("", width, height);
    EXPECT_GT(Differ(withFalls, noFalls, width, 0, height, width / 4, 3 * width / 4).count, 1000) << "the waterfall";
    // The mist's puffs are kept for the drawing (their picture is the next
    // test's): from this place they hang at the waterfall's foot on the lake
    // (its surface at 12.0, the puffs' tops at most 17 up), below the line
    // of sight over the hill's crest 20 units before the fall (ground 21.6),
    // so no pixel here shows them.
    size_t puffs = 0;
    for (const WaterChunk& chunk : world.sectors[4]->waterChunks)
        puffs += chunk.particles.size();
    EXPECT_EQ(puffs, 12u) << "one puff for eight spray points";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    e.SetPlayerPosition(keep.sector, YVector3(keep.x, keep.y, keep.z));
    e.player->position.yaw = keep.yaw;
    PacedFrame();
}

// Past the crest, 12 units before the waterfall and looking down toward
// its foot on the lake, the engine's frame shows the mist: the pixels
// change where its puffs alone are left out, and not to green.
TEST_F(SampleWorld, TheWaterfallsMistShowsFromNearItsFoot)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.water, nullptr);
    YorvuWater& water = *world.water;
    ASSERT_NE(water.mistEffect, nullptr);
    ASSERT_NE(water.mistTexture, nullptr) << "waterfall_myst.dds";

    const YPosition keep = e.player->position;
    const float keepPitch = e.camera->angles.x;
    const float x = static_cast<float>(SampleWaterfallX - 52 * 512 + 4);
    const float z = static_cast<float>(SampleWaterfallZ - 5 * 512 - 12);
    e.SetPlayerPosition(SampleStartSector, YVector3(x, world.GetTerrainHeightXZ(SampleStartSector, x, z), z));
    e.player->position.yaw = 0.0f;
    e.player->position.pitch = 0.0f;
    e.camera->angles.x = 0.45f;
    for (int i = 0; i < 3; ++i)
        PacedFrame();
    ASSERT_FALSE(water.frameMist.empty()) << "puffs at the waterfall's foot";
    std::vector<WaterParticle>* puffs = nullptr;
    for (WaterChunk& chunk : world.sectors[4]->waterChunks)
        puffs = chunk.particles.empty() ? puffs : &chunk.particles;
    ASSERT_NE(puffs, nullptr);

    // A frame under Wine is long enough to age the puffs in step, all of
    // them past the middle of their fading at times, so the picture takes
    // them young: ages spread over the first half of a life.
    for (size_t i = 0; i < puffs->size(); ++i)
        (*puffs)[i].age = 0.05f + 0.45f * static_cast<float>(i) / static_cast<float>(puffs->size());
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> withMist = EngineScene("sample_world_waterfall_mist.png", width, height);
    DXShaderEffect* mist = water.mistEffect;
    water.mistEffect = nullptr;
    const std::vector<uint32_t> noMist = EngineScene("sample_world_no_mist.png", width, height);
    water.mistEffect = mist;
    ASSERT_FALSE(noMist.empty());
    const Difference mistPixels = Differ(withMist, noMist, width, 0, height);
    EXPECT_GT(mistPixels.count, 5000) << "the mist's puffs";
    EXPECT_LT(mistPixels.grassy, mistPixels.count / 4) << "pale mist, not green";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    e.SetPlayerPosition(keep.sector, YVector3(keep.x, keep.y, keep.z));
    e.player->position.yaw = keep.yaw;
    e.camera->angles.x = keepPitch;
    PacedFrame();
}

// The lake's cells give the patches they lie in a water surface at the
// lake's level, and the engine's frame, from past the crest by the
// waterfall looking down over the lake, shows the water: the pixels over
// the lake change when the water's surface effect is taken away, and they
// are the blue of water. The zone's water chunks (the lake's own flat sheet
// and the waterfall, drawn also without the surface) are left out of both
// pictures, so the difference is the patches' surface alone.
TEST_F(SampleWorld, TheLakeIsDrawnWhereItLiesInTheEnginesFrame)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    ASSERT_NE(world.water, nullptr);
    YorvuWater& water = *world.water;
    ASSERT_NE(water.waterEffect, nullptr);
    DXTerrainSector* terrain = world.GridTerrain(SampleStartSector);
    ASSERT_NE(terrain, nullptr);
    // The lake (centre x 55, z 397 in the sector, radius 40) lies in the
    // first column of patches, rows 2 and 3.
    for (int32_t row : {2, 3}) {
        const TerrainPatch& patch = terrain->Patch(0, row);
        ASSERT_NE(patch.water, nullptr) << "row " << row;
        EXPECT_NE(patch.water->vertexBuffer, nullptr) << "row " << row;
        EXPECT_FLOAT_EQ(patch.water->bounds.maximum.y, SampleLakeLevelTenths / 10.0f) << "row " << row;
    }

    const YPosition keep = e.player->position;
    const float keepPitch = e.camera->angles.x;
    const float x = static_cast<float>(SampleWaterfallX - 52 * 512 + 4);
    const float z = static_cast<float>(SampleWaterfallZ - 5 * 512 - 12);
    e.SetPlayerPosition(SampleStartSector, YVector3(x, world.GetTerrainHeightXZ(SampleStartSector, x, z), z));
    e.player->position.yaw = 0.0f;
    e.player->position.pitch = 0.0f;
    e.camera->angles.x = 0.45f;
    for (int i = 0; i < 3; ++i)
        PacedFrame();
    int32_t width = 0, height = 0;
    DXShaderEffect* chunks = water.waterfallEffect;
    water.waterfallEffect = nullptr;
    const std::vector<uint32_t> withLake = EngineScene("sample_world_lake.png", width, height);
    DXShaderEffect* surface = water.waterEffect;
    water.waterEffect = nullptr;
    const std::vector<uint32_t> noLake = EngineScene("sample_world_no_lake.png", width, height);
    water.waterEffect = surface;
    water.waterfallEffect = chunks;
    ASSERT_FALSE(withLake.empty());
    ASSERT_FALSE(noLake.empty());

    // The middle third of the picture's lower half looks over the lake.
    int32_t changed = 0, blue = 0;
    for (int32_t y = height / 2; y < height; ++y)
        for (int32_t px = width / 3; px < 2 * width / 3; ++px) {
            const size_t i = static_cast<size_t>(y) * width + px;
            if (PixelNear(withLake[i], noLake[i], 12))
                continue;
            ++changed;
            const int32_t r = (withLake[i] >> 16) & 0xFF, b = withLake[i] & 0xFF;
            blue += b > r ? 1 : 0;
        }
    const int32_t area = (height - height / 2) * (2 * width / 3 - width / 3);
    EXPECT_GT(changed, area / 8) << "the lake's surface";
    EXPECT_GT(blue, changed * 3 / 4) << "the blue of deep water";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    e.SetPlayerPosition(keep.sector, YVector3(keep.x, keep.y, keep.z));
    e.player->position.yaw = keep.yaw;
    e.camera->angles.x = keepPitch;
    PacedFrame();
}

// On a summer morning of the game clock, the sun 30 to 60 degrees up, the
// engine's whole frame at the start (kept as sample_world_full_frame.png)
// shows the player's shadow on the ground, and against the same frame with
// every caster switched off it loses nothing: the shadow step leaves the
// camera, the depth and the states as the rest of the frame needs them, and
// a shadow only darkens.
TEST_F(SampleWorld, TheEnginesDaytimeFrameShowsTheSunsShadowsAndLosesNothing)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    YorvuWorld& world = *e.world;
    ASSERT_NE(e.shadowMap, nullptr) << "start-up enables the shadow map";
    ASSERT_NE(world.sun, nullptr);

    // The first morning hour of the summer day whose sun stands between 30
    // and 60 degrees up (400 real seconds make a game hour).
    const int64_t keepTime = e.gameClock.realTime;
    e.gameClock.ForceSeason(2);
    const int64_t noon = e.gameClock.realTime;
    int64_t morning = noon;
    for (int32_t hour = -12; hour < 0; ++hour) {
        e.gameClock.SetTime(noon + hour * 400);
        world.UpdateSky(e.gameClock);
        if (world.sun->elevation > 30.0f && world.sun->elevation < 60.0f) {
            morning = noon + hour * 400;
            break;
        }
    }
    e.gameClock.SetTime(morning);

    const YPosition keep = e.player->position;
    const float x = SampleStartX, z = SampleStartZ;
    e.SetPlayerPosition(SampleStartSector, YVector3(x, world.GetTerrainHeightXZ(SampleStartSector, x, z), z));
    e.player->position.yaw = 1.5707964f;
    e.player->position.pitch = 0.0f;
    for (int i = 0; i < 10; ++i)
        PacedFrame();
    ASSERT_EQ(world.currentBody, static_cast<YorvuCelestialBody*>(world.sun)) << "sun elevation " << world.sun->elevation;
    EXPECT_GT(world.sun->elevation, 30.0f);

    // The emote bar stands over the ground where the feet's shadow falls.
    DXPanel* emoteBar = e.renderer->ui != nullptr ? e.renderer->ui->FindPanel(120) : nullptr;
    const uint8_t emoteBarOpen = emoteBar != nullptr ? emoteBar->open : 0;
    if (emoteBar != nullptr)
        emoteBar->open = 0;
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> shadowed = EngineScene("sample_world_full_frame.png", width, height);
    ASSERT_FALSE(shadowed.empty());
    // The same frame with every caster switched off in the options: the map
    // stays bound and holds nothing, so its mask lights the whole screen.
    GameOptions& o = e.options;
    const GameOptions keepOptions = o;
    o.shadowsPlayer = o.shadowsCharacters = o.shadowsObjects = o.shadowsTrees = o.shadowsTerrain = false;
    const std::vector<uint32_t> unshadowed = EngineScene("sample_world_no_shadows.png", width, height);
    o = keepOptions;
    if (emoteBar != nullptr)
        emoteBar->open = emoteBarOpen;
    ASSERT_EQ(shadowed.size(), unshadowed.size());

    // Below the horizon: the pixels darker with the shadows, those lighter,
    // and those left as they were.
    auto sum = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    auto isDarker = [&](size_t i) {
        return !PixelNear(shadowed[i], unshadowed[i], 12) && sum(shadowed[i]) < sum(unshadowed[i]);
    };
    int32_t darker = 0, lighter = 0, same = 0;
    for (size_t i = static_cast<size_t>(height / 2) * width; i < shadowed.size(); ++i) {
        if (PixelNear(shadowed[i], unshadowed[i], 12))
            ++same;
        else
            (isDarker(i) ? darker : lighter) += 1;
    }
    std::printf("below the horizon: %d pixels darker, %d lighter, %d the same\n", darker, lighter, same);

    // Where the legs' shadow must fall: the point 0.3 of the player's height
    // up, carried along the sun's direction to the ground, in the frame's
    // camera. A third of the 128 x 32 pixels about it (both legs' shadows, the
    // gap between them too) are darker.
    const YPosition& at = e.player->position;
    const YVector3 d = world.sun->direction;
    const float t = 0.3f * e.player->scale / -d.y;
    const YVector4 p = TransformHomogeneous(YVector3(at.x + d.x * t, at.y, at.z + d.z * t), e.camera->viewProjection);
    ASSERT_GT(p.w, 0.0f);
    const int32_t sx = static_cast<int32_t>((p.x / p.w + 1.0f) * 0.5f * static_cast<float>(width));
    const int32_t sy = static_cast<int32_t>((1.0f - p.y / p.w) * 0.5f * static_cast<float>(height));
    ASSERT_TRUE(sx >= 64 && sx < width - 64 && sy >= 16 && sy < height - 16) << sx << ", " << sy;
    int32_t inShadow = 0;
    for (int32_t y = sy - 16; y < sy + 16; ++y) {
        for (int32_t x = sx - 64; x < sx + 64; ++x)
            inShadow += isDarker(static_cast<size_t>(y) * width + x) ? 1 : 0;
    }
    EXPECT_GT(inShadow, 128 * 32 / 3) << "the legs' shadow about pixel " << sx << ", " << sy;
    EXPECT_GT(darker, 2000) << "the player's shadow on the ground before the camera";
    EXPECT_LT(lighter, 200) << "a shadow only darkens; nothing drawn without the map is lost with it";
    EXPECT_GT(same, (darker + lighter) * 4) << "the lit ground keeps its colour";
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();

    e.gameClock.SetTime(keepTime);
    e.SetPlayerPosition(keep.sector, YVector3(keep.x, keep.y, keep.z));
    e.player->position.yaw = keep.yaw;
    PacedFrame();
}

// The engine's own frames in the world show the crosshair while the camera
// follows the player and hide it while the player hides it; the scene
// through the device services the engine binds then draws it over the world
// at the screen's centre (kept as sample_world_crosshair.png), or not.
TEST_F(SampleWorld, TheEnginesFramesDrawTheCrosshairAtTheScreensCentre)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    ASSERT_EQ(e.camera->mode, DXCamera::FollowMode);
    ASSERT_FALSE(e.renderer->ui->screenOverlays.empty());
    const DXOverlay& crosshair = *e.renderer->ui->screenOverlays[0];
    PacedFrame();
    EXPECT_EQ(crosshair.visible, 1);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> shown = EngineScene("sample_world_crosshair.png", width, height);
    e.player->hideCrosshair = 1;
    PacedFrame();
    EXPECT_EQ(crosshair.visible, 0);
    const std::vector<uint32_t> hidden = EngineScene("", width, height);
    e.player->hideCrosshair = 0;
    PacedFrame();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.size(), hidden.size());

    // Its 16 x 16 picture: a white cross two pixels wide, clear around it.
    const int32_t left = static_cast<int32_t>(crosshair.drawRect.left);
    const int32_t top = static_cast<int32_t>(crosshair.drawRect.top);
    EXPECT_EQ(left, width / 2 - 8);
    EXPECT_EQ(top, height / 2 - 8);
    int32_t arms = 0, whiteArms = 0, changedArms = 0, corners = 0, whiteCorners = 0;
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const size_t i = static_cast<size_t>(top + y) * width + static_cast<size_t>(left + x);
            const bool white = PixelNear(shown[i], 0xFFFFFF, 24);
            if (x == 7 || x == 8 || y == 7 || y == 8) {
                ++arms;
                whiteArms += white ? 1 : 0;
                changedArms += PixelNear(shown[i], hidden[i], 24) ? 0 : 1;
            } else {
                ++corners;
                whiteCorners += white ? 1 : 0;
            }
        }
    }
    EXPECT_GE(whiteArms, arms * 9 / 10) << "the cross is white";
    EXPECT_GE(changedArms, arms * 8 / 10) << "the scene shows where the hidden cross was";
    EXPECT_LE(whiteCorners, corners / 10) << "the scene shows around the cross";
}

TEST_F(SampleWorld, TheEngineBindsThePlayersAndTheCharacterHandlersServices)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    e.Frame();
    EXPECT_EQ(e.player->links.world, e.world);
    EXPECT_NE(e.player->links.services, nullptr) << "the player's services are the engine's";
    EXPECT_EQ(e.world->characterServices, &EngineCharacterServices(e)) << "the character handlers reach the engine";
}

TEST_F(SampleWorld, TheWalkingPlayersLegsSwingInThePicture)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    StandClearOfTheObjects();
    YorvuPlayer& p = *e.player;
    // Seen from its left while it walks on auto-move: the width of what is
    // drawn at the feet changes as the legs swing; standing it would not.
    p.requests.autoMove = 1;
    p.requests.walkToggle = 1;
    int32_t narrowest = INT32_MAX, widest = 0, height = 0;
    for (int i = 0; i < 30; ++i) {
        SteadyFrame();
        const YPosition& at = p.position;
        DXCamera camera = LookingAt(YVector3(at.x, at.y + 0.5f * p.scale, at.z), at.yaw + 1.5707964f, 6.0f);
        std::unique_ptr<CapturingServices> picture =
            SeenBy(camera, i == 5 ? "sample_world_stride_a.png" : i == 12 ? "sample_world_stride_b.png" : "");
        int32_t fx = 0, fy = 0, hx = 0, hy = 0;
        ASSERT_TRUE(PixelOf(camera, *picture, YVector3(at.x, at.y, at.z), fx, fy));
        ASSERT_TRUE(PixelOf(camera, *picture, YVector3(at.x, at.y + 1.9f * p.scale, at.z), hx, hy));
        height = fy - hy;
        const int32_t ankles = fy - height / 8;
        const DrawnSpan feet = SpanOf(*picture, fx - height, fx + height, ankles, fy);
        narrowest = std::min(narrowest, feet.Width());
        widest = std::max(widest, feet.Width());
    }
    p.requests.autoMove = 0;
    p.requests.walkToggle = 0;
    e.Frame();
    ASSERT_GT(height, 20) << "the player fills part of the picture";
    EXPECT_GT(widest - narrowest, height / 10) << "the stride opens and closes: " << narrowest << " to " << widest;
}

TEST_F(SampleWorld, TwoBodiesOfDifferentWidthAndMuscleDrawDifferently)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    StandClearOfTheObjects();
    const YPosition at = e.player->position;
    // Two humans 4 units ahead of the player, 1.5 apart, facing away from
    // it: one slight and weak, one heavy and strong; all else alike.
    const float ahead = at.x + 4.0f;
    for (const auto& body : {std::make_tuple(950u, -0.75f, 52, 40.0f), std::make_tuple(951u, 0.75f, 100, 100.0f)}) {
        SpawnFields s;
        s.id = std::get<0>(body);
        s.sector = at.sector;
        s.x = ahead;
        s.z = at.z + std::get<1>(body);
        s.y = 0.0f;
        s.yaw = 1.5707964f;
        s.scale = 1.76f;
        s.classId = 0;
        s.looks[5] = static_cast<int32_t>(0xFFC8A082u);  // the skin, opaque
        s.weight = std::get<2>(body);
        MessageBytes spawn = SpawnMessage(s);
        const float strength = std::get<3>(body);
        std::memcpy(&spawn[384], &strength, 4);
        DispatchToEngine(e, spawn.data(), static_cast<uint32_t>(spawn.size()));
    }
    const YorvuCreature* slight = e.world->GetCharacterById(950);
    const YorvuCreature* heavy = e.world->GetCharacterById(951);
    ASSERT_TRUE(slight != nullptr && heavy != nullptr);
    ASSERT_TRUE(slight->model != nullptr && heavy->model != nullptr);
    EXPECT_LT(slight->bodyWidth, 0.25f);
    EXPECT_GT(heavy->bodyWidth, 1.7f);
    EXPECT_GT(heavy->muscle, slight->muscle);
    for (int i = 0; i < 3; ++i)
        PacedFrame();

    // Seen from in front, between them; the player out of the picture.
    e.options.showPlayer = false;
    const float groundY = e.world->GetTerrainHeightXZ(at.sector, ahead, at.z);
    DXCamera camera = LookingAt(YVector3(ahead, groundY + 1.0f * 1.76f, at.z), -1.5707964f, 5.0f);
    std::unique_ptr<CapturingServices> picture = SeenBy(camera, "sample_world_bodies.png");
    e.options.showPlayer = true;
    // Their shape weights went into their models for the draw.
    EXPECT_EQ(slight->model->tweenFactorA, slight->bodyWidth);
    EXPECT_EQ(heavy->model->tweenFactorB, heavy->muscle);

    // The heads are tween meshes that widen with the body; the torsos are
    // not.
    auto drawnAround = [&](const YorvuCreature& c, float fromHeight, float toHeight) {
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, cx = 0, cy = 0;
        const YPosition& p = c.position;
        EXPECT_TRUE(PixelOf(camera, *picture, YVector3(p.x, p.y + fromHeight * c.scale, p.z), x0, y0));
        EXPECT_TRUE(PixelOf(camera, *picture, YVector3(p.x, p.y + toHeight * c.scale, p.z), x1, y1));
        EXPECT_TRUE(PixelOf(camera, *picture, YVector3(p.x, p.y, p.z), cx, cy));
        const int32_t half = (y0 - y1) * 2;
        return SpanOf(*picture, x0 - half, x0 + half, y1, y0);
    };
    // Each head's width is taken against its own chest's, which is the
    // same mesh in both: the ground tilts them a little differently.
    const DrawnSpan slightHead = drawnAround(*slight, 1.68f, 1.86f);
    const DrawnSpan heavyHead = drawnAround(*heavy, 1.68f, 1.86f);
    const DrawnSpan slightChest = drawnAround(*slight, 1.2f, 1.3f);
    const DrawnSpan heavyChest = drawnAround(*heavy, 1.2f, 1.3f);
    ASSERT_GT(slightHead.count, 20);
    ASSERT_GT(slightChest.Width(), 20);
    EXPECT_NEAR(heavyChest.Width(), slightChest.Width(), slightChest.Width() / 20) << "the bodies themselves alike";
    const float slightRatio = static_cast<float>(slightHead.Width()) / static_cast<float>(slightChest.Width());
    const float heavyRatio = static_cast<float>(heavyHead.Width()) / static_cast<float>(heavyChest.Width());
    EXPECT_GT(heavyRatio, slightRatio * 1.08f) << "heads " << slightHead.Width() << " and " << heavyHead.Width();
}

TEST_F(SampleWorld, TheDeadPlayersBodyKeepsItsPoseWhileTheGhostWalks)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    StandClearOfTheObjects();
    YorvuPlayer& p = *e.player;
    // Message 139: the death timer runs out at once, the body lasts an hour
    // (a minute would end on a busy machine before the pictures are taken).
    const MessageBytes died = BuildMessage(139, ByteWriter().U32(p.id).F32(0.05f).F32(3600.0f));
    DispatchToEngine(e, died.data(), static_cast<uint32_t>(died.size()));
    for (int i = 0; i < 20 && p.deathMarker == nullptr; ++i)
        PacedFrame();
    ASSERT_NE(p.deathMarker, nullptr);
    ASSERT_FALSE(p.deathMarker->bones.empty());
    const YPosition body = p.deathMarker->position;

    // The ghost walks off; a camera of the test stays on the body.
    p.requests.autoMove = 1;
    p.requests.walkToggle = 1;
    for (int i = 0; i < 600 && p.position.HorizontalDistance(body) < 6.0f; ++i)
        PacedFrame();
    ASSERT_GE(p.position.HorizontalDistance(body), 6.0f) << "the ghost walks";
    DXCamera camera = LookingAt(YVector3(body.x, body.y + 0.9f * p.scale, body.z), body.yaw - 1.5707964f, 5.0f);
    std::unique_ptr<CapturingServices> first = SeenBy(camera, "sample_world_body_a.png");
    // The ghost's own model walks on from frame to frame (steady frames: a
    // slow frame must not happen to last a whole stride).
    bool ghostMoved = false;
    for (int i = 0; i < 8; ++i) {
        const std::vector<CharacterBone> before = p.model->bones;
        SteadyFrame();
        for (size_t b = 0; b < before.size(); ++b) {
            for (int k = 0; k < 16; ++k)
                ghostMoved =
                    ghostMoved || std::abs(before[b].worldMatrix.m[k] - p.model->bones[b].worldMatrix.m[k]) > 1e-3f;
        }
    }
    EXPECT_TRUE(ghostMoved) << "the ghost walks with its own model";
    std::unique_ptr<CapturingServices> second = SeenBy(camera, "sample_world_body_b.png");
    p.requests.autoMove = 0;
    p.requests.walkToggle = 0;
    int32_t fx = 0, fy = 0, hx = 0, hy = 0;
    ASSERT_TRUE(PixelOf(camera, *first, YVector3(body.x, body.y, body.z), fx, fy));
    ASSERT_TRUE(PixelOf(camera, *first, YVector3(body.x, body.y + 1.9f * p.scale, body.z), hx, hy));
    const int32_t size = fy - hy;
    const DrawnSpan drawn = SpanOf(*first, fx - size, fx + size, hy - size / 4, fy + size / 4);
    ASSERT_GT(drawn.count, 50) << "the body is drawn at the death place";
    size_t changed = 0;
    for (int32_t y = std::max(0, hy - size / 4); y <= std::min(first->height - 1, fy + size / 4); ++y)
        for (int32_t x = std::max(0, fx - size); x <= std::min(first->width - 1, fx + size); ++x)
            changed += first->pixels[static_cast<size_t>(y) * first->width + x] !=
                       second->pixels[static_cast<size_t>(y) * first->width + x];
    EXPECT_EQ(changed, 0u) << "the body keeps its pose";

    // Revival ends it.
    const MessageBytes revived = BuildMessage(159, ByteWriter().U32(p.id));
    DispatchToEngine(e, revived.data(), static_cast<uint32_t>(revived.size()));
    EXPECT_EQ(p.deathMarker, nullptr);
    EXPECT_EQ(p.unconscious, 0);
}

// The sparkles of effect 2 on the player (as the server's effect message
// puts them there) last their whole ten seconds in the engine's frames,
// advanced once a frame: at seven seconds they still rise around the
// player in the picture; after ten they are gone.
TEST_F(SampleWorld, ThePlayersEffectLastsItsWholeLifeInTheEnginesFrames)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    StandClearOfTheObjects();
    YorvuPlayer& p = *e.player;
    // Frames that the frame timer measures as a quarter of a second each
    // (and the moments between the frames): the seconds they measured.
    float measured = 0.0f;
    auto quarters = [&e, &measured](int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            e.frameTimer->currentTime = TimerMilliseconds() - 250;
            e.Frame();
            measured += e.frameTimer->frameSeconds;
        }
    };
    e.world->SetCharacterEffect(p.id, 2, 1, 0);
    ASSERT_NE(p.attachedEffect, nullptr) << "fx_002.effect";
    ASSERT_FLOAT_EQ(p.attachedEffect->life, 10.0f);
    quarters(28);
    ASSERT_LT(measured, 9.5f);
    ASSERT_NE(p.attachedEffect, nullptr) << measured << " seconds into its ten";
    EXPECT_NEAR(p.attachedEffect->elapsed, measured, 0.01f) << "advanced once a frame";

    int32_t width = 0, height = 0;
    const std::vector<uint32_t> with = EngineScene("sample_world_player_sparkles.png", width, height);
    std::unique_ptr<YEffect> sparkles = std::move(p.attachedEffect);
    const std::vector<uint32_t> without = EngineScene("sample_world_player_no_sparkles.png", width, height);
    p.attachedEffect = std::move(sparkles);
    ASSERT_EQ(with.size(), without.size());
    int32_t changed = 0, bluish = 0;
    for (size_t i = 0; i < with.size(); ++i) {
        if (PixelNear(with[i], without[i], 12))
            continue;
        ++changed;
        // The light the sparkles add is pale blue, whatever lies behind
        // them at the clock's hour: it raises blue at least as much as red,
        // or blue is full.
        const int32_t blue = static_cast<int32_t>(with[i] & 0xFF), red = static_cast<int32_t>(with[i] >> 16 & 0xFF);
        const int32_t addedBlue = blue - static_cast<int32_t>(without[i] & 0xFF);
        const int32_t addedRed = red - static_cast<int32_t>(without[i] >> 16 & 0xFF);
        bluish += blue >= 250 || addedBlue >= addedRed ? 1 : 0;
    }
    EXPECT_GT(changed, 200) << "the sparkles around the player";
    EXPECT_GT(bluish, changed / 2) << "pale blue";

    quarters(static_cast<int32_t>((10.0f - measured) / 0.25f) + 1);
    EXPECT_EQ(p.attachedEffect, nullptr) << "ended after its ten seconds";
}

// Leaving the world and entering it again, as a return to the login window
// and a new entry do: the first world's waterfall sounds went with its
// environment, and in the new world's frames the sound manager moves only
// the new environment's three, each at its own emitter.
TEST_F(SampleWorld, EnteringTheWorldAgainKeepsOnlyTheNewWorldsWaterfallSounds)
{
    ASSERT_TRUE(EnsureOfflineWorld());
    YorvuEngine& e = Engine();
    ASSERT_NE(e.soundManager, nullptr);
    YSoundManager& sounds = *e.soundManager;
    ASSERT_NE(e.world->environment, nullptr);
    std::vector<int32_t> left;
    for (int32_t index : e.world->environment->waterfallSounds) {
        const YSound* waterfall = sounds.SoundAt(SoundKindEmitter, index);
        ASSERT_NE(waterfall, nullptr);
        ASSERT_NE(waterfall->buffer, nullptr);
        left.push_back(index);
    }

    // Out of the world, with a new player as the return to the login window
    // leaves it; then the offline entry again.
    e.DestroyWorld();
    delete e.player;
    e.player = new YorvuPlayer(0);
    e.clientState.SetLoading(false);
    e.clientState.SetWorldLoaded(false);
    e.clientState.SetEnteredWorld(false);
    e.clientState.ClearWorldLoadRequest();
    e.clientState.TakeScreenModeRequest();
    for (int32_t index : left) {
        const YSound* gone = sounds.SoundAt(SoundKindEmitter, index);
        ASSERT_NE(gone, nullptr) << "the record stays, the indices after it hold";
        EXPECT_EQ(gone->buffer, nullptr);
        EXPECT_EQ(gone->positionSource, &gone->ownPosition);
    }
    ASSERT_TRUE(EnsureOfflineWorld());
    for (int i = 0; i < 5; ++i)
        PacedFrame();
    const WorldEnvironment& now = *e.world->environment;
    for (int32_t i = 0; i < 3; ++i) {
        const YSound* waterfall = sounds.SoundAt(SoundKindEmitter, now.waterfallSounds[i]);
        ASSERT_NE(waterfall, nullptr);
        EXPECT_TRUE(waterfall->IsPlaying()) << i;
        EXPECT_EQ(waterfall->positionSource, &now.waterfallEmitters[i]);
        EXPECT_EQ(std::count(left.begin(), left.end(), now.waterfallSounds[i]), 0);
    }
    // Every 3D emitter that follows a vector of its owner follows the new
    // environment's.
    int32_t following = 0;
    for (const std::unique_ptr<YSound>& sound : *sounds.GetList(SoundKindEmitter)) {
        if (sound->references == 0)
            continue;
        ++following;
        EXPECT_TRUE(sound->positionSource >= &now.waterfallEmitters[0] &&
                    sound->positionSource <= &now.waterfallEmitters[2])
            << sound->name.c_str();
    }
    EXPECT_EQ(following, 3);
    EXPECT_EQ(errorBoxes->Dismissed(), 0) << errorBoxes->LastText();
}

namespace {

constexpr uint32_t OnlinePlayerId = 4711;

MessageBytes EnterWorld(uint32_t playerId, int32_t sector, float x, float y, float z)
{
    YPosition place;
    place.sector = sector;
    place.x = x;
    place.y = y;
    place.z = z;
    return EnterWorldMessage(playerId, place, 1700000000u);
}

// The sample ground at a corner of the start sector (its height there is
// exact).
float StartGround(int32_t x, int32_t z) { return SampleGroundTenths(52 * 512 + x, 5 * 512 + z) / 10.0f; }

// A scene frame of the engine's device, its picture taken before it is
// presented. The player measures the characters' size on screen but is
// not drawn itself.
std::vector<uint32_t> CapturedFrame(YorvuEngine& e, const char* png, int32_t* width, int32_t* height)
{
    CapturingServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
    services.pngName = png;
    services.player = e.player;
    services.playerSwitch = false;
    services.cameraMode = e.camera->mode;
    SceneSettings settings;
    settings.terrainDistance = e.options.terrainDistance;
    SceneFrameState state;
    state.worldReady = true;
    state.hasPlayer = true;
    state.screenMode = 1;
    state.worldWidth = e.world->worldWidth;
    state.sectorSize = static_cast<float>(e.world->cellsPerSector * e.world->cellSize);
    SceneFrameResult result;
    EXPECT_TRUE(RenderSceneFrame(settings, state, services, result));
    if (width != nullptr)
        *width = services.width;
    if (height != nullptr)
        *height = services.height;
    return services.pixels;
}

void RunFrames(YorvuEngine& e, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

// Paced frames until the player, having moved, comes to rest (a frame
// leaves it where the one before did), or count frames.
void RunFramesUntilStill(YorvuEngine& e, int32_t count)
{
    YPosition last = e.player->position;
    bool moved = false;
    for (int32_t i = 0; i < count; ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const YVector3 step = e.player->position.Difference(last);
        const bool still = std::fabs(step.x) < 1e-4f && std::fabs(step.y) < 1e-4f && std::fabs(step.z) < 1e-4f;
        if (moved && still)
            return;
        moved = moved || !still;
        last = e.player->position;
    }
}

} // namespace

// Online play into the sample world, the server being the scripted peer: a
// character it spawns shows the lantern it gives it (119) in its right hand;
// a wall of its sector objects (45) stops the walking player; a crate of its
// item objects (49) carries the player; knocked out (139), the player sees
// the world in grey until revived (159).
TEST_F(SampleWorld, OnlineTheServersObjectsStopAndCarryThePlayerAndACharacterShowsItsLantern)
{
    // Out of the offline world, as a return to the login window leaves it:
    // no world and a new player, whose model holds nothing of the old
    // world's animations.
    YorvuEngine& e = Engine();
    e.DestroyWorld();
    delete e.player;
    e.player = new YorvuPlayer(0);
    e.clientState.SetLoading(false);
    e.clientState.SetWorldLoaded(false);
    e.clientState.SetWorldReady(false);
    e.clientState.SetEnteredWorld(false);
    e.clientState.ClearWorldLoadRequest();
    e.clientState.TakeScreenModeRequest();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
    ASSERT_TRUE(SetScrambleKey(TestScrambleKey));
    SteamAPI_Shutdown();
    ASSERT_TRUE(SteamLayerConfigure("ticket=00112233\nticket_result=ok\n"));
    ASSERT_TRUE(SteamAPI_Init());
    e.options.offlineMode = false;
    e.keepAliveWaitMs = 30000;
    TextCopy(e.serverAddress, "127.0.0.1");
    e.clientState.SetConnectionState(0);

    // The player enters at the sample start facing +z (yaw 0). A character
    // stands 6 ahead and 2 to the left, facing the player; the wall (a crate
    // four times its size, 3.2 wide) has its near face 1.4 ahead; the crate
    // stands 5 to the right.
    const int32_t sx = static_cast<int32_t>(SampleStartX), sz = static_cast<int32_t>(SampleStartZ);
    SpawnFields walker;
    walker.id = 6001;
    walker.sector = SampleStartSector;
    walker.x = static_cast<float>(sx - 2);
    walker.y = 0.0f;
    walker.z = static_cast<float>(sz + 6);
    walker.yaw = 3.1415927f;
    walker.halfY = 0.9f;
    // The sample human's looks (in message order: 0, 1, gender, body
    // variant, head, skin colour, eyes, hair, hair colour, beard).
    const int32_t looks[10] = {0, 0, 0, 3, 2, static_cast<int32_t>(0xFFE0B496u), 1, 1, 2, 1};
    std::copy(std::begin(looks), std::end(looks), walker.looks);
    ItemFixture lantern;
    lantern.itemId = 7001;
    lantern.classId = 1006;
    lantern.slot = 32;
    lantern.link = 32;
    lantern.flags[1] = 1;
    lantern.name = "Lantern";
    SectorObjectFixture wall;
    wall.id = 7101;
    wall.classId = 1002;
    wall.position = YVector3(static_cast<float>(sx), StartGround(sx, sz + 3), static_cast<float>(sz + 3));
    wall.scale = 4.0f;
    const float crateGround = StartGround(sx + 5, sz);
    YPosition cratePlace;
    cratePlace.sector = SampleStartSector;
    cratePlace.x = static_cast<float>(sx + 5);
    cratePlace.y = crateGround;
    cratePlace.z = static_cast<float>(sz);
    ItemFixture crate;
    crate.itemId = 7201;
    crate.classId = 1002;
    crate.flags[1] = 1;
    crate.name = "Crate";

    // The loader reads the sample zones as an offline entry does, which may
    // take a while on a busy machine: long enough, there, for the client's
    // keep-alive (id 1) after 30 s without a word from the server. The
    // waits below (the peer's, the loading's, the handlers') only guard
    // against a hang, far above what any takes.
    constexpr int32_t HangGuardSeconds = 300;
    std::atomic<int> stage{0};
    ScriptedServerPeer peer;
    peer.Timeout(HangGuardSeconds * 1000)
        .Ignore(1)
        .Expect(6)
        .Send(LoginReply(0))
        .Accept(2)
        .Expect(18)
        .Send(EnterWorld(OnlinePlayerId, SampleStartSector, SampleStartX, StartGround(sx, sz), SampleStartZ))
        .Expect(34)
        .Send(BuildMessage(31))
        .Expect(30)
        .WaitUntil([&] { return stage.load() >= 1; })
        .Send(SpawnMessage(walker))
        .WaitUntil([&] { return stage.load() >= 2; })
        .Send(InventoryAddMessage(walker.id, lantern))
        .WaitUntil([&] { return stage.load() >= 3; })
        .Send(WriteObjectBatchMessage(SampleStartSector, {wall}))
        .Send(ObjectUpdateMessage(cratePlace, crate))
        // The walk and the crate take their frames first.
        .Timeout(600000)
        .WaitUntil([&] { return stage.load() >= 4; })
        .Send(BuildMessage(139, ByteWriter().U32(OnlinePlayerId).F32(30.0f).F32(60.0f)))
        .WaitUntil([&] { return stage.load() >= 5; })
        .Send(BuildMessage(159, ByteWriter().U32(OnlinePlayerId)));
    // The interface's root builder makes no windows yet; an accepted login
    // goes on to the character screen only where the link window (2) is.
    struct LinkWindow {
        explicit LinkWindow(DXInterface& ui) : windows(ui.panels), added(ui.FindPanel(2) == nullptr)
        {
            panel.id = 2;
            if (added)
                windows.push_back(&panel);
        }
        ~LinkWindow()
        {
            if (added)
                windows.erase(std::remove(windows.begin(), windows.end(), &panel), windows.end());
        }
        DXPanel panel;
        std::vector<DXPanel*>& windows;
        bool added;
    } linkWindow(*e.renderer->ui);
    ASSERT_TRUE(peer.Start());
    e.serverPort = peer.Port();
    ASSERT_TRUE(e.Play());
    SteamAPI_RunCallbacks();
    ASSERT_TRUE(WaitFor([&] { return e.clientState.IsLoading(); }, HangGuardSeconds * 1000))
        << peer.Finish(100).message();
    const auto loadEnd = std::chrono::steady_clock::now() + std::chrono::seconds(HangGuardSeconds);
    while (e.clientState.IsLoading() && std::chrono::steady_clock::now() < loadEnd) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(e.clientState.IsWorldReady()) << peer.Finish(100).message();
    ASSERT_NE(e.world, nullptr);
    YorvuWorld& world = *e.world;
    RunFrames(e, 5);

    // The character, then its lantern: a frame of each.
    stage = 1;
    // The handlers run on the reader threads under the engine lock.
    auto holds = [&e](const std::function<bool()>& condition) {
        return WaitFor(
            [&] {
                YScopedLock hold(e.engineLock);
                return condition();
            },
            HangGuardSeconds * 1000);
    };
    ASSERT_TRUE(holds([&] {
        const YorvuCreature* spawned = world.GetCharacterById(walker.id);
        return spawned != nullptr && spawned->model != nullptr;
    })) << "the sample human";
    YorvuCreature& character = *world.GetCharacterById(walker.id);
    RunFrames(e, 3);
    const std::vector<uint32_t> without = CapturedFrame(e, "sample_online_character.png");
    stage = 2;
    ASSERT_TRUE(holds([&] { return character.model->attached[AttachedIndexOfSlot(32)] != nullptr; }));
    RunFrames(e, 3);
    const std::vector<uint32_t> with = CapturedFrame(e, "sample_online_lantern.png");
    ASSERT_EQ(with.size(), without.size());
    ASSERT_FALSE(with.empty());
    // The lantern hangs from where the draw put it, 0.125 above its middle.
    const YObject& held = *character.model->attached[AttachedIndexOfSlot(32)];
    const YVector3 middle(held.carriedPosition.x, held.carriedPosition.y - 0.125f, held.carriedPosition.z);
    EXPECT_NEAR(held.carriedPosition.y, character.position.y + 1.02f - 0.04f, 0.1f) << "at the right hand";
    const YVector4 clip = TransformHomogeneous(middle, e.camera->viewProjection);
    ASSERT_GT(clip.w, 0.0f) << "the lantern ahead of the camera";
    D3DSURFACE_DESC desc = {};
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(e.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    back->GetDesc(&desc);
    back->Release();
    const int32_t width = static_cast<int32_t>(desc.Width), height = static_cast<int32_t>(desc.Height);
    const int32_t px = static_cast<int32_t>((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(width));
    const int32_t py = static_cast<int32_t>((1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(height));
    ASSERT_TRUE(px >= 0 && px < width && py >= 0 && py < height) << px << ", " << py;
    // The character itself is drawn: its chest in both frames.
    const YVector4 chest = TransformHomogeneous(
        YVector3(character.position.x, character.position.y + 1.3f, character.position.z), e.camera->viewProjection);
    ASSERT_GT(chest.w, 0.0f);
    const int32_t cx = static_cast<int32_t>((chest.x / chest.w + 1.0f) * 0.5f * static_cast<float>(width));
    const int32_t cy = static_cast<int32_t>((1.0f - chest.y / chest.w) * 0.5f * static_cast<float>(height));
    ASSERT_TRUE(cx >= 0 && cx < width && cy >= 0 && cy < height) << cx << ", " << cy;
    EXPECT_NE(without[static_cast<size_t>(cy) * width + cx] & 0xFFFFFFu, 0u) << "the character's chest";
    const uint32_t before = without[static_cast<size_t>(py) * width + px];
    const uint32_t after = with[static_cast<size_t>(py) * width + px];
    EXPECT_NE(after, before) << "the lantern at " << px << ", " << py;
    const int32_t r = after >> 16 & 0xFF, g = after >> 8 & 0xFF, b = after & 0xFF;
    EXPECT_TRUE(r > b + 40 && g > b + 20) << "the lantern's yellow: " << PixelRgb(after);

    // The wall and the crate.
    stage = 3;
    ASSERT_TRUE(WaitFor(
        [&] {
            e.Frame();
            YScopedLock hold(e.engineLock);
            return world.FindServerObject(wall.id, false) != nullptr &&
                   world.FindServerObject(static_cast<uint32_t>(crate.itemId), true) != nullptr;
        },
        HangGuardSeconds * 1000));
    const YPosition start = e.player->position;
    e.player->requests.autoMove = 1;
    // Frames until the player has walked and then stands still, at most
    // a second and a half of them.
    RunFramesUntilStill(e, 90);
    e.player->requests.autoMove = 0;
    e.Frame();
    const YVector3 walked = e.player->position.Difference(start);
    EXPECT_GT(walked.z, 0.6f) << "the player walked up to the wall";
    EXPECT_LT(walked.z, 1.4f) << "and stopped at it";
    EXPECT_NEAR(walked.x, 0.0f, 0.2f);

    // Set down above the crate, off its top's diagonal: it stands on it.
    const float crateTop = crateGround + 0.8f;
    YPosition above = cratePlace;
    above.x += 0.2f;
    above.z += 0.1f;
    above.y = crateTop + 0.4f;
    e.player->position = above;
    e.player->previousPosition = above;
    RunFramesUntilStill(e, 30);
    EXPECT_NEAR(e.player->position.y, crateTop, 0.05f) << "on the crate";
    EXPECT_EQ(e.player->groundSurface, 150u);

    // Knocked out by the server (139) with half a minute on the death
    // timer, the player sees the engine's frame in grey through the
    // post-process colour transform; revived (159), in colour again.
    ASSERT_NE(world.postProcessChain, nullptr);
    ASSERT_FALSE(e.options.hdr);
    auto engineFrame = [&e](const char* png) {
        CapturingServices services(*e.renderer, e.world, e.camera, e.sceneCull, e.player->position.sector);
        services.pngName = png;
        RenderEngineScene(e, services);
        return services.pixels;
    };
    // The share of the picture's pixels whose channels lie within 6 of each
    // other, above the chat console: the interface keeps its colours.
    const DXPanel* console = e.renderer->ui != nullptr ? e.renderer->ui->FindPanel(4) : nullptr;
    const size_t worldRows = console != nullptr && console->open != 0
                                 ? static_cast<size_t>(std::max(0.0f, console->windowRect.top))
                                 : static_cast<size_t>(e.renderer->window.height);
    auto greyShare = [&e, worldRows](const std::vector<uint32_t>& pixels) {
        const size_t count = std::min(pixels.size(), worldRows * static_cast<size_t>(e.renderer->window.width));
        size_t grey = 0;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t p = pixels[k];
            const int32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            grey += std::max({r, g, b}) - std::min({r, g, b}) <= 6 ? 1 : 0;
        }
        return count == 0 ? 0.0 : static_cast<double>(grey) / static_cast<double>(count);
    };
    const double colourShare = greyShare(engineFrame("sample_online_awake.png"));
    EXPECT_LT(colourShare, 0.5) << "sky and land in colour";
    // Frames go on while the knock-out and the revival come.
    auto framesUntil = [&e](const std::function<bool()>& condition) {
        return WaitFor(
            [&] {
                e.Frame();
                YScopedLock hold(e.engineLock);
                return condition();
            },
            20000);
    };
    stage = 4;
    ASSERT_TRUE(framesUntil([&] { return e.player->unconscious != 0; }));
    EXPECT_GT(e.player->deathTimer, 3.0f);
    EXPECT_GT(greyShare(engineFrame("sample_online_knocked_out.png")), 0.9) << "the world in grey";
    stage = 5;
    ASSERT_TRUE(framesUntil([&] { return e.player->unconscious == 0; }));
    EXPECT_NEAR(greyShare(engineFrame("sample_online_revived.png")), colourShare, 0.1) << "in colour again";

    EXPECT_TRUE(peer.Finish(60000));
    e.clientState.SetConnectionState(YClientState::ConnectionLost);
    e.CloseConnections(false);
    e.clientState.SetConnectionState(0);
    SteamAPI_Shutdown();
    SteamLayerConfigure(nullptr);
    WSACleanup();
}
