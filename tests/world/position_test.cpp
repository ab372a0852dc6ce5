/*
 * Checks the arithmetic on positions held as a sector number plus local coordinates, where x grows
 * with the column and z with the row. The sector and zone tests run on a fixture that sets the
 * process-wide size constants to an 80-column world of 512-unit sectors and puts the old values
 * back afterwards. Their tables give a start and an expected end, chosen mostly at sector borders,
 * world edges and refused input. The remaining tests cover angles, direction snapping and bounding
 * boxes, and use plain tests because they set no world constants.
 */
#include "world/position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/math/angles.h"
#include "world/collision/mesh_fixtures.h"
#include "world/world_constants.h"

namespace {
const float kTwoPi = 6.28318531f;
// Must equal the SectorSize that SetUp installs, since the expected coordinates are written in
// terms of it.
const float S = 512.0f;
const float kPositionNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Restores the process-wide world constants after a test changes them.
class WorldConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are saved before the new ones are written; in the other order TearDown
        // would restore the test's own settings.
        savedSize = SectorSize;
        savedUnits = SectorUnits;
        savedWidth = WorldWidth;
        SectorSize = 512.0f;
        SectorUnits = 512;
        WorldWidth = 80;
    }
    // GoogleTest also calls this after a fatal assertion, so a test may change the constants
    // midway and leave without restoring them.
    void TearDown() override
    {
        SectorSize = savedSize;
        SectorUnits = savedUnits;
        WorldWidth = savedWidth;
    }

    // The row length is the literal 80, not WorldWidth, so a test that changes the width has to
    // work out its sector numbers by hand.
    static int32_t Sector(int32_t row, int32_t column) { return row * 80 + column; }

private:
    float savedSize = 0.0f;
    int32_t savedUnits = 0;
    int32_t savedWidth = 0;
};

// Set zeroes the angles, so a test that needs a yaw assigns it after this call.
YPosition At(int32_t sector, float x, float y, float z)
{
    YPosition p;
    p.Set(sector, YVector3(x, y, z));
    return p;
}

using PositionTest = WorldConstantsTest;

TEST_F(PositionTest, ConstructionSetAndClear)
{
    YPosition p;
    for (float v : {p.x, p.y, p.z, p.pitch, p.yaw, p.roll})
        EXPECT_EQ(0.0f, v);
    EXPECT_EQ(0, p.sector);
    // Nonzero angles are stored first, so that the zeros expected below can only come from Set.
    p.pitch = 1;
    p.yaw = 2;
    p.roll = 3;
    p.Set(17, YVector3(1, 2, 3));
    EXPECT_EQ(17, p.sector);
    EXPECT_EQ(3.0f, p.z);
    EXPECT_EQ(0.0f, p.pitch);
    EXPECT_EQ(0.0f, p.yaw);
    EXPECT_EQ(0.0f, p.roll);
    YPosition q;
    q.Assign(p);
    EXPECT_EQ(17, q.sector);
    EXPECT_EQ(2.0f, q.y);
    q.Clear();
    EXPECT_EQ(0, q.sector);
    EXPECT_EQ(0.0f, q.y);
}

// The result is this position minus the other, with the sector step included. In the first case
// the other point is one column west, so x is 10 + 512 - 500 = 22; in the third it is one row
// north, so z is 20 - 512 - 0 = -492.
TEST_F(PositionTest, DifferenceIsInThisPositionsSectorFrame)
{
    struct Case {
        YPosition self;
        YPosition other;
        YVector3 expected;
    } cases[] = {
        {At(Sector(3, 5), 10, 0, 20), At(Sector(3, 4), 500, 0, 20), {22, 0, 0}},
        {At(Sector(3, 5), 10, 7, 20), At(Sector(3, 5), 4, 2, 25), {6, 5, -5}},
        {At(Sector(3, 5), 10, 0, 20), At(Sector(4, 5), 10, 0, 0), {0, 0, -492}},
        {At(Sector(2, 7), 0, 0, 0), At(Sector(4, 9), 0, 0, 0), {-1024, 0, -1024}},
    };
    for (const Case& c : cases)
        ExpectVectorNear(c.expected, c.self.Difference(c.other));
}

