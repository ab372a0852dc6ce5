/*
 * Converts and compares positions made of a sector index, coordinates local to that sector, and
 * angles in radians. A sector index is row * WorldWidth + column, so work across sectors splits it
 * into column and row and counts each step as SectorSize. NormalizePosition and NormalizeCell
 * share one carry routine that brings coordinates back inside a sector, whereas Rebase changes the
 * frame without any range check. Bounds are placed by building a matrix with EntityTransform and
 * passing the box through TransformVolume. The remaining functions turn angles into directions and
 * back, or snap small values.
 */
#include "world/position.h"

#include <algorithm>
#include <cmath>

#include "core/math/float_math.h"
#include "world/collision/transform_math.h"
#include "world/world_constants.h"

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kNearZero = 0.0001f;
constexpr float kCosQuarterPi = 0.70710677f;
constexpr int32_t kZonesPerRow = 40;
constexpr float kZoneSectorStep = 512.0f;

bool SectorInWorld(int32_t sector)
{
    if (WorldWidth <= 0)
        return false;
    // Multiplied in 64 bits because the square of a width above 46340 does not fit into 32.
    const int64_t count = static_cast<int64_t>(WorldWidth) * WorldWidth;
    return sector >= 0 && sector < count;
}

// The value as stored: drops the extra precision an x87 register may hold.
float Stored(float v)
{
    return StoredF(v);
}

// Lets CarryAxis use the same code for whole cells, where there is nothing to round.
int32_t Stored(int32_t v)
{
    return v;
}

// Moves v into [0, size) by whole steps of size, index following within
// [0, count); clamps to size - 1 or 0 at the ends.
template <typename T>
void CarryAxis(T& v, int32_t& index, int32_t count, T size)
{
    // The size must be positive or the loops would not end. With size 100 and count 10, 250 at
    // index 3 becomes 50 at index 5; at index 9 it becomes 99.
    while (v >= size) {
        if (index + 1 >= count) {
            v = size - 1;
            return;
        }
        v -= size;
        ++index;
    }
    while (v < 0) {
        if (index <= 0) {
            v = 0;
            return;
        }
        v = Stored(v + size);
        --index;
    }
    // A tiny negative float plus size may round up to size itself.
    if (v >= size) {
        if (index + 1 >= count) {
            v = size - 1;
        } else {
            // Undoes the borrow just made: with size 100, -1e-9 at index 3 becomes 100 at index 2
            // and ends as 0 at index 3.
            v = 0;
            ++index;
        }
    }
}

} // namespace

void YPosition::Set(int32_t sector_, const YVector3& point)
{
    sector = sector_;
    x = point.x;
    y = point.y;
    z = point.z;
    pitch = 0.0f;
    yaw = 0.0f;
    roll = 0.0f;
}

void YPosition::Assign(const YPosition& other)
{
    *this = other;
}

void YPosition::Clear()
{
    *this = YPosition();
}

// Points from other to this position. From column 2, x 5 against column 3, x 10, the x result is 5
// - (SectorSize + 10). Heights need no sector term.
YVector3 YPosition::Difference(const YPosition& other) const
{
    const float columns = static_cast<float>(SectorColumn(other.sector) - SectorColumn(sector));
    const float rows = static_cast<float>(SectorRow(other.sector) - SectorRow(sector));
    return YVector3(x - (columns * SectorSize + other.x), y - other.y, z - (rows * SectorSize + other.z));
}

float YPosition::HorizontalDistance(const YPosition& other) const
{
    const YVector3 d = Difference(other);
    return SqrtF(d.x * d.x + d.z * d.z);
}

YVector3 YPosition::SectorOffset(const YPosition& other) const
{
    const float columns = static_cast<float>(SectorColumn(other.sector) - SectorColumn(sector));
    const float rows = static_cast<float>(SectorRow(other.sector) - SectorRow(sector));
    return YVector3(columns * SectorSize, 0.0f, rows * SectorSize);
}

void YPosition::AddYaw(float delta)
{
    if (delta == 0.0f)
        return;
    // Wraps once at most, so yaw must already lie within one turn and delta must not exceed one.
    // 6.0 plus 0.5 becomes about 0.217.
    yaw += delta;
    if (yaw < 0.0f)
        yaw += kTwoPi;
    if (yaw > kTwoPi)
        yaw -= kTwoPi;
}

// Names the same point in another sector's frame, so x and z may end up negative or beyond
// SectorSize. The sector is replaced last because both sums need the old one.
void YPosition::Rebase(int32_t newSector)
{
    x += static_cast<float>(SectorColumn(sector) - SectorColumn(newSector)) * SectorSize;
    z += static_cast<float>(SectorRow(sector) - SectorRow(newSector)) * SectorSize;
    sector = newSector;
}

void YPosition::TransformBounds(YBoundingVolume& volume, float scale) const
{
    YMatrix4 m;
    EntityTransform(m, *this, scale, true);
    const YBoundingVolume local = volume;
    TransformVolume(volume, local, m);
}

int32_t SectorColumn(int32_t sector)
{
    // With a width of 100, sector 250 is column 50, row 2. A width of zero yields 0 instead of a
    // division by zero.
    return WorldWidth > 0 ? sector % WorldWidth : 0;
}

int32_t SectorRow(int32_t sector)
{
    return WorldWidth > 0 ? sector / WorldWidth : 0;
}

