/*
 * Finds where a segment first meets the world's objects. FindSegmentHit goes through the sectors'
 * object tables, drops sectors and objects whose boxes miss the segment's box, and gives the rest
 * to RayHitsObject. That function moves the segment into the object's own space and tests its box,
 * then its collision mesh. Each hit pulls the far end in, so later objects face a shorter segment.
 */
#include "entities/player/ray_picking.h"

#include "entities/player/player_geometry.h"
#include "world/collision/collision_mesh.h"
#include "world/collision/geometry_ops.h"
#include "world/collision/transform_math.h"
#include "world/world.h"

#include <cmath>

namespace {

// The ray from origin along the unit direction meets the triangle (either
// side) at distance t >= 0.
bool IntersectTriangle(const YVector3& p0, const YVector3& p1, const YVector3& p2, const YVector3& origin,
                       const YVector3& direction, float& t)
{
    using namespace playergeo;
    const YVector3 e1 = Sub(p1, p0);
    const YVector3 e2 = Sub(p2, p0);
    // The Möller-Trumbore test: u and v are the weights of p1 and p2 at the crossing point, which
    // lies inside the triangle when neither is negative and their sum is at most 1.
    const YVector3 p = Vec3Cross(direction, e2);
    const float det = Dot(e1, p);
    // Near zero the ray runs parallel to the triangle, or the triangle has no area. The absolute
    // value lets both facings through.
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inverse = 1.0f / det;
    const YVector3 s = Sub(origin, p0);
    const float u = Dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const YVector3 q = Vec3Cross(s, e1);
    const float v = Dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float distance = Dot(e2, q) * inverse;
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance >= 0.0f))
        return false;
    t = distance;
    return true;
}

} // namespace

bool RayHitsObject(const YSegment& segment, const YObject& object, const YCollisionMeshes& geometry, YVector3& hit)
{
    if (!object.IsPlaced() || !object.IsCollidable())
        return false;
    YMatrix4 world;
    ObjectTransform(world, object);
    YMatrix4 inverse;
    if (!MatrixInverse(inverse, world))
        return false;
    YVector3 start, end;
    inverse.TransformPoint(start, segment.start);
    inverse.TransformPoint(end, segment.end);
    // Direction and length are both taken in the object's space, so t and distance share its
    // units; the final point goes back through the world matrix, which restores any scale.
    YVector3 d = playergeo::Sub(end, start);
    const float length = d.Length();
    if (!playergeo::Normalised(d, d))
        return false;

    YVector3 k[8];
    ::geometry::BoxFaceCorners(object.volumes[0], k);
    // Starting at the segment's length caps the result. With a length of 5, a triangle at 3 gives
    // 3, while one at 8 leaves 5 but still sets any.
    float distance = length;
    bool any = false;
    // Without a usable mesh set the box itself is the target. With one, the box is only a gate,
    // and a ray that meets the box but no mesh triangle is a miss.
    const int32_t set = object.MeshSet(1);
    const bool withMesh = set >= 0 && geometry.sets != nullptr && geometry.meshes != nullptr &&
                          static_cast<size_t>(set) < geometry.sets->size();
    for (const auto& triangle : ::geometry::BoxTriangles) {
        float t = 0.0f;
        if (!IntersectTriangle(k[triangle[0]], k[triangle[1]], k[triangle[2]], start, d, t))
            continue;
        if (!withMesh) {
            any = true;
            distance = std::fmin(distance, t);
            continue;
        }
        for (int32_t index : (*geometry.sets)[set].meshIndexes) {
            if (index < 0 || static_cast<size_t>(index) >= geometry.meshes->size())
                continue;
            const YMesh* mesh = (*geometry.meshes)[index];
            if (mesh == nullptr)
                continue;
            for (size_t f = 0; f < mesh->triangles.size(); ++f) {
                YVector3 p0, p1, p2;
                float u = 0.0f;
                if (mesh->TriangleVertices(f, p0, p1, p2) && IntersectTriangle(p0, p1, p2, start, d, u)) {
                    any = true;
                    distance = std::fmin(distance, u);
                }
            }
        }
        // One box triangle is enough: the whole mesh has been tested by now, and another pass
        // would repeat the same work.
        break;
    }
    if (!any)
        return false;
    world.TransformPoint(hit, playergeo::Add(start, playergeo::Mul(d, distance)));
    return true;
}

bool FindSegmentHit(YorvuWorld& world, int32_t playerSector, const YVector3& from, YVector3& to, YVector3* hit)
{
    YBoundingVolume box = BoxAround(from, to);
    bool found = false;
    YVector3 last;
    world.ForEachGridSector([&](YorvuSector& sector, int32_t k) {
        sector.skipTrees = 0;
        // Subtracting the origin takes a point from the player's sector frame into this sector's,
        // and adding it brings the hit back. With an origin at x = 100, x = 130 becomes 30, and a
        // hit at 20 returns as 120.
        const YVector3 origin = SectorOrigin(sector.sectorIndex, playerSector);
        YBoundingVolume local = box;
        local.Translate(origin.Negated());
        YBoundingVolume sectorBox;
        // The sector's column is practically unbounded in height, so only x and z can rule it out
        // before the object bounds are merged.
        sectorBox.AddPoint(YVector3(0.0f, -1.0e30f, 0.0f));
        sectorBox.AddPoint(YVector3(SectorSize, 1.0e30f, SectorSize));
        // Bounds with the minimum above the maximum are empty and must not be merged. Real ones
        // widen the box for objects that reach over the sector's edge.
        if (sector.objectBounds.minimum.x <= sector.objectBounds.maximum.x)
            sectorBox.Merge(sector.objectBounds);
        if (!local.Overlaps(sectorBox)) {
            sector.skipTrees = 1;
            return true;
        }
        const YSectorObjects& objects = world.slotObjects[k];
        for (const YObjectTable* table : {&objects.sectorObjects, &objects.itemObjects}) {
            YIdTablePosition at;
            table->First(at);
            YObject* const* payload = nullptr;
            while (table->Next(at, payload)) {
                const YObject* object = *payload;
                if (object == nullptr)
                    continue;
                // Built anew from box for each object, since a hit shrinks box while local keeps
                // the extent from the start of the sector.
                YBoundingVolume segmentBox = box;
                segmentBox.Translate(origin.Negated());
                if (!object->volumes[1].Overlaps(segmentBox))
                    continue;
                const YSegment segment(playergeo::Sub(from, origin), playergeo::Sub(to, origin));
                YVector3 point;
                if (!RayHitsObject(segment, *object, world.collisionGeometry, point))
                    continue;
                found = true;
                // This point stays in the frame of the hit object's sector, while to is converted
                // to the player's sector frame.
                last = point;
                to = playergeo::Add(point, origin);
                box = BoxAround(from, to);
            }
        }
        return true;
    });
    if (found && hit != nullptr)
        *hit = last;
    return found;
}
