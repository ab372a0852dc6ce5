/*
 * Tests rays, swept spheres, boxes, points and placements against world objects, one at a time or
 * over a table or id list. A single-object test usually rejects by distance first, then carries
 * the query into the object's local space with the inverse of its transform, tests a mesh set or a
 * volume box there and maps the hit back. Placement checks instead build one matrix from the
 * moving object's space to the fixed one's and compare volumes before meshes. The nearest-hit
 * searches run the single-object tests and keep the smallest squared distance, while the others
 * stop at the first match. No state is kept between calls.
 */
#include "world/collision/object_collision.h"

#include "core/text.h"
#include "world/placement/category_rules.h"
#include "world/collision/collision_mesh.h"
#include "world/collision/collision_tests.h"
#include "world/collision/geometry_ops.h"
#include "world/collision/swept_sphere.h"
#include "world/collision/transform_math.h"
#include "world/world_constants.h"

using namespace geometry;

namespace {

// Leaves the sector out, so the distance checks built on it need segments and points in the
// object's own sector frame.
YVector3 PositionOf(const YObject& o) { return YVector3(o.x, o.y, o.z); }

// Calls fn(mesh) for each mesh of the set (an index of the list of the
// object's set number `number`) in array order until fn returns true; true
// when it did.
template <typename Fn>
bool AnyMesh(const YCollisionMeshes& geometry, int32_t set, Fn fn, int32_t number = 1)
{
    const std::vector<YCollisionMeshSet>* sets = geometry.SetsOf(number);
    // A missing list or an index out of range gives the same false as a set in which no mesh
    // matched, so callers that want a box fallback must look at the set index themselves.
    if (set < 0 || sets == nullptr || geometry.meshes == nullptr || static_cast<size_t>(set) >= sets->size())
        return false;
    for (int32_t index : (*sets)[set].meshIndexes) {
        if (index < 0 || static_cast<size_t>(index) >= geometry.meshes->size())
            continue;
        const YMesh* mesh = (*geometry.meshes)[index];
        // The result of fn decides whether the walk goes on: yes/no tests return their answer and
        // stop early, nearest-hit searches return false for each mesh so that the whole set is
        // visited.
        if (mesh != nullptr && fn(*mesh))
            return true;
    }
    return false;
}

// Only the end points are mapped and a new segment is built from them, because a matrix with scale
// also changes the length.
YSegment MapSegment(const YSegment& s, const YMatrix4& m)
{
    YVector3 a;
    YVector3 b;
    m.TransformPoint(a, s.start);
    m.TransformPoint(b, s.end);
    return YSegment(a, b);
}

// Writing Normalised's result over its own input works because the length is taken before out is
// assigned. A normal without usable length comes back unnormalised, as the false result is not
// looked at.
YVector3 MapNormal(const YVector3& n, const YMatrix4& w)
{
    YVector3 out;
    TransformNormal(out, n, w);
    Normalised(out, out);
    return out;
}

// Row-vector layout with the translation in m[12] to m[14], so x' = x*c + z*s and z' = -x*s + z*c.
// A quarter turn takes (1, 0, 0) to (0, 0, -1).
void RotationY(YMatrix4& out, float angle)
{
    float s = 0.0f;
    float c = 0.0f;
    ScalarSinCos(s, c, angle);
    out.SetIdentity();
    out.m[0] = c;
    out.m[2] = -s;
    out.m[8] = s;
    out.m[10] = c;
}

void CopyName(char name[64], const YObject& o)
{
    TextCopy(name, 64, o.displayName);
}

// Calls fn(object) for every object of the table in its order until fn
// returns true.
template <typename Fn>
void ForEachObject(const YObjectTable& objects, Fn fn)
{
    YIdTablePosition position;
    objects.First(position);
    YObject* const* payload = nullptr;
    while (objects.Next(position, payload)) {
        if (*payload != nullptr && fn(**payload))
            return;
    }
}

// An unknown id and an id stored with a null object both give null, so callers need a single
// check.
const YObject* Lookup(const YObjectTable& objects, int32_t id)
{
    YObject* const* found = objects.Find(id);
    return found != nullptr ? *found : nullptr;
}

// Common part of the full and the horizontal sweep. objectPosition and w must describe the same
// placement, since the first feeds the distance check and the second the exact test; the
// horizontal sweep lowers both for that reason.
bool SweepObject(const YSegment& segment, const YMatrix4* space, float radius, const YObject& o,
                 const YVector3& objectPosition, const YMatrix4& w, const YCollisionMeshes& geometry,
                 YVector3& centre, YVector3& contact, YVector3& normal)
{
    if (!o.IsPlaced() || !o.IsCollidable())
        return false;
    // Sphere around the path against the sphere around the object. With half length 2, radius 0.5,
    // volume radius 3 and scale 2 the reach is 8.5, and comparing with 72.25 saves the square
    // root.
    const float reach = segment.halfLength + radius + o.volumes[0].radius * o.scale;
    if (DistanceSquared(segment.midpoint, objectPosition) > reach * reach)
        return false;
    YMatrix4 winv;
    // The scale divides the radius below, so zero and negative values must leave here; the negated
    // comparison also catches a NaN.
    if (!MatrixInverse(winv, w) || !(o.scale > 0.0f))
        return false;
    const YSegment local = MapSegment(segment, winv);
    YBoundingVolume cull = BoxAround(local.start, local.end);
    // The cull box starts as the path of the sphere's centre and has to grow by at least the local
    // radius. Twice that is used: radius 0.5 at scale 2 is 0.25 locally and widens each side by
    // 0.5.
    const float widen = 2.0f * radius / o.scale;
    cull.minimum = Sub(cull.minimum, YVector3(widen, widen, widen));
    cull.maximum = Add(cull.maximum, YVector3(widen, widen, widen));

    // Without a caller's space the sweep runs in the object's local space, where lengths shrink by
    // the scale and the radius with them.
    YSegment sweep = local;
    YMatrix4 geometryMatrix;
    float sweepRadius = radius / o.scale;
    // In the caller's space the body is a sphere of radius 1, and the geometry is brought there
    // through w and then space. The radius argument still drives the reach and the cull box, so it
    // has to cover the real body.
    if (space != nullptr) {
        sweep = MapSegment(segment, *space);
        MatrixMultiply(geometryMatrix, w, *space);
        sweepRadius = 1.0f;
    }

    bool hit = false;
    float best = 0.0f;
    YVector3 bestCentre;
    YVector3 bestContact;
    YVector3 bestNormal;
    // Ranks hits by how far the centre has moved from the start of the sweep, not by the contact
    // point. The hit flag lets the first candidate in although best starts at 0, and on a tie the
    // earlier one stays.
    auto consider = [&](const YVector3& c, const YVector3& k, const YVector3& n) {
        const float d = DistanceSquared(c, sweep.start);
        if (!hit || d < best) {
            hit = true;
            best = d;
            bestCentre = c;
            bestContact = k;
            bestNormal = n;
        }
    };
    const int32_t set1 = o.MeshSet(1);
    // The box of volume 0 stands in only when the object has no set 1. A set index that is present
    // but finds no meshes gives no hit and does not fall back to the box.
    if (set1 < 0) {
        YVector3 c;
        YVector3 k;
        YVector3 n;
        if (cull.Overlaps(o.volumes[0]) &&
            SweptSphereHitsBox(sweep, geometryMatrix, sweepRadius, o.volumes[0], c, k, n))
            consider(c, k, n);
    } else {
        AnyMesh(geometry, set1, [&](const YMesh& mesh) {
            YVector3 c;
            YVector3 k;
            YVector3 n;
            if (mesh.bounds.Overlaps(cull) && SweptSphereHitsMesh(sweep, geometryMatrix, sweepRadius, mesh, c, k, n))
                consider(c, k, n);
            return false;
        });
    }
    if (!hit)
        return false;
    if (space == nullptr) {
        w.TransformPoint(centre, bestCentre);
        w.TransformPoint(contact, bestContact);
    } else {
        // These hits lie in the caller's space, so the inverse of space, not w, brings them back
        // to the segment's frame. Failing here leaves the outputs untouched.
        YMatrix4 back;
        if (!MatrixInverse(back, *space))
            return false;
        back.TransformPoint(centre, bestCentre);
        back.TransformPoint(contact, bestContact);
    }
    // The normal goes through w in both cases, so it is taken to be in the object's local space
    // even when the sweep ran in the caller's.
    normal = MapNormal(bestNormal, w);
    return true;
}

// Steps 1-7 of the mesh overlap after the sets and volumes are chosen.
bool MeshPairOverlap(const YObject& f, const YObject& m, const YPosition& p, const YCollisionMeshes& geometry,
                     float depth, int32_t setF, int32_t setM, const YVolumeChoice& volumes)
{
    YMatrix4 t;
    PairTransform(t, f, p);
    const YBoundingVolume& vF = f.volumes[volumes.fixedVolume];
    // A copy, because the lowering below must not reach the object's own volume. A depth of -100
    // moves a minimum y of 0 to -100 and leaves the top where it is.
    YBoundingVolume vM = m.volumes[volumes.movingVolume];
    if (depth < 0.0f)
        vM.minimum.y += depth;
    YMatrix4 tinv;
    const bool invertible = MatrixInverse(tinv, t);
    // Tried in both directions because a box that surrounds a smaller one has no corner inside it.
    // When t has no inverse, the first direction alone decides.
    if (!BoxCornersOverlap(vF, vM, t, false) && !(invertible && BoxCornersOverlap(vM, vF, tinv, false)))
        return false;
    // If either side has no mesh set, the overlap of the volumes is the final answer.
    if (setF < 0 || setM < 0)
        return true;
    // Tries each mesh of F against each mesh of M; the first intersecting pair returns true
    // through both walks and ends them.
    return AnyMesh(geometry, setF, [&](const YMesh& a) {
        return AnyMesh(geometry, setM, [&](const YMesh& b) {
            // The mesh belongs to the shared table, so it is copied before its base is lowered.
            // The lowering uses the same depth as the volume above, which keeps the coarse and the
            // exact test in step.
            YMesh copy;
            copy.CopyFrom(b);
            copy.tag = -1;
            if (depth < 0.0f)
                copy.LowerBase(depth);
            return MeshesIntersect(a, copy, t);
        });
    });
}

// Whether the point, in the object's sector frame, lies inside one of the
// meshes of set n. The point is mapped without the scale, which the mesh
// test applies.
bool InsideSet(const YVector3& point, const YObject& o, int32_t n, const YCollisionMeshes& geometry)
{
    YMatrix4 rt;
    EntityTransform(rt, o, o.scale, false);
    YMatrix4 inv;
    if (!MatrixInverse(inv, rt))
        return false;
    YVector3 local;
    inv.TransformPoint(local, point);
    // n is passed on as the set number because sets 2 and 3 may index lists of their own; the
    // default of 1 would look the index up in the wrong list.
    return AnyMesh(
        geometry, o.MeshSet(n), [&](const YMesh& mesh) { return PointInsideScaledMesh(mesh, local, o.scale); }, n);
}

} // namespace

