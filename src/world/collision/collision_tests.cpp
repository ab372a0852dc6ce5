/*
 * Decides whether segments, spheres, boxes, triangles and meshes meet, in layers that build on
 * each other. A segment meets a plane in RayPlane, the point then goes through PointInTriangle and
 * the end checks, and the mesh and box versions keep the nearest hit. Triangle-box tests move the
 * box centre to the origin and look for a separating axis; mesh-mesh tests try triangle pairs,
 * then look for one mesh lying within the other. No state is kept between calls. Many conditions
 * are written negated, as !(x <= y), so that a NaN fails them.
 */
#include "world/collision/collision_tests.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/math/float_math.h"
#include "world/collision/geometry_ops.h"
#include "world/collision/transform_math.h"

using namespace geometry;

namespace {

// Slack on the outer side of a plane: with a unit normal, a point up to 0.0001 beyond a face still
// counts as inside.
constexpr float kInsideTolerance = 0.0001f;
constexpr float kCoplanarEpsilon = 1e-6f;
// Largest |n.y| a wall may have; for a unit normal, 0.5 is a face leaning 30 degrees from the
// vertical.
constexpr float kWallLimit = 0.5f;

// --- triangle-triangle helpers (projections onto the axes i0, i1) ---

// Edge (v0, v0 + (ax, ay)) against the edge u0-u1.
bool EdgeEdgeTest(const YVector3& v0, const YVector3& u0, const YVector3& u1, float ax, float ay, int i0, int i1)
{
    const float bx = Component(u0, i0) - Component(u1, i0);
    const float by = Component(u0, i1) - Component(u1, i1);
    const float cx = Component(v0, i0) - Component(u0, i0);
    const float cy = Component(v0, i1) - Component(u0, i1);
    // The edges meet at d / f along the first and e / f along the second; comparing d and e with f
    // avoids both divisions. Edge (0, 0)-(2, 0) against (1, -1)-(1, 1) gives f = 4, d = 2 and e =
    // 2, so they cross halfway along each.
    const float f = ay * bx - ax * by;
    const float d = by * cx - bx * cy;
    if ((f > 0.0f && d >= 0.0f && d <= f) || (f < 0.0f && d <= 0.0f && d >= f)) {
        const float e = ax * cy - ay * cx;
        if (f > 0.0f)
            return e >= 0.0f && e <= f;
        return e <= 0.0f && e >= f;
    }
    // Parallel edges have f = 0 and end here even when they overlap; other edge pairs or the
    // vertex test have to find that contact.
    return false;
}

bool EdgeAgainstTriangleEdges(const YVector3& v0, const YVector3& v1, const YVector3& u0, const YVector3& u1,
                              const YVector3& u2, int i0, int i1)
{
    const float ax = Component(v1, i0) - Component(v0, i0);
    const float ay = Component(v1, i1) - Component(v0, i1);
    return EdgeEdgeTest(v0, u0, u1, ax, ay, i0, i1) || EdgeEdgeTest(v0, u1, u2, ax, ay, i0, i1) ||
           EdgeEdgeTest(v0, u2, u0, ax, ay, i0, i1);
}

// Side of p relative to the projected edge from p0 to p1.
float EdgeSide(const YVector3& p, const YVector3& p0, const YVector3& p1, int i0, int i1)
{
    const float a = Component(p1, i1) - Component(p0, i1);
    const float b = -(Component(p1, i0) - Component(p0, i0));
    const float c = -a * Component(p0, i0) - b * Component(p0, i1);
    return a * Component(p, i0) + b * Component(p, i1) + c;
}

bool ProjectedPointInTriangle(const YVector3& p, const YVector3& u0, const YVector3& u1, const YVector3& u2, int i0,
                              int i1)
{
    const float d0 = EdgeSide(p, u0, u1, i0, i1);
    const float d1 = EdgeSide(p, u1, u2, i0, i1);
    const float d2 = EdgeSide(p, u2, u0, i0, i1);
    // The three values share a sign for either winding of the triangle. A point on an edge gives 0
    // and is not inside; the edge tests made before this one cover that contact.
    return d0 * d1 > 0.0f && d0 * d2 > 0.0f;
}

bool CoplanarTrianglesIntersect(const YVector3& n, const YVector3& v0, const YVector3& v1, const YVector3& v2,
                                const YVector3& u0, const YVector3& u1, const YVector3& u2)
{
    // Project onto the axis-aligned plane that drops n's largest component.
    const float ax = AbsF(n.x);
    const float ay = AbsF(n.y);
    const float az = AbsF(n.z);
    int i0;
    int i1;
    // Dropping the largest component keeps the projected triangles from collapsing to a line. For
    // n = (0, 1, 0) the axes kept are x and z, so i0 = 0 and i1 = 2.
    if (ax > ay) {
        if (ax > az) {
            i0 = 1;
            i1 = 2;
        } else {
            i0 = 0;
            i1 = 1;
        }
    } else if (az > ay) {
        i0 = 0;
        i1 = 1;
    } else {
        i0 = 0;
        i1 = 2;
    }

    if (EdgeAgainstTriangleEdges(v0, v1, u0, u1, u2, i0, i1) ||
        EdgeAgainstTriangleEdges(v1, v2, u0, u1, u2, i0, i1) ||
        EdgeAgainstTriangleEdges(v2, v0, u0, u1, u2, i0, i1))
        return true;
    // With no edges crossing, the triangles are either apart or one holds the other whole, so one
    // vertex of each is enough.
    return ProjectedPointInTriangle(v0, u0, u1, u2, i0, i1) || ProjectedPointInTriangle(u0, v0, v1, v2, i0, i1);
}

// A triangle's interval on the planes' common line in the division-free
// form: the ends are (a x0 + b) / x0 and (a x1 + c) / x1 scaled. False when
// all three distances are 0 (the triangles are coplanar).
bool LineInterval(float p0, float p1, float p2, float d0, float d1, float d2, float d0d1, float d0d2, float& a,
                  float& b, float& c, float& x0, float& x1)
{
    // The vertex alone on its side is picked because both edges that cross the plane start there.
    // With p = (0, 0, 4) and d = (-1, -1, 3), a = 4, b = -12 and x0 = 4, which puts the crossing
    // at 4 - 12 / 4 = 1. The caller must already have rejected three distances of one sign, or x0
    // and x1 could be 0.
    if (d0d1 > 0.0f) {
        // d2 alone on its side.
        a = p2;
        b = (p0 - p2) * d2;
        c = (p1 - p2) * d2;
        x0 = d2 - d0;
        x1 = d2 - d1;
    } else if (d0d2 > 0.0f) {
        a = p1;
        b = (p0 - p1) * d1;
        c = (p2 - p1) * d1;
        x0 = d1 - d0;
        x1 = d1 - d2;
    } else if (d1 * d2 > 0.0f || d0 != 0.0f) {
        // Also taken when d0 is 0 and the other two share a side: b and c are then 0 and the
        // interval shrinks to the point p0.
        a = p0;
        b = (p1 - p0) * d0;
        c = (p2 - p0) * d0;
        x0 = d0 - d1;
        x1 = d0 - d2;
    } else if (d1 != 0.0f) {
        a = p1;
        b = (p0 - p1) * d1;
        c = (p2 - p1) * d1;
        x0 = d1 - d0;
        x1 = d1 - d2;
    } else if (d2 != 0.0f) {
        // Vertices 0 and 1 lie on the plane, so the interval is the edge between them: b / x0 is
        // p0 - p2, which added to a gives p0.
        a = p2;
        b = (p0 - p2) * d2;
        c = (p1 - p2) * d2;
        x0 = d2 - d0;
        x1 = d2 - d1;
    } else {
        return false;
    }
    return true;
}

float SnapToZero(float d)
{
    // A NaN fails the comparison and is returned unchanged, for TrianglesIntersect to catch later.
    // The values passed in are distances multiplied by the length of an unnormalised normal, and
    // the cut-off applies to that product.
    return AbsF(d) < kCoplanarEpsilon ? 0.0f : d;
}

YVector3 Mapped(const YMatrix4& m, const YVector3& p)
{
    YVector3 out;
    m.TransformPoint(out, p);
    return out;
}

// Separating-axis test of the projections of v[0..2] onto axis against the
// box of half extents e centred at the origin.
bool AxisSeparates(const YVector3& axis, const YVector3 v[3], const YVector3& e)
{
    const float p0 = Dot(axis, v[0]);
    const float p1 = Dot(axis, v[1]);
    const float p2 = Dot(axis, v[2]);
    const float lo = std::min(p0, std::min(p1, p2));
    const float hi = std::max(p0, std::max(p1, p2));
    // The projections and r both scale with the axis length, so axes need not be normalised. A
    // zero axis, from an edge parallel to a box axis, gives 0 on both sides and separates nothing.
    // With e = (1, 1, 1) and the y axis, vertices at y = 1.5, 2 and 3 give lo = 1.5 against r = 1:
    // separated.
    const float r = e.x * AbsF(axis.x) + e.y * AbsF(axis.y) + e.z * AbsF(axis.z);
    return !(lo <= r && hi >= -r);
}

bool FirstVertex(const YMesh& mesh, YVector3& p)
{
    YVector3 p1, p2;
    // Takes the first corner of triangle 0, which need not be vertices[0], and fails when there is
    // no triangle or its indexes are out of range.
    return mesh.TriangleVertices(0, p, p1, p2);
}

} // namespace

