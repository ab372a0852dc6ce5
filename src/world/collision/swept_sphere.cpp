/*
 * Finds where a sphere moving along a segment first touches a plane, triangle, mesh, box or
 * upright body. The mesh, box and body tests break their target into triangles, bring those into
 * the space of the sweep, pass each through SweptSphereHitsTriangle and keep the hit nearest the
 * start in a NearestSweepHit. The body test first rescales space so that the moving ellipsoid
 * becomes a unit sphere. Output arguments are written only when a function returns true, and no
 * state is kept between calls.
 */
#include "world/collision/swept_sphere.h"

#include <algorithm>
#include <cmath>

#include "core/math/float_math.h"
#include "world/collision/collision_tests.h"
#include "world/collision/geometry_ops.h"
#include "world/collision/transform_math.h"

using namespace geometry;

namespace {

constexpr int kPrismSides = 12;
constexpr float kTwoPi = 6.28318531f;

YVector3 MappedPoint(const YMatrix4& m, const YVector3& p)
{
    YVector3 out;
    m.TransformPoint(out, p);
    return out;
}

// Plane through three points with n = normalise((p1 - p0) x (p2 - p0));
// false for a triangle without area.
bool PlaneThrough(const YVector3& p0, const YVector3& p1, const YVector3& p2, YPlane& plane)
{
    // The order of the points decides which way the normal faces, and SweptSphereHitsTriangle
    // accepts only triangles whose normal opposes the movement.
    YVector3 n;
    if (!Normalised(n, Vec3Cross(Sub(p1, p0), Sub(p2, p0))))
        return false;
    plane.n = n;
    plane.d = -Dot(n, p0);
    return true;
}

// Keeps the hit whose centre is strictly nearest to the start.
struct NearestSweepHit {
    bool found = false;
    float best = 0.0f;
    YVector3 centre;
    YVector3 contact;
    YVector3 normal;

    void Offer(const YVector3& start, const YVector3& c, const YVector3& p, const YVector3& n)
    {
        const float d = DistanceSquared(c, start);
        // Squared distances order the hits just as well as real ones. On a tie the hit offered
        // first stays, so triangle order decides.
        if (found && !(d < best))
            return;
        found = true;
        best = d;
        centre = c;
        contact = p;
        normal = n;
    }
};

} // namespace

// Projects p onto the segment's line and clamps the result to the ends. On a segment from x = 0 to
// x = 10, a point at x = 12 projects to t = 12, past the length, and yields the end.
YVector3 ClosestPointOnSegment(const YVector3& p, const YSegment& segment)
{
    YVector3 u;
    // A segment without length has no direction to project on; its start is the answer.
    if (!Normalised(u, segment.direction))
        return segment.start;
    const float t = Dot(Sub(p, segment.start), u);
    if (t < 0.0f)
        return segment.start;
    if (t > SqrtF(LengthSquared(segment.direction)))
        return segment.end;
    return Add(segment.start, Mul(u, t));
}

YVector3 ClosestPointOnTriangleEdges(const YVector3& p, const YVector3& a, const YVector3& b, const YVector3& c)
{
    const YVector3 onAB = ClosestPointOnSegment(p, YSegment(a, b));
    const YVector3 onAC = ClosestPointOnSegment(p, YSegment(a, c));
    const YVector3 onCB = ClosestPointOnSegment(p, YSegment(c, b));
    const float dAB = DistanceSquared(p, onAB);
    const float dAC = DistanceSquared(p, onAC);
    const float dCB = DistanceSquared(p, onCB);
    const float best = std::min(dAB, std::min(dAC, dCB));
    // The exact comparison works because best is a copy of one of the three distances. Ties go to
    // CB, then AB, then AC.
    if (dCB == best)
        return onCB;
    if (dAB == best)
        return onAB;
    return onAC;
}

// Gives the distance t along the normalised direction to the point where the line enters the
// sphere: with the centre 10 ahead and r = 3, t is 7. It is negative when the origin is inside the
// sphere or the sphere lies behind, and callers must allow for that.
bool RayHitsSphere(const YVector3& origin, const YVector3& direction, const YVector3& centre, float r, float& t)
{
    YVector3 u;
    if (!Normalised(u, direction))
        return false;
    const YVector3 q = Sub(centre, origin);
    const float v = Dot(q, u);
    // The bracket is the squared distance of the centre from the line, so a negative value means
    // that the line misses.
    const float disc = r * r - (LengthSquared(q) - v * v);
    if (!(disc >= 0.0f))
        return false;
    t = v - SqrtF(disc);
    return true;
}

