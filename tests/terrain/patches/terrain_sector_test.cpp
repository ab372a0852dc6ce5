// A sector's terrain state: which patches a height change rewrites, the
// height stream (heights, normals, morph heights, the edge), the finest
// list's diagonals, and the blend tiles with their texels.
#include "terrain/patches/terrain_sector_fixture.h"

#include "world/terrain/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Checks what a sector writes to its host buffers when its cells change: heights, normals, morph
// heights, finest indices and blend tiles. Each test fills a grid, lets the fixture build the
// terrain from it, and reads the results through Vertex, Texel or the index list. Later edits go
// to the grid first and reach the terrain only through an update call for their area. The grid is
// declared before the terrain, so it outlives it.
class TerrainSectorTest : public TerrainSectorFixture {
protected:
    // Every test here builds a sector, so the buffer check stands once, ahead of the shared
    // tables.
    void SetUp() override
    {
        SKIP_WITHOUT_HOST_BUFFERS();
        TerrainSectorFixture::SetUp();
    }
    const TerrainHeightVertex& Vertex(DXTerrainSector& t, int32_t patch, int32_t x, int32_t z)
    {
        // x and z are local to the patch and run from 0 to 128 inclusive; the geometry tables
        // decide the order of vertices within a patch.
        return t.hostHeights[static_cast<size_t>(patch) * TerrainGridVertexCount + geometry.VertexAt(x, z)];
    }
    // The texel of blend texture t at (i, j) of a leaf's square.
    uint16_t Texel(const TerrainBlendTile& tile, int32_t t, int32_t i, int32_t j)
    {
        // The cell is null when the tile has no texture t, so t = 1 is only valid with more than
        // five surfaces. i runs along the atlas row and j down the rows, both up to the leaf's
        // size inclusive.
        const AtlasCell* cell = tile.blendCells[t];
        const YTextureAtlas& atlas = *cell->atlas;
        return atlas.hostTexels[static_cast<size_t>(cell->top + j) * atlas.textureSize + cell->left + i];
    }
};

}  // namespace

TEST_F(TerrainSectorTest, AHeightChangeOnAPatchBorderRewritesBothPatchesAndTheBounds)
{
    GridCells cells(256);
    auto terrain = Build(cells);
    EXPECT_EQ(terrain->maximumHeight, 0.0f);
    cells.Height(128, 5) = 12.5f;
    // Neighbouring patches each store their shared border, so cell (128, 5) is local x = 128 in
    // patch 0 and x = 0 in patch 1. Writing one copy alone would open a crack between them.
    terrain->UpdateHeightArea(128, 5, 1, 1);
    EXPECT_EQ(Vertex(*terrain, 0, 128, 5).height, 12.5f) << "column 0's last vertex";
    EXPECT_EQ(Vertex(*terrain, 1, 0, 5).height, 12.5f) << "column 1's first vertex";
    EXPECT_EQ(Vertex(*terrain, 2, 0, 5).height, 0.0f) << "row 1 is untouched";
    EXPECT_EQ(terrain->patches[1].maximumHeight, 12.5f);
    EXPECT_EQ(terrain->maximumHeight, 12.5f);
    const YBoundingVolume box = terrain->GetBounds();
    EXPECT_EQ(box.maximum.x, 256.0f);
    EXPECT_EQ(box.maximum.y, 12.5f);
}

TEST_F(TerrainSectorTest, NormalsMorphHeightsAndTheClampedEdge)
{
    GridCells cells(128);
    for (int32_t x = 0; x < 128; ++x)
        for (int32_t z = 0; z < 128; ++z)
            cells.Height(x, z) = 0.5f * static_cast<float>(x);  // a slope along x
    // A spike on the patch's centre sets its own height, 40, well apart from its morph height,
    // (63.5 + 0) / 2 = 31.75.
    cells.Height(64, 64) = 40.0f;
    auto terrain = Build(cells);

    // Normal (H(x-1) - H(x+1), 4, H(z-1) - H(z+1)) normalised.
    const TerrainHeightVertex& v = Vertex(*terrain, 0, 10, 10);
    // At x = 10 the slope gives 4.5 - 5.5 = -1, so the vector is (-1, 4, 0) and normalX about
    // -0.243; the tolerance covers the half float's rounding.
    const float length = std::sqrt(1.0f + 16.0f);
    EXPECT_NEAR(HalfToFloat(v.normalX), -1.0f / length, 1e-3f);
    EXPECT_NEAR(HalfToFloat(v.normalZ), 0.0f, 1e-3f);
    // Vertex x = 128 lies past the last cell: the edge cell's height.
    EXPECT_EQ(Vertex(*terrain, 0, 128, 0).height, 63.5f);
    // Morph heights: the corners keep their own; an edge midpoint takes its
    // two edge ends; a square's centre the ends of its diagonal.
    EXPECT_EQ(Vertex(*terrain, 0, 128, 128).morphHeight, 63.5f);
    EXPECT_EQ(Vertex(*terrain, 0, 1, 0).morphHeight, 0.5f * (1.0f + 0.0f)) << "(2, 0) and (0, 0)";
    EXPECT_EQ(Vertex(*terrain, 0, 64, 64).morphHeight, 0.5f * (63.5f + 0.0f)) << "(128, 128) and (0, 0)";
    EXPECT_EQ(Vertex(*terrain, 0, 64, 64).height, 40.0f);
}