bool SegmentHitsSphere(const YVector3& start, const YVector3& end, const YBoundingVolume& sphere, float* distance)
{
    const YVector3& centre = sphere.centre;
    const float r = sphere.radius;
    const YVector3 m = Sub(start, centre);
    const YVector3 d = Sub(end, start);
    YVector3 u;
    if (!Normalised(u, d))
        return false;

    // q is the point of the endless line nearest to the centre; the line crosses the sphere at
    // distance h on either side of it. From x = -5 to 5 through a sphere of radius 2 at 0, q = 0
    // and h = 2, so the hit is x = -2 and the distance 3.
    const YVector3 q = Sub(start, Mul(u, Dot(u, m)));
    const float q2 = DistanceSquared(q, centre);
    if (!(q2 <= r * r))
        return false;
    const float h = SqrtF(r * r - q2);

    YVector3 hit = Sub(q, Mul(u, h));
    if (!(Dot(Sub(hit, start), d) > 0.0f && Dot(Sub(hit, end), d) < 0.0f)) {
        // The entry point lies behind a start inside the sphere, so the exit point is tried next:
        // from x = 0 to 5 in the same sphere that is x = 2.
        hit = Add(q, Mul(u, h));
        if (!(Dot(Sub(hit, start), d) > 0.0f && Dot(Sub(hit, end), d) < 0.0f))
            return false;
    }
    if (distance)
        *distance = SqrtF(DistanceSquared(hit, start));
    return true;
}