bool SweptSphereHitsPlane(const YSegment& segment, const YPlane& plane, float r, YVector3& centre,
                          YVector3& contact)
{
    float t;
    // Only the verdict is used: a movement for which RayPlane finds no crossing is refused, and
    // the contact is worked out separately below.
    if (!RayPlane(segment, plane, t))
        return false;
    const float s = Dot(plane.n, segment.start) + plane.d;
    // s is the start's signed distance from the plane. A sphere wholly behind it is refused, while
    // one still reaching through it counts as touching.
    if (!(s >= -r))
        return false;

    if (s > r) {
        YVector3 n;
        if (!Normalised(n, plane.n))
            return false;
        // The point of the sphere that meets the plane first lies r from the centre against the
        // normal. For the plane y = 0, r = 1, a start at y = 5 and a movement of -10 in y, it sets
        // out from y = 4, leadT is 0.4, the contact is at y = 0 and the centre at y = 1.
        const YVector3 lead = Sub(segment.start, Mul(n, r));
        float leadT;
        if (!RayPlane(YSegment(lead, Add(lead, segment.direction)), plane, leadT))
            return false;
        contact = Add(lead, Mul(segment.direction, leadT));
        centre = Add(contact, Mul(n, r));
        return true;
    }
    // The sphere touches the plane already, so it does not move; the contact is the start dropped
    // perpendicularly onto the plane.
    contact = Sub(segment.start, Mul(plane.n, s));
    centre = segment.start;
    return true;
}

bool SweptSphereHitsTriangle(const YSegment& segment, const YPlane& plane, float r, const YVector3& a,
                             const YVector3& b, const YVector3& c, YVector3& centre, YVector3& contact)
{
    // Movement parallel to the triangle or coming from behind it is no hit, so a sphere can leave
    // through a back face.
    if (!(Dot(segment.direction, plane.n) < 0.0f))
        return false;
    YVector3 hitCentre;
    YVector3 hitContact;
    if (!SweptSphereHitsPlane(segment, plane, r, hitCentre, hitContact))
        return false;

    // The plane was met outside the triangle, so only an edge or corner can still be touched.
    if (!PointInTriangle(hitContact, a, b, c)) {
        hitContact = ClosestPointOnTriangleEdges(hitContact, a, b, c);
        if (DistanceSquared(hitContact, segment.start) <= r * r) {
            hitCentre = segment.start;
        } else {
            // Cast back from the edge point onto the sphere around the start.
            YVector3 u;
            if (!Normalised(u, segment.direction))
                return false;
            float t;
            // The distance from the edge point back to the sphere equals the distance the sphere
            // can advance before touching that point. With the start at the origin, r = 1,
            // movement along +x and an edge point at (10, 0.6, 0), the ray meets the sphere at x =
            // 0.8, so t = 9.2 and the centre stops at (9.2, 0, 0), exactly 1 from the point.
            if (!RayHitsSphere(hitContact, Mul(u, -1.0f), segment.start, r, t))
                return false;
            hitCentre = Add(segment.start, Mul(u, t));
        }
    }

    // Neither the plane step nor the edge cast is bounded by the segment's length, so a centre
    // beyond the end or before the start is discarded here.
    if (!(Dot(Sub(segment.start, segment.end), Sub(hitCentre, segment.end)) >= 0.0f &&
          Dot(Sub(segment.end, segment.start), Sub(hitCentre, segment.start)) >= 0.0f))
        return false;
    centre = hitCentre;
    contact = hitContact;
    return true;
}

bool SweptSphereHitsMesh(const YSegment& segment, const YMatrix4& m, float r, const YMesh& mesh, YVector3& centre,
                         YVector3& contact, YVector3& normal)
{
    NearestSweepHit nearest;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        YVector3 p0, p1, p2;
        if (!mesh.TriangleVertices(t, p0, p1, p2))
            continue;
        // The plane is rebuilt from the mapped corners, because the sweep is given in the space m
        // maps to.
        p0 = MappedPoint(m, p0);
        p1 = MappedPoint(m, p1);
        p2 = MappedPoint(m, p2);
        YPlane plane;
        YVector3 c, p;
        // The normal handed over is the one stored with the mesh and has not been through m,
        // unlike centre and contact. A caller needing it in the sweep's space has to turn it.
        if (PlaneThrough(p0, p1, p2, plane) && SweptSphereHitsTriangle(segment, plane, r, p0, p1, p2, c, p))
            nearest.Offer(segment.start, c, p, mesh.triangles[t].plane.n);
    }
    if (!nearest.found)
        return false;
    centre = nearest.centre;
    contact = nearest.contact;
    normal = nearest.normal;
    return true;
}

bool SweptSphereHitsBox(const YSegment& segment, const YMatrix4& m, float r, const YBoundingVolume& box,
                        YVector3& centre, YVector3& contact, YVector3& normal)
{
    YVector3 k[8];
    BoxFaceCorners(box, k);
    // Mapping the corners instead of the box keeps the test exact for a turned box.
    for (YVector3& corner : k)
        corner = MappedPoint(m, corner);

    NearestSweepHit nearest;
    for (int t = 0; t < 12; ++t) {
        const YVector3& p0 = k[BoxTriangles[t][0]];
        const YVector3& p1 = k[BoxTriangles[t][1]];
        const YVector3& p2 = k[BoxTriangles[t][2]];
        YPlane plane;
        YVector3 c, p;
        // As with a mesh, the face normal is chosen by triangle index alone and does not include
        // m.
        if (PlaneThrough(p0, p1, p2, plane) && SweptSphereHitsTriangle(segment, plane, r, p0, p1, p2, c, p))
            nearest.Offer(segment.start, c, p, BoxFaceNormal(t));
    }
    if (!nearest.found)
        return false;
    centre = nearest.centre;
    contact = nearest.contact;
    normal = nearest.normal;
    return true;
}