void ObjectTransform(YMatrix4& out, const YObject& object, int32_t referenceSector)
{
    EntityTransform(out, object, object.scale, true);
    // Sectors tile x and z only, so the height needs no shift. An object one column above the
    // reference sector's gets one SectorSize added to x; a negative reference keeps the object's
    // own sector frame.
    if (referenceSector >= 0) {
        out.m[12] += static_cast<float>(SectorColumn(object.sector) - SectorColumn(referenceSector)) * SectorSize;
        out.m[14] += static_cast<float>(SectorRow(object.sector) - SectorRow(referenceSector)) * SectorSize;
    }
}

// Neither object's scale enters the matrix. With F turned a quarter turn and M placed 3 along x
// from it, M's origin lands at (0, 0, 3) in F's space.
void PairTransform(YMatrix4& out, const YObject& fixed, const YPosition& p)
{
    const YVector3 d = p.Difference(fixed);
    YMatrix4 a;
    RotationY(a, p.yaw);
    YMatrix4 b;
    TranslationMatrix(b, d.x, d.y, d.z);
    YMatrix4 c;
    RotationY(c, -fixed.yaw);
    MatrixMultiply(out, a, b);
    // Uses out as both input and result, so MatrixMultiply has to allow that.
    MatrixMultiply(out, out, c);
}

