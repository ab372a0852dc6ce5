// The water surfaces of a sector's patches: which patches own one, what it
// holds (its last row and column from the next patch's cells), how rewrites
// make, refill and drop it, and which surfaces a frustum sees.
#include "terrain/patches/terrain_sector_fixture.h"

#include "core/math/frustum.h"
#include "core/math/view_matrices.h"
#include "world/water/water_vertex_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t Sector = 3281;

class TerrainPatchWater : public TerrainSectorFixture {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_HOST_BUFFERS();
        TerrainSectorFixture::SetUp();
    }
    // A pond: the square of n cells from (x, z) at level over the ground 0.
    static void Pond(GridCells& cells, int32_t x, int32_t z, int32_t n, float level)
    {
        for (int32_t i = x; i < x + n; ++i)
            for (int32_t j = z; j < z + n; ++j)
                cells.Water(i, j) = level;
    }
    // The height of the surface's vertex over cell (u, v) of its patch.
    static float HeightAt(const WaterSectorMesh& water, int32_t u, int32_t v)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWaterVertexBuffer(water.vertexBuffer, bytes));
        const size_t at = static_cast<size_t>(u * WaterSectorMesh::GridSide + v) * sizeof(WaterGridVertex);
        if (bytes.size() < at + sizeof(WaterGridVertex))
            return -1.0e9f;
        WaterGridVertex vertex;
        std::memcpy(&vertex, bytes.data() + at, sizeof vertex);
        return vertex.height;
    }
    static std::vector<bool> Wet(const DXTerrainSector& terrain)
    {
        std::vector<bool> wet;
        for (const TerrainPatch& patch : terrain.patches)
            wet.push_back(patch.water != nullptr);
        return wet;
    }
};

} // namespace

TEST_F(TerrainPatchWater, OnlyPatchesWithWaterOwnASurfaceReadingTheNextPatchAtTheirFarEdge)
{
    // Patches in order (0, 0), (1, 0), (0, 1), (1, 1).
    GridCells cells(256, 1, Sector);
    Pond(cells, 10, 20, 3, 5.0f);     // inside patch (0, 0)
    cells.Water(128, 40) = 2.0f;      // patch (1, 0)'s first column: (0, 0)'s last
    cells.Height(200, 200) = 3.0f;    // water under the ground stays dry
    cells.Water(200, 200) = 2.5f;
    auto terrain = Build(cells);

    EXPECT_EQ(Wet(*terrain), (std::vector<bool>{true, true, false, false}));
    const WaterSectorMesh& first = *terrain->patches[0].water;
    ASSERT_NE(first.vertexBuffer, nullptr);
    EXPECT_EQ(first.sectorIndex, Sector);
    EXPECT_EQ(first.empty, 0);
    EXPECT_FLOAT_EQ(HeightAt(first, 11, 21), 5.0f);
    EXPECT_FLOAT_EQ(HeightAt(first, 128, 40), 2.0f) << "the next patch's cell";
    EXPECT_FLOAT_EQ(HeightAt(first, 0, 0), GridCells::NoWater);
    EXPECT_FLOAT_EQ(first.bounds.minimum.x, 0.0f);
    EXPECT_FLOAT_EQ(first.bounds.maximum.x, 128.0f);
    EXPECT_FLOAT_EQ(first.bounds.maximum.y, 5.0f);
    const WaterSectorMesh& second = *terrain->patches[1].water;
    EXPECT_FLOAT_EQ(second.bounds.minimum.x, 128.0f);
    EXPECT_FLOAT_EQ(second.bounds.minimum.z, 0.0f);
    EXPECT_FLOAT_EQ(HeightAt(second, 0, 40), 2.0f);

    // The far edge alone does not make a patch wet: it is the next patch's
    // (or a sector's not yet loaded).
    GridCells edge(256, 1, Sector);
    edge.Water(128, 40) = 2.0f;
    edge.Water(40, 128) = 2.0f;
    EXPECT_EQ(Wet(*Build(edge)), (std::vector<bool>{false, true, true, false}));

    // Water level with the ground counts as water.
    GridCells level(128, 1, Sector);
    level.Height(7, 7) = 4.0f;
    level.Water(7, 7) = 4.0f;
    EXPECT_EQ(Wet(*Build(level)), (std::vector<bool>{true}));
}