// Treats the moving body as an ellipsoid around sweep.start and the obstacle as a twelve-sided
// prism standing on its position. Only the prism's side walls are built, so its top and base give
// no hits.
bool CollideMovingCylinder(const YSegment& sweep, const YUprightBody& body, const YUprightBody& obstacle,
                           YVector3& centre, YVector3& contact, YVector3& normal)
{
    const float dx = body.position.x - obstacle.position.x;
    const float dz = body.position.z - obstacle.position.z;
    const float apart = SqrtF(dx * dx + dz * dz);
    const float bodyRadius = std::max(body.radiusX, body.radiusZ);
    const float obstacleRadius = std::max(obstacle.radiusX, obstacle.radiusZ);
    // Cheap refusal by horizontal circles of the larger radii: 1.5 apart with radii 1 and 0.4
    // leaves a gap of 0.1 and ends here. It measures between the two positions, not along the
    // sweep.
    if (!(apart - bodyRadius - obstacleRadius <= 0.0f))
        return false;

    // Body space: the body is the unit sphere at the origin.
    YMatrix4 scaling;
    ScalingMatrix(scaling, body.radiusX, body.halfHeight, body.radiusZ);
    YMatrix4 rotation;
    rotation.SetRotationY(body.yaw);
    YMatrix4 toWorld;
    // Scaling has to come before rotation, since the radii belong to the body's own axes. The
    // translation then puts sweep.start at the origin of body space.
    MatrixMultiply(toWorld, scaling, rotation);
    toWorld.m[12] = sweep.start.x;
    toWorld.m[13] = sweep.start.y;
    toWorld.m[14] = sweep.start.z;
    YMatrix4 toBody;
    // A zero radius or half height flattens the scaling, which then has no inverse.
    if (!MatrixInverse(toBody, toWorld))
        return false;
    const YSegment local(MappedPoint(toBody, sweep.start), MappedPoint(toBody, sweep.end));

    YMatrix4 obstacleRotation;
    obstacleRotation.SetRotationY(obstacle.yaw);
    YMatrix4 obstacleToWorld = obstacleRotation;
    obstacleToWorld.m[12] = obstacle.position.x;
    obstacleToWorld.m[13] = obstacle.position.y;
    obstacleToWorld.m[14] = obstacle.position.z;
    YMatrix4 obstacleToBody;
    // Points go from obstacle space to the world and from there into body space, so each prism
    // corner needs a single mapping.
    MatrixMultiply(obstacleToBody, obstacleToWorld, toBody);

    // The prism in obstacle space: ring points at the base and the top.
    YVector3 bottom[kPrismSides];
    YVector3 top[kPrismSides];
    const float height = 2.0f * obstacle.halfHeight;
    for (int i = 0; i < kPrismSides; ++i) {
        // Corners are 30 degrees apart; i = 3 gives 90 degrees and the point (0, 0, radiusZ).
        const float a = static_cast<float>(i) * kTwoPi / kPrismSides;
        bottom[i] = YVector3(obstacle.radiusX * CosF(a), 0.0f, obstacle.radiusZ * SinF(a));
        top[i] = YVector3(bottom[i].x, height, bottom[i].z);
    }

    NearestSweepHit nearest;
    for (int i = 0; i < kPrismSides; ++i) {
        // Wraps from the last corner to the first to close the ring.
        const int next = (i + 1) % kPrismSides;
        // Two triangles per side, wound so that their normals face out.
        const YVector3 sides[2][3] = {{bottom[i], top[i], bottom[next]}, {top[i], top[next], bottom[next]}};
        for (const auto& tri : sides) {
            YPlane own;
            // The reported normal is taken in obstacle space, because the uneven scaling into body
            // space would tilt it. A side without area is skipped.
            if (!PlaneThrough(tri[0], tri[1], tri[2], own))
                continue;
            const YVector3 p0 = MappedPoint(obstacleToBody, tri[0]);
            const YVector3 p1 = MappedPoint(obstacleToBody, tri[1]);
            const YVector3 p2 = MappedPoint(obstacleToBody, tri[2]);
            YPlane plane;
            YVector3 c, p;
            // The radius is 1 because body space has already absorbed the body's dimensions;
            // nearness to the start is likewise compared in that space.
            if (PlaneThrough(p0, p1, p2, plane) && SweptSphereHitsTriangle(local, plane, 1.0f, p0, p1, p2, c, p))
                nearest.Offer(local.start, c, p, own.n);
        }
    }
    if (!nearest.found)
        return false;

    centre = MappedPoint(toWorld, nearest.centre);
    contact = MappedPoint(toWorld, nearest.contact);
    YVector3 n;
    // Only the obstacle's yaw applies to the normal, while centre and contact return to the world
    // through the body's own matrix.
    TransformNormal(n, nearest.normal, obstacleRotation);
    Normalised(normal, n);
    return true;
}
