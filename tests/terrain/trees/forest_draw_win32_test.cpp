// The forest on the real device: the sample world's tree models loaded from
// "Environment" into managed buffers, drawn by the forest manager through
// our tree effects in the colour, depth and shadow passes, billboards at a
// distance, billboard buffers that survive a device reset, every geometry
// kind swaying in the manager's wind and fading towards its level of
// detail, the sample tree's change of level without a jump, and models
// and billboards made by the first draws after the device lock was not had
// in time. Frames are kept as PNG files in the program's working folder.
#include "terrain/trees/billboard_buffer.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"
#include "terrain/trees/sector_forest.h"

#include "core/files/packer.h"
#include "core/math/view_matrices.h"
#include "render/device/test_renderer_win32.h"
#include "render/textures/texture_pack.h"
#include "sample_world/sample_world.h"
#include "support/device_lock_holder.h"
#include "support/effect_fixture.h"
#include "support/writers/pack_writer.h"
#include "support/client/pixel_checks.h"
#include "support/tree_fixture.h"
#include "world/world_constants.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kSector = 3281;

class ForestDraw : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Arbor::SetRuntimeCoordinateSystemId(3);
        Arbor::SelectCoordinateSystem(3);
        SetPackLooseFiles(true);
        std::vector<PackFixtureFile> files = SampleTreeFiles();
        files.push_back({"Fixture.srt", TreeFixtureFile()});
        files.push_back({"Kinds.srt", WriteTreeFile(TreeKindsModel("sample_bark.dds", "sample_leaves_Aspen.dds"))});
        ASSERT_TRUE(packFiles.WriteLoose("Environment", files));
        for (const char* file : TreeEffectFiles)
            ASSERT_TRUE(WriteCompiledEffect(file, TreeEffectMacroList())) << file;
        device = renderer->device;
        manager.SetDevice(device);
        ASSERT_TRUE(manager.LoadEffects());
        for (int32_t species : {1, 2}) {
            auto* model = new DXArbor(device, &manager.textures);
            ASSERT_TRUE(model->Load(species, species == 1 ? "Aspen" : "DouglasFir", 0.3048f, 2, 1));
            manager.AddModel(model);
        }
        NewSector();
        manager.SetLodDistance(200.0f);
    }
    // A sector forest of the manager's models in place of the old one.
    void NewSector()
    {
        delete sector;
        sector = new DXArborForestSector();
        sector->AttachToForest(&manager);
        sector->sectorIndex = kSector;
        manager.AddSector(sector);
    }
    // The kinds model joins the manager's models, in a new sector forest.
    void AddKindsModel()
    {
        auto* kinds = new DXArbor(device, &manager.textures);
        ASSERT_TRUE(kinds->Load(9, "Kinds", 0.3048f, 2, 1));
        manager.AddModel(kinds);
        NewSector();
    }
    // The tree distance that gives a tree at distance d the level-of-detail
    // value v (near and far 0.2 and 0.8 of it, value linear in the square).
    static float DistanceForValue(float d, float v) { return d / std::sqrt(0.04f + 0.6f * (1.0f - v)); }
    // Steps of the wind clock, as the frames advance it.
    void Blow(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            manager.UpdateWind(0.05f);
    }
    void TearDown() override
    {
        delete sector;
        SetPackLooseFiles(false);
        RendererTest::TearDown();
    }
    // A tree of the message's scale 1 (3.28084 to the forest).
    void Plant(int32_t id, const char* model, float x, float z)
    {
        ASSERT_TRUE(sector->AddTreeInstance(id, model, YVector3(x, 0.0f, z), 0.3f, 3.28084f));
    }
    // The camera at eye toward at, and a sun from above and behind it.
    void Look(const YVector3& eye, const YVector3& at)
    {
        const YMatrix4 view = LookAtLH(eye, at, YVector3(0, 1, 0));
        const YMatrix4 projection = PerspectiveFovLH(0.9f, static_cast<float>(Width) / Height, 0.5f, 600.0f);
        device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(view.m));
        device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(projection.m));
        D3DLIGHT9 sun = {};
        sun.Type = D3DLIGHT_DIRECTIONAL;
        sun.Direction = {0.3f, -0.8f, 0.5f};
        device->SetLight(0, &sun);
        viewProjection = MatrixProduct(view, projection);
    }
    // Draws one pass on a black frame with a fresh depth buffer.
    void Draw(int32_t pass, const YVector3* reference = nullptr) { DrawForest(manager, pass, reference); }
    void DrawForest(DXArborForest& forest, int32_t pass, const YVector3* reference = nullptr)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        ASSERT_EQ(device->BeginScene(), D3D_OK);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        forest.Render(pass, reference, kSector);
        device->EndScene();
    }
    // Where a point of the sector lands on the screen.
    void Project(const YVector3& p, int32_t& x, int32_t& y) const
    {
        float v[4];
        for (int32_t c = 0; c < 4; ++c)
            v[c] = p.x * viewProjection.m[c] + p.y * viewProjection.m[4 + c] + p.z * viewProjection.m[8 + c] +
                   viewProjection.m[12 + c];
        x = static_cast<int32_t>((v[0] / v[3] + 1.0f) * 0.5f * Width);
        y = static_cast<int32_t>((1.0f - v[1] / v[3]) * 0.5f * Height);
    }
    // The back buffer, saved as a PNG; pixels 0xRRGGBB, rows top first.
    std::vector<uint32_t> Frame(const char* png)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(Width) * Height, 0);
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
            SUCCEEDED(device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                          nullptr)) &&
            SUCCEEDED(device->GetRenderTargetData(back, copy))) {
            D3DXSaveSurfaceToFileA(png, D3DXIFF_PNG, copy, nullptr, nullptr);
            D3DLOCKED_RECT locked = {};
            if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
                for (int32_t y = 0; y < Height; ++y) {
                    const uint32_t* row =
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                    for (int32_t x = 0; x < Width; ++x)
                        pixels[static_cast<size_t>(y) * Width + x] = row[x] & 0xFFFFFFu;
                }
                copy->UnlockRect();
            }
        }
        if (copy != nullptr)
            copy->Release();
        if (back != nullptr)
            back->Release();
        return pixels;
    }
    static size_t Lit(const std::vector<uint32_t>& pixels)
    {
        size_t lit = 0;
        for (uint32_t p : pixels)
            lit += p != 0 ? 1 : 0;
        return lit;
    }
    // Screen rectangle of a box of the sector, grown by margin pixels.
    struct Rect {
        int32_t left, top, right, bottom;
    };
    Rect Box(const YVector3& low, const YVector3& high, int32_t margin) const
    {
        Rect r = {Width, Height, -1, -1};
        for (int32_t corner = 0; corner < 8; ++corner) {
            const YVector3 p(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z);
            int32_t x = 0, y = 0;
            Project(p, x, y);
            r.left = std::min(r.left, x - margin);
            r.right = std::max(r.right, x + margin);
            r.top = std::min(r.top, y - margin);
            r.bottom = std::max(r.bottom, y + margin);
        }
        r.left = std::max(r.left, 0);
        r.top = std::max(r.top, 0);
        r.right = std::min(r.right, Width - 1);
        r.bottom = std::min(r.bottom, Height - 1);
        return r;
    }
    // Lit pixels of a frame in the rectangle.
    static size_t LitIn(const std::vector<uint32_t>& pixels, const Rect& r)
    {
        size_t lit = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y)
            for (int32_t x = r.left; x <= r.right; ++x)
                lit += pixels[static_cast<size_t>(y) * Width + x] != 0 ? 1 : 0;
        return lit;
    }
    // Pixels of the rectangle where two frames differ by more than the
    // tolerance in a channel.
    static size_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Rect& r,
                          int32_t tolerance = 0)
    {
        size_t changed = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y) {
            for (int32_t x = r.left; x <= r.right; ++x) {
                const size_t at = static_cast<size_t>(y) * Width + x;
                changed += PixelNear(a[at], b[at], tolerance) ? 0 : 1;
            }
        }
        return changed;
    }
    // The mean column of the lit pixels of the rectangle; -1 for none.
    static float CentreX(const std::vector<uint32_t>& pixels, const Rect& r)
    {
        double sum = 0.0;
        size_t lit = 0;
        for (int32_t y = r.top; y <= r.bottom; ++y) {
            for (int32_t x = r.left; x <= r.right; ++x) {
                if (pixels[static_cast<size_t>(y) * Width + x] != 0) {
                    sum += x;
                    ++lit;
                }
            }
        }
        return lit > 0 ? static_cast<float>(sum / static_cast<double>(lit)) : -1.0f;
    }
    static bool Green(uint32_t p) { return ((p >> 8) & 0xFF) > ((p >> 16) & 0xFF) + 10 && ((p >> 8) & 0xFF) > (p & 0xFF); }
    static bool Brown(uint32_t p) { return ((p >> 16) & 0xFF) > (p & 0xFF) + 10 && ((p >> 16) & 0xFF) > 25; }
    // Pixels around (x, y) that pass the test.
    static int32_t Around(const std::vector<uint32_t>& pixels, int32_t x, int32_t y, int32_t half, bool (*test)(uint32_t))
    {
        int32_t found = 0;
        for (int32_t j = y - half; j <= y + half; ++j) {
            for (int32_t i = x - half; i <= x + half; ++i) {
                if (i >= 0 && i < Width && j >= 0 && j < Height && test(pixels[static_cast<size_t>(j) * Width + i]))
                    ++found;
            }
        }
        return found;
    }

    StandardPackFiles packFiles;
    IDirect3DDevice9* device = nullptr;
    DXArborForest manager;
    DXArborForestSector* sector = nullptr;
    YMatrix4 viewProjection;
};

} // namespace