bool RayHitsObject(const YSegment& segment, const YObject& o, const YCollisionMeshes& geometry, YVector3& contact,
                   YVector3& normal)
{
    if (!o.IsPlaced() || !o.IsCollidable())
        return false;
    const float reach = o.volumes[0].radius * o.scale + segment.halfLength;
    if (DistanceSquared(segment.midpoint, PositionOf(o)) > reach * reach)
        return false;
    YMatrix4 w;
    ObjectTransform(w, o);
    YMatrix4 winv;
    if (!MatrixInverse(winv, w))
        return false;
    const YSegment local = MapSegment(segment, winv);
    const YBoundingVolume box = BoxAround(local.start, local.end);

    bool hit = false;
    float best = 0.0f;
    YVector3 bestHit;
    YVector3 bestNormal;
    const int32_t set1 = o.MeshSet(1);
    if (set1 < 0) {
        hit = box.Overlaps(o.volumes[0]) && SegmentHitsBox(local, o.volumes[0], bestHit, bestNormal);
    } else {
        AnyMesh(geometry, set1, [&](const YMesh& mesh) {
            YVector3 h;
            YVector3 n;
            if (mesh.bounds.Overlaps(box) && SegmentHitsMesh(local, mesh, h, n)) {
                // Distances are compared in local space; the object has a single scale factor, so
                // the nearest hit here is also the nearest in the sector frame.
                const float d = DistanceSquared(h, local.start);
                if (!hit || d < best) {
                    hit = true;
                    best = d;
                    bestHit = h;
                    bestNormal = n;
                }
            }
            return false;
        });
    }
    if (!hit)
        return false;
    w.TransformPoint(contact, bestHit);
    normal = MapNormal(bestNormal, w);
    return true;
}

