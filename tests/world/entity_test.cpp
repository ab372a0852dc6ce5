/*
 * Checks an entity as a value (start values, alignment, copying, release through its base) and as
 * the source of its world-space bounds. The volumes come in pairs: an even index holds a local
 * box, and the odd index after it holds that box in the world. The transform tests set position,
 * yaw, scale and local boxes, call UpdateTransform, and only then read the odd entries. Its
 * argument decides whether the scale is applied.
 */
#include "world/entity.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/math/angles.h"
#include "world/collision/mesh_fixtures.h"

namespace {

// An empty volume is inverted, with its minimum above its maximum, so the first point merged into
// it becomes both. Only x and the radius are sampled here.
bool IsEmpty(const YBoundingVolume& v)
{
    return v.minimum.x == FLT_MAX && v.maximum.x == -FLT_MAX && v.radius == 0.0f;
}

TEST(YEntityTest, ConstructionSetsTheStartValues)
{
    const YEntity e;
    EXPECT_EQ(0, e.sector);
    EXPECT_EQ(0.0f, e.x);
    EXPECT_EQ(0.0f, e.yaw);
    EXPECT_EQ(0u, e.id);
    EXPECT_EQ(0u, e.classId);
    EXPECT_EQ(1.0f, e.scale);
    EXPECT_EQ(0, e.kind);
    EXPECT_EQ('\0', e.displayName[0]);
    const uint8_t flags[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(flags[i], e.flags[i]) << "flag byte " << i;
    EXPECT_FALSE(e.IsPlaced());
    EXPECT_FALSE(e.IsCollidable());
    EXPECT_EQ(4u, e.classWordsC[2]);
    EXPECT_EQ(0u, e.classWordsC[3]);
    for (int32_t index : e.classIndexes)
        EXPECT_EQ(-1, index);
    EXPECT_EQ(FLT_MAX, e.limitValue);
    for (const YBoundingVolume& v : e.volumes)
        EXPECT_TRUE(IsEmpty(v));
    EXPECT_TRUE(IsEmpty(e.wholeVolume));
    EXPECT_TRUE(e.attachments.empty());
    EXPECT_EQ(0.9f, e.material.material.Diffuse.r);
}

// Several allocations are made because a single one could land on a 16-byte boundary by chance.
// Deleting through the base pointer needs a virtual destructor there, and the resized attachments
// give the derived part memory to release.
TEST(YEntityTest, HeapEntitiesAreSixteenByteAlignedAndReleasedThroughTheBase)
{
    for (int i = 0; i < 8; ++i) {
        std::unique_ptr<YEntityBase> base(new YEntity());
        auto* entity = static_cast<YEntity*>(base.get());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(entity) % 16);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(&entity->worldMatrix) % 16);
        entity->attachments.resize(3);
    }
}

TEST(YEntityTest, CopyIsDeepForTheAttachments)
{
    YEntity original;
    original.id = 77;
    original.worldMatrix.m[13] = 5.0f;
    original.attachments.resize(2);
    original.attachments[1].bytes[39] = 9;

    YEntity copy(original);
    EXPECT_EQ(77u, copy.id);
    EXPECT_EQ(5.0f, copy.worldMatrix.m[13]);
    ASSERT_EQ(2u, copy.attachments.size());
    EXPECT_EQ(9, copy.attachments[1].bytes[39]);
    // Both a write and a growth are tried on the copy; if the storage were shared, the original
    // would show 1 in this byte.
    copy.attachments[1].bytes[39] = 1;
    copy.attachments.push_back(YAttachment());
    EXPECT_EQ(9, original.attachments[1].bytes[39]);
    EXPECT_EQ(2u, original.attachments.size());
}