TEST_F(ForestDraw, ModelsHoldTheirVerticesInManagedBuffersOnTheDevice)
{
    DXArbor* fixture = new DXArbor(device, &manager.textures);
    ASSERT_TRUE(fixture->Load(9, "Fixture", 1.0f, 2, 1));
    manager.AddModel(fixture);
    const TreeGeometryKind kinds[4] = {TreeBranches, TreeFronds, TreeLeafCards, TreeLeafMeshes};
    const UINT sizes[4] = {4 * 100, 3 * 108, 12 * 104, 3 * 100};
    for (int32_t k = 0; k < 4; ++k) {
        IDirect3DVertexBuffer9* vertices = fixture->vertexBuffers[kinds[k]];
        ASSERT_NE(vertices, nullptr) << k;
        D3DVERTEXBUFFER_DESC desc = {};
        vertices->GetDesc(&desc);
        EXPECT_EQ(desc.Size, sizes[k]) << k;
        EXPECT_EQ(desc.FVF, TreeKindFvf(kinds[k])) << k;
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(fixture->indexBuffers[kinds[k]] != nullptr, kinds[k] != TreeLeafCards) << k;
    }
    // The branch buffer holds the builder's bytes; its indices are 32-bit.
    TreeKindData branches;
    BuildTreeMeshData(fixture->geometry.branchLevels, fixture->geometry.branchLevelCount, TreeBranches, branches);
    void* locked = nullptr;
    ASSERT_EQ(fixture->vertexBuffers[TreeBranches]->Lock(0, 0, &locked, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(locked, branches.vertices.data(), branches.vertices.size()), 0);
    fixture->vertexBuffers[TreeBranches]->Unlock();
    D3DINDEXBUFFER_DESC indexDesc = {};
    fixture->indexBuffers[TreeBranches]->GetDesc(&indexDesc);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX32);
    EXPECT_EQ(indexDesc.Size, 6u * 4u);
    // The fixture's textures are not in the pack: no index, no report.
    EXPECT_EQ(fixture->textureIndices, (std::vector<int32_t>{-1, -1}));
    // The sample aspen finds its textures, the fir shares the bark.
    const DXArbor* aspen = manager.FindModel("Aspen");
    const DXArbor* fir = manager.FindModel("DouglasFir");
    ASSERT_EQ(aspen->textureIndices.size(), 3u);
    for (int32_t index : aspen->textureIndices)
        EXPECT_GE(index, 0);
    EXPECT_EQ(fir->textureIndices[0], aspen->textureIndices[0]) << "one bark set in the manager's list";
}

