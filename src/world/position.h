// World positions: a sector index and a point local to that sector, plus
// three angles, with the cross-sector arithmetic over the world constants
// (SectorSize S, SectorUnits C, WorldWidth W; world_constants.h).
//
// Sector index s = row x W + column; column = s mod W grows with x, row =
// s / W grows with z.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"

// Plain record, copied by value; the 28-byte form also travels in server
// records.
//   +0  sector   int32
//   +4  x, y, z  float (x and z normally in [0, S))
//   +16 pitch, yaw, roll  float, radians
// Constructed with all seven fields 0.
struct YPosition {
    int32_t sector = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;

    // Sector and point; the angles 0.
    void Set(int32_t sector_, const YVector3& point);
    void Assign(const YPosition& other);
    void Clear();

    // This minus other, in this position's sector frame.
    YVector3 Difference(const YPosition& other) const;
    // Length of the difference on x and z.
    float HorizontalDistance(const YPosition& other) const;
    // Where the other sector's origin lies in this sector's frame (y 0).
    YVector3 SectorOffset(const YPosition& other) const;

    // Nothing for a delta of exactly 0; otherwise adds it and corrects by at
    // most one turn each way, so yaw stays in [0, 2 pi] for small deltas.
    void AddYaw(float delta);

    // The same point expressed relative to another sector.
    void Rebase(int32_t newSector);

    // Replaces the volume's box by the box around its 8 corners transformed
    // by scale, rotation and translation to this position; centre and radius
    // follow the box. An empty box stays empty.
    void TransformBounds(YBoundingVolume& volume, float scale) const;
};

static_assert(sizeof(YPosition) == 28, "YPosition is 28 bytes");
static_assert(offsetof(YPosition, x) == 4 && offsetof(YPosition, pitch) == 16 && offsetof(YPosition, roll) == 24,
              "YPosition field offsets");

// Column and row of a sector index; 0 while WorldWidth is not positive.
int32_t SectorColumn(int32_t sector);
int32_t SectorRow(int32_t sector);

// W = Scale(scale) x Rotation(pitch, yaw, roll) x Translation(x, y, z); with
// applyScale false the scale is left out.
void EntityTransform(YMatrix4& out, const YPosition& position, float scale, bool applyScale = true);

// World volume = box around the local box's 8 corners mapped by m; centre
// the box middle, radius to the corners. The extra vector of world is kept.
// An empty or NaN local box gives the empty volume.
void TransformVolume(YBoundingVolume& world, const YBoundingVolume& local, const YMatrix4& m);

// Carries local x and z that left [0, S) into the neighbouring sectors,
// z first. At the world's edge the coordinate is clamped (S - 1 on the far
// side, 0 on the near side); a step never leaves its row or column, so the
// east edge of a row does not continue in the next row. False, with nothing
// changed, when the sector is outside the world, x or z is NaN, or the
// world constants are not positive.
bool NormalizePosition(int32_t& sector, float& x, float& z);

// The same for terrain cell coordinates in [0, C), clamping at the world's
// edge (C - 1 or 0).
bool NormalizeCell(int32_t& sector, int32_t& cellX, int32_t& cellZ);

// Turns a position in sector coordinates into zone coordinates: zones of
// k x k sectors, k = W / 40, local offsets of 512.0 per sector step. False,
// with nothing changed, when W is below 40 (no zones) or the sector is
// outside the world.
bool WorldSectorToZone(YPosition& position);

// angles = (pitch, yaw, roll). The +z axis carried by the rotation of
// YMatrix4::SetTransform: (cos p sin y, -sin p, cos p cos y).
YVector3 DirectionFromAngles(const YVector3& angles);
// (pitch, yaw in [0, 2 pi), roll 0) of a direction.
YVector3 AnglesFromDirection(const YVector3& direction);

// Sine and cosine with results of magnitude below 0.0001 given as 0.
float SinSnapped(float angle);
float CosSnapped(float angle);

// x and z become 1, -1 or 0 by the threshold cos(pi/4); y unchanged.
void SnapDirectionToAxis(YVector3& v);

// Each component of magnitude below 0.0001.
bool IsNearZero(const YVector3& v);
