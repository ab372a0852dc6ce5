// Drop spots, piles, the spot in front of the player, construction sites and
// the object-above test over fixture objects in a flat world.
#include "core/math/angles.h"
#include "data/records/item_record.h"
#include "world/placement/placement_checker.h"
#include "world/collision/mesh_fixtures.h"
#include "world/placement/placement_fixtures.h"
#include "support/bench.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <cstring>

using namespace placement_fixture;

namespace {

// Every test gets its own world, so items added in one case cannot block another. The checker is
// built from the world's address and therefore has to be declared after the fixture that owns it.
class Placement : public ::testing::Test {
protected:
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    PlacementChecker checker{&world};
};

// --- drop spots ---

struct DropCase {
    const char* name;
    // Blockers (kind, x, y, z) in the centre sector; kind -1 ends the list.
    float blockers[3][4];
    float expectedTurn; // radians from the player's yaw
};

// Distance from the player to each drop spot tried. The blockers are placed at the same distance
// so that they sit exactly on the spots.
const float Ahead = 0.75f;

class DropSpot : public Placement, public ::testing::WithParamInterface<DropCase> {};

// Directions are tried from straight ahead, then 45 degrees to one side, then to the other. With
// the first two blocked the turn is -Pi / 4, so the item lands at about x = 99.47, z = 100.53.
TEST_P(DropSpot, LandsAtTheFirstFreeDirection)
{
    const DropCase& c = GetParam();
    // The -1 is needed because rows left out of a case are zero, which would read as a kind 0 item
    // at the origin. The index is tested first, so a full list of three needs no end mark.
    for (uint32_t i = 0; i < 3 && c.blockers[i][0] >= 0.0f; ++i)
        fixture.AddItem(4, 10 + i, At(Centre, c.blockers[i][1], c.blockers[i][2], c.blockers[i][3]),
                        static_cast<int32_t>(c.blockers[i][0]), 0.2f, 0.5f, 0.2f);
    PlacementRequest request;
    request.classId = SmallClass;
    request.size = 0.3f;
    ASSERT_TRUE(checker.FindDropSpot(request)) << c.name;
    EXPECT_EQ(request.position.sector, Centre) << c.name;
    EXPECT_NEAR(request.position.x, 100.0f + Ahead * std::sin(c.expectedTurn), 1e-4f) << c.name;
    EXPECT_NEAR(request.position.z, 100.0f + Ahead * std::cos(c.expectedTurn), 1e-4f) << c.name;
    EXPECT_FLOAT_EQ(request.position.y, 0.0f) << c.name;
}

// Offset in x and z of the spot 45 degrees to the side: 0.75 times the sine of 45 degrees, about
// 0.53.
const float S45 = Ahead * 0.70710678f;

// Heights count as well as places: the item at y = -0.5 is 0.5 high, so its top only reaches the
// feet at 0 and does not block. The one at x = 101.5 is 0.2 wide to each side and begins at 101.3,
// clear of the spot at 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, DropSpot,
    ::testing::Values(
        DropCase{"nothing around", {{-1}}, 0.0f},
        DropCase{"ahead blocked", {{0, 100, 0, 100.75f}, {-1}}, Pi / 4},
        DropCase{"ahead and +45 blocked", {{0, 100, 0, 100.75f}, {0, 100 + S45, 0, 100 + S45}, {-1}}, -Pi / 4},
        DropCase{"kind 14 never blocks", {{14, 100, 0, 100.75f}, {-1}}, 0.0f},
        DropCase{"object above the player's height", {{0, 100, 2.0f, 100.75f}, {-1}}, 0.0f},
        DropCase{"object well below the feet", {{0, 100, -0.5f, 100.75f}, {-1}}, 0.0f},
        DropCase{"blocker beside the spot out of reach", {{0, 101.5f, 0, 100.75f}, {-1}}, 0.0f}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return "Case" + std::to_string(info.index); });

// The search has eight directions, 45 degrees apart. A blocker on each of them leaves no spot, and
// the check fails instead of moving further out.
TEST_F(Placement, NoFreeDirectionRefusesTheDrop)
{
    for (int k = 0; k < 8; ++k) {
        const float turn = k * Pi / 4;
        fixture.AddItem(4, 10 + k, At(Centre, 100 + Ahead * std::sin(turn), 0, 100 + Ahead * std::cos(turn)), 0,
                        0.2f, 0.5f, 0.2f);
    }
    PlacementRequest request;
    request.classId = SmallClass;
    request.size = 0.3f;
    EXPECT_FALSE(checker.FindDropSpot(request));
}