TEST_F(ForestDraw, TheColourPassDrawsTrunksAndCrownsWhereTheTreesStand)
{
    Plant(1, "Aspen", 0.0f, 20.0f);
    Plant(2, "DouglasFir", 10.0f, 30.0f);
    sector->BuildRenderData();
    Look(YVector3(0, 4, -5), YVector3(0, 7, 20));
    Draw(TreeColourPass);
    const std::vector<uint32_t> frame = Frame("forest_colour.png");
    EXPECT_TRUE(reports.Take().empty());
    int32_t x = 0, y = 0;
    Project(YVector3(0, 2.5f, 20), x, y);
    EXPECT_GT(Around(frame, x, y, 2, Brown), 4) << "the aspen's trunk at " << x << ", " << y;
    Project(YVector3(0, 8.0f, 20), x, y);
    EXPECT_GT(Around(frame, x, y, 6, Green), 20) << "its crown at " << x << ", " << y;
    Project(YVector3(10, 9.0f, 30), x, y);
    EXPECT_GT(Around(frame, x, y, 6, Green), 20) << "the fir's crown at " << x << ", " << y;
    EXPECT_EQ(frame[5], 0u) << "the sky corner stays clear";

    // Without trees the frame stays black.
    sector->DeleteInstancesNear(0.0f, 20.0f);
    sector->DeleteInstancesNear(10.0f, 30.0f);
    Draw(TreeColourPass);
    EXPECT_EQ(Lit(Frame("forest_empty.png")), 0u);
}