bool SweptSphereHitsObject(const YSegment& segment, const YMatrix4* space, float radius, const YObject& o,
                           const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact, YVector3& normal)
{
    YMatrix4 w;
    ObjectTransform(w, o);
    return SweepObject(segment, space, radius, o, PositionOf(o), w, geometry, centre, contact, normal);
}

bool HorizontalSweptSphereHitsObject(const YSegment& segment, float radius, const YObject& o,
                                     const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact,
                                     YVector3& normal)
{
    // Only the position part is copied and lowered, so the object itself stays as it is and its
    // scale is passed on separately.
    YPosition lowered = o;
    lowered.y = 0.0f;
    YMatrix4 w;
    EntityTransform(w, lowered, o.scale, true);
    return SweepObject(segment, nullptr, radius, o, YVector3(o.x, 0.0f, o.z), w, geometry, centre, contact, normal);
}

bool TypedContactWithObject(const YSegment& segment, const YObject& o, const YCollisionMeshes& geometry,
                            YVector3& contact, int32_t bodyCategory)
{
    // Unlike the ray and sweep tests this does not ask for IsCollidable, so an object that blocks
    // neither can still give a contact.
    if (!o.IsPlaced())
        return false;
    const float reach = o.volumes[0].radius * o.scale * 2.0f + segment.halfLength;
    if (DistanceSquared(segment.midpoint, PositionOf(o)) > reach * reach)
        return false;
    YMatrix4 w;
    ObjectTransform(w, o);
    YMatrix4 winv;
    if (!MatrixInverse(winv, w))
        return false;
    const YSegment local = MapSegment(segment, winv);
    YBoundingVolume box = BoxAround(local.start, local.end);
    // Matches the sideways shifts tried below; without it a mesh just beside the path would be
    // culled before a shifted segment could reach it. No shift changes y, so the height range
    // stays.
    box.minimum.x -= 0.1f;
    box.minimum.z -= 0.1f;
    box.maximum.x += 0.1f;
    box.maximum.z += 0.1f;

    // Set 6 comes before set 5 and set 5 before set 4: an object with sets 4 and 5 but no 6 is
    // tested with 5. Two bodies of category 18 use set 4, and a body of category 22 uses set 7
    // without trying another set when it is absent.
    int32_t set = o.HasMeshSet(6) ? o.MeshSet(6) : (o.HasMeshSet(5) ? o.MeshSet(5) : o.MeshSet(4));
    if (bodyCategory == 18 && o.category == 18)
        set = o.MeshSet(4);
    else if (bodyCategory == 22)
        set = o.MeshSet(7);

    bool hit = false;
    float best = 0.0f;
    YVector3 bestHit;
    if (set >= 0) {
        // The shifts are in local units, so at scale 2 they reach 0.2 in the sector frame. The
        // unshifted path comes first and the first hit ends the tries for that mesh, so a straight
        // hit wins over a shifted one.
        const YVector3 shifts[5] = {YVector3(0, 0, 0), YVector3(0.1f, 0, 0), YVector3(-0.1f, 0, 0),
                                    YVector3(0, 0, 0.1f), YVector3(0, 0, -0.1f)};
        AnyMesh(geometry, set, [&](const YMesh& mesh) {
            if (!mesh.bounds.Overlaps(box))
                return false;
            for (const YVector3& shift : shifts) {
                const YSegment moved(Add(local.start, shift), Add(local.end, shift));
                YVector3 h;
                YVector3 n;
                if (SegmentHitsMesh(moved, mesh, h, n)) {
                    // Measured from the unshifted start to keep meshes comparable, though the
                    // contact itself may lie on a shifted path.
                    const float d = DistanceSquared(h, local.start);
                    if (!hit || d < best) {
                        hit = true;
                        best = d;
                        bestHit = h;
                    }
                    break;
                }
            }
            return false;
        });
    } else {
        YVector3 n;
        hit = box.Overlaps(o.volumes[0]) && SegmentHitsBox(local, o.volumes[4], bestHit, n);
    }
    if (!hit)
        return false;
    w.TransformPoint(contact, bestHit);
    return true;
}