// SectorOffset runs from this sector to the other, the opposite direction to Difference, and
// leaves out the local x and z: one column east gives +512 although the local x values differ by
// 10. The distance does use them: 512 + 0 - 10 = 502, with the height gap of 150 ignored.
TEST_F(PositionTest, HorizontalDistanceAndSectorOffsetIgnoreHeight)
{
    const YPosition a = At(Sector(3, 5), 10, 100, 20);
    const YPosition b = At(Sector(3, 6), 0, -50, 20);
    EXPECT_NEAR(502.0f, a.HorizontalDistance(b), 1e-3f);
    ExpectVectorNear(YVector3(512, 0, 0), a.SectorOffset(b));
    ExpectVectorNear(YVector3(-512, 0, -1024), b.SectorOffset(At(Sector(1, 5), 0, 0, 0)));
}

// One call adds or subtracts a single turn at most, so a large delta can leave the yaw out of
// range: 0 + 20 becomes about 13.72, still more than two turns.
TEST_F(PositionTest, AddYawCorrectsByAtMostOneTurn)
{
    struct Case {
        float yaw;
        float delta;
        float expected;
    } cases[] = {
        {6.0f, 1.0f, 7.0f - kTwoPi},     // about 0.7168
        {10.0f, 0.0f, 10.0f},            // delta 0: even an out-of-range yaw stays
        {1.0f, -2.0f, kTwoPi - 1.0f},
        {kTwoPi - 1.0f, 1.0f, kTwoPi},   // exactly 2 pi stays
        {0.0f, 20.0f, 20.0f - kTwoPi},   // one correction only
        {0.0f, -20.0f, kTwoPi - 20.0f},
    };
    for (const Case& c : cases) {
        YPosition p;
        p.yaw = c.yaw;
        p.AddYaw(c.delta);
        EXPECT_NEAR(c.expected, p.yaw, 1e-5f) << c.yaw << " + " << c.delta;
    }
    YPosition p;
    p.yaw = kTwoPi - 1.0f;
    p.AddYaw(1.0f);
    // Exact comparison works because 2 pi - 1 and 2 pi share the same float spacing, so adding 1
    // back loses nothing. The upper limit is inclusive: a full turn is not wrapped to 0.
    EXPECT_EQ(kTwoPi, p.yaw);
}

TEST_F(PositionTest, RebaseKeepsThePointInTheWorld)
{
    const YPosition original = At(Sector(10, 10), 100, 3, 200);
    for (int32_t target : {Sector(10, 11), Sector(9, 10), Sector(11, 9), Sector(10, 10)}) {
        YPosition p = original;
        p.Rebase(target);
        EXPECT_EQ(target, p.sector);
        EXPECT_EQ(3.0f, p.y);
        // Difference takes both sectors into account, so a zero result means the same world point
        // even though the sector and local coordinates changed.
        ExpectVectorNear(YVector3(), p.Difference(original));
    }
    YPosition p = original;
    p.Rebase(Sector(10, 11));
    // Rebase does not bring the coordinate into the sector's range: seen from one column east, x =
    // 100 becomes -412.
    EXPECT_EQ(100.0f - 512.0f, p.x);
}

struct NormalizeCase {
    const char* name;
    int32_t sector;
    float x;
    float z;
    int32_t expectedSector;
    float expectedX;
    float expectedZ;
};