bool SphereIntersectsBox(const YBoundingVolume& sphere, const YBoundingVolume& box)
{
    float d2 = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = Component(sphere.centre, axis);
        const float lo = Component(box.minimum, axis);
        const float hi = Component(box.maximum, axis);
        // A NaN would fail both comparisons below, add nothing to d2 and so count as lying within
        // the box on this axis.
        if (std::isnan(c) || std::isnan(lo) || std::isnan(hi))
            return false;
        if (c < lo)
            d2 += (lo - c) * (lo - c);
        else if (c > hi)
            d2 += (c - hi) * (c - hi);
    }
    return d2 <= sphere.radiusSquared;
}

bool BoxCornersOverlap(const YBoundingVolume& a, const YBoundingVolume& b, const YMatrix4& m, bool skipY)
{
    YVector3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Mapped(m, BoxCorner(b, i));

    for (int axis = 0; axis < 3; ++axis) {
        if (skipY && axis == 1)
            continue;
        const float lo = Component(a.minimum, axis);
        const float hi = Component(a.maximum, axis);
        bool below = false;
        bool above = false;
        for (const YVector3& c : corners) {
            const float v = Component(c, axis);
            // The two corners may be different ones: a box from -5 to 5 overlaps one from -1 to 1
            // on this axis although no corner lies between the faces.
            below = below || v < hi;
            above = above || v > lo;
        }
        if (!below || !above)
            return false;
    }
    return true;
}

bool PointInsideMesh(const YMesh& mesh, const YVector3& p, float f)
{
    // The point has to be behind every plane, which describes the inside of a convex mesh only. A
    // top face at y = 2 with n = (0, 1, 0) has d = 2 in this form; p.y = 1.5 and f = 1 give -0.5,
    // inside.
    for (const YMeshTriangle& t : mesh.triangles)
        if (!(Dot(t.plane.n, p) - f * t.plane.d <= kInsideTolerance))
            return false;
    return true;
}

bool PointInsideScaledMesh(const YMesh& mesh, const YVector3& p, float f)
{
    // For a top face at y = 2 the stored form has d = -2, and f = 0.5 moves the face to y = 1.
    // Using the wrong one of the two functions puts each face on the opposite side of the origin.
    for (const YMeshTriangle& t : mesh.triangles)
        if (!(Dot(t.plane.n, p) + f * t.plane.d <= kInsideTolerance))
            return false;
    return true;
}