bool PositionInsideObject(const YPosition& position, const YObject& o, const YCollisionMeshes& geometry)
{
    if (!o.IsPlaced() || !o.HasMeshSet(2))
        return false;
    // Difference accounts for the two sectors, and adding it to the object's position below gives
    // the point in the object's sector frame.
    const YVector3 d = position.Difference(o);
    const float reach = o.volumes[0].radius * o.scale * 3.0f;
    // Only the horizontal distance is checked; the height is left to the mesh test.
    if (d.x * d.x + d.z * d.z > reach * reach)
        return false;
    // The position in the object's sector frame.
    return InsideSet(Add(PositionOf(o), d), o, 2, geometry);
}

bool PointInsideObject(const YVector3& point, const YObject& o, const YCollisionMeshes& geometry)
{
    if (!o.IsPlaced() || !o.HasMeshSet(3))
        return false;
    const float reach = o.volumes[0].radius * o.scale * 3.0f;
    if (DistanceSquared(point, PositionOf(o)) > reach * reach)
        return false;
    return InsideSet(point, o, 3, geometry);
}

bool ObjectMeshOverlap(const YObject& f, const YObject& m, const YPosition& p, const YCollisionMeshes& geometry,
                       float depth, bool flag)
{
    const YMeshSetChoice sets = SelectMeshSets(f, m, flag);
    // A negative choice means no special set for this pair and falls back to set 1. If that is
    // negative too, MeshPairOverlap decides by the volumes alone.
    const int32_t setF = sets.fixedSet >= 0 ? sets.fixedSet : f.MeshSet(1);
    const int32_t setM = sets.movingSet >= 0 ? sets.movingSet : m.MeshSet(1);
    return MeshPairOverlap(f, m, p, geometry, depth, setF, setM, SelectVolumes(f, m, flag));
}

bool ObjectMeshOverlapAbove(const YObject& f, const YObject& m, const YPosition& p, const YCollisionMeshes& geometry,
                            float depth)
{
    // F has to stand no more than 0.25 below the top of M's volume 4: with M at y 10 and a volume
    // top of 3, F passes from 12.75 upwards. Category 22 is exempt from this.
    if (f.category != 22 && f.y < m.y + (m.volumes[4].maximum.y - 0.25f))
        return false;
    const YMeshSetChoice sets = SelectMeshSetsAbove(f, m);
    const int32_t setF = sets.fixedSet >= 0 ? sets.fixedSet : f.MeshSet(1);
    const int32_t setM = sets.movingSet >= 0 ? sets.movingSet : m.MeshSet(1);
    // The volumes follow from the sets really used, so the fallback to set 1 must be settled
    // before this call.
    return MeshPairOverlap(f, m, p, geometry, depth, setF, setM, VolumesForSets(f, m, setF, setM));
}