TEST(YEntityTest, UpdateTransformScalesTurnsAndMovesTheRenderBox)
{
    YEntity e;
    e.x = 100;
    e.y = 5;
    e.z = 100;
    e.yaw = Pi / 2;
    e.scale = 2.0f;
    e.volumes[0] = FixtureBox(YVector3(-1, 0, -1), YVector3(1, 2, 1));
    e.UpdateTransform(true);
    // Scaled by 2, the box spans -2 to 2 on x and z and 0 to 4 on y, then moves by (100, 5, 100).
    // The quarter turn maps its square footprint onto itself.
    ExpectVectorNear(YVector3(98, 5, 98), e.volumes[1].minimum);
    ExpectVectorNear(YVector3(102, 9, 102), e.volumes[1].maximum);
    ExpectVectorNear(YVector3(100, 7, 100), e.volumes[1].centre);
    // The half extents are 2 on each axis, so the squared radius is 4 + 4 + 4 = 12.
    EXPECT_NEAR(12.0f, e.volumes[1].radiusSquared, 1e-3f);
    // The local volume is left as it was.
    ExpectVectorNear(YVector3(-1, 0, -1), e.volumes[0].minimum, 0.0f);

    // Without the scale the box shrinks back to 1 unit either side, which also shows that a second
    // call starts from the local box and not from the last result.
    e.UpdateTransform(false);
    ExpectVectorNear(YVector3(99, 5, 99), e.volumes[1].minimum);
    ExpectVectorNear(YVector3(101, 7, 101), e.volumes[1].maximum);
}

TEST(YEntityTest, UpdateTransformRebuildsEveryWorldVolumeIncludingMeshSetSix)
{
    YEntity e;
    e.x = 10;
    e.y = 1;
    e.z = 20;
    for (int local = 0; local < YEntity::VolumeCount; local += 2) {
        const float k = static_cast<float>(local);
        // Each pair gets its own width and height, so a result written to the wrong pair is
        // noticed. For local 2 the world box runs from x 7 to 13 and y 1 to 4.
        e.volumes[local] = FixtureBox(YVector3(-1 - k, 0, -1), YVector3(1 + k, 1 + k, 1));
        e.volumes[local + 1] = FixtureBox(YVector3(-500, -500, -500), YVector3(-499, -499, -499)); // stale
    }
    e.UpdateTransform(true);
    for (int local = 0; local < YEntity::VolumeCount; local += 2) {
        const float k = static_cast<float>(local);
        ExpectVectorNear(YVector3(9 - k, 1, 19), e.volumes[local + 1].minimum);
        ExpectVectorNear(YVector3(11 + k, 2 + k, 21), e.volumes[local + 1].maximum);
    }
}

TEST(YEntityTest, RenderBoxIsWidenedToHoldTheEntitysGroundPoint)
{
    YEntity e;
    e.x = 50;
    e.y = 0;
    e.z = 60;
    // A mesh that lies wholly beside its origin.
    e.volumes[0] = FixtureBox(YVector3(5, 0, 5), YVector3(7, 1, 7));
    // The same box in another pair shows that the widening belongs to the first pair alone.
    e.volumes[2] = e.volumes[0];
    e.UpdateTransform(true);
    // Moved into the world the box starts at (55, 0, 65); taking in the entity's position pulls
    // the minimum to (50, 0, 60) and leaves the maximum alone.
    ExpectVectorNear(YVector3(50, 0, 60), e.volumes[1].minimum);
    ExpectVectorNear(YVector3(57, 1, 67), e.volumes[1].maximum);
    // Centre and radius stay those of the unwidened box; other volumes are
    // not widened.
    ExpectVectorNear(YVector3(56, 0.5f, 66), e.volumes[1].centre);
    // The centre x above is (55 + 57) / 2 = 56; taken from the widened box it would be 53.5.
    ExpectVectorNear(YVector3(55, 0, 65), e.volumes[3].minimum);
}

TEST(YEntityTest, EmptyLocalVolumesGiveEmptyWorldVolumesWithoutNaN)
{
    YEntity e;
    e.x = 3;
    e.z = 4;
    // A yaw that is no quarter turn mixes x and z, so extents of FLT_MAX size could overflow to
    // infinity and end as NaN if an empty box were transformed like a full one.
    e.yaw = 1.0f;
    e.UpdateTransform(true);
    for (int world = 1; world < YEntity::VolumeCount; world += 2) {
        const YBoundingVolume& v = e.volumes[world];
        EXPECT_FALSE(std::isnan(v.minimum.x) || std::isnan(v.maximum.y) || std::isnan(v.radius)) << world;
        // Minimum above maximum means the world volume is still inverted, and so still empty, on
        // y.
        EXPECT_GT(v.minimum.y, v.maximum.y) << world;
    }
    // The render box still takes the ground point on x and z.
    EXPECT_EQ(3.0f, e.volumes[1].minimum.x);
    // Merging one point into an inverted range sets both ends to it, so x collapses to 3.
    EXPECT_EQ(3.0f, e.volumes[1].maximum.x);
    EXPECT_EQ(4.0f, e.volumes[1].minimum.z);
}

} // namespace