TEST_F(TerrainSectorTest, TheFinestListTakesTheFlatterDiagonal)
{
    GridCells cells(128);
    cells.Height(0, 1) = 10.0f;  // raises the b corner of the first quad
    auto terrain = Build(cells);
    const uint16_t* finest = terrain->patches[0].hostIndices.data() + geometry.levelOffsets[7];
    // The quad (0, 0): a (0,0), b (0,1), c (1,0), d (1,1); |b - c| = 10 >
    // |d - a| = 0, so it turns to b, d, a, a, d, c.
    const uint16_t a = geometry.VertexAt(0, 0), b = geometry.VertexAt(0, 1);
    const uint16_t c = geometry.VertexAt(1, 0), d = geometry.VertexAt(1, 1);
    // The two triangles now share the edge a to d. Both index orders checked here wind the same
    // way, so a turn does not flip a face.
    EXPECT_EQ(std::vector<uint16_t>(finest, finest + 6), (std::vector<uint16_t>{b, d, a, a, d, c}));
    // A flat quad keeps its diagonal (a tie).
    const uint16_t* flat = finest + 6 * 128 * 128 - 6;
    const uint16_t fa = geometry.VertexAt(127, 127), fb = geometry.VertexAt(127, 128);
    EXPECT_EQ(flat[0], fa);
    EXPECT_EQ(flat[1], fb);
    // Turning back when the other diagonal becomes the steeper one.
    cells.Height(0, 1) = 0.0f;
    cells.Height(1, 1) = 20.0f;
    // The area covers all four corners: now |d - a| = 20 beats |b - c| = 0 and the shared edge is
    // b to c. The finest pointer is read again afterwards, so the update must rewrite the index
    // list in place.
    terrain->UpdateHeightArea(0, 0, 2, 2);
    EXPECT_EQ(std::vector<uint16_t>(finest, finest + 6), (std::vector<uint16_t>{d, c, b, b, c, a}));
}