TEST_F(TerrainPatchWater, RewritesMakeRefillAndDropTheSurface)
{
    GridCells cells(256, 1, Sector);
    Pond(cells, 10, 20, 3, 5.0f);
    auto terrain = Build(cells);
    ASSERT_EQ(Wet(*terrain), (std::vector<bool>{true, false, false, false}));
    const IDirect3DVertexBuffer9* buffer = terrain->patches[0].water->vertexBuffer;

    // A height change of a dry patch with new water makes its surface.
    Pond(cells, 150, 150, 2, 1.5f);
    terrain->UpdateHeightArea(150, 150, 2, 2);
    EXPECT_EQ(Wet(*terrain), (std::vector<bool>{true, false, false, true}));
    EXPECT_FLOAT_EQ(terrain->patches[3].water->bounds.maximum.y, 1.5f);

    // A new level refilled in place, without a height change.
    Pond(cells, 10, 20, 3, 7.0f);
    EXPECT_TRUE(terrain->RebuildPatchWater(0, 0));
    EXPECT_EQ(terrain->patches[0].water->vertexBuffer, buffer);
    EXPECT_FLOAT_EQ(HeightAt(*terrain->patches[0].water, 11, 21), 7.0f);

    // Ground raised over the pond: no water left, no surface.
    for (int32_t i = 10; i < 13; ++i)
        for (int32_t j = 20; j < 23; ++j)
            cells.Height(i, j) = 9.0f;
    terrain->UpdateHeightArea(10, 20, 3, 3);
    EXPECT_EQ(Wet(*terrain), (std::vector<bool>{false, false, false, true}));
}

TEST_F(TerrainPatchWater, AFrustumSeesTheSurfacesWhoseBoxesMovedByTheOriginMeetIt)
{
    // Water in every patch of a 4 x 4 sector but (1, 1).
    GridCells cells(512, 1, Sector);
    for (int32_t column = 0; column < 4; ++column)
        for (int32_t row = 0; row < 4; ++row)
            if (column != 1 || row != 1)
                cells.Water(128 * column + 64, 128 * row + 64) = 1.0f;
    auto terrain = Build(cells);

    // Seen from above over x and z.
    auto seen = [&](float x0, float x1, float z0, float z1) {
        const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
        const YMatrix4 view = LookAtLH(YVector3(cx, 1000.0f, cz), YVector3(cx, 0.0f, cz), YVector3(0.0f, 0.0f, 1.0f));
        YFrustum frustum;
        frustum.Build(MatrixProduct(view, OrthoLH(x1 - x0, z1 - z0, 1.0f, 2000.0f)));
        std::vector<WaterSectorMesh*> out;
        terrain->CollectVisibleWater(frustum, out);
        std::vector<int32_t> patches;
        for (WaterSectorMesh* water : out)
            for (size_t p = 0; p < terrain->patches.size(); ++p)
                if (terrain->patches[p].water.get() == water)
                    patches.push_back(static_cast<int32_t>(p));
        return patches;
    };
    const struct {
        const char* name;
        float x0, x1, z0, z1;
        YVector3 origin;
        std::vector<int32_t> patches;
    } cases[] = {
        {"the whole sector", -10.0f, 520.0f, -10.0f, 520.0f, {}, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"one patch", 300.0f, 370.0f, 400.0f, 500.0f, {}, {14}},
        {"the dry patch", 140.0f, 250.0f, 140.0f, 250.0f, {}, {}},
        {"beside the sector", 600.0f, 900.0f, 0.0f, 512.0f, {}, {}},
        {"the sector one east", 600.0f, 880.0f, 0.0f, 100.0f, {512.0f, 0.0f, 0.0f}, {0, 1, 2}},
        {"the sector one north", 300.0f, 370.0f, -500.0f, -420.0f, {0.0f, 0.0f, -512.0f}, {2}},
    };
    for (const auto& c : cases) {
        terrain->origin = c.origin;
        EXPECT_EQ(seen(c.x0, c.x1, c.z0, c.z1), c.patches) << c.name;
    }
}