TEST_F(PositionTest, NormalizePositionCarriesAndClampsAtTheWorldsEdges)
{
    const int32_t mid = Sector(40, 40);
    // A carry moves whole sectors: x = -513 from column 5 goes two columns west and leaves -513 +
    // 1024 = 511. At a world edge the sector stays on the border and the coordinate becomes 0 or
    // 511, so a column overflow never spills into the neighbouring row. The tiny negative case
    // matters because -1e-6 + 512 rounds to 512 in float, which would lie outside the sector it
    // was carried into.
    const NormalizeCase cases[] = {
        {"inside stays", mid, 5, 6, mid, 5, 6},
        {"west of sector 0 clamps", 0, -3, 10, 0, 0, 10},
        {"north of the top row clamps", Sector(79, 5), 10, S + 5, Sector(79, 5), 10, S - 1},
        {"south of row 0 clamps", Sector(0, 5), 10, -4, Sector(0, 5), 10, 0},
        {"east of the last column clamps, no wrap", Sector(7, 79), S + 1, 9, Sector(7, 79), S - 1, 9},
        {"west of column 0 clamps, no wrap", Sector(7, 0), -1, 9, Sector(7, 0), 0, 9},
        {"east into the next column", mid, S + 1, 9, mid + 1, 1, 9},
        {"north into the next row", mid, 9, S, mid + 80, 9, 0},
        {"three rows at once", Sector(0, 3), 1, 3 * S + 2, Sector(3, 3), 1, 2},
        {"two columns west", Sector(5, 5), -S - 1, 1, Sector(5, 3), S - 1, 1},
        {"both axes", mid, -1, -1, mid - 81, S - 1, S - 1},
        {"last sector, far corner", 6399, S * 3, S * 3, 6399, S - 1, S - 1},
        {"infinite values clamp", mid, kInf, -kInf, Sector(0, 79), S - 1, 0},
        {"tiny negative stays in its sector", mid, -1e-6f, 3, mid, 0, 3},
    };
    for (const NormalizeCase& c : cases) {
        int32_t sector = c.sector;
        float x = c.x;
        float z = c.z;
        EXPECT_TRUE(NormalizePosition(sector, x, z)) << c.name;
        EXPECT_EQ(c.expectedSector, sector) << c.name;
        EXPECT_EQ(c.expectedX, x) << c.name;
        EXPECT_EQ(c.expectedZ, z) << c.name;
        // The upper bound is exclusive: exactly 512 belongs to the next sector as 0.
        EXPECT_TRUE(x >= 0.0f && x < S && z >= 0.0f && z < S) << c.name;
    }
}

TEST_F(PositionTest, NormalizePositionRefusesPositionsOutsideTheWorld)
{
    const struct {
        const char* name;
        int32_t sector;
        float x;
        float z;
    } cases[] = {
        {"negative sector", -1, 600, 5},
        {"sector past the last", 6400, 600, 5},
        {"NaN x", 10, kPositionNaN, 5},
        {"NaN z", 10, 5, kPositionNaN},
    };
    // An x of 600 would carry into another sector if it were accepted, so the unchanged sector
    // shows that refusal comes before any carry. NaN never equals itself, hence the isnan
    // comparison.
    for (const auto& c : cases) {
        int32_t sector = c.sector;
        float x = c.x;
        float z = c.z;
        EXPECT_FALSE(NormalizePosition(sector, x, z)) << c.name;
        EXPECT_EQ(c.sector, sector) << c.name;
        EXPECT_EQ(std::isnan(c.x), std::isnan(x)) << c.name;
    }
    // With no sector size there is nothing to carry by, so even a valid sector and coordinates are
    // refused.
    SectorSize = 0.0f;
    int32_t sector = 10;
    float x = 5;
    float z = 5;
    EXPECT_FALSE(NormalizePosition(sector, x, z));
}

TEST_F(PositionTest, NormalizeCellCarriesAndClampsCells)
{
    // Matches the SectorUnits set by SetUp. Cells follow the same carry and clamp rules in
    // integers: cz = 2 * 512 + 3 from row 3 ends in row 5 at cell 3.
    const int32_t C = 512;
    const int32_t mid = Sector(40, 40);
    const struct {
        const char* name;
        int32_t sector;
        int32_t cx;
        int32_t cz;
        int32_t expectedSector;
        int32_t expectedX;
        int32_t expectedZ;
    } cases[] = {
        {"inside stays", mid, 7, 8, mid, 7, 8},
        {"row 0, cz -1 clamps", Sector(0, 4), 5, -1, Sector(0, 4), 5, 0},
        {"middle, cx C steps east", mid, C, 3, mid + 1, 0, 3},
        {"middle, cz -1 steps south", mid, 3, -1, mid - 80, 3, C - 1},
        {"top row clamps", Sector(79, 4), 5, C, Sector(79, 4), 5, C - 1},
        {"last column clamps, no wrap", Sector(6, 79), C + 2, 1, Sector(6, 79), C - 1, 1},
        {"column 0 clamps, no wrap", Sector(6, 0), -1, 1, Sector(6, 0), 0, 1},
        {"more than one sector away", Sector(3, 3), 1, 2 * C + 3, Sector(5, 3), 1, 3},
    };
    for (const auto& c : cases) {
        int32_t sector = c.sector;
        int32_t cx = c.cx;
        int32_t cz = c.cz;
        EXPECT_TRUE(NormalizeCell(sector, cx, cz)) << c.name;
        EXPECT_EQ(c.expectedSector, sector) << c.name;
        EXPECT_EQ(c.expectedX, cx) << c.name;
        EXPECT_EQ(c.expectedZ, cz) << c.name;
    }
    int32_t sector = 6400;
    int32_t cx = 1;
    int32_t cz = 1;
    EXPECT_FALSE(NormalizeCell(sector, cx, cz));
    EXPECT_EQ(6400, sector);
}

