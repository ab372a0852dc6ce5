// The sample world as the client reads it: the generator's set written into a
// working folder of its own, the client started there in this process
// without protocol.cfg, every file read back through the client's own
// readers, and offline play into the sample world with its frames kept as
// PNG files under build/ (this program's working folder).
#include "sample_world/sample_world.h"

#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/files/packer.h"
#include "data/game_data.h"
#include "entities/animation/animation_file.h"
#include "entities/animation/character.h"
#include "entities/animation/character_animation.h"
#include "entities/animation/skeleton_load.h"
#include "entities/player.h"
#include "environment/sky/sky_dome.h"
#include "render/effects/effect_registry.h"
#include "render/font/font.h"
#include "core/math/projection.h"
#include "render/camera.h"
#include "render/renderer.h"
#include "render/skinned/bone_palette.h"
#include "render/skinned/char_mesh_device.h"
#include "render/skinned/char_mesh_file.h"
#include "render/skinned/skin_mesh.h"
#include "render/skinned/character_texture_list.h"
#include "render/textures/texture_lookup.h"
#include "render/textures/texture_pack.h"
#include "net/engine_dispatch.h"
#include "render/scene/device_scene_services.h"
#include "render/scene/scene_render.h"
#include "support/mesh_writer.h"
#include "support/pixel_checks.h"
#include "support/message_box_dismisser.h"
#include "world/sectors/sector.h"
#include "world/terrain/terrain_bitmap.h"
#include "world/world.h"
#include "world/zones/zone_file.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include "render/cursor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines of the client's log, without their time stamps.
std::vector<std::string> ClientLogTexts()
{
    std::vector<std::string> texts;
    for (const fs::directory_entry& entry : fs::directory_iterator("Log")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            texts.push_back(line.size() > 25 && line[24] == ' ' ? line.substr(25) : line);
        }
    }
    return texts;
}

// The device's back buffer as 0x00RRGGBB pixels, rows top first, saved as
// a PNG in the program's working folder (under build/).
std::vector<uint32_t> BackBuffer(IDirect3DDevice9* device, const std::string& pngName, int32_t& width,
                                 int32_t& height)
{
    std::vector<uint32_t> pixels;
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return pixels;
    D3DSURFACE_DESC desc = {};
    back->GetDesc(&desc);
    width = static_cast<int32_t>(desc.Width);
    height = static_cast<int32_t>(desc.Height);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                      &copy, nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(back, copy))) {
        D3DXSaveSurfaceToFileA(("../" + pngName).c_str(), D3DXIFF_PNG, copy, nullptr, nullptr);
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize(static_cast<size_t>(width) * height);
            for (int32_t y = 0; y < height; ++y) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                for (int32_t x = 0; x < width; ++x)
                    pixels[static_cast<size_t>(y) * width + x] = row[x] & 0x00FFFFFFu;
            }
            copy->UnlockRect();
        }
    }
    if (copy != nullptr)
        copy->Release();
    back->Release();
    return pixels;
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

// The client started in the sample world's folder, without protocol.cfg.
class SampleWorld : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fs::remove_all("sample_run");
        std::string error;
        made = BuildSampleSet(set, error) && WriteSampleSet(set, "sample_run", error);
        madeError = error;
        if (!made)
            return;
        // As scripts/run lays out run/.
        fs::create_directories("sample_run/Log");
        fs::create_directories("sample_run/Save");
        fs::current_path("sample_run");
        errorBoxes = new MessageBoxDismisser("Error");
        started = Engine().Initialize(GetModuleHandleA(nullptr));
    }
    static void TearDownTestSuite()
    {
        if (started)
            Engine().Shutdown();
        delete errorBoxes;
        errorBoxes = nullptr;
        if (made)
            fs::current_path("..");
    }
    void SetUp() override
    {
        ASSERT_TRUE(made) << madeError;
        ASSERT_TRUE(started);
    }

    static SampleSet set;
    static bool made;
    static std::string madeError;
    static bool started;
    static MessageBoxDismisser* errorBoxes;
};

SampleSet SampleWorld::set;
bool SampleWorld::made = false;
std::string SampleWorld::madeError;
bool SampleWorld::started = false;
MessageBoxDismisser* SampleWorld::errorBoxes = nullptr;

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
        EXPECT_NE(text.rfind("Error", 0), 0u) << text;
        EXPECT_NE(text.rfind("Warning", 0), 0u) << text;
    }
    EXPECT_EQ(next, milestones.size()) << "milestones missing or out of order:\n" << log;
}