TEST_F(ForestDraw, TheDepthPassWritesDepthOnlyAndTheShadowPassDepthAsColour)
{
    Plant(1, "Aspen", 0.0f, 20.0f);
    sector->BuildRenderData();
    Look(YVector3(0, 4, -5), YVector3(0, 7, 20));
    Draw(TreeDepthPass);
    EXPECT_EQ(Lit(Frame("forest_depth.png")), 0u) << "no colour written";
    // A white screen behind the trees, drawn with the depth test against
    // the pass's depth: the tree stays black.
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    manager.Render(TreeDepthPass, nullptr, kSector);
    struct Screen {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    const Screen quad[4] = {{0, 0, 0.999f, 1, 0xFFFFFFFF},
                            {Width, 0, 0.999f, 1, 0xFFFFFFFF},
                            {0, Height, 0.999f, 1, 0xFFFFFFFF},
                            {Width, Height, 0.999f, 1, 0xFFFFFFFF}};
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Screen));
    device->EndScene();
    const std::vector<uint32_t> behind = Frame("forest_depth_behind.png");
    int32_t x = 0, y = 0;
    Project(YVector3(0, 2.5f, 20), x, y);
    EXPECT_EQ(behind[static_cast<size_t>(y) * Width + x], 0u) << "the trunk's depth hides the screen behind it";
    EXPECT_EQ(behind[5], 0xFFFFFFu);

    const YVector3 eye(0, 4, -5);
    Draw(TreeShadowPass, &eye);
    const std::vector<uint32_t> shadow = Frame("forest_shadow.png");
    const uint32_t depth = shadow[static_cast<size_t>(y) * Width + x];
    EXPECT_NE(depth, 0u) << "depth as colour";
    EXPECT_EQ((depth >> 16) & 0xFF, depth & 0xFF) << "grey";
    EXPECT_EQ(State(D3DRS_DEPTHBIAS), 0u) << "biases back to 0 after the shadow pass";
}

