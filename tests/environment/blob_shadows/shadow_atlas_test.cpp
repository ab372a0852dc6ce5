// The blob-shadow atlas: cells from the binary-tree allocator and texture
// coordinates moved into a cell.
#include "environment/blob_shadows/shadow_atlas.h"
#include "environment/blob_shadows/simple_shadows.h"

#include <gtest/gtest.h>

namespace {

// Checks how Insert splits a shadow page into cells, how RemapShadowVertices moves texture
// coordinates from a whole picture into such a cell, and how YorvuSimpleShadows joins the two
// through its current cell. Page supplies a fresh, unsplit root. Insert changes the tree it is
// called on, so the expected places depend on the order of the requests.
ShadowAtlasNode Page()
{
    ShadowAtlasNode root;
    root.width = root.height = ShadowAtlasSize;
    return root;
}

} // namespace

TEST(ShadowAtlas, CellsFillTheFirstStripFromLeftToRight)
{
    ShadowAtlasNode root = Page();
    // The fourth cell ends at 192 + 128 = 320. The space below it is too narrow a strip for the
    // last 64 x 64 request at that height, so that one goes to x = 320.
    const struct {
        uint32_t w, h, x, y;
    } cases[] = {{64, 64, 0, 0}, {64, 64, 64, 0}, {64, 64, 128, 0}, {128, 32, 192, 0}, {64, 64, 320, 0}};
    for (const auto& c : cases) {
        const ShadowAtlasNode* cell = root.Insert(c.w, c.h);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(cell->y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(cell->width, c.w);
        EXPECT_EQ(cell->height, c.h);
        EXPECT_TRUE(cell->used);
        EXPECT_EQ(cell->left, nullptr);
    }
}

TEST(ShadowAtlas, AWholePageTakesTheRootAndOversizedRequestsGetNothing)
{
    ShadowAtlasNode whole = Page();
    // An exact fit uses the node itself without splitting it, so the root is returned and nothing
    // is left for a later request.
    EXPECT_EQ(whole.Insert(1024, 1024), &whole);
    EXPECT_EQ(whole.Insert(1, 1), nullptr);

    ShadowAtlasNode root = Page();
    EXPECT_EQ(root.Insert(1025, 8), nullptr);
    EXPECT_EQ(root.Insert(8, 2048), nullptr);
    EXPECT_EQ(root.left, nullptr);
    EXPECT_FALSE(root.used);
    // What is left after a tall cell: the strip to its right, not below it.
    ASSERT_NE(root.Insert(1000, 1024), nullptr);
    // Beside the tall cell 1024 - 1000 = 24 units remain: too few for 32, but an exact fit for the
    // next request.
    EXPECT_EQ(root.Insert(32, 32), nullptr);
    const ShadowAtlasNode* strip = root.Insert(24, 1024);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->x, 1000u);
}

TEST(ShadowAtlas, VerticesAreMovedIntoTheirCell)
{
    ShadowAtlasNode cell;
    cell.x = 64;
    cell.y = 0;
    cell.width = cell.height = 64;
    // The fields run x, y, z, u, w, v, alpha. A coordinate becomes (cell start + coordinate x cell
    // size) / 1024, so u = 0.5 gives (64 + 32) / 1024.
    DecalVertex vertices[2] = {{0, 0, 0, 0.5f, 0.3f, 0.5f, 0.25f}, {0, 0, 0, 1.0f, 0.3f, 0.0f, 0.25f}};
    RemapShadowVertices(vertices, 2, cell, true);
    EXPECT_FLOAT_EQ(vertices[0].u, 96.0f / 1024.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 32.0f / 1024.0f);
    EXPECT_FLOAT_EQ(vertices[1].u, 128.0f / 1024.0f);
    EXPECT_FLOAT_EQ(vertices[0].w, 0.3f);
    EXPECT_FLOAT_EQ(vertices[0].alpha, 0.25f);
    // Another picture's cell: w cleared, alpha whole.
    RemapShadowVertices(vertices, 1, cell, false);
    EXPECT_FLOAT_EQ(vertices[0].w, 0.0f);
    EXPECT_FLOAT_EQ(vertices[0].alpha, 1.0f);
}

TEST(SimpleShadows, AddedVerticesGoToTheCurrentCellsPageOnly)
{
    DXRegistered<YorvuSimpleShadows> shadows(nullptr);
    EXPECT_EQ(shadows.fadeStart, 22.5f);
    EXPECT_EQ(shadows.fadeEnd, 25.0f);
    const DecalVertex vertex = {1, 2, 3, 0.5f, 0.0f, 0.5f, 0.8f};
    shadows.AddVertices(&vertex, 1, false);
    ASSERT_EQ(shadows.pages.size(), 1u);
    EXPECT_TRUE(shadows.pages[0].vertices.empty());
    EXPECT_TRUE(shadows.vertices.empty());

    // Two cells are taken so that the current one starts at x = 64. In the first, at 0, a missing
    // cell offset would go unnoticed.
    shadows.currentCell = shadows.pages[0].root->Insert(64, 64);
    shadows.currentCell = shadows.pages[0].root->Insert(64, 64);
    ASSERT_NE(shadows.currentCell, nullptr);
    shadows.AddVertices(&vertex, 1, false);
    shadows.AddVertices(&vertex, 1, true);
    ASSERT_EQ(shadows.pages[0].vertices.size(), 2u);
    EXPECT_FLOAT_EQ(shadows.pages[0].vertices[0].u, 96.0f / 1024.0f);
    EXPECT_FLOAT_EQ(shadows.pages[0].vertices[0].alpha, 1.0f);
    EXPECT_FLOAT_EQ(shadows.pages[0].vertices[1].u, 0.5f);
    shadows.currentCell = nullptr;
}