// A width of 80 gives 80 / 40 = 2 sectors to a zone side and 40 zones to a row. Row 3, column 5
// falls in zone row 1, zone column 2, which is 1 * 40 + 2 = 42; being the second sector of that
// zone on both axes, it adds 512 to x and z.
TEST_F(PositionTest, WorldSectorToZoneGroupsSectorsInTwos)
{
    const struct {
        int32_t sector;
        int32_t zone;
        float dx;
        float dz;
    } cases[] = {
        {0, 0, 0, 0},
        {81, 0, 512, 512},
        {Sector(3, 5), 2 + 40, 512, 512},
        {Sector(2, 4), 2 + 40, 0, 0},
        {6399, 1599, 512, 512},
    };
    for (const auto& c : cases) {
        YPosition p = At(c.sector, 10, 4, 20);
        ASSERT_TRUE(WorldSectorToZone(p));
        EXPECT_EQ(c.zone, p.sector) << c.sector;
        EXPECT_EQ(10 + c.dx, p.x);
        EXPECT_EQ(4.0f, p.y);
        EXPECT_EQ(20 + c.dz, p.z);
    }
}

TEST_F(PositionTest, WorldSectorToZoneRefusesWorldsWithoutZones)
{
    // 6400 is 80 * 80, one past the last sector.
    YPosition p = At(6400, 10, 4, 20);
    EXPECT_FALSE(WorldSectorToZone(p));
    EXPECT_EQ(6400, p.sector);

    WorldWidth = 20; // 20 / 40 = 0 sectors to a zone
    p = At(21, 10, 4, 20);
    EXPECT_FALSE(WorldSectorToZone(p));
    EXPECT_EQ(21, p.sector);
    EXPECT_EQ(10.0f, p.x);

    WorldWidth = 160; // zones of 4 x 4 sectors, 40 to a row
    // Zone column 13 / 4 = 3 and zone row 5 / 4 = 1 give zone 43; the remainders are both 1, so
    // the point lies one sector, 512 units, into the zone on each axis.
    p = At(161 + 160 * 4 + 4 * 3, 0, 0, 0); // row 5, column 13
    ASSERT_TRUE(WorldSectorToZone(p));
    EXPECT_EQ(3 + 40, p.sector);
    EXPECT_EQ(512.0f, p.x);
    EXPECT_EQ(512.0f, p.z);
}

TEST(DirectionTest, DirectionIsTheRotatedZAxisAndAnglesInvertIt)
{
    // The pitches stay within a quarter turn of level, which keeps the inverse unique; steeper
    // ones would come back as a different pitch and yaw.
    const float angles[][3] = {{0, 0, 0}, {0.4f, 1.0f, 0}, {-1.2f, 5.5f, 0.9f}, {1.5f, 3.0f, -2.0f}, {-0.3f, -1.0f, 0}};
    for (const auto& a : angles) {
        const YVector3 d = DirectionFromAngles(YVector3(a[0], a[1], a[2]));
        YMatrix4 m;
        // With no translation, transforming (0, 0, 1) yields just the rotated z axis.
        m.SetTransform(YVector3(), YVector3(a[0], a[1], a[2]));
        YVector3 z;
        m.TransformPoint(z, YVector3(0, 0, 1));
        ExpectVectorNear(z, d, 1e-5f);

        const YVector3 back = AnglesFromDirection(d);
        // The inverse reports yaw from 0 up to a full turn, while fmod keeps the sign of its
        // input, so -1 has to be raised to about 5.28 before comparing.
        float yaw = std::fmod(a[1], kTwoPi);
        if (yaw < 0)
            yaw += kTwoPi;
        EXPECT_NEAR(a[0], back.x, 1e-4f);
        EXPECT_NEAR(yaw, back.y, 1e-4f);
        // Turning about the z axis leaves that axis in place, so a direction holds no roll and 0
        // is returned even where the input had one.
        EXPECT_EQ(0.0f, back.z);
    }
    const YVector3 none = AnglesFromDirection(YVector3());
    EXPECT_EQ(0.0f, none.x);
    EXPECT_EQ(0.0f, none.y);
}