TEST_F(ForestDraw, FarTreesAreBillboardsAndTheShadowPassDrawsNone)
{
    // A tree 150 units away with the tree distance 100: past the billboard
    // end, so no geometry but its billboard.
    manager.SetLodDistance(100.0f);
    Plant(1, "DouglasFir", 0.0f, 150.0f);
    sector->BuildRenderData();
    Look(YVector3(0, 6, 0), YVector3(0, 8, 150));
    Draw(TreeColourPass);
    const std::vector<uint32_t> frame = Frame("forest_billboard.png");
    int32_t x = 0, y = 0;
    Project(YVector3(0, 9.0f, 150), x, y);
    EXPECT_GT(Around(frame, x, y, 3, Green), 8) << "its billboard at " << x << ", " << y;
    Arbor::TreeCullResult result;
    TreeCameraState camera;
    YVector3 shift;
    YMatrix4 sectorView;
    TreePassView pass;
    device->GetTransform(D3DTS_VIEW, reinterpret_cast<D3DMATRIX*>(pass.view.m));
    device->GetTransform(D3DTS_PROJECTION, reinterpret_cast<D3DMATRIX*>(pass.projection.m));
    pass.Derive();
    pass.cameraSector = kSector;
    manager.CullSector(*sector, pass, shift, sectorView, camera, result);
    ASSERT_EQ(result.lods.size(), 2u);
    for (const auto& list : result.lods) {
        for (const Arbor::SInstanceLod& lod : list.second)
            EXPECT_EQ(lod.levels[TreeBranches], 255) << "no geometry level";
    }

    const YVector3 eye(0, 6, 0);
    Draw(TreeShadowPass, &eye);
    EXPECT_EQ(Lit(Frame("forest_billboard_shadow.png")), 0u) << "the shadow pass draws no billboard";
}

TEST_F(ForestDraw, BillboardBuffersShowTheirLastUploadAfterADeviceReset)
{
    DXRegistered<DXArborBillboardBuffer> buffer(device, 12);
    ASSERT_TRUE(buffer.Create());
    std::vector<TreeBillboardVertex> vertices(18);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {static_cast<float>(i), 1, 2, static_cast<float>(i % 4), 0.5f, 3, 1, 0};
    ASSERT_TRUE(buffer.Upload(vertices.data(), 18)) << "grows past its capacity";
    EXPECT_EQ(buffer.vertexCapacity, 18);
    DXDeviceObject::LoseAll();
    EXPECT_EQ(buffer.vertexBuffer, nullptr);
    DXDeviceObject::ResetAll();
    ASSERT_NE(buffer.vertexBuffer, nullptr);
    void* locked = nullptr;
    ASSERT_EQ(buffer.vertexBuffer->Lock(0, 18 * sizeof(TreeBillboardVertex), &locked, 0), D3D_OK);
    EXPECT_EQ(std::memcmp(locked, vertices.data(), 18 * sizeof(TreeBillboardVertex)), 0);
    buffer.vertexBuffer->Unlock();
    D3DVERTEXBUFFER_DESC desc = {};
    buffer.vertexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
    EXPECT_EQ(desc.FVF, TreeBillboardFvf);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
}

// The kinds model planted 12 units ahead: the middle of each kind's quad or
// cards, and the kinds' names.
namespace {

const YVector3 kKindsAt(0.0f, 0.0f, 12.0f);
const float kKindsX[4] = {-3.0f, -1.0f, 1.0f, 3.0f};
const char* const kKindNames[4] = {"branches", "fronds", "leaf meshes", "leaf cards"};

} // namespace