bool ObjectBoxOverlap(const YObject& f, const YObject& m, const YPosition& p, float margin)
{
    YMatrix4 t;
    PairTransform(t, f, p);
    const YVolumeChoice volumes = SelectVolumes(f, m, true);
    YBoundingVolume vM = m.volumes[volumes.movingVolume];
    if (margin > 0.0f) {
        // The top is left alone: a margin of 0.5 turns a height range of 0 to 2 into -0.5 to 2.
        vM.minimum = Sub(vM.minimum, YVector3(margin, margin, margin));
        vM.maximum.x += margin;
        vM.maximum.z += margin;
    }
    return OrientedBoxesOverlap(f.volumes[volumes.fixedVolume], vM, t, false);
}

bool MeshSetTouchesBox(const YBoundingVolume& box, const YObject& o, const YCollisionMeshes& geometry,
                       const YMatrix4& matrix)
{
    // The caller's matrix alone places the meshes; the object supplies only its set. An object
    // without set 1 gives false, with no fallback to its volume.
    return AnyMesh(geometry, o.MeshSet(1), [&](const YMesh& mesh) { return MeshTouchesBox(box, mesh, matrix); });
}

bool MeshSetWallsTouchBox(const YBoundingVolume& box, const YObject& o, const YCollisionMeshes& geometry,
                          const YMatrix4& matrix)
{
    return AnyMesh(geometry, o.MeshSet(1),
                   [&](const YMesh& mesh) { return MeshWallsTouchBox(box, mesh, matrix); });
}

bool OrientedBoxesOverlap(const YBoundingVolume& a, const YBoundingVolume& b, const YMatrix4& m, bool skipY)
{
    if (BoxCornersOverlap(a, b, m, skipY))
        return true;
    // The inverse is computed only after the first direction has failed. A matrix that cannot be
    // inverted leaves that failure as the answer.
    YMatrix4 inv;
    return MatrixInverse(inv, m) && BoxCornersOverlap(b, a, inv, skipY);
}

bool FindNearestObjectContact(const YSegment& segment, const YObjectTable& objects, const YCollisionMeshes& geometry,
                              YVector3& contact, YVector3& normal)
{
    bool hit = false;
    float best = 0.0f;
    ForEachObject(objects, [&](const YObject& o) {
        YVector3 c;
        YVector3 n;
        if (RayHitsObject(segment, o, geometry, c, n)) {
            // Contacts are back in the sector frame here, so distances compare fairly between
            // objects of different scale.
            const float d = DistanceSquared(c, segment.start);
            if (!hit || d < best) {
                hit = true;
                best = d;
                contact = c;
                normal = n;
            }
        }
        return false;
    });
    return hit;
}

bool FindNearestContactInList(std::vector<int32_t> ids, const YObjectTable& objects, int32_t kindFilter,
                              const YCollisionMeshes& geometry, const YSegment& segment, YVector3& contact,
                              YVector3& normal)
{
    bool hit = false;
    float best = 0.0f;
    for (int32_t id : ids) {
        const YObject* o = Lookup(objects, id);
        if (o == nullptr || (kindFilter >= 0 && o->kind != kindFilter))
            continue;
        YVector3 c;
        YVector3 n;
        if (RayHitsObject(segment, *o, geometry, c, n)) {
            const float d = DistanceSquared(c, segment.start);
            if (!hit || d < best) {
                hit = true;
                best = d;
                contact = c;
                normal = n;
            }
        }
    }
    return hit;
}

bool FindNearestSweptContactInList(std::vector<int32_t> ids, const YObjectTable& objects,
                                   const YCollisionMeshes& geometry, float radius, const YSegment& segment,
                                   const YMatrix4* space, YVector3& centre, YVector3& contact, YVector3& normal)
{
    bool hit = false;
    float best = 0.0f;
    for (int32_t id : ids) {
        const YObject* o = Lookup(objects, id);
        if (o == nullptr)
            continue;
        YVector3 c;
        YVector3 k;
        YVector3 n;
        if (SweptSphereHitsObject(segment, space, radius, *o, geometry, c, k, n)) {
            // Compares the centre, so the object that stops the sphere first wins. The centre is
            // already back in the segment's frame, even when a caller's space was used.
            const float d = DistanceSquared(c, segment.start);
            if (!hit || d < best) {
                hit = true;
                best = d;
                centre = c;
                contact = k;
                normal = n;
            }
        }
    }
    return hit;
}

