// Atlas cells: depth-first packing in quadrant order, release and reuse,
// overflow into a second atlas, and a request no atlas can hold.
#include "terrain/patches/texture_atlas.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Rect = std::array<int32_t, 4>;

Rect RectOf(const AtlasCell* cell)
{
    // Right and bottom are exclusive and follow the size asked for, not the node that holds the
    // cell: a 129 request at the origin reads {0, 0, 129, 129}, although its node of 8 units of 17
    // reaches to 136.
    return {cell->left, cell->top, cell->right, cell->bottom};
}

TextureAtlasSet TerrainSet()
{
    return TextureAtlasSet(nullptr, TerrainAtlasSize, TerrainAtlasUnit, TerrainAtlasFormat);
}

}  // namespace

TEST(TextureAtlas, PacksCellsDepthFirstInQuadrantOrder)
{
    TextureAtlasSet set = TerrainSet();
    // The first four cells fill a node of 2 x 2 units, so the fifth opens the next such node to
    // its right, at 2 x 17 = 34, instead of starting a third row.
    const Rect expected[] = {{0, 0, 17, 17}, {17, 0, 34, 17}, {0, 17, 17, 34}, {17, 17, 34, 34}, {34, 0, 51, 17}};
    std::vector<AtlasCell*> cells;
    for (const Rect& rect : expected) {
        cells.push_back(set.Allocate(17));
        ASSERT_NE(cells.back(), nullptr);
        EXPECT_EQ(RectOf(cells.back()), rect);
    }
    EXPECT_EQ(set.atlases.size(), 1u);
    EXPECT_EQ(set.atlases[0]->root.used, 5);
    for (AtlasCell* cell : cells)
        ReleaseAtlasCell(cell);
    EXPECT_EQ(set.atlases[0]->root.used, 0);
}

TEST(TextureAtlas, ReleasingACellRestoresEveryAncestorSoTheSameRequestGetsItBack)
{
    TextureAtlasSet set = TerrainSet();
    AtlasCell* big = set.Allocate(129);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(RectOf(big), (Rect{0, 0, 129, 129}));
    EXPECT_TRUE(big->node->occupied);
    EXPECT_EQ(big->node->used, 64) << "an 8-unit node";
    EXPECT_EQ(set.atlases[0]->root.used, 64);

    // A cell of 33 takes 2 units a side and adds 2 x 2 = 4 to the used count, so releasing the big
    // cell later leaves 64 + 4 - 64 = 4. It starts at 8 x 17 = 136, not at 129, because nodes
    // begin on whole units.
    AtlasCell* small = set.Allocate(33);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(RectOf(small), (Rect{136, 0, 169, 33})) << "next to the occupied 8-unit node";
    ReleaseAtlasCell(big);
    EXPECT_EQ(set.atlases[0]->root.used, 4);
    AtlasCell* again = set.Allocate(129);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(RectOf(again), (Rect{0, 0, 129, 129}));
    ReleaseAtlasCell(again);
    ReleaseAtlasCell(small);
}

TEST(TextureAtlas, AFullAtlasOverflowsIntoASecondWhoseTextureIsMadeThen)
{
    TextureAtlasSet set = TerrainSet();
    std::vector<AtlasCell*> cells;
    // A cell of 129 takes 8 units a side, and 15 x 8 = 120 units are 2040 texels, so these 225
    // cells use up the area exactly and the next request finds no room.
    for (int32_t i = 0; i < 15 * 15; ++i) {
        cells.push_back(set.Allocate(129));
        ASSERT_NE(cells.back(), nullptr) << i;
        ASSERT_LE(cells.back()->right, 2040);
        ASSERT_LE(cells.back()->bottom, 2040);
    }
    EXPECT_EQ(set.atlases.size(), 1u) << "the usable 120 units hold 15 x 15";
    cells.push_back(set.Allocate(129));
    ASSERT_EQ(set.atlases.size(), 2u);
    EXPECT_EQ(cells.back()->atlas, set.atlases[1].get());
#ifndef _WIN32
    EXPECT_TRUE(set.atlases[1]->HasTexture()) << "made with the new atlas (no device here on Windows)";
#endif
    EXPECT_EQ(RectOf(cells.back()), (Rect{0, 0, 129, 129}));
    for (AtlasCell* cell : cells)
        ReleaseAtlasCell(cell);
}

TEST(TextureAtlas, ACellNoEmptyAtlasCanHoldIsRefusedWithoutMakingAnAtlas)
{
    TextureAtlasSet set = TerrainSet();
    AtlasCell* first = set.Allocate(17);
    ASSERT_NE(first, nullptr);
    // 1089 is one more than 64 x 17 = 1088 and so needs a 65th unit. Asking three times shows that
    // repeated refusals do not pile up atlases.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(set.Allocate(1089), nullptr);
    EXPECT_EQ(set.atlases.size(), 1u) << "no new empty atlas and no texture per request";
    AtlasCell* largest = set.Allocate(1088);
    ASSERT_NE(largest, nullptr) << "64 units still fit";
    ReleaseAtlasCell(largest);
    ReleaseAtlasCell(first);
}