void EntityTransform(YMatrix4& out, const YPosition& position, float scale, bool applyScale)
{
    YMatrix4 rotation;
    MatrixFromQuaternion(rotation, QuaternionFromAngles(position.pitch, position.yaw, position.roll));
    YMatrix4 translation;
    TranslationMatrix(translation, position.x, position.y, position.z);
    MatrixMultiply(out, rotation, translation);
    if (applyScale) {
        YMatrix4 scaling;
        ScalingMatrix(scaling, scale, scale, scale);
        // Scaling is the left factor, so it acts before rotation and translation and the position
        // itself is not scaled.
        MatrixMultiply(out, scaling, out);
    }
}

void TransformVolume(YBoundingVolume& world, const YBoundingVolume& local, const YMatrix4& m)
{
    // Copied before anything is written, so world and local may be the same volume.
    const YVector3 lo = local.minimum;
    const YVector3 hi = local.maximum;
    const YVector3 kept = world.extra;
    // !(lo <= hi) also holds for NaN.
    if (!(lo.x <= hi.x) || !(lo.y <= hi.y) || !(lo.z <= hi.z)) {
        world.Reset();
        world.extra = kept;
        return;
    }

    YVector3 newMin;
    YVector3 newMax;
    // Each bit of corner picks the high or low side of one axis; 5 means high x, low y, high z.
    // The result encloses the turned box, so a unit square turned by an eighth of a turn becomes
    // about 1.41 wide.
    for (int corner = 0; corner < 8; ++corner) {
        const YVector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
        YVector3 q;
        m.TransformPoint(q, p);
        if (corner == 0) {
            newMin = q;
            newMax = q;
            continue;
        }
        newMin = YVector3(std::min(newMin.x, q.x), std::min(newMin.y, q.y), std::min(newMin.z, q.z));
        newMax = YVector3(std::max(newMax.x, q.x), std::max(newMax.y, q.y), std::max(newMax.z, q.z));
    }
    world.minimum = newMin;
    world.maximum = newMax;
    world.centre = YVector3((newMin.x + newMax.x) * 0.5f, (newMin.y + newMax.y) * 0.5f, (newMin.z + newMax.z) * 0.5f);
    YVector3 half;
    newMax.Subtract(half, world.centre);
    world.radius = half.Length();
    world.radiusSquared = world.radius * world.radius;
}

bool NormalizePosition(int32_t& sector, float& x, float& z)
{
    // Rejected input is left unchanged. A point past the world's edge is not rejected: it is
    // clamped and the result is still true.
    if (!SectorInWorld(sector) || !(SectorSize > 0.0f) || std::isnan(x) || std::isnan(z))
        return false;
    int32_t column = sector % WorldWidth;
    int32_t row = sector / WorldWidth;
    CarryAxis(z, row, WorldWidth, SectorSize);
    CarryAxis(x, column, WorldWidth, SectorSize);
    sector = row * WorldWidth + column;
    return true;
}

bool NormalizeCell(int32_t& sector, int32_t& cellX, int32_t& cellZ)
{
    if (!SectorInWorld(sector) || SectorUnits <= 0)
        return false;
    int32_t column = sector % WorldWidth;
    int32_t row = sector / WorldWidth;
    CarryAxis(cellZ, row, WorldWidth, SectorUnits);
    CarryAxis(cellX, column, WorldWidth, SectorUnits);
    sector = row * WorldWidth + column;
    return true;
}

bool WorldSectorToZone(YPosition& position)
{
    // k is the number of world sectors along one zone side. With WorldWidth 120, k is 3: sector
    // 487 (column 7, row 4) becomes zone 2 + 1 * 40 = 42, and x and z each gain 512.
    const int32_t k = WorldWidth / kZonesPerRow;
    if (k < 1 || !SectorInWorld(position.sector))
        return false;
    const int32_t column = position.sector % WorldWidth;
    const int32_t row = position.sector / WorldWidth;
    position.sector = column / k + (row / k) * (WorldWidth / k);
    position.x += static_cast<float>(column % k) * kZoneSectorStep;
    position.z += static_cast<float>(row % k) * kZoneSectorStep;
    return true;
}

// Yaw 0 faces +z, a quarter turn faces +x, and positive pitch points down. Roll has no effect.
YVector3 DirectionFromAngles(const YVector3& angles)
{
    const float cp = CosF(angles.x);
    return YVector3(cp * SinF(angles.y), -SinF(angles.x), cp * CosF(angles.y));
}

// Inverse of DirectionFromAngles with roll 0; the length does not matter. (1, 1, 0) gives a yaw of
// a quarter turn and a pitch of about -0.785.
YVector3 AnglesFromDirection(const YVector3& direction)
{
    float yaw = Atan2Float(direction.x, direction.z);
    if (yaw < 0.0f)
        yaw += kTwoPi;
    const float pitch = -Atan2Float(direction.y, SqrtF(direction.x * direction.x + direction.z * direction.z));
    return YVector3(pitch, yaw, 0.0f);
}

float SinSnapped(float angle)
{
    const float s = SinF(angle);
    return AbsF(s) < kNearZero ? 0.0f : s;
}

float CosSnapped(float angle)
{
    const float c = CosF(angle);
    return AbsF(c) < kNearZero ? 0.0f : c;
}

void SnapDirectionToAxis(YVector3& v)
{
    // Meant for unit directions: (0.8, 0.6) becomes (1, 0). An exact diagonal can set both axes,
    // while short vectors such as (0.5, 0.5) become zero. The y component is kept.
    v.x = v.x >= kCosQuarterPi ? 1.0f : (v.x <= -kCosQuarterPi ? -1.0f : 0.0f);
    v.z = v.z >= kCosQuarterPi ? 1.0f : (v.z <= -kCosQuarterPi ? -1.0f : 0.0f);
}

bool IsNearZero(const YVector3& v)
{
    return AbsF(v.x) < kNearZero && AbsF(v.y) < kNearZero && AbsF(v.z) < kNearZero;
}