bool TrianglesIntersect(const YVector3& v0, const YVector3& v1, const YVector3& v2, const YVector3& u0,
                        const YVector3& u1, const YVector3& u2)
{
    // U against V's plane.
    const YVector3 n1 = Vec3Cross(Sub(v1, v0), Sub(v2, v0));
    const float d1 = -Dot(n1, v0);
    const float du0 = SnapToZero(Dot(n1, u0) + d1);
    const float du1 = SnapToZero(Dot(n1, u1) + d1);
    const float du2 = SnapToZero(Dot(n1, u2) + d1);
    const float du0du1 = du0 * du1;
    const float du0du2 = du0 * du2;
    // Rejects only when all three vertices are strictly on one side; a distance snapped to 0 makes
    // a product 0 and keeps the pair for the interval test.
    if (du0du1 > 0.0f && du0du2 > 0.0f)
        return false;

    // V against U's plane.
    const YVector3 n2 = Vec3Cross(Sub(u1, u0), Sub(u2, u0));
    const float d2 = -Dot(n2, u0);
    const float dv0 = SnapToZero(Dot(n2, v0) + d2);
    const float dv1 = SnapToZero(Dot(n2, v1) + d2);
    const float dv2 = SnapToZero(Dot(n2, v2) + d2);
    const float dv0dv1 = dv0 * dv1;
    const float dv0dv2 = dv0 * dv2;
    if (dv0dv1 > 0.0f && dv0dv2 > 0.0f)
        return false;
    // A NaN fails the two rejections above and so gets this far; the sum catches it, and an
    // overflow, in one check.
    if (!std::isfinite(du0 + du1 + du2 + dv0 + dv1 + dv2))
        return false;

    // Project onto the largest axis of the common line's direction.
    const YVector3 line = Vec3Cross(n1, n2);
    // The coordinate that changes fastest along the line keeps the order of points on it, so one
    // component per vertex can stand for its position.
    int index = 0;
    float largest = AbsF(line.x);
    if (AbsF(line.y) > largest) {
        largest = AbsF(line.y);
        index = 1;
    }
    if (AbsF(line.z) > largest)
        index = 2;

    float a, b, c, x0, x1;
    if (!LineInterval(Component(v0, index), Component(v1, index), Component(v2, index), dv0, dv1, dv2, dv0dv1,
                      dv0dv2, a, b, c, x0, x1))
        return CoplanarTrianglesIntersect(n1, v0, v1, v2, u0, u1, u2);
    float d, e, f, y0, y1;
    if (!LineInterval(Component(u0, index), Component(u1, index), Component(u2, index), du0, du1, du2, du0du1,
                      du0du2, d, e, f, y0, y1))
        return CoplanarTrianglesIntersect(n1, v0, v1, v2, u0, u1, u2);

    const float xx = x0 * x1;
    const float yy = y0 * y1;
    const float xxyy = xx * yy;
    // Both intervals are multiplied by x0 x1 y0 y1, which removes the divisions: a + b / x0
    // becomes a xxyy + b x1 yy. A negative factor mirrors both alike, leaving their overlap
    // unchanged, and the swaps put the ends back in order.
    float first[2] = {a * xxyy + b * x1 * yy, a * xxyy + c * x0 * yy};
    float second[2] = {d * xxyy + e * xx * y1, d * xxyy + f * xx * y0};
    if (first[0] > first[1])
        std::swap(first[0], first[1]);
    if (second[0] > second[1])
        std::swap(second[0], second[1]);
    return first[1] >= second[0] && second[1] >= first[0];
}