TEST_F(TerrainSectorTest, BlendTilesByTheirSurfaces)
{
    struct Case {
        const char* what;
        void (*paint)(GridCells&);
    };
    {
        SCOPED_TRACE("one surface: one 128 leaf, every texel red, no second texture");
        GridCells cells(128, 7);
        auto terrain = Build(cells);
        const TerrainBlendTile& tile = *terrain->patches[0].blendTile;
        EXPECT_FALSE(tile.children);
        EXPECT_EQ(tile.GetSurfaceCount(), 1);
        EXPECT_EQ(tile.surfaces[0], 7);
        ASSERT_NE(tile.blendCells[0], nullptr);
        // A leaf of 128 cells has 129 texels a side, one for each vertex including the far edge,
        // which is why index 128 is read below.
        EXPECT_EQ(tile.blendCells[0]->right - tile.blendCells[0]->left, 129);
        EXPECT_EQ(tile.blendCells[1], nullptr);
        for (int32_t i : {0, 64, 128})
            for (int32_t j : {0, 77, 128})
                EXPECT_EQ(Texel(tile, 0, i, j), 0x0F00);
    }
    {
        SCOPED_TRACE("five surfaces: a collapsed leaf; the fifth marked by no channel");
        GridCells cells(128, 9);
        // The ids are painted out of order because a texel's channel follows the surface's place
        // in the sorted list, not the order of painting. Four channels mark the first four places
        // and an all-zero texel means the fifth, so five surfaces need just one texture.
        const uint8_t ids[] = {5, 3, 8, 1};
        for (int32_t k = 0; k < 4; ++k)
            cells.FillSurface(k * 10, 0, 10, ids[k]);
        auto terrain = Build(cells);
        const TerrainBlendTile& tile = *terrain->patches[0].blendTile;
        ASSERT_FALSE(tile.children);
        EXPECT_EQ(tile.surfaces, (std::array<uint8_t, 9>{1, 3, 5, 8, 9, 255, 255, 255, 255}));
        EXPECT_EQ(Texel(tile, 0, 0, 0), 0x000F) << "surface 5 at position 2: blue";
        EXPECT_EQ(Texel(tile, 0, 30, 0), 0x0F00) << "surface 1 at position 0: red";
        EXPECT_EQ(Texel(tile, 0, 100, 100), 0) << "surface 9, the fifth";
        EXPECT_EQ(tile.blendCells[1], nullptr);
    }
    {
        SCOPED_TRACE("six surfaces in a 32 square: it stays split; second texture");
        GridCells cells(128, 0);
        for (int32_t k = 0; k < 6; ++k)
            cells.FillSurface(k * 2, 0, 2, static_cast<uint8_t>(10 + k));
        auto terrain = Build(cells);
        const TerrainBlendTile& root = *terrain->patches[0].blendTile;
        ASSERT_TRUE(root.children);
        // Three steps down halve 128 to 64, 32 and 16, where splitting ends. The ground adds
        // surface 0 to the six painted, giving seven.
        const TerrainBlendTile& leaf = root.children[0].children[0].children[0];
        ASSERT_FALSE(leaf.children) << "the 16 leaf at (0, 0)";
        EXPECT_EQ(leaf.GetSurfaceCount(), 7);
        EXPECT_EQ(leaf.surfaces[0], 0);
        ASSERT_NE(leaf.blendCells[1], nullptr);
        // Column 8 holds k = 4, surface 14, sorted behind 0 and 10 to 13. Position 5 is channel 5
        // - 4 = 1 of the second texture. With that texture present the fifth surface gets a
        // channel too, as the next check shows.
        EXPECT_EQ(Texel(leaf, 1, 8, 0), 0x00F0) << "surface 14 at position 5: green of texture 1";
        EXPECT_EQ(Texel(leaf, 1, 6, 0), 0x0F00) << "surface 13 at position 4: red of texture 1";
        EXPECT_EQ(Texel(leaf, 0, 8, 0), 0);
        EXPECT_EQ(Texel(leaf, 0, 16, 16), 0x0F00) << "surface 0";
        EXPECT_FALSE(root.children[1].children) << "the plain quarter collapsed";
    }
    {
        SCOPED_TRACE("ten surfaces in a 16 leaf: the first nine found, unsorted");
        GridCells cells(128, 0);
        const uint8_t ids[] = {50, 40, 30, 20, 10, 60, 70, 80, 90, 99};
        for (int32_t k = 0; k < 10; ++k)
            cells.Surface(0, 1 + k) = ids[k];
        auto terrain = Build(cells);
        const TerrainBlendTile& leaf = terrain->patches[0].blendTile->children[0].children[0].children[0];
        // Ground 0 is met first and takes one of the nine places, so the painted ids fill eight
        // and 90 and 99 are left out. A full list keeps the order of finding instead of being
        // sorted.
        EXPECT_EQ(leaf.surfaces, (std::array<uint8_t, 9>{0, 50, 40, 30, 20, 10, 60, 70, 80}));
    }
}

TEST_F(TerrainSectorTest, ASurfaceChangeReplacesTheTileAndFreesItsCells)
{
    GridCells cells(128, 2);
    auto terrain = Build(cells);
    ASSERT_EQ(terrain->atlasSet.atlases.size(), 1u);
    EXPECT_EQ(terrain->atlasSet.atlases[0]->root.used, 64);
    cells.FillSurface(0, 0, 128, 3);
    // The whole patch is repainted but only one cell is reported. Surface 3 in first place shows
    // that the update reads the full patch again; had it read that cell alone, surface 2 would
    // still sort first.
    terrain->UpdateSurfaceArea(3, 3, 1, 1);
    EXPECT_EQ(terrain->patches[0].blendTile->surfaces[0], 3);
    // An unchanged count means the old tile's cell was released; keeping it would raise the count
    // with every edit.
    EXPECT_EQ(terrain->atlasSet.atlases[0]->root.used, 64) << "the old cell went back";
    EXPECT_EQ(terrain->atlasSet.atlases.size(), 1u);
}