TEST_F(ForestDraw, EveryKindSwaysInTheWindHigherUpMoreAndStandsStillWithoutIt)
{
    AddKindsModel();
    ASSERT_TRUE(sector->AddTreeInstance(1, "Kinds", kKindsAt, 0.0f, 3.28084f));
    sector->BuildRenderData();
    Look(YVector3(0, 2, 0), YVector3(0, 2, 12));
    manager.SetWindStrength(1.0f);
    Blow(8.0f);
    Draw(TreeColourPass);
    const std::vector<uint32_t> before = Frame("forest_wind_before.png");
    Draw(TreeColourPass);
    EXPECT_EQ(Frame("forest_wind_again.png"), before) << "the same wind time draws the same frame";
    // Over a second and a half: how far each kind's middle moves across,
    // low (weight at most 0.5) and high (3.4 to 3.9).
    float lowest[4][2], highest[4][2];
    for (int32_t k = 0; k < 4; ++k) {
        lowest[k][0] = lowest[k][1] = 1e9f;
        highest[k][0] = highest[k][1] = -1e9f;
    }
    std::vector<uint32_t> after;
    for (int32_t step = 0; step < 10; ++step) {
        Blow(0.15f);
        Draw(TreeColourPass);
        after = Frame(step == 0 ? "forest_wind_after.png" : "forest_wind_later.png");
        for (int32_t k = 0; k < 4; ++k) {
            const float x = kKindsX[k];
            const Rect bands[2] = {Box(YVector3(x - 1.4f, 0.1f, 12.0f), YVector3(x + 1.4f, 0.5f, 12.0f), 0),
                                   Box(YVector3(x - 1.4f, 3.4f, 12.0f), YVector3(x + 1.4f, 3.9f, 12.0f), 0)};
            for (int32_t b = 0; b < 2; ++b) {
                const float centre = CentreX(after, bands[b]);
                lowest[k][b] = std::min(lowest[k][b], centre);
                highest[k][b] = std::max(highest[k][b], centre);
            }
        }
    }
    for (int32_t k = 0; k < 4; ++k) {
        const float x = kKindsX[k];
        const Rect whole = Box(YVector3(x - 1.4f, 0.0f, 12.0f), YVector3(x + 1.4f, 4.6f, 12.0f), 4);
        EXPECT_GT(LitIn(before, whole), 200u) << kKindNames[k] << " drawn";
        EXPECT_GT(Changed(before, after, whole), 100u) << kKindNames[k] << " move in the wind";
        const float low = highest[k][0] - lowest[k][0], high = highest[k][1] - lowest[k][1];
        EXPECT_GT(high, 4.0f) << kKindNames[k] << " sway across";
        EXPECT_GT(high, 2.0f * low) << kKindNames[k] << " sway more higher up";
    }

    // With the forest's wind off every wind rests: time changes nothing.
    sector->windEnabled = 0;
    Blow(0.1f);
    Draw(TreeColourPass);
    const std::vector<uint32_t> resting = Frame("forest_wind_rest.png");
    Blow(0.3f);
    Draw(TreeColourPass);
    EXPECT_EQ(Frame("forest_wind_rest_later.png"), resting);
}

TEST_F(ForestDraw, EveryKindFadesTowardsItsLevelOfDetailShape)
{
    AddKindsModel();
    ASSERT_TRUE(sector->AddTreeInstance(1, "Kinds", kKindsAt, 0.0f, 3.28084f));
    sector->BuildRenderData();
    sector->windEnabled = 0;
    Blow(0.1f);
    const YVector3 eye(0, 2, 0);
    Look(eye, YVector3(0, 2, 12));
    const float d = std::sqrt(2.0f * 2.0f + 12.0f * 12.0f);
    // One level: the fade is the value itself. Quads narrow to a quarter,
    // cards shrink to a quarter.
    const float values[3] = {1.0f, 0.6f, 0.2f};
    size_t lit[3][4] = {};
    for (int32_t v = 0; v < 3; ++v) {
        manager.SetLodDistance(v == 0 ? d / 0.19f : DistanceForValue(d, values[v]));
        Draw(TreeColourPass);
        const std::vector<uint32_t> frame = Frame(("forest_fade_" + std::to_string(v) + ".png").c_str());
        for (int32_t k = 0; k < 4; ++k)
            lit[v][k] = LitIn(frame, Box(YVector3(kKindsX[k] - 1.4f, 0.0f, 12.0f),
                                         YVector3(kKindsX[k] + 1.4f, 4.6f, 12.0f), 4));
    }
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_GT(lit[0][k], 200u) << kKindNames[k];
        EXPECT_GT(lit[0][k], lit[1][k] + lit[1][k] / 5) << kKindNames[k] << ": fade 0.6 smaller than 1";
        EXPECT_GT(lit[1][k], lit[2][k] + lit[2][k] / 5) << kKindNames[k] << ": fade 0.2 smaller than 0.6";
        EXPECT_GT(lit[2][k], lit[0][k] / 8) << kKindNames[k] << ": still there";
    }
}