bool MeshesIntersect(const YMesh& a, const YMesh& b, const YMatrix4& m)
{
    for (size_t tb = 0; tb < b.triangles.size(); ++tb) {
        YVector3 q0, q1, q2;
        if (!b.TriangleVertices(tb, q0, q1, q2))
            continue;
        // Mapped once per triangle of b, outside the inner loop; a's triangles stay in their own
        // space.
        q0 = Mapped(m, q0);
        q1 = Mapped(m, q1);
        q2 = Mapped(m, q2);
        for (size_t ta = 0; ta < a.triangles.size(); ++ta) {
            YVector3 p0, p1, p2;
            if (a.TriangleVertices(ta, p0, p1, p2) && TrianglesIntersect(q0, q1, q2, p0, p1, p2))
                return true;
        }
    }

    // No surfaces cross, so one vertex of each mesh is enough to tell whether it lies within the
    // other. PointInsideMesh expects d = +n.v, so both meshes need the planes that
    // YMesh::LowerBase writes.
    YVector3 first;
    if (!b.triangles.empty() && FirstVertex(b, first) && PointInsideMesh(a, Mapped(m, first), 1.0f))
        return true;
    if (a.triangles.empty())
        return false;
    // Every point lies inside a mesh without triangles.
    if (b.triangles.empty())
        return true;
    YMatrix4 inverse;
    if (!MatrixInverse(inverse, m) || !FirstVertex(a, first))
        return false;
    return PointInsideMesh(b, Mapped(inverse, first), 1.0f);
}

bool TriangleOverlapsBox(const YMeshTriangle& triangle, const std::vector<YMeshVertex>& vertices,
                         const YBoundingVolume& box, const YMatrix4& m)
{
    const size_t count = vertices.size();
    if (triangle.i0 >= count || triangle.i1 >= count || triangle.i2 >= count)
        return false;

    const YVector3 c = Mul(Add(box.minimum, box.maximum), 0.5f);
    const YVector3 e = Mul(Sub(box.maximum, box.minimum), 0.5f);
    // Subtracting c puts the box centre at the origin, as AxisSeparates and PlaneOverlapsBox
    // require.
    const YVector3 v[3] = {Sub(Mapped(m, vertices[triangle.i0].position), c),
                           Sub(Mapped(m, vertices[triangle.i1].position), c),
                           Sub(Mapped(m, vertices[triangle.i2].position), c)};
    const YVector3 edges[3] = {Sub(v[1], v[0]), Sub(v[2], v[1]), Sub(v[0], v[2])};
    const YVector3 axes[3] = {YVector3(1, 0, 0), YVector3(0, 1, 0), YVector3(0, 0, 1)};

    for (const YVector3& edge : edges)
        for (const YVector3& axis : axes)
            if (AxisSeparates(Vec3Cross(axis, edge), v, e))
                return false;
    for (const YVector3& axis : axes)
        if (AxisSeparates(axis, v, e))
            return false;

    YPlane plane;
    // Built from the mapped vertices because the stored plane belongs to the mesh's own space. It
    // stays unnormalised: d and the box's reach scale alike.
    plane.n = Vec3Cross(edges[0], edges[1]);
    plane.d = -Dot(plane.n, v[0]);
    return PlaneOverlapsBox(plane, e);
}

bool WallTriangleOverlapsBox(const YMeshTriangle& triangle, const std::vector<YMeshVertex>& vertices,
                             const YBoundingVolume& box, const YMatrix4& m)
{
    // The stored normal is tested before m is applied, so a matrix that tilts the mesh does not
    // change which triangles count as walls. Only n is read, so the sign convention of d does not
    // matter.
    if (!(AbsF(triangle.plane.n.y) <= kWallLimit))
        return false;
    return TriangleOverlapsBox(triangle, vertices, box, m);
}

bool PlaneOverlapsBox(const YPlane& plane, const YVector3& e)
{
    // The reach is how far the box extends along n. For n = (0, 1, 0) and e = (1, 2, 1) it is 2,
    // so d = -1.5 overlaps and d = -3 does not.
    const float reach = AbsF(plane.n.x) * e.x + AbsF(plane.n.y) * e.y + AbsF(plane.n.z) * e.z;
    return plane.d - reach <= 0.0f && plane.d + reach >= 0.0f;
}

bool MeshTouchesBox(const YBoundingVolume& box, const YMesh& mesh, const YMatrix4& m)
{
    // m must map the mesh into the box's space. The first overlap ends the search, and a mesh
    // without triangles touches nothing.
    for (const YMeshTriangle& t : mesh.triangles)
        if (TriangleOverlapsBox(t, mesh.vertices, box, m))
            return true;
    return false;
}

bool MeshWallsTouchBox(const YBoundingVolume& box, const YMesh& mesh, const YMatrix4& m)
{
    for (const YMeshTriangle& t : mesh.triangles)
        if (WallTriangleOverlapsBox(t, mesh.vertices, box, m))
            return true;
    return false;
}