TEST(SnappedTrigTest, TinyResultsBecomeExactlyZero)
{
    // Pi / 2 is rounded in float, so the plain cosine is a tiny nonzero number.
    EXPECT_EQ(0.0f, CosSnapped(Pi / 2));
    EXPECT_EQ(0.0f, SinSnapped(Pi));
    EXPECT_EQ(0.0f, SinSnapped(0.00005f));
    EXPECT_EQ(std::sin(0.5f), SinSnapped(0.5f));
    EXPECT_EQ(std::cos(0.5f), CosSnapped(0.5f));
    EXPECT_EQ(-1.0f, CosSnapped(Pi));
}

TEST(SnapDirectionToAxisTest, SnapsHorizontalDirections)
{
    // Each horizontal component becomes 0 or a signed 1 by its own size, so an exact diagonal
    // keeps both axes, while the slightly smaller 0.7071067 loses both. The height passes through
    // unchanged and does not affect the choice.
    const YVector3 cases[][2] = {
        {{0.6f, 0, 0.8f}, {0, 0, 1}},
        {{0.70710677f, 0, 0.70710677f}, {1, 0, 1}},
        {{0.7071067f, 0, -0.7071067f}, {0, 0, 0}},
        {{-0.8f, 5, 0.6f}, {-1, 5, 0}},
        {{0, -2, 0}, {0, -2, 0}},
        {{-0.70710677f, 0, -0.70710677f}, {-1, 0, -1}},
    };
    for (const auto& c : cases) {
        YVector3 v = c[0];
        SnapDirectionToAxis(v);
        EXPECT_EQ(c[1].x, v.x);
        EXPECT_EQ(c[1].y, v.y);
        EXPECT_EQ(c[1].z, v.z);
    }
}

TEST(IsNearZeroTest, EveryComponentBelowTheLimit)
{
    EXPECT_TRUE(IsNearZero(YVector3()));
    EXPECT_TRUE(IsNearZero(YVector3(0.00009f, -0.00009f, 0)));
    // The limit itself no longer counts as near zero.
    EXPECT_FALSE(IsNearZero(YVector3(0, 0.0001f, 0)));
    EXPECT_FALSE(IsNearZero(YVector3(0, 0, -0.5f)));
    // Comparisons with NaN are false, so the test has to ask whether each component is below the
    // limit, not whether one is above it.
    EXPECT_FALSE(IsNearZero(YVector3(kPositionNaN, 0, 0)));
}

TEST(TransformBoundsTest, ScalesTurnsAndMovesTheBox)
{
    YPosition p = At(0, 100, 5, 100);
    p.yaw = Pi / 2;
    // Scaling by 2 gives half extents of 2 and heights 0 to 4, and the move puts the box at 98 to
    // 102 and 5 to 9. A quarter turn maps the square footprint onto itself. The radius is half the
    // diagonal, sqrt(4 + 4 + 4).
    YBoundingVolume v = FixtureBox(YVector3(-1, 0, -1), YVector3(1, 2, 1));
    v.extra = YVector3(7, 8, 9);
    p.TransformBounds(v, 2.0f);
    ExpectVectorNear(YVector3(98, 5, 98), v.minimum);
    ExpectVectorNear(YVector3(102, 9, 102), v.maximum);
    ExpectVectorNear(YVector3(100, 7, 100), v.centre);
    EXPECT_NEAR(std::sqrt(12.0f), v.radius, 1e-4f);
    EXPECT_NEAR(12.0f, v.radiusSquared, 1e-3f);
    // The extra vector is not part of the box and must come through untouched.
    ExpectVectorNear(YVector3(7, 8, 9), v.extra, 0.0f);
}

TEST(TransformBoundsTest, AnEmptyBoxStaysEmpty)
{
    const YPosition p = At(0, 100, 5, 100);
    YBoundingVolume v;
    p.TransformBounds(v, 3.0f);
    // Emptiness is shown by a minimum above the maximum. Boxing the transformed corners of such a
    // volume again would put them in order and make a real box out of nothing.
    EXPECT_GT(v.minimum.x, v.maximum.x);
    EXPECT_FALSE(std::isnan(v.minimum.y) || std::isnan(v.maximum.y));
    EXPECT_EQ(0.0f, v.radius);
}

} // namespace
