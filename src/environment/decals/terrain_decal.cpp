/*
 * Builds the vertex list of a ground decal. The character and object paths move a model's box into
 * the player's sector frame, drop it when it is too far away or out of view, and turn it into a
 * flat square; ConstructDecal then cuts that square along the cell grid, samples the ground height
 * at each grid point and emits clipped triangles. Output goes through the virtual AddVertices, so
 * a subclass can redirect it. Vertices are only appended here, so whoever draws the list must also
 * empty it.
 */
#include "environment/decals/terrain_decal.h"

#include "core/error_reporter.h"
#include "core/text.h"
#include "entities/creature.h"
#include "environment/decals/decal_geometry.h"
#include "render/camera.h"
#include "world/world.h"
#include "world/world_object.h"

#include <algorithm>
#include <cmath>

namespace {

// Decals wider than this many cell lines a side are not built (a broken
// model box; the widest object decal is 10 units).
constexpr int32_t MaxGridLines = 1025;

} // namespace

YorvuTerrainDecal::YorvuTerrainDecal(IDirect3DDevice9* device_, float boxHeight_, float fadeStart_, float fadeEnd_)
    : device(device_), boxHeight(boxHeight_), fadeStart(fadeStart_), fadeEnd(fadeEnd_)
{
    CreateVertexBuffer();
}

YorvuTerrainDecal::~YorvuTerrainDecal() { ReleaseVertexBuffer(); }

void YorvuTerrainDecal::OnLostDevice() { ReleaseVertexBuffer(); }

void YorvuTerrainDecal::OnResetDevice() { CreateVertexBuffer(); }

void YorvuTerrainDecal::AddVertices(const DecalVertex* added, int32_t count, bool)
{
    if (added == nullptr || count <= 0)
        return;
    vertices.insert(vertices.end(), added, added + count);
}

// Sectors are numbered row by row, so division gives the row and remainder the column. With 10 per
// row, sector 21 seen from player sector 12 is one row down and one column back, so the offset is
// (-side, 0, +side).
bool YorvuTerrainDecal::SectorOffset(const YorvuWorld& world, int32_t sector, YVector3& offset) const
{
    // Checked before the divisions below, which would otherwise divide by zero when the world has
    // no size.
    const int32_t perRow = world.worldWidth;
    if (perRow <= 0)
        return false;
    const int32_t player = world.placementPlayer.position.sector;
    const int32_t rows = sector / perRow - player / perRow;
    const int32_t columns = sector % perRow - player % perRow;
    if (std::abs(rows) > 1 || std::abs(columns) > 1)
        return false;
    const float side = static_cast<float>(world.cellsPerSector * world.cellSize);
    offset = YVector3(static_cast<float>(columns) * side, 0.0f, static_cast<float>(rows) * side);
    return true;
}

// Replaces the box by a square about the same centre whose half side is the mean of the two half
// extents: halves of 1.5 and 0.75 give 1.125, a square 2.25 wide.
void YorvuTerrainDecal::SquareOf(YBoundingVolume& box, float halfX, float halfZ) const
{
    const float h = (halfX + halfZ) / 2.0f;
    const float cx = (box.maximum.x + box.minimum.x) / 2.0f;
    const float cz = (box.maximum.z + box.minimum.z) / 2.0f;
    // Saved before minimum is overwritten. It ends up in maximum.y, which ConstructDecal reads as
    // the decal's height when it works out the fade.
    const float bottom = box.minimum.y;
    box.minimum = YVector3(cx - h, bottom + boxHeight, cz - h);
    box.maximum = YVector3(cx + h, bottom, cz + h);
    // The middle, so that turning the box about y keeps it the box of its
    // turned corners.
    box.centre = YVector3(cx, bottom + boxHeight / 2.0f, cz);
}