bool FindNearestTreeSweep(const YSegment& segment, const YObjectTable& objects, float radius,
                          const YCollisionMeshes& geometry, YVector3& centre, YVector3& contact, YVector3& normal)
{
    // The horizontal sweep puts each object at y = 0, so the path must lie there too. The centre
    // and contact returned are in this flattened frame and carry no world height.
    const YSegment flat(YVector3(segment.start.x, 0.0f, segment.start.z),
                        YVector3(segment.end.x, 0.0f, segment.end.z));
    bool hit = false;
    float best = 0.0f;
    ForEachObject(objects, [&](const YObject& o) {
        if (o.kind != 6)
            return false;
        YVector3 c;
        YVector3 k;
        YVector3 n;
        if (HorizontalSweptSphereHitsObject(flat, radius, o, geometry, c, k, n)) {
            const float d = DistanceSquared(c, flat.start);
            if (!hit || d < best) {
                hit = true;
                best = d;
                centre = c;
                contact = k;
                normal = n;
            }
        }
        return false;
    });
    return hit;
}

bool SectorObjectsIntersectBox(int32_t referenceSector, const YBoundingVolume& box, const YMatrix4& boxMatrix,
                               const YObjectTable& objects, YVector3& position, YVector3& normal, char name[64],
                               uint32_t& id)
{
    YMatrix4 boxInverse;
    if (!MatrixInverse(boxInverse, boxMatrix))
        return false;
    bool found = false;
    ForEachObject(objects, [&](const YObject& o) {
        if (!o.IsPlaced())
            return false;
        YMatrix4 w;
        ObjectTransform(w, o, referenceSector);
        YMatrix4 q;
        // Takes the object's local space through the reference sector's frame into the box's own
        // space, so that box can be used as it stands.
        MatrixMultiply(q, w, boxInverse);
        YMatrix4 qinv;
        if (!BoxCornersOverlap(box, o.volumes[0], q, false) &&
            !(MatrixInverse(qinv, q) && BoxCornersOverlap(o.volumes[0], box, qinv, false)))
            return false;
        // Reports the object's position in its own sector frame and a fixed normal; neither is
        // computed from the place of overlap. The first match in table order wins, not the
        // nearest.
        position = PositionOf(o);
        normal = YVector3(0.0f, 0.0f, -1.0f);
        CopyName(name, o);
        id = o.id;
        found = true;
        return true;
    });
    return found;
}

bool FirstObjectOverlappingFootprint(int32_t referenceSector, const YBoundingVolume& box,
                                     const YObjectTable& objects, char name[64], uint32_t& id)
{
    bool found = false;
    ForEachObject(objects, [&](const YObject& o) {
        // Objects of kinds 6, 13 and 14 never block a footprint. For the rest the test below skips
        // y, so an overlap counts at whatever height the object stands.
        if (!o.IsPlaced() || o.kind == 6 || o.kind == 13 || o.kind == 14)
            return false;
        YMatrix4 w;
        ObjectTransform(w, o, referenceSector);
        if (!BoxCornersOverlap(box, o.volumes[0], w, true))
            return false;
        CopyName(name, o);
        id = o.id;
        found = true;
        return true;
    });
    return found;
}

bool FirstTreeObjectAtCell(int32_t referenceSector, int32_t cellX, float y, int32_t cellZ,
                           const YObjectTable& objects, char name[64], uint32_t& id)
{
    YBoundingVolume box;
    // The box is centred on the cell but two units wide: cell 7 gives a centre of 7.5 and a range
    // of 6.5 to 8.5, half a cell into each neighbour.
    box.centre = YVector3(static_cast<float>(cellX) + 0.5f, y, static_cast<float>(cellZ) + 0.5f);
    box.minimum = Sub(box.centre, YVector3(1.0f, 1.0f, 1.0f));
    box.maximum = Add(box.centre, YVector3(1.0f, 1.0f, 1.0f));
    box.radius = 1.0f;
    box.radiusSquared = 1.0f;
    bool found = false;
    ForEachObject(objects, [&](const YObject& o) {
        if (!o.IsPlaced() || o.kind != 6)
            return false;
        YMatrix4 w;
        ObjectTransform(w, o, referenceSector);
        if (!OrientedBoxesOverlap(box, o.volumes[0], w, false))
            return false;
        CopyName(name, o);
        id = o.id;
        found = true;
        return true;
    });
    return found;
}

