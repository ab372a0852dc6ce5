// The visible-patch walk over a 4 x 4 patch grid whose ring starts at row 1,
// column 2, and whose grid runs from x 256 of the player's sector into the
// sector east of it: patches found through top-down views of parts of it.
#include "render/scene/visible_patches.h"

#include "core/math/view_matrices.h"
#include "terrain/terrain_sector_mesh.h"
#include "world/collision/quadtree.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int32_t Player = 3281;
constexpr int32_t Side = 4;

struct PatchGridWorld : ::testing::Test {
    void SetUp() override
    {
        world.worldWidth = 80;
        world.cellsPerSector = 512;
        world.cellSize = 1;
        world.viewCells = 512;
        world.patchesPerSide = Side;
        world.patchRow = 1;
        world.patchCol = 2;
        world.patchTree.tree = new PatchQuadtree();
        ASSERT_TRUE(world.patchTree.tree->Build(512));
        world.patches.resize(Side * Side);
        for (int32_t j = 0; j < Side; ++j) {
            for (int32_t i = 0; i < Side; ++i) {
                auto* patch = new TerrainSectorMesh();
                // Logical column i from x 256 of the player's sector.
                const float x = 256.0f + 128.0f * static_cast<float>(i);
                patch->sectorIndex = x >= 512.0f ? Player + 1 : Player;
                const float local = x >= 512.0f ? x - 512.0f : x;
                const float z = 128.0f * static_cast<float>(j);
                patch->water.bounds.SetFromPoints(YVector3(local, 0.0f, z), YVector3(local + 128.0f, 10.0f, z + 128.0f));
                world.patches[RingIndex(i, j)] = patch;
            }
        }
    }
    void TearDown() override { world.ReleasePatchGrid(); }

    static int32_t RingIndex(int32_t i, int32_t j) { return ((1 + j) % Side) * Side + (2 + i) % Side; }

    // The patches seen from above over x and z in the player's frame.
    std::vector<VisiblePatch> Seen(float x0, float x1, float z0, float z1)
    {
        const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
        const YMatrix4 view = LookAtLH(YVector3(cx, 1000.0f, cz), YVector3(cx, 0.0f, cz), YVector3(0.0f, 0.0f, 1.0f));
        const YMatrix4 viewProjection = MatrixProduct(view, OrthoLH(x1 - x0, z1 - z0, 1.0f, 2000.0f));
        YFrustum frustum, nodeFrustum;
        frustum.Build(viewProjection);
        nodeFrustum.Build(MatrixProduct(TranslationMatrix(PatchRenderOrigin(world, Player)), viewProjection));
        std::vector<VisiblePatch> out;
        MarkVisiblePatches(world, nodeFrustum, frustum, Player, out);
        return out;
    }

    YorvuWorld world;
};

std::set<int32_t> IndicesOf(const std::vector<VisiblePatch>& patches)
{
    std::set<int32_t> indices;
    for (const VisiblePatch& p : patches)
        indices.insert(p.index);
    return indices;
}

} // namespace

TEST_F(PatchGridWorld, RenderOriginIsTheRingsFirstPatchCorner)
{
    const YVector3 origin = PatchRenderOrigin(world, Player);
    EXPECT_FLOAT_EQ(origin.x, 256.0f);
    EXPECT_FLOAT_EQ(origin.z, 0.0f);
    // Seen from the eastern sector the same corner lies one sector west.
    EXPECT_FLOAT_EQ(PatchRenderOrigin(world, Player + 1).x, 256.0f - 512.0f);
}

TEST_F(PatchGridWorld, PatchesInsideOutsideAndAcrossTheRingsWrap)
{
    struct Case {
        const char* name;
        float x0, x1, z0, z1;
        std::set<int32_t> expected;  // logical (i, j)
    };
    auto logical = [](std::initializer_list<std::pair<int32_t, int32_t>> cells) {
        std::set<int32_t> indices;
        for (const auto& c : cells)
            indices.insert(RingIndex(c.first, c.second));
        return indices;
    };
    const Case cases[] = {
        {"whole grid", 200.0f, 820.0f, -50.0f, 560.0f,
         logical({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                  {0, 2}, {1, 2}, {2, 2}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}})},
        // Columns 2 and 3 lie in the eastern sector and wrap to ring
        // columns 0 and 1.
        {"eastern sector, ring wrap", 530.0f, 700.0f, 10.0f, 500.0f,
         logical({{2, 0}, {3, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}, {3, 3}})},
        {"one patch", 300.0f, 370.0f, 400.0f, 500.0f, logical({{0, 3}})},
        {"west of the grid", -400.0f, 200.0f, 0.0f, 512.0f, {}},
        {"north of the grid", 256.0f, 768.0f, 600.0f, 900.0f, {}},
    };
    for (const Case& c : cases) {
        const std::vector<VisiblePatch> seen = Seen(c.x0, c.x1, c.z0, c.z1);
        EXPECT_EQ(IndicesOf(seen), c.expected) << c.name;
        for (size_t k = 0; k < seen.size(); ++k) {
            EXPECT_EQ(seen[k].patch, world.patches[static_cast<size_t>(seen[k].index)]) << c.name;
            if (k > 0) {
                EXPECT_LT(seen[k - 1].index, seen[k].index) << c.name << ": list order";
            }
        }
        // Marks of the frame: every patch visited or not, visible only
        // when listed.
        for (size_t k = 0; k < world.patches.size(); ++k)
            EXPECT_EQ(world.patches[k]->visible != 0, c.expected.count(static_cast<int32_t>(k)) == 1)
                << c.name << " patch " << k;
    }
}

TEST_F(PatchGridWorld, NoTreeOrNoPatchesListNothing)
{
    delete world.patchTree.tree;
    world.patchTree.tree = nullptr;
    EXPECT_TRUE(Seen(200.0f, 820.0f, -50.0f, 560.0f).empty());
}