bool RayPlane(const YSegment& segment, const YPlane& plane, float& t)
{
    const float along = Dot(plane.n, segment.direction);
    if (!(along < 0.0f))
        return false;
    // With n = (0, 1, 0), d = 0, a start at y = 4 and direction y = -2, t is 2. A start behind the
    // plane gives a negative t, which is still returned as true; the caller checks the range.
    const float result = -(Dot(plane.n, segment.start) + plane.d) / along;
    // A very small slope can make the quotient overflow.
    if (!std::isfinite(result))
        return false;
    t = result;
    return true;
}

bool PointInTriangle(const YVector3& p, const YVector3& a, const YVector3& b, const YVector3& c)
{
    const YVector3 e0 = Sub(c, a);
    const YVector3 e1 = Sub(b, a);
    const YVector3 e2 = Sub(p, a);
    const float d00 = Dot(e0, e0);
    const float d01 = Dot(e0, e1);
    const float d11 = Dot(e1, e1);
    const float d02 = Dot(e0, e2);
    const float d12 = Dot(e1, e2);
    // |e0 x e1|^2: zero for a triangle without area. The barycentric
    // coordinates are compared scaled by it instead of divided.
    const float area2 = d00 * d11 - d01 * d01;
    if (!(area2 > 0.0f))
        return false;
    // u weighs c and v weighs b. For a = (0, 0, 0), b = (4, 0, 0), c = (0, 0, 4) and p = (1, 0,
    // 1), area2 = 256 and u = v = 64, inside; p = (2, 0, 2) gives 128 + 128, on the edge and so
    // outside. Any offset of p from the plane is ignored, so the caller must pass a point on it.
    const float u = d11 * d02 - d01 * d12;
    const float v = d00 * d12 - d01 * d02;
    return u > 0.0f && v > 0.0f && u + v < area2;
}

bool SegmentHitsTriangle(const YSegment& segment, const YPlane& plane, const YVector3& a, const YVector3& b,
                         const YVector3& c, YVector3& hit)
{
    float t;
    if (!RayPlane(segment, plane, t))
        return false;
    const YVector3 point = Add(segment.start, Mul(segment.direction, t));
    if (!PointInTriangle(point, a, b, c))
        return false;
    // Two dot products check the range without relying on the length of direction. On a segment
    // from x = 0 to 10, a point at 12 gives -10 * 2 = -20 in the first and is rejected.
    if (!(Dot(Sub(segment.start, segment.end), Sub(point, segment.end)) >= 0.0f &&
          Dot(Sub(segment.end, segment.start), Sub(point, segment.start)) >= 0.0f))
        return false;
    hit = point;
    return true;
}

bool SegmentHitsMesh(const YSegment& segment, const YMesh& mesh, YVector3& hit, YVector3& normal)
{
    bool found = false;
    float best = 0.0f;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        YVector3 p0, p1, p2;
        YVector3 point;
        // The plane is used as stored, with n.p + d = 0; planes rewritten by YMesh::LowerBase have
        // the opposite d and do not fit here.
        if (!mesh.TriangleVertices(t, p0, p1, p2) ||
            !SegmentHitsTriangle(segment, mesh.triangles[t].plane, p0, p1, p2, point))
            continue;
        // Squared distances order the hits just as distances would, without a square root.
        const float d = DistanceSquared(point, segment.start);
        if (!found || d < best) {
            found = true;
            best = d;
            hit = point;
            normal = mesh.triangles[t].plane.n;
        }
    }
    return found;
}

bool SegmentHitsBox(const YSegment& segment, const YBoundingVolume& box, YVector3& hit, YVector3& normal)
{
    YVector3 k[8];
    BoxFaceCorners(box, k);
    bool found = false;
    float best = 0.0f;
    for (int t = 0; t < 12; ++t) {
        const YVector3& a = k[BoxTriangles[t][0]];
        const YVector3& b = k[BoxTriangles[t][1]];
        const YVector3& c = k[BoxTriangles[t][2]];
        YPlane plane;
        // Because the normals point outwards and only front faces count, a hit is where the
        // segment enters the box; one that starts well inside finds none.
        plane.n = BoxFaceNormal(t);
        plane.d = -Dot(plane.n, a);
        YVector3 point;
        if (!SegmentHitsTriangle(segment, plane, a, b, c, point))
            continue;
        const float d = DistanceSquared(point, segment.start);
        if (!found || d < best) {
            found = true;
            best = d;
            hit = point;
            normal = plane.n;
        }
    }
    return found;
}