// 511.5 + 0.75 = 512.25 lies beyond the 512 units of a sector, so the position becomes z = 0.25 in
// the next sector along z, whose index is 80 higher.
TEST_F(Placement, DropCarriesAcrossTheSectorEdge)
{
    world.placementPlayer.position = At(Centre, 100.0f, 0.0f, 511.5f);
    PlacementRequest request;
    request.classId = BoxClass;
    ASSERT_TRUE(checker.FindDropSpot(request));
    EXPECT_EQ(request.position.sector, Centre + 80);
    EXPECT_NEAR(request.position.z, 0.25f, 1e-4f);
}

// The ledge covers x 99.8 to 100.4 and z 100.3 to 100.9, so it lies under the spot at (100,
// 100.75). It carries the item at its top of 0.5 instead of blocking the direction.
TEST_F(Placement, DropLandsOnTheHighestSurfaceBelow)
{
    YObject& ledge = fixture.AddSectorObject(4, 30, At(Centre, 100.1f, 0.0f, 100.6f), 0.3f, 0.5f, 0.3f);
    // Marks the ledge as something to stand on; StandingHeight shows that a box without this flag
    // is passed over for the ground.
    ledge.flags[YEntity::CollidableFlag] = 1;
    PlacementRequest request;
    request.classId = SmallClass;
    ASSERT_TRUE(checker.FindDropSpot(request));
    EXPECT_NEAR(request.position.z, 100.75f, 1e-4f);
    EXPECT_NEAR(request.position.y, 0.5f, 1e-4f);
}

class DropWriteBack : public Placement, public ::testing::WithParamInterface<bool> {};