TEST_F(SampleWorld, EveryPackEntryLoadsAsWritten)
{
    size_t entries = 0;
    for (const SamplePack& pack : set.packs) {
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
            for (const WaterChunk& chunk : chunks)
                EXPECT_EQ(chunk.firstVertex + chunk.vertexCount, vertices.size() / WaterVertexSize);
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
        for (const SamplePack& sample : set.packs) {
            if (sample.name != pack)
                continue;
            for (const PackFixtureFile& file : sample.files) {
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

    for (const auto& font : {std::make_pair("Arial 16", 16u), std::make_pair("Tempus 48", 48u)}) {
        DXFont loaded(font.first, font.second, 1.0f);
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

// The device services of the scene render, keeping the back buffer before
// it is presented.
struct CapturingServices : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;
    bool Present() override
    {
        int32_t width = 0, height = 0;
        pixels = BackBuffer(device, pngName, width, height);
        return DeviceSceneServices::Present();
    }
    IDirect3DDevice9* device = nullptr;
    std::string pngName = "sample_world_objects.png";
    std::vector<uint32_t> pixels;
};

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

TEST_F(SampleWorld, OfflinePlayEntersTheSampleWorldWhereThePlayerStandsAndWalks)
{
    YorvuEngine& e = Engine();
    // What the login window's offline button does.
    e.options.offlineMode = true;
    ASSERT_TRUE(e.Play());
    for (int i = 0; i < 2000 && e.clientState.IsLoading(); ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(e.clientState.IsLoading()) << "the loader did not finish";
    ASSERT_TRUE(e.clientState.IsWorldReady());
    e.Frame();
    EXPECT_EQ(e.clientState.GetTakenScreenMode(), 1) << "the in-world screen mode";
    ASSERT_NE(e.world, nullptr);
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

    // Standing: a few frames, then the picture.
    for (int i = 0; i < 10; ++i)
        e.Frame();
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> standing = BackBuffer(e.device, "sample_world_standing.png", width, height);
    ASSERT_FALSE(standing.empty());
    EXPECT_GT(width, 0);

    // Walking: auto-move holds the forward key from frame to frame.
    ASSERT_NE(e.player, nullptr);
    const YPosition before = e.player->position;
    e.player->requests.autoMove = 1;
    for (int i = 0; i < 60; ++i) {
        e.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    e.player->requests.autoMove = 0;
    e.Frame();
    const YPosition after = e.player->position;
    ASSERT_EQ(after.sector, before.sector) << "a second's walk stays in the start's sector";
    EXPECT_GT(std::hypot(after.x - before.x, after.z - before.z), 0.5f) << "the player walked";
    EXPECT_NEAR(after.y, world.GetTerrainHeightXZ(after.sector, after.x, after.z), 0.5f) << "on the ground";
    const std::vector<uint32_t> walking = BackBuffer(e.device, "sample_world_walking.png", width, height);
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
    const size_t blackBefore = static_cast<size_t>(std::count(walking.begin(), walking.end(), 0u));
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
    CapturingServices services(e.renderer->device, e.world, e.camera, e.sceneCull, after.sector);
    services.renderer = e.renderer;
    services.device = e.renderer->device;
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
    const size_t blackAfter = static_cast<size_t>(std::count(objects.begin(), objects.end(), 0u));
    EXPECT_GT(blackBefore - std::min(blackBefore, blackAfter), objects.size() / 50)
        << "the objects cover at least 2 % of the picture";

    // The same frame in third person (the camera key's view from behind)
    // with the player handed to the pass: the player adds its pixels, its
    // chest among them where it projects.
    ASSERT_NE(e.camera, nullptr);
    e.camera->mode = DXCamera::FollowMode;
    // World entry gave the offline player the skin colour of its looks.
    EXPECT_EQ(e.player->skinMaterial.material.Diffuse.a, 1.0f);
    CapturingServices withPlayer(e.renderer->device, e.world, e.camera, e.sceneCull, after.sector);
    withPlayer.renderer = e.renderer;
    withPlayer.device = e.renderer->device;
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
    CapturingServices bareSky(e.renderer->device, e.world, e.camera, e.sceneCull, after.sector);
    bareSky.renderer = e.renderer;
    bareSky.device = e.renderer->device;
    bareSky.pngName = "sample_world_without_clouds.png";
    SceneSettings withoutClouds = settings;
    withoutClouds.drawClouds = false;
    EXPECT_TRUE(RenderSceneFrame(withoutClouds, state, bareSky, result));
    ASSERT_EQ(bareSky.pixels.size(), objects.size());
    size_t clouded = 0;
    for (size_t i = 0; i < topRows; ++i)
        clouded += PixelNear(bareSky.pixels[i], objects[i], 3) ? 0 : 1;
    EXPECT_GT(clouded, topRows / 20) << "clouds over at least 5 % of the sky";
    e.options.offlineMode = false;
}