void YorvuTerrainDecal::BuildCharacterDecal(const YorvuCreature& creature, const DXCamera& camera, YorvuWorld& world,
                                            float factor)
{
    if (creature.model == nullptr)
        return;
    YVector3 offset;
    if (!SectorOffset(world, creature.position.sector, offset))
        return;
    const YPosition& player = world.placementPlayer.position;
    const YVector3 at(creature.position.x + offset.x, creature.position.y, creature.position.z + offset.z);
    const float dx = at.x - player.x, dy = at.y - player.y, dz = at.z - player.z;
    // Compares squares to avoid a root. Beyond fadeEnd the alpha would be 0, so the decal is given
    // up before the costlier frustum test and height sampling.
    if (dx * dx + dy * dy + dz * dz > fadeEnd * fadeEnd)
        return;
    // A copy, so the scaling and moving below leave the model's shared bounds untouched.
    YBoundingVolume box = creature.model->bounds;
    box.Scale(creature.scale);
    box.Translate(YVector3(creature.position.x, creature.position.y, creature.position.z));
    box.Translate(offset);
    // The factor widens only the extents passed to SquareOf; the box's centre and bottom stay
    // where the model puts them.
    const float halfX = (box.maximum.x - box.minimum.x) / 2.0f * factor;
    const float halfZ = (box.maximum.z - box.minimum.z) / 2.0f * factor;
    SquareOf(box, halfX, halfZ);
    if (!camera.frustum.IntersectsBox(box))
        return;
    DecalQuery query;
    query.playerSector = player.sector;
    // The identity matrix leaves the grid points where the box puts them, and an override of 0
    // keeps the sampled heights.
    ConstructDecal(box, query, world, YMatrix4(), 0.0f, 0);
}

void YorvuTerrainDecal::BuildObjectDecal(int32_t objectSector, const YObject& object, const DXCamera& camera,
                                         YorvuWorld& world, float factor)
{
    YVector3 offset;
    if (!SectorOffset(world, objectSector, offset))
        return;
    const YPosition& player = world.placementPlayer.position;
    // The object's position is relative to its own sector, so the offset is added before it is
    // compared with the player's.
    const float dx = object.x + offset.x - player.x, dy = object.y - player.y, dz = object.z + offset.z - player.z;
    if (dx * dx + dy * dy + dz * dz > fadeEnd * fadeEnd)
        return;
    // The local bounds: the render mesh's box.
    const YBoundingVolume& local = object.volumes[0];
    YBoundingVolume box;
    box.SetFromPoints(YVector3(local.minimum.x, local.minimum.y, local.minimum.z),
                      YVector3(local.maximum.x, local.maximum.y, local.maximum.z));
    box.Scale(object.scale * factor);
    const float widest = std::max(box.maximum.x - box.minimum.x, box.maximum.z - box.minimum.z);
    // Limits the wider side to 10 and keeps the proportions: a 16 x 8 box is scaled by 0.625 to 10
    // x 5, which SquareOf then makes 7.5 wide.
    if (widest > 10.0f)
        box.Scale(10.0f / widest);
    SquareOf(box, (box.maximum.x - box.minimum.x) / 2.0f, (box.maximum.z - box.minimum.z) / 2.0f);
    // Turning comes before the moves, while the box is still in the object's local frame; after
    // them it would swing the box around the sector's origin.
    box.RotateY(object.yaw);
    box.Translate(YVector3(object.x, object.y, object.z));
    box.Translate(offset);
    if (!camera.frustum.IntersectsBox(box))
        return;
    // ConstructDecal takes only a positive override, so a height-locked object at y of 0 or below
    // still gets sampled heights.
    const float heightOverride = object.heightLock > 0.0f ? object.y : 0.0f;
    const int32_t kind = object.kind;
    // These four kinds sample the bare terrain; the others may also lie on top of an object
    // standing there.
    const int32_t heightMode = kind == 6 || kind == 9 || kind == 13 || kind == 14 ? 1 : 0;
    BuildDecal(box, world, YMatrix4(), heightOverride, heightMode);
}

void YorvuTerrainDecal::BuildDecal(const YBoundingVolume& box, YorvuWorld& world, const YMatrix4& matrix,
                                   float heightOverride, int32_t heightMode)
{
    DecalQuery query;
    query.playerSector = world.placementPlayer.position.sector;
    ConstructDecal(box, query, world, matrix, heightOverride, heightMode);
}