// The sample aspen has two levels of trunk and crown: the crown fades from
// the first level's cards to the second's, larger and half as many, so the
// frame just before the change matches the one just after, while the
// frames through the first level differ.
TEST_F(ForestDraw, TheSampleTreeFadesBetweenItsLevelsWithoutAJump)
{
    Plant(1, "Aspen", 0.0f, 20.0f);
    sector->BuildRenderData();
    sector->windEnabled = 0;
    Blow(0.1f);
    const YVector3 eye(0, 5, -5);
    Look(eye, YVector3(0, 6, 20));
    const float d = std::sqrt(5.0f * 5.0f + 25.0f * 25.0f);
    const struct {
        float value;
        const char* png;
    } steps[] = {{1.0f, "forest_levels_near.png"},
                 {0.75f, "forest_levels_fading.png"},
                 {0.505f, "forest_levels_before_change.png"},
                 {0.495f, "forest_levels_after_change.png"}};
    std::vector<std::vector<uint32_t>> frames;
    for (const auto& step : steps) {
        manager.SetLodDistance(step.value == 1.0f ? d / 0.19f : DistanceForValue(d, step.value));
        Draw(TreeColourPass);
        frames.push_back(Frame(step.png));
    }
    // Changes beyond shades of the texture's filtering.
    const Rect tree = Box(YVector3(-4, 0, 17), YVector3(4, 12, 23), 8);
    const size_t crown = LitIn(frames[0], tree);
    ASSERT_GT(crown, 1000u);
    const int32_t shade = 24;
    EXPECT_GT(Changed(frames[0], frames[1], tree, shade), crown / 10) << "halfway through the first level";
    EXPECT_GT(Changed(frames[1], frames[2], tree, shade), crown / 10) << "to its end";
    EXPECT_GT(Changed(frames[0], frames[3], tree, shade), crown / 5) << "the second level differs from the first";
    EXPECT_LT(Changed(frames[2], frames[3], tree, shade), crown / 40) << "no jump at the change";
}

// Models loaded and billboard buffers made while another thread keeps the
// device lock past the bound (as the main thread does through a device
// loss) hold no buffers, and a frame then draws nothing; once the lock is
// free, the frame's turn for waiting textures and the first draws make
// them: the near aspen and the far fir's billboard show.
TEST_F(ForestDraw, TreesThatFindTheDeviceLockTakenAreMadeByTheFirstDrawsAfterIt)
{
    DXArborForest late;
    late.SetDevice(device);
    ASSERT_TRUE(late.LoadEffects());
    late.SetLodDistance(100.0f);
    auto lateSector = std::make_unique<DXArborForestSector>();
    Look(YVector3(0, 6, 0), YVector3(0, 8, 60));
    {
        DeviceLockHolder holder;
        for (int32_t species : {1, 2}) {
            auto* model = new DXArbor(device, &late.textures);
            ASSERT_TRUE(model->Load(species, species == 1 ? "Aspen" : "DouglasFir", 0.3048f, 2, 1));
            late.AddModel(model);
        }
        EXPECT_TRUE(late.models[0]->buffersWaiting);
        EXPECT_EQ(late.models[0]->vertexBuffers[TreeBranches], nullptr);
        lateSector->AttachToForest(&late);
        lateSector->sectorIndex = kSector;
        late.AddSector(lateSector.get());
        ASSERT_TRUE(lateSector->AddTreeInstance(1, "Aspen", YVector3(0.0f, 0.0f, 20.0f), 0.3f, 3.28084f));
        ASSERT_TRUE(lateSector->AddTreeInstance(2, "DouglasFir", YVector3(40.0f, 0.0f, 150.0f), 0.3f, 3.28084f));
        lateSector->BuildRenderData();
        DrawForest(late, TreeColourPass);
        EXPECT_EQ(Lit(Frame("forest_lock_held.png")), 0u);
    }
    CreateWaitingTextures();
    DrawForest(late, TreeColourPass);
    const std::vector<uint32_t> frame = Frame("forest_lock_free.png");
    EXPECT_FALSE(late.models[0]->buffersWaiting);
    EXPECT_NE(late.models[0]->vertexBuffers[TreeBranches], nullptr);
    int32_t x = 0, y = 0;
    Project(YVector3(0, 2.5f, 20), x, y);
    EXPECT_GT(Around(frame, x, y, 2, Brown), 4) << "the aspen's trunk at " << x << ", " << y;
    Project(YVector3(40, 9.0f, 150), x, y);
    EXPECT_GT(Around(frame, x, y, 3, Green), 8) << "the fir's billboard at " << x << ", " << y;
    EXPECT_TRUE(reports.Take().empty());
}