// All eight directions are blocked, so the check fails both times. Only the position depends on
// writeBack; target, amount and overflow must come back unchanged in either case.
TEST_P(DropWriteBack, FailureWritesOnlyWhenAsked)
{
    const bool writeBack = GetParam();
    for (int k = 0; k < 8; ++k) {
        const float turn = k * Pi / 4;
        fixture.AddItem(4, 10 + k, At(Centre, 100 + Ahead * std::sin(turn), 0, 100 + Ahead * std::cos(turn)), 0,
                        0.2f, 0.5f, 0.2f);
    }
    ItemRecord item;
    item.classId = SmallClass;
    // Far from every spot tried and with nonzero counters below, so that an unwanted write shows
    // up.
    YPosition position = At(Centre, 5.0f, 6.0f, 7.0f);
    int32_t target = 3, amount = 4, overflow = 1;
    uint8_t flag = 2;
    EXPECT_FALSE(checker.CheckObject(item, position, target, flag, amount, overflow, writeBack));
    // The last spot tried lies behind the player.
    EXPECT_NEAR(position.x, writeBack ? 100.0f : 5.0f, 1e-4f);
    EXPECT_NEAR(position.z, writeBack ? 99.25f : 7.0f, 1e-4f);
    EXPECT_EQ(target, 3);
    EXPECT_EQ(amount, 4);
    EXPECT_EQ(overflow, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DropWriteBack, ::testing::Bool());

// --- heights ---

struct StandingCase {
    const char* name;
    // Also the y of the box's top, since the box stands on the ground at 0.
    float objectHeight; // 0: no object
    bool collidable;
    float playerY;
    float expected;
};

class StandingHeight : public Placement, public ::testing::WithParamInterface<StandingCase> {};

// The two functions take the place in different forms, a position or a sector with x and z, and
// have to agree. The player's own height takes part: a top at 2 is in reach of a player standing
// at 2.
TEST_P(StandingHeight, GroundOrTheHighestSurfaceInReach)
{
    const StandingCase& c = GetParam();
    world.placementPlayer.position.y = c.playerY;
    if (c.objectHeight > 0.0f) {
        YObject& box = fixture.AddItem(4, 1, At(Centre, 100.1f, 0.0f, 100.2f), 0, 0.5f, c.objectHeight, 0.5f);
        box.flags[YEntity::CollidableFlag] = c.collidable ? 1 : 0;
    }
    // The hold on the sectors and then the access to slot 4 are taken in this order and last to
    // the end of the scope, covering both height calls.
    YReadHold read(world.sectorsCS);
    YSectorAccess access(*world.sectors[4], 4);
    EXPECT_NEAR(world.GetStandingHeight(4, At(Centre, 100.0f, 0.0f, 100.0f)), c.expected, 1e-4f) << c.name;
    EXPECT_NEAR(world.GetStandingHeightAt(4, Centre, 100.0f, 100.0f), c.expected, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, StandingHeight,
                         ::testing::Values(StandingCase{"bare ground", 0.0f, true, 0.0f, 0.0f},
                                           StandingCase{"box top", 0.5f, true, 0.0f, 0.5f},
                                           StandingCase{"box not collidable", 0.5f, false, 0.0f, 0.0f},
                                           StandingCase{"box top in reach of a higher player", 2.0f, true, 2.0f, 2.0f}));

TEST_F(Placement, StandingHeightAtReadsTheSlotSectorFrame)
{
    YObject& box = fixture.AddItem(3, 1, At(Centre - 1, 511.7f, 0.0f, 100.2f), 0, 0.5f, 0.5f, 0.5f);
    box.flags[YEntity::CollidableFlag] = 1;
    YReadHold read(world.sectorsCS);
    YSectorAccess access(*world.sectors[3], 3);
    EXPECT_NEAR(world.GetStandingHeightAt(3, Centre, -0.2f, 100.0f), 0.5f, 1e-4f);
    EXPECT_NEAR(world.GetStandingHeightAt(3, Centre, 2.0f, 100.0f), 0.0f, 1e-4f);
}

struct SlopeCase {
    float yaw, length;
    float expectedPitch, expectedRoll;
};

class GroundSlope : public Placement, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(GroundSlope, PitchAndRollAlongTheYaw)
{
    const SlopeCase& c = GetParam();
    // The ground rises by 0.1 per unit of z around (100, 100).
    for (int32_t x = 90; x <= 110; ++x)
        for (int32_t z = 90; z <= 110; ++z)
            world.sectors[4]->groundLevels[x * 512 + z] = static_cast<int16_t>(z - 90);
    YReadHold read(world.sectorsCS);
    YSectorAccess access(*world.sectors[4], 4);
    // The 9.0 must be overwritten in every case, while the 0.3 reveals whether the roll was left
    // alone.
    YVector3 angles(9.0f, c.yaw, 0.3f);
    world.GetGroundSlopeAngles(4, Centre, 100.0f, 100.0f, angles, c.length);
    EXPECT_NEAR(angles.x, c.expectedPitch, 1e-4f);
    EXPECT_NEAR(angles.z, c.expectedRoll, 1e-4f);
    EXPECT_FLOAT_EQ(angles.y, c.yaw);
}

// Negative because yaw 0 looks along z, the way the ground climbs: facing uphill gives a negative
// pitch.
const float Rise = -0.0996687f; // -atan(0.1)

INSTANTIATE_TEST_SUITE_P(Cases, GroundSlope,
                         ::testing::Values(SlopeCase{0.0f, 2.0f, Rise, 0.3f}, SlopeCase{Pi / 2, 2.0f, 0.0f, 0.3f},
                                           SlopeCase{0.0f, 0.5f, Rise, 0.0f}, SlopeCase{Pi / 2, 0.5f, 0.0f, Rise},
                                           SlopeCase{Pi, 0.5f, -Rise, 0.0f}));

// An item in the air with nothing beneath it reports -FLT_MAX, not the ground height, so a caller
// has to test for that value before using it. The object in sector 7 gets its own y back instead.
TEST_F(Placement, SupportHeightWithoutSupport)
{
    YObject& box = fixture.AddItem(4, 1, At(Centre, 100.0f, 3.0f, 100.0f));
    EXPECT_EQ(world.GetSupportHeight(box), -FLT_MAX);
    YObject outside;
    outside.sector = 7;
    outside.y = 4.5f;
    EXPECT_FLOAT_EQ(world.GetSupportHeight(outside), 4.5f);
}

// A kind 6 object whose mesh set 1 is a box from lo to hi in its own space,
// placed at (100, 0, 100.75), against an item of the small class dropped at
// that spot.
struct TreeDropCase {
    const char* name;
    YVector3 lo, hi;
    bool post; // a thin post inside the item's box, beside the path
    bool clear;
    // Compared only when the drop is clear, like the field after it.
    float expectedY;
    uint8_t expectedChecked;
};

class TreeDrop : public Placement, public ::testing::WithParamInterface<TreeDropCase> {};

// The drop is tested against the tree's mesh and not just its bounding box, which is why a thin
// post or a slab reaching under half of the item changes the result.
TEST_P(TreeDrop, PathWallsAndCorners)
{
    const TreeDropCase& c = GetParam();
    YMesh mesh, post;
    MakeBoxMesh(mesh, c.lo, c.hi);
    // Stands at most 0.09 from the middle of the spot and is 0.04 high, so it lies wholly inside
    // the dropped item's box without touching its corners.
    MakeBoxMesh(post, YVector3(0.05f, 0.0f, -0.02f), YVector3(0.09f, 0.04f, 0.02f));
    // Both meshes are always in the list; the post takes part only when the set below names its
    // index.
    std::vector<YMesh*> meshes{&mesh, &post};
    std::vector<YCollisionMeshSet> sets(1);
    sets[0].meshIndexes.push_back(0);
    if (c.post)
        sets[0].meshIndexes.push_back(1);
    // The world keeps only pointers to these local vectors, so they have to live until the check
    // has run.
    world.collisionGeometry.sets = &sets;
    world.collisionGeometry.meshes = &meshes;
    YObject& tree = fixture.AddItem(4, 1, At(Centre, 100.0f, 0.0f, 100.75f), 6);
    // Set 1 of the tree is the first collision set, the one filled above. Without this link the
    // meshes would not belong to the tree.
    tree.meshSets[0] = 0;
    // The even volumes are those in the object's own space. They have to be in place before the
    // transform is updated, which is why the update comes after the loop.
    for (int v = 0; v < YEntity::VolumeCount; v += 2)
        tree.volumes[v] = FixtureBox(c.lo, c.hi);
    tree.UpdateTransform(true);
    tree.flags[YEntity::CollidableFlag] = 1;

    PlacementRequest request;
    request.classId = SmallClass;
    request.size = 0.3f;
    request.position = At(Centre, 100.0f, 0.0f, 100.75f);
    EXPECT_EQ(checker.DropClearOf(tree, request, 0.75f), c.clear) << c.name;
    if (c.clear) {
        EXPECT_NEAR(request.position.y, c.expectedY, 1e-4f) << c.name;
        EXPECT_EQ(request.checked, c.expectedChecked) << c.name;
    }
}

// With the post inside, all four corners must find the slab beneath them: then the item is lifted
// to the slab's top at 0.05 and checked is 0. A slab ending at x = 0 leaves two corners in the air
// and refuses the drop. Without the post no wall is in the box, and the item stays at height 0
// with checked at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeDrop,
    ::testing::Values(
        TreeDropCase{"wall across the path", YVector3(-0.5f, 0.0f, -0.5f), YVector3(0.5f, 1.0f, 0.5f), false, false,
                     0, 1},
        TreeDropCase{"slab under every corner, post inside", YVector3(-0.6f, -0.2f, -0.6f),
                     YVector3(0.6f, 0.05f, 0.55f), true, true, 0.05f, 0},
        TreeDropCase{"slab under two corners", YVector3(-0.6f, -0.2f, -0.6f), YVector3(0.0f, 0.05f, 0.55f), true,
                     false, 0, 1},
        TreeDropCase{"slab without walls in the box", YVector3(-0.6f, -0.2f, -0.6f), YVector3(0.6f, 0.05f, 0.55f),
                     false, true, 0.0f, 1}),
    [](const ::testing::TestParamInfo<TreeDropCase>& info) { return "Case" + std::to_string(info.index); });

// --- piles ---

ItemRecord PileItem(int32_t amount)
{
    ItemRecord item;
    item.classId = BoxClass;
    item.values[5] = 2;
    // The amount is stored in the record and also passed to CheckObject on its own, so the tests
    // keep both equal.
    item.values[ItemRecord::QuantityIndex] = amount;
    return item;
}

struct AbsorbCase {
    int32_t units, capacity, amount;
    int32_t expectedAmount, expectedOverflow;
};

class PileAbsorbs : public Placement, public ::testing::WithParamInterface<AbsorbCase> {};

// The room is capacity less units. With 8 of 10 taken and 4 offered, 2 fit and 2 are returned as
// overflow; with 6 taken, the 4 fill the pile exactly and nothing is left. The target becomes the
// id of the pile, and the flag is not written.
TEST_P(PileAbsorbs, TargetTakesWhatFits)
{
    const AbsorbCase& c = GetParam();
    YObject& pile = fixture.AddItem(4, 7, At(Centre, 100.0f, 0.0f, 100.5f), 0, 0.5f, 0.5f, 0.5f, BoxClass);
    pile.pileUnits = c.units;
    pile.pileCapacity = c.capacity;
    YPosition position = At(Centre, 100.0f, 0.0f, 100.4f);
    int32_t target = 0, amount = c.amount, overflow = 0;
    uint8_t flag = 9;
    ASSERT_TRUE(checker.CheckObject(PileItem(c.amount), position, target, flag, amount, overflow, false));
    EXPECT_EQ(target, 7);
    EXPECT_EQ(amount, c.expectedAmount);
    EXPECT_EQ(overflow, c.expectedOverflow);
    EXPECT_EQ(flag, 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, PileAbsorbs,
                         ::testing::Values(AbsorbCase{0, 10, 4, 4, 0}, AbsorbCase{6, 10, 4, 4, 0},
                                           AbsorbCase{8, 10, 4, 2, 2}));

// An item that joins a pile needs no place of its own, so no drop spot is searched and the
// caller's position stays as given.
TEST_F(Placement, PileWithRoomKeepsThePosition)
{
    YObject& pile = fixture.AddItem(4, 7, At(Centre, 100.0f, 0.0f, 100.5f), 0, 0.5f, 0.5f, 0.5f, BoxClass);
    pile.pileCapacity = 10;
    YPosition position = At(Centre, 100.0f, 0.0f, 100.4f);
    int32_t target = 0, amount = 3, overflow = 0;
    uint8_t flag = 0;
    ASSERT_TRUE(checker.CheckObject(PileItem(3), position, target, flag, amount, overflow, false));
    EXPECT_FLOAT_EQ(position.x, 100.0f);
    EXPECT_FLOAT_EQ(position.z, 100.4f);
}

// A pile of full boxes 1 wide and 0.5 high along x from the target at
// (100, 0, 100); each row lists the offsets (in boxes) of its objects.
struct PileCase {
    const char* name;
    std::vector<std::vector<int>> rows;
    bool placed;
    // In boxes along x from the target, and the row below in steps of 0.5 in height, counted from
    // 0 at the ground.
    int expectedOffset;
    int expectedRow;
};

class PileRows : public Placement, public ::testing::WithParamInterface<PileCase> {};

// Builds the pile box by box and asks for the place of one more. All boxes are of the requested
// class, so the result depends on the shape of the pile alone.
TEST_P(PileRows, FindsThePlaceInThePile)
{
    const PileCase& c = GetParam();
    uint32_t id = 100;
    YObject* target = nullptr;
    for (size_t row = 0; row < c.rows.size(); ++row) {
        for (int offset : c.rows[row]) {
            YObject& box = fixture.AddItem(4, id++, At(Centre, 100.0f + offset, 0.5f * row, 100.0f), 0, 0.5f,
                                           0.5f, 0.5f, BoxClass);
            // The address is kept while further boxes are added, so the test depends on AddItem
            // not moving objects it has already returned.
            if (row == 0 && offset == 0)
                target = &box;
        }
    }
    ASSERT_NE(target, nullptr);
    PlacementRequest request;
    request.classId = BoxClass;
    request.position = At(Centre, 100.0f, 0.0f, 100.0f);
    request.amount = 1;
    EXPECT_EQ(checker.StackBeside(*target, request, true), c.placed) << c.name;
    if (!c.placed)
        return;
    EXPECT_NEAR(request.position.x, 100.0f + c.expectedOffset, 1e-4f) << c.name;
    EXPECT_NEAR(request.position.z, 100.0f, 1e-4f) << c.name;
    EXPECT_NEAR(request.position.y, 0.5f * c.expectedRow, 1e-4f) << c.name;
}

// Both ends are included: Run(0, 5) is a full row of six, and Run(1, 5) leaves only offset 0 free.
std::vector<int> Run(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// The pile grows to four rows of six. A base of two gets a box on top, but once one lies there the
// base is widened first. With 6 + 6 + 6 + 5 = 23 boxes the last free place is offset 0 in row 3,
// at a height of 1.5; with 24 there is none.
INSTANTIATE_TEST_SUITE_P(
    Cases, PileRows,
    ::testing::Values(PileCase{"target alone: beside it", {{0}}, true, -1, 0},
                      PileCase{"two in row 0: on top", {{0, 1}}, true, 1, 1},
                      PileCase{"three in row 0: on top of the second", {{-1, 0, 1}}, true, 1, 1},
                      PileCase{"short row above: widen the base", {{0, 1}, {1}}, true, -1, 0},
                      PileCase{"row above as long: on the lower row", {{0, 1, 2}, {1, 2}}, true, 2, 2},
                      PileCase{"five in row 3 end the search",
                               {Run(0, 5), Run(0, 5), Run(0, 5), Run(1, 5)}, true, 0, 3},
                      PileCase{"all rows full: no place", {Run(0, 5), Run(0, 5), Run(0, 5), Run(0, 5)}, false, 0, 0}),
    [](const ::testing::TestParamInfo<PileCase>& info) { return "Case" + std::to_string(info.index); });

// The last argument decides whether a neighbour of another class matters: with false the box at x
// = 99 stops the stacking, with true the same request succeeds.
TEST_F(Placement, PileNeighbourOfAnotherClassBlocks)
{
    YObject& target = fixture.AddItem(4, 1, At(Centre, 100.0f, 0.0f, 100.0f), 0, 0.5f, 0.5f, 0.5f, BoxClass);
    fixture.AddItem(4, 2, At(Centre, 99.0f, 0.0f, 100.0f), 0, 0.5f, 0.5f, 0.5f, 77);
    PlacementRequest request;
    request.position = At(Centre, 100.0f, 0.0f, 100.0f);
    EXPECT_FALSE(checker.StackBeside(target, request, false));
    EXPECT_TRUE(checker.StackBeside(target, request, true));
}

// --- the spot in front of the player ---

struct FrontCase {
    float yaw, y;
    float expectedYaw, expectedY;
};

class InFront : public Placement, public ::testing::WithParamInterface<FrontCase> {};

TEST_P(InFront, SnapsYawAndHeight)
{
    const FrontCase& c = GetParam();
    world.placementPlayer.position = At(Centre, 100.3f, c.y, 100.2f, c.yaw);
    YPosition out;
    checker.GetPlacementInFront(out, 0.0f, Pi / 2);
    EXPECT_FLOAT_EQ(out.x, 100.0f);
    EXPECT_FLOAT_EQ(out.z, 100.0f);
    EXPECT_NEAR(out.yaw, c.expectedYaw, 1e-5f);
    EXPECT_NEAR(out.y, c.expectedY, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, InFront,
                         ::testing::Values(FrontCase{1.0f, 2.31f, Pi / 2, 2.4f}, FrontCase{0.7f, 2.3f, 0.0f, 2.3f},
                                           FrontCase{3.0f, -0.05f, Pi, 0.0f}));

// A yaw of Pi / 2 looks along x, so the distance of 3 is added to x alone.
TEST_F(Placement, InFrontMovesAlongTheYaw)
{
    world.placementPlayer.position = At(Centre, 100.0f, 0.0f, 100.0f, Pi / 2);
    YPosition out;
    checker.GetPlacementInFront(out, 3.0f, Pi / 2);
    EXPECT_FLOAT_EQ(out.x, 103.0f);
    EXPECT_FLOAT_EQ(out.z, 100.0f);
}

// --- construction sites ---

struct SiteCase {
    const char* name;
    int slot;           // -1: no item object
    float x, y;         // item object in that slot's sector, z 100
    int kind;
    float sectorObjectY; // < -50: no sector object; else one at (100, y, 100) of slot 4
    bool ok;
    // The name expected afterwards. "Something" is the caller's own text and has to survive when
    // the site is free.
    const char* name2;
};

class ConstructionSite : public Placement, public ::testing::WithParamInterface<SiteCase> {};

// What is written depends on the blocker: an item object fills in name, id and position, a sector
// object only the name. The start values of id and where are chosen so that either write would be
// noticed.
TEST_P(ConstructionSite, ReportsTheBlocker)
{
    const SiteCase& c = GetParam();
    if (c.slot >= 0)
        fixture.AddItem(c.slot, 42, At(Centre, c.x, c.y, 100.0f), c.kind);
    if (c.sectorObjectY > -50.0f)
        fixture.AddSectorObject(4, 43, At(Centre, 100.0f, c.sectorObjectY, 100.0f));
    char name[64] = "Something";
    int32_t id = -7;
    YPosition where = At(0, 1, 2, 3);
    EXPECT_EQ(checker.CheckConstructionSite(BoxClass, At(Centre, 100.0f, 0.0f, 100.0f), name, id, where), c.ok)
        << c.name;
    EXPECT_STREQ(name, c.name2) << c.name;
    // True only for the item object added above, the one case in which id and where may change.
    const bool itemBlocked = std::strcmp(c.name2, "Object 42") == 0;
    EXPECT_EQ(id, itemBlocked ? 42 : -7) << c.name;
    EXPECT_FLOAT_EQ(where.x, itemBlocked ? c.x : 1.0f) << c.name;
}

// In the western slot, x = 612.5 means 612.5 - 512 = 100.5 at the site. Item objects may overlap
// in height by less than 0.01, so one at 0.995 passes under a limit of 1. Sector objects get no
// such margin and block at 1.0 by touching. When both are in the way, the item object is the one
// reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructionSite,
    ::testing::Values(SiteCase{"nothing", -1, 0, 0, 0, -99, true, "Something"},
                      SiteCase{"item object", 4, 100.5f, 0.0f, 0, -99, false, "Object 42"},
                      SiteCase{"item object in the west sector", 3, 612.5f, 0.0f, 0, -99, false, "Object 42"},
                      SiteCase{"height overlap below 0.01", 4, 100.5f, 0.995f, 0, -99, true, "Something"},
                      SiteCase{"kind 14", 4, 100.5f, 0.0f, 14, -99, true, "Something"},
                      SiteCase{"sector object touching", -1, 0, 0, 0, 1.0f, false, "Boulder"},
                      SiteCase{"sector object above", -1, 0, 0, 0, 1.01f, true, "Something"},
                      SiteCase{"item object hides the boulder", 4, 100.5f, 0.0f, 0, 0.0f, false, "Object 42"}),
    [](const ::testing::TestParamInfo<SiteCase>& info) { return "Case" + std::to_string(info.index); });

// The slots are gone through in order and a later blocker replaces the report of an earlier one,
// so the item in slot 4 is named although slot 3 was blocked too.
TEST_F(Placement, SiteBlockersInTwoSlotsReportTheLater)
{
    fixture.AddItem(3, 5, At(Centre, 612.5f, 0.0f, 100.0f));
    fixture.AddItem(4, 6, At(Centre, 100.0f, 0.0f, 100.5f));
    char name[64] = "Something";
    int32_t id = 0;
    YPosition where;
    EXPECT_FALSE(checker.CheckConstructionSite(BoxClass, At(Centre, 100.0f, 0.0f, 100.0f), name, id, where));
    EXPECT_STREQ(name, "Object 6");
    EXPECT_EQ(id, 6);
}

// A null construction returns false without writing a name, so a refusal does not imply that a
// blocker was reported.
TEST_F(Placement, MoveWithoutConstructionIsRefused)
{
    char name[64] = "Something";
    int32_t id = 0;
    EXPECT_FALSE(checker.CheckConstructionMove(nullptr, At(Centre, 1, 0, 1), name, id));
    EXPECT_STREQ(name, "Something");
}

struct CompleteCase {
    const char* name;
    int category;      // the construction's
    int kind;          // the other object's
    float dx;          // the other object's offset in x
    // Compared only for objects of kind 6: one with the construction's owner blocks, one with a
    // different owner is ignored.
    int32_t owners[2]; // construction, other
    bool ok;
};

class ConstructionComplete : public Placement, public ::testing::WithParamInterface<CompleteCase> {};

// The other object stands at y = 0.9, below the construction's top at 1.0, so the two overlap
// unless a rule skips the pair. Constructions of category 7, 12 or 13 are not blocked by it, and
// neither do objects of kind 13 or 14 count.
TEST_P(ConstructionComplete, SkipsWhatNeverBlocks)
{
    const CompleteCase& c = GetParam();
    YObject& built = fixture.AddItem(4, 1, At(Centre, 100.0f, 0.0f, 100.0f), 0, 0.5f, 1.0f, 0.5f, 0, c.category);
    built.ownerId = c.owners[0];
    YObject& other = fixture.AddItem(4, 2, At(Centre, 100.0f + c.dx, 0.9f, 100.0f), c.kind);
    other.ownerId = c.owners[1];
    char name[64] = "Objects";
    int32_t id = 0;
    EXPECT_EQ(checker.CheckConstructionComplete(built, name, id), c.ok) << c.name;
    EXPECT_STREQ(name, c.ok ? "Objects" : "Object 2") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructionComplete,
    ::testing::Values(CompleteCase{"object on top", 0, 0, 0.0f, {0, 0}, false},
                      CompleteCase{"category 7", 7, 0, 0.0f, {0, 0}, true},
                      CompleteCase{"category 12", 12, 0, 0.0f, {0, 0}, true},
                      CompleteCase{"category 13", 13, 0, 0.0f, {0, 0}, true},
                      CompleteCase{"kind 13", 0, 13, 0.0f, {0, 0}, true},
                      CompleteCase{"kind 14", 0, 14, 0.0f, {0, 0}, true},
                      CompleteCase{"more than 32 away", 0, 0, 32.1f, {0, 0}, true},
                      CompleteCase{"tree of another owner", 0, 6, 0.0f, {5, 8}, true},
                      CompleteCase{"tree of the same owner", 0, 6, 0.0f, {5, 5}, false}),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return "Case" + std::to_string(info.index); });

// --- object above ---

struct AboveCase {
    const char* name;
    int category;
    int kind;
    float dx, dy;
    bool above;
};

class ObjectAbove : public Placement, public ::testing::WithParamInterface<AboveCase> {};

TEST_P(ObjectAbove, StandsOnTop)
{
    const AboveCase& c = GetParam();
    YObject& base = fixture.AddItem(4, 1, At(Centre, 100.0f, 0.0f, 100.0f), 0, 0.5f, 1.0f, 0.5f, 0, c.category);
    fixture.AddItem(4, 2, At(Centre, 100.0f + c.dx, c.dy, 100.0f), c.kind);
    EXPECT_EQ(world.HasObjectAbove(base), c.above) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectAbove,
                         ::testing::Values(AboveCase{"on top", 2, 0, 0.04f, 1.0f, true},
                                           AboveCase{"kind 5", 2, 5, 0.0f, 1.0f, true},
                                           AboveCase{"exactly 0.05 away", 2, 0, 0.05f, 1.0f, false},
                                           AboveCase{"same height", 2, 0, 0.0f, 0.0f, false},
                                           AboveCase{"kind 6", 2, 6, 0.0f, 1.0f, false},
                                           AboveCase{"category 3", 3, 0, 0.0f, 1.0f, false}),
                         [](const ::testing::TestParamInfo<AboveCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // case's text with its spaces appears in the failure messages
                             // instead.
                             return "Case" + std::to_string(info.index);
                         });

// --- volumes ---

TEST(PlacementVolumes, SnapPointToCell)
{
    // Halves round up, so 2.5 becomes 3, and 3.49 goes down to 3.
    YVector3 p(2.5f, 7.0f, 3.49f);
    EXPECT_TRUE(SnapPointToCell(p));
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    // A negative coordinate is refused before rounding, although -0.2 would round to 0, and the
    // point is left as it was.
    YVector3 q(-0.2f, 0.0f, 3.4f);
    EXPECT_FALSE(SnapPointToCell(q));
    EXPECT_FLOAT_EQ(q.x, -0.2f);
}

// With the lowest vertex at 1 the centre lies midway between 1 and 3, and the radius is the root
// of 1 + 1 + 1. With it at 0.5 the centre stays at height 0, and the radius reaches from there to
// the top corner: the root of 1 + 9 + 1.
TEST(PlacementVolumes, MeshVolumeCentreOnlyWhenRaised)
{
    YMeshVertex v[2];
    v[0].position = YVector3(-1, 1, -1);
    v[1].position = YVector3(1, 3, 1);
    YBoundingVolume raised;
    SetVolumeFromVertices(raised, v, 2);
    EXPECT_FLOAT_EQ(raised.centre.y, 2.0f);
    EXPECT_FLOAT_EQ(raised.radius, std::sqrt(3.0f));
    v[0].position.y = 0.5f;
    YBoundingVolume grounded;
    SetVolumeFromVertices(grounded, v, 2);
    EXPECT_FLOAT_EQ(grounded.centre.y, 0.0f);
    EXPECT_FLOAT_EQ(grounded.radius, std::sqrt(11.0f));
}

TEST(PlacementVolumes, ExtendAndMargin)
{
    YBoundingVolume a;
    a.SetFromPoints(YVector3(0, 0, 0), YVector3(1, 1, 1));
    YBoundingVolume b = a;
    // Each axis grows only on the side the offset points to: x lowers the minimum by 1, y raises
    // the maximum by 0.2, and z with 0 changes neither.
    ExtendVolume(b, YVector3(-1.0f, 0.2f, 0.0f));
    EXPECT_FLOAT_EQ(b.minimum.x, -1.0f);
    EXPECT_FLOAT_EQ(b.maximum.y, 1.2f);
    EXPECT_FLOAT_EQ(b.minimum.z, -1.0f + 1.0f);
    YBoundingVolume c;
    // The boxes only touch at x = 1, which is enough sideways. In height they share 1 - 0.995 =
    // 0.005, below the margin of 0.01; at 0.99 the margin is met.
    c.SetFromPoints(YVector3(1, 0.995f, 0), YVector3(2, 2, 1));
    EXPECT_FALSE(OverlapsWithMargin(a, c));
    c.minimum.y = 0.99f;
    EXPECT_TRUE(OverlapsWithMargin(a, c));
}

// --- benchmark ---

TEST(PlacementBenchmark, ChecksAgainstManyObjects)
{
    PlacementWorld fixture;
    // A fixed seed gives the same layout in every run, so the timings can be compared.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(50.0f, 150.0f);
    const uint32_t items = BenchSize(50u, 2000u);
    for (uint32_t id = 1; id <= items; ++id)
        fixture.AddItem(4, id, At(Centre, spread(random), 0.0f, spread(random)), 0, 0.2f, 0.5f, 0.2f);
    PlacementChecker checker(&fixture.world);
    const int rounds = BenchSize(2, 200);
    // Counts the successes of both loops and is printed, which keeps the results of the checks in
    // use.
    int found = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        PlacementRequest request;
        request.classId = SmallClass;
        request.size = 0.3f;
        // The player and the items do not change between rounds, so each drop check repeats the
        // same search; the site checks below use a new random place each time.
        found += checker.FindDropSpot(request) ? 1 : 0;
    }
    // Divided by the rounds, so the figure is the time per check whatever count BenchSize gave.
    const double dropMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        char name[64] = "Something";
        int32_t id = 0;
        YPosition where;
        found += checker.CheckConstructionSite(BoxClass, At(Centre, spread(random), 0, spread(random)), name, id,
                                               where)
                     ? 1
                     : 0;
    }
    const double siteMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / rounds;
    std::printf("%u item objects: drop check %.3f ms, construction site check %.3f ms (%d passed)\n", items, dropMs,
                siteMs, found);
    BenchFigure("placement drop check", std::to_string(items) + " item objects", dropMs, "ms");
    BenchFigure("placement construction site check", std::to_string(items) + " item objects", siteMs, "ms");
}

} // namespace