void YorvuTerrainDecal::ConstructDecal(const YBoundingVolume& box, const DecalQuery& query, YorvuWorld& world,
                                       const YMatrix4& matrix, float heightOverride, int32_t heightMode)
{
    const float cell = static_cast<float>(world.cellSize);
    int32_t slot = -1;
    // Looks up the slot that SampleHeights needs from the reference point and the player's sector,
    // not from the box. It stays -1 when the lookup finds nothing, and then no vertices are made.
    world.GetCellNumberWorld(query.reference.x / cell, query.reference.z / cell, query.playerSector, slot);
    if (slot == -1) {
        YTextLong text("ConstructDecal -1 sectorNumber: playerZone:");
        text.AppendInt(query.playerSector);
        ReportWarning(text);
        return;
    }
    const YVector3& minimum = box.minimum;
    const YVector3& maximum = box.maximum;
    // An empty or broken box (a model without bounds) gives no decal.
    if (!std::isfinite(minimum.x) || !std::isfinite(maximum.x) || !std::isfinite(minimum.z) ||
        !std::isfinite(maximum.z) || !(maximum.x > minimum.x) || !(maximum.z > minimum.z) ||
        maximum.x - minimum.x >= MaxGridLines || maximum.z - minimum.z >= MaxGridLines)
        return;

    const YPosition& player = world.placementPlayer.position;
    const float fx = (maximum.x + minimum.x) / 2.0f - player.x;
    const float fy = maximum.y - player.y;
    const float fz = (maximum.z + minimum.z) / 2.0f - player.z;
    // One alpha for the whole decal, measured from the player to the square's centre, so the fade
    // shows no gradient across it.
    const float alpha = DecalFade(std::sqrt(fx * fx + fy * fy + fz * fz), fadeStart, fadeEnd);

    std::vector<float> xs, zs;
    DecalGridLines(minimum.x, maximum.x, cell, xs);
    DecalGridLines(minimum.z, maximum.z, cell, zs);
    const int32_t nx = static_cast<int32_t>(xs.size());
    const int32_t nz = static_cast<int32_t>(zs.size());
    // Points are stored row by row, x fastest: index i + j * nx. The triangle loop at the end
    // relies on this order.
    std::vector<YVector3> points(static_cast<size_t>(nx) * nz);
    std::vector<DecalVertex> grid(points.size());
    for (int32_t j = 0; j < nz; ++j) {
        for (int32_t i = 0; i < nx; ++i) {
            const size_t at = static_cast<size_t>(i) + static_cast<size_t>(j) * nx;
            // Only the position goes through the matrix; u and v come from the untransformed
            // lines, so the picture moves with the square.
            matrix.TransformPoint(points[at], YVector3(xs[i], 0.0f, zs[j]));
            grid[at].u = (xs[i] - minimum.x) / (maximum.x - minimum.x);
            grid[at].w = 0.0f;
            grid[at].v = (zs[j] - minimum.z) / (maximum.z - minimum.z);
            grid[at].alpha = alpha;
        }
    }
    // Must follow the transform, since the heights are wanted at the final x and z. It fills in
    // the y of every point in one call.
    world.SampleHeights(points.data(), static_cast<int32_t>(points.size()), slot, heightMode == 1);
    for (size_t k = 0; k < points.size(); ++k) {
        if (heightOverride > 0.0f)
            points[k].y = heightOverride;
        // Lifts the decal slightly above the surface it lies on, so the two do not fight for the
        // same depth.
        points[k].y += 0.01f;
        grid[k].x = points[k].x;
        grid[k].y = points[k].y;
        grid[k].z = points[k].z;
    }

    std::vector<DecalVertex> polygon, scratch;
    polygon.reserve(20);
    scratch.reserve(20);
    auto emit = [&](int32_t a, int32_t b, int32_t c) {
        polygon.assign({grid[static_cast<size_t>(a)], grid[static_cast<size_t>(b)], grid[static_cast<size_t>(c)]});
        ClipDecalPolygon(polygon, scratch);
        // Splits the clipped polygon into a fan around its first vertex: five vertices give three
        // triangles, and fewer than three give none. Vertices must be added in threes, because the
        // list is read as separate triangles.
        for (size_t k = 2; k < polygon.size(); ++k) {
            AddVertices(&polygon[0], 1, false);
            AddVertices(&polygon[k - 1], 1, false);
            AddVertices(&polygon[k], 1, false);
        }
    };
    for (int32_t j = 0; j + 1 < nz; ++j) {
        for (int32_t i = 0; i + 1 < nx; ++i) {
            const int32_t b = i + j * nx;
            // Both triangles share the diagonal from b + 1 to b + nx and have the same winding.
            // With nx = 3, i = 0 and j = 1, b is 3 and the triangles are 4, 3, 6 and 4, 6, 7.
            emit(b + 1, b, b + nx);
            emit(b + 1, b + nx, b + nx + 1);
        }
    }
}
