/*
 * Tests a quadtree that stores an object's id in each leaf its box touches, from building the tree
 * through insertion and removal to both kinds of query. Most tests build a fresh 512-unit tree
 * with SectorTree, insert boxes made by BoxOf and then look into the leaves themselves, so a right
 * return value with wrong contents still fails. Query is held to give candidates leaf by leaf,
 * QueryOverlapping to give exact hits once. Query results are sorted before they are compared, so
 * these tests do not fix the order in which leaves report.
 */
#include "world/collision/quadtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "world/collision/mesh_fixtures.h"
#include "support/sector_square.h"

namespace {

// Comparisons such as < and > are false when one side is NaN, so a check written as "reject if
// minimum > maximum" would let a NaN box through; the NaN cases below guard against that.
const float kQuadtreeNaN = std::numeric_limits<float>::quiet_NaN();

// The corners are passed on as given, without sorting, so a case can ask for an inverted or NaN
// box.
YBoundingVolume BoxOf(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return FixtureBox(YVector3(x0, y0, z0), YVector3(x1, y1, z1));
}

// Walks depth first in slot order. An inner node must have all four children, since they are
// dereferenced without a check; a root that was never split is itself the one leaf.
void CollectLeaves(QuadtreeNode& node, std::vector<QuadtreeNode*>& leaves)
{
    if (!node.inner) {
        leaves.push_back(&node);
        return;
    }
    for (auto& child : node.children)
        CollectLeaves(*child, leaves);
}

// The pointers are borrowed from the tree and must not be used after it is destroyed.
std::vector<QuadtreeNode*> Leaves(QuadtreeNode& root)
{
    std::vector<QuadtreeNode*> leaves;
    CollectLeaves(root, leaves);
    return leaves;
}

// Centres (x, z) of the leaves that hold id, in leaf order.
std::vector<std::pair<float, float>> LeavesHolding(QuadtreeNode& root, uint32_t id)
{
    // A leaf is listed once even if it held the id twice, so tests that care about duplicates
    // compare the leaf's entries directly.
    std::vector<std::pair<float, float>> found;
    for (QuadtreeNode* leaf : Leaves(root))
        if (std::find(leaf->entries.begin(), leaf->entries.end(), id) != leaf->entries.end())
            found.emplace_back(leaf->cellBox.centre.x, leaf->cellBox.centre.z);
    return found;
}

// Exact float comparison works because the centres used here are small whole numbers, such as 64
// or 192, which floats hold exactly. The result is null when no leaf has that centre.
QuadtreeNode* LeafAt(QuadtreeNode& root, float x, float z)
{
    for (QuadtreeNode* leaf : Leaves(root))
        if (leaf->cellBox.centre.x == x && leaf->cellBox.centre.z == z)
            return leaf;
    return nullptr;
}

// A sector tree as the sector builds it: a = 512.
Quadtree SectorTree()
{
    Quadtree tree;
    // Centre 256 with half size 256 covers 0 to 512 on x and z, and halving 256 down to 64 takes
    // two splits, so there are 4 * 4 = 16 leaves. EXPECT is used because a fatal ASSERT cannot
    // stand in a function that returns a value.
    EXPECT_TRUE(tree.Create(256.0f, 256.0f, 256.0f, 64.0f));
    return tree;
}

TEST(SetCubeTest, CubeAroundTheCentreOnTheGround)
{
    YBoundingVolume v;
    // SetCube must leave this field alone, so it gets a recognisable value first and is checked
    // again at the end.
    v.extra = YVector3(1, 2, 3);
    SetCube(v, 10.0f, 20.0f, 4.0f);
    ExpectVectorNear(YVector3(10, 0, 20), v.centre, 0.0f);
    ExpectVectorNear(YVector3(6, -4, 16), v.minimum, 0.0f);
    ExpectVectorNear(YVector3(14, 4, 24), v.maximum, 0.0f);
    // The radius reaches from the centre to a corner: half size 4 gives 4 * sqrt(3), and its
    // square is 3 * 16 = 48.
    EXPECT_NEAR(4.0f * std::sqrt(3.0f), v.radius, 1e-5f);
    EXPECT_NEAR(48.0f, v.radiusSquared, 1e-4f);
    ExpectVectorNear(YVector3(1, 2, 3), v.extra, 0.0f);
}

TEST(QuadtreeTest, SectorTreeHasSixteenLeavesOf128Units)
{
    Quadtree tree = SectorTree();
    ASSERT_TRUE(tree.root);
    QuadtreeNode& root = *tree.root;
    EXPECT_TRUE(root.inner);
    EXPECT_EQ(nullptr, root.parent);
    EXPECT_EQ(-256.0f, root.cellBox.minimum.y);
    // The content box reaches up to 4096 while its centre y stays 0, so the centre is not the
    // middle of its height range.
    EXPECT_EQ(4096.0f, root.contentBox.maximum.y);
    EXPECT_EQ(0.0f, root.contentBox.centre.y);

    // Slots 0..3: (-x, +z), (+x, +z), (+x, -z), (-x, -z).
    const float centres[4][2] = {{128, 384}, {384, 384}, {384, 128}, {128, 128}};
    for (int slot = 0; slot < 4; ++slot) {
        QuadtreeNode& child = *root.children[slot];
        EXPECT_EQ(&root, child.parent);
        EXPECT_EQ(128.0f, child.halfSize);
        EXPECT_EQ(centres[slot][0], child.cellBox.centre.x);
        EXPECT_EQ(centres[slot][1], child.cellBox.centre.z);
    }

    const std::vector<QuadtreeNode*> leaves = Leaves(root);
    ASSERT_EQ(16u, leaves.size());
    for (QuadtreeNode* leaf : leaves) {
        EXPECT_EQ(64.0f, leaf->halfSize);
        // Leaf centres lie at 64, 192, 320 and 448 on each axis, so taking away 64 must leave a
        // multiple of 128.
        EXPECT_EQ(0.0f, std::fmod(leaf->cellBox.centre.x - 64.0f, 128.0f));
        EXPECT_EQ(0.0f, std::fmod(leaf->cellBox.centre.z - 64.0f, 128.0f));
        for (const auto& child : leaf->children)
            EXPECT_FALSE(child);
    }
}

// Insert returns true when at least one leaf took the id. Sides count as touching: x 128 belongs
// to the leaves on both sides of it, and the point (128, 128) to four. The flat box from x 10 to
// 300 crosses 128 and 256 within one row, hence three leaves.
TEST(QuadtreeTest, InsertStoresTheIdInEveryTouchedLeaf)
{
    struct Case {
        const char* name;
        YBoundingVolume box;
        bool stored;
        size_t leaves;
    } cases[] = {
        {"inside one leaf", BoxOf(10, 0, 10, 20, 2, 20), true, 1},
        {"touching the leaf boundary at x 128", BoxOf(100, 0, 10, 128, 2, 20), true, 2},
        {"a point on an inner corner", BoxOf(128, 0, 128, 128, 0, 128), true, 4},
        {"a point inside a leaf", BoxOf(300, 1, 300, 300, 1, 300), true, 1},
        {"a flat box on the ground", BoxOf(10, 0, 10, 300, 0, 20), true, 3},
        {"the whole sector", BoxOf(0, 0, 0, 512, 10, 512), true, 16},
        {"touching the sector's far edge", BoxOf(512, 0, 10, 520, 2, 20), true, 1},
        {"outside the root", BoxOf(600, 0, 10, 610, 2, 20), false, 0},
        {"wholly above y 4096", BoxOf(10, 4100, 10, 20, 4200, 20), false, 0},
        {"wholly below y -256", BoxOf(10, -400, 10, 20, -300, 20), false, 0},
        {"the empty volume", YBoundingVolume(), false, 0},
        {"inverted on x", BoxOf(20, 0, 10, 10, 2, 20), false, 0},
        {"NaN minimum", BoxOf(kQuadtreeNaN, 0, 10, 20, 2, 20), false, 0},
        {"NaN maximum y", BoxOf(10, 0, 10, 20, kQuadtreeNaN, 20), false, 0},
    };
    uint32_t id = 1;
    for (const Case& c : cases) {
        // A new tree for each case keeps the ids and height ranges of earlier cases out of the
        // result.
        Quadtree tree = SectorTree();
        EXPECT_EQ(c.stored, tree.root->Insert(id, c.box)) << c.name;
        EXPECT_EQ(c.leaves, LeavesHolding(*tree.root, id).size()) << c.name;
        ++id;
    }
}

TEST(QuadtreeTest, TheBoundaryBoxLandsInBothNeighbouringLeaves)
{
    Quadtree tree = SectorTree();
    ASSERT_TRUE(tree.root->Insert(5, BoxOf(100, 0, 10, 128, 2, 20)));
    const auto held = LeavesHolding(*tree.root, 5);
    ASSERT_EQ(2u, held.size());
    // The order of the two leaves follows the slots, so the x values are sorted before they are
    // checked.
    std::vector<float> xs = {held[0].first, held[1].first};
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(64.0f, xs[0]);
    EXPECT_EQ(192.0f, xs[1]);
    EXPECT_EQ(64.0f, held[0].second);
}

TEST(QuadtreeTest, InsertingAHeldIdAgainChangesNothing)
{
    Quadtree tree = SectorTree();
    ASSERT_TRUE(tree.root->Insert(7, BoxOf(10, 0, 10, 20, 2, 20)));
    // The second box touches only the leaf that already holds 7, so nothing is added and the
    // result is false. Its heights of -50 to 90 must not widen the leaf's range of 0 to 2 either.
    EXPECT_FALSE(tree.root->Insert(7, BoxOf(10, -50, 10, 20, 90, 20)));
    QuadtreeNode* leaf = LeafAt(*tree.root, 64, 64);
    ASSERT_NE(nullptr, leaf);
    EXPECT_EQ(std::vector<uint32_t>({7}), leaf->entries);
    EXPECT_EQ(0.0f, leaf->contentBox.minimum.y);
    EXPECT_EQ(2.0f, leaf->contentBox.maximum.y);

    // A box that reaches a further leaf adds the id there only.
    EXPECT_TRUE(tree.root->Insert(7, BoxOf(10, 0, 10, 130, 2, 20)));
    EXPECT_EQ(2u, LeavesHolding(*tree.root, 7).size());
    EXPECT_EQ(std::vector<uint32_t>({7}), leaf->entries);
}

TEST(QuadtreeTest, LeafHeightRangeFollowsItsItems)
{
    Quadtree tree = SectorTree();
    QuadtreeNode* leaf = LeafAt(*tree.root, 64, 64);
    ASSERT_NE(nullptr, leaf);
    ASSERT_TRUE(tree.root->Insert(1, BoxOf(10, 30, 10, 20, 40, 20)));
    ASSERT_TRUE(tree.root->Remove(1));
    // Removal does not narrow the range.
    EXPECT_EQ(30.0f, leaf->contentBox.minimum.y);
    EXPECT_EQ(40.0f, leaf->contentBox.maximum.y);

    // The leaf is empty here, so its old range of 30 to 40 is replaced, not widened: the result is
    // 5 to 7, where widening would give 5 to 40.
    ASSERT_TRUE(tree.root->Insert(2, BoxOf(10, 5, 10, 20, 7, 20)));
    EXPECT_EQ(5.0f, leaf->contentBox.minimum.y);
    EXPECT_EQ(7.0f, leaf->contentBox.maximum.y);
    // With an item already in the leaf the ranges are joined: 5 to 7 and 2 to 6 give 2 to 7.
    ASSERT_TRUE(tree.root->Insert(3, BoxOf(10, 2, 10, 20, 6, 20)));
    EXPECT_EQ(2.0f, leaf->contentBox.minimum.y);
    EXPECT_EQ(7.0f, leaf->contentBox.maximum.y);
    // The square itself never changes.
    EXPECT_EQ(0.0f, leaf->contentBox.minimum.x);
    EXPECT_EQ(128.0f, leaf->contentBox.maximum.z);
}

TEST(QuadtreeTest, RemoveKeepsTheOrderOfTheOthers)
{
    Quadtree tree = SectorTree();
    for (uint32_t id : {4u, 9u, 7u})
        ASSERT_TRUE(tree.root->Insert(id, BoxOf(10, 0, 10, 20, 2, 20)));
    EXPECT_TRUE(tree.root->Remove(9));
    EXPECT_EQ(std::vector<uint32_t>({4, 7}), LeafAt(*tree.root, 64, 64)->entries);
}

TEST(QuadtreeTest, RemoveTakesTheIdOutOfEveryLeaf)
{
    Quadtree tree = SectorTree();
    // Id 11 lies in all sixteen leaves and shares one of them with 12, so the removal has to visit
    // each leaf and take out only the matching entry.
    ASSERT_TRUE(tree.root->Insert(11, BoxOf(0, 0, 0, 512, 2, 512)));
    ASSERT_TRUE(tree.root->Insert(12, BoxOf(10, 0, 10, 20, 2, 20)));
    EXPECT_TRUE(tree.root->Remove(11));
    EXPECT_TRUE(LeavesHolding(*tree.root, 11).empty());
    EXPECT_EQ(1u, LeavesHolding(*tree.root, 12).size());

    const struct {
        const char* name;
        uint32_t id;
    } absent[] = {{"removed already", 11}, {"never inserted", 99}, {"zero", 0}, {"largest", 0xffffffffu}};
    // Removing an id that is not held returns false and must leave the other entries as they were;
    // 0 and the largest value are looked up like other ids.
    for (const auto& c : absent)
        EXPECT_FALSE(tree.root->Remove(c.id)) << c.name;
    EXPECT_EQ(1u, LeavesHolding(*tree.root, 12).size());
}

// Query tests the region against a leaf's content box, not against the stored boxes. The region 0
// to 50 therefore yields 2, whose box starts at x 100, because both share leaf (64, 64). The
// height range still prunes: a region up to y 10 skips the leaf whose items lie at 50 to 60.
TEST(QuadtreeTest, QueryVisitsLeavesByTheirContentBox)
{
    Quadtree tree = SectorTree();
    ASSERT_TRUE(tree.root->Insert(1, BoxOf(10, 0, 10, 20, 2, 20)));      // leaf (64, 64)
    ASSERT_TRUE(tree.root->Insert(2, BoxOf(100, 0, 10, 140, 2, 20)));    // leaves (64, 64), (192, 64)
    ASSERT_TRUE(tree.root->Insert(3, BoxOf(400, 50, 400, 410, 60, 410))); // leaf (448, 448), high

    struct Case {
        const char* name;
        YBoundingVolume region;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"first leaf", BoxOf(0, 0, 0, 50, 10, 50), {1, 2}},
        {"second leaf only", BoxOf(150, 0, 0, 200, 10, 50), {2}},
        {"both leaves: 2 once per leaf", BoxOf(0, 0, 0, 200, 10, 50), {1, 2, 2}},
        {"below the high leaf's items", BoxOf(390, 0, 390, 420, 10, 420), {}},
        {"at the high leaf's items", BoxOf(390, 55, 390, 420, 100, 420), {3}},
        {"outside the sector", BoxOf(600, 0, 0, 700, 10, 50), {}},
        {"NaN region", BoxOf(kQuadtreeNaN, 0, 0, 50, 10, 50), {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> found;
        tree.root->Query(c.region, found);
        // Sorting keeps duplicates, so an id found through two leaves still shows up twice, as in
        // {1, 2, 2}.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(c.expected, found) << c.name;
    }
}

// Unlike Query, this tests each item's own box and reports an id once however many leaves hold it.
// Touching counts as overlap: a region starting at x 140 finds item 2, one starting at 140.5 does
// not.
TEST(QuadtreeTest, QueryOverlappingGivesEachItemWhoseBoxOverlapsOnce)
{
    Quadtree tree = SectorTree();
    ASSERT_TRUE(tree.root->Insert(1, BoxOf(10, 0, 10, 20, 2, 20)));        // leaf (64, 64)
    ASSERT_TRUE(tree.root->Insert(2, BoxOf(100, 0, 100, 140, 2, 140)));    // four leaves around (128, 128)
    ASSERT_TRUE(tree.root->Insert(3, BoxOf(128, 0, 300, 140, 2, 310)));    // on the side x = 128: two leaves
    ASSERT_TRUE(tree.root->Insert(4, BoxOf(-20, 0, 500, 10, 2, 530)));     // past the sector's corner
    // This box overlaps the region from x -30 to -10, but that region reaches no leaf, so the
    // expected result there is empty; only the part of a region over the sector can find anything.
    ASSERT_TRUE(tree.root->Insert(5, BoxOf(200, 30, 200, 210, 40, 210)));  // high

    struct Case {
        const char* name;
        YBoundingVolume region;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"the leaf's candidates, boxes tested", BoxOf(0, 0, 0, 50, 10, 50), {1}},
        {"across the four leaves of 2", BoxOf(90, 0, 90, 150, 10, 150), {2}},
        {"one corner of 2 only", BoxOf(135, 0, 135, 200, 10, 200), {2}},
        {"touching 2's side", BoxOf(140, 0, 110, 150, 10, 120), {2}},
        {"touching 2's top", BoxOf(110, 2, 110, 120, 10, 120), {2}},
        {"just past 2's side", BoxOf(140.5f, 0, 110, 150, 10, 120), {}},
        {"the line x = 128 only", BoxOf(128, 0, 0, 128, 10, 512), {2, 3}},
        {"left of the line", BoxOf(0, 0, 290, 127.5f, 10, 320), {}},
        {"reaching past the sector", BoxOf(-30, 0, 510, 5, 10, 540), {4}},
        {"wholly past the sector's side", BoxOf(-30, 0, 510, -10, 10, 540), {}},
        {"below the high item", BoxOf(190, 0, 190, 220, 10, 220), {}},
        {"at the high item", BoxOf(190, 35, 190, 220, 100, 220), {5}},
        {"everything", BoxOf(-1000, -1000, -1000, 1000, 1000, 1000), {1, 2, 3, 4, 5}},
        {"outside the sector", BoxOf(600, 0, 0, 700, 10, 50), {}},
        {"NaN region", BoxOf(kQuadtreeNaN, 0, 0, 50, 10, 50), {}},
        {"inverted region", BoxOf(50, 0, 0, 0, 10, 50), {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> found;
        tree.root->QueryOverlapping(c.region, found);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(c.expected, found) << c.name;
    }
}

// Random inserts, re-inserts at new places and removals on the sector object
// tree, boxes on a coarse grid so that many sides fall on leaf sides; after
// every step each region finds what a scan of the live boxes finds, once
// (the tree sees only the part of a region over the sector).
TEST(QuadtreeTest, QueryOverlappingFollowsInsertMoveAndRemove)
{
    Quadtree tree;
    ASSERT_TRUE(tree.Create(256.0f, 256.0f, 256.0f, SectorObjectTreeLeafHalfSize(512.0f)));
    uint32_t state = 12345u;
    auto next = [&state](int n) {
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken. The argument n must be above zero.
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(n));
    };
    // Positions run from -24 to 528 in steps of 8, so some boxes reach past the sector or miss it.
    // Sides are multiples of 4 and may be 0, which also gives flat boxes and points.
    auto gridBox = [&](int most) {
        const float x = static_cast<float>(next(70) * 8 - 24);
        const float z = static_cast<float>(next(70) * 8 - 24);
        const float y = static_cast<float>(next(8) * 4);
        return BoxOf(x, y, z, x + next(most) * 4.0f, y + next(4) * 4.0f, z + next(most) * 4.0f);
    };

    std::vector<std::pair<uint32_t, YBoundingVolume>> live;
    std::vector<YBoundingVolume> regions;
    for (int i = 0; i < 60; ++i)
        regions.push_back(gridBox(24));
    // This region spans the whole sector and the full height of the boxes, so it must return each
    // live box that touches the sector.
    regions.push_back(BoxOf(-100, -100, -100, 700, 100, 700));

    for (int step = 0; step < 600; ++step) {
        // 0 inserts, 1 moves and 2 removes. An empty list forces an insert, because next(0) would
        // divide by zero.
        const int kind = live.empty() ? 0 : next(3);
        if (kind == 0) {
            const uint32_t id = static_cast<uint32_t>(step);
            // An insert on a step divisible by 50 may draw sides of up to 396 units, so that some
            // ids lie in many leaves at once.
            live.emplace_back(id, gridBox(step % 50 == 0 ? 100 : 6));
            // A box wholly past the sector's sides is stored nowhere.
            tree.root->Insert(id, live.back().second);
        } else {
            const size_t k = static_cast<size_t>(next(static_cast<int>(live.size())));
            // The result is not checked, since a box past the sector's sides was never stored and
            // gives false. A move has to remove first: inserting a held id leaves its old entries
            // in place.
            tree.root->Remove(live[k].first);
            if (kind == 1) {
                live[k].second = gridBox(6);
                tree.root->Insert(live[k].first, live[k].second);
            } else {
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
        // The comparison runs on steps 19, 39 and so on up to 599, thirty times in all.
        if (step % 20 != 19)
            continue;
        for (const YBoundingVolume& region : regions) {
            // If the region misses the sector, the limited box comes out with minimum above
            // maximum on x or z, and the checks below then keep the expected list empty.
            const YBoundingVolume over = OverSectorSquare(region, 512.0f);
            std::vector<uint32_t> expected;
            for (const auto& item : live)
                if (over.minimum.x <= over.maximum.x && over.minimum.z <= over.maximum.z && item.second.Overlaps(over))
                    expected.push_back(item.first);
            std::vector<uint32_t> found;
            tree.root->QueryOverlapping(region, found);
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(expected, found) << "step " << step;
        }
    }
}

// Each split halves the size and multiplies the leaves by four, and it stops before a leaf would
// fall below the requested size: 192 over 64 allows one split, giving four leaves of half size 96.
// The negative pair has a valid ratio of 4, so the signs need their own check.
TEST(QuadtreeTest, CreateDepthFollowsTheSizeRatio)
{
    struct Case {
        const char* name;
        float halfSize;
        float leafHalfSize;
        bool built;
        size_t leaves;
    } cases[] = {
        {"ratio 4", 256, 64, true, 16},
        {"ratio 1: the root is the leaf", 64, 64, true, 1},
        {"ratio 3 truncates to depth 2", 192, 64, true, 4},
        {"ratio 8", 256, 32, true, 64},
        {"half size below the leaf", 32, 64, false, 0},
        {"zero leaf", 256, 0, false, 0},
        {"negative sizes", -256, -64, false, 0},
        {"NaN", kQuadtreeNaN, 64, false, 0},
        {"infinite", std::numeric_limits<float>::infinity(), 64, false, 0},
        {"too deep", 1.0e9f, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        Quadtree tree;
        EXPECT_EQ(c.built, tree.Create(0, 0, c.halfSize, c.leafHalfSize)) << c.name;
        // A refused Create must leave the root null, so callers can test either the result or the
        // root.
        EXPECT_EQ(c.built, static_cast<bool>(tree.root)) << c.name;
        if (tree.root) {
            EXPECT_EQ(c.leaves, Leaves(*tree.root).size()) << c.name;
        }
    }
}

TEST(QuadtreeTest, SubdivideRefusesBadDepthsAndSecondCalls)
{
    // The depth counts the node itself, so Subdivide(2) makes one split and four leaves. The count
    // after the refused second call shows that it left the existing children alone.
    QuadtreeNode node(64, 0, 0);
    EXPECT_FALSE(node.Subdivide(0));
    EXPECT_FALSE(node.Subdivide(-3));
    EXPECT_FALSE(node.Subdivide(QuadtreeMaxDepth + 1));
    ASSERT_TRUE(node.Subdivide(2));
    EXPECT_FALSE(node.Subdivide(2));
    EXPECT_EQ(4u, Leaves(node).size());

    Quadtree tree = SectorTree();
    tree.Destroy();
    EXPECT_FALSE(tree.root);
}

} // namespace