bool CollectObjectsContainingPosition(const YPosition& position, const YObjectTable& objects,
                                      const YCollisionMeshes& geometry, int32_t ids[4])
{
    bool stored = false;
    ForEachObject(objects, [&](const YObject& o) {
        if (!PositionInsideObject(position, o, geometry))
            return false;
        // Slots already filled are kept, so the caller must set free ones to -1 beforehand. An id
        // that is already in the array is not noticed and can be stored again.
        for (int i = 0; i < 4; ++i) {
            if (ids[i] == -1) {
                ids[i] = static_cast<int32_t>(o.id);
                stored = true;
                return false;
            }
        }
        // Reached only when all four slots are taken, and ends the walk over the table.
        return true;
    });
    return stored;
}

bool AnyObjectContainsPoint(const YVector3& point, const YObjectTable& objects, const YCollisionMeshes& geometry)
{
    bool found = false;
    ForEachObject(objects, [&](const YObject& o) {
        // Returning the same value that is stored stops the walk at the first match, so a later
        // object cannot reset it to false.
        found = PointInsideObject(point, o, geometry);
        return found;
    });
    return found;
}

bool HighestSupportBelow(std::vector<int32_t> ids, const YObjectTable& objects, const YObject& object,
                         const YCollisionMeshes& geometry, float& height)
{
    // Starting from the caller's height means that only a support with a higher top can be taken.
    float h = height;
    bool taken = false;
    float restingMinimum = 0.0f;
    for (int32_t id : ids) {
        const YObject* s = Lookup(objects, id);
        if (s == nullptr || (s->kind != 13 && s->kind != 6) || s->id == object.id)
            continue;
        // The object's meshes are stretched 100 down from its current position, so a support well
        // below it still counts as overlapping.
        if (!ObjectMeshOverlap(*s, object, object, geometry, -100.0f, true))
            continue;
        const YVolumeChoice world = WorldVolumesForPair(*s, object);
        const float top = s->volumes[world.fixedVolume].maximum.y;
        // The support's top is compared without adding its y, so that volume is in world heights.
        // The volume one index lower is relative to the object, hence the object.y added below.
        const YBoundingVolume& chosen = object.volumes[world.movingVolume - 1];
        // The base may sink up to 0.05 into the support: with a top of 5, a base at 4.96 is
        // accepted and one at 4.9 is not.
        if (top > h && object.y + chosen.minimum.y > top - 0.05f) {
            h = top;
            restingMinimum = chosen.minimum.y;
            taken = true;
        }
    }
    if (!taken)
        return false;
    // Turns the support's top into a height for the object's origin: a top of 5 and a volume
    // minimum of -1 give 6.
    height = h - restingMinimum;
    return true;
}

bool SupportHeightFromObject(const YSegment& segment, const YObject& support, const YCollisionMeshes& geometry,
                             const YObject& seated, YBoundingVolume& seatedVolume, float& height,
                             int32_t& supportCode)
{
    YVector3 contact;
    if (!TypedContactWithObject(segment, support, geometry, contact, seated.category))
        return false;
    const YVolumeChoice world = WorldVolumesForPair(support, seated);
    const float top = support.volumes[world.fixedVolume].maximum.y;
    // Height and seatedVolume carry over from one candidate to the next: a better support raises
    // the first and replaces the second, which then sets the base for the following check. The
    // height stored is the bare top, without the base offset.
    if (top > height && seated.y + seatedVolume.minimum.y > top - 0.05f) {
        seatedVolume = seated.volumes[SelectVolumes(seated, support, true).fixedVolume];
        height = top;
    }
    // A contact alone is enough for a code and a true result, even when this support did not raise
    // the height.
    supportCode = support.kind == 13 ? 1 : 2;
    return true;
}
