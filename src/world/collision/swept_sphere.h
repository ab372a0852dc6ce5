// Swept-sphere collision: a sphere of radius r whose centre moves along a
// segment from start to end, against planes, triangles, meshes and boxes,
// and the sweep of an upright body against an upright obstacle. A hit gives
// the centre at first contact and the contact point. Only faces whose
// outward normal opposes the motion are hit.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/plane.h"
#include "core/math/segment.h"
#include "core/math/vector3.h"
#include "world/collision/collision_mesh.h"

// Nearest point of the segment to p; the start for a zero-length segment.
YVector3 ClosestPointOnSegment(const YVector3& p, const YSegment& segment);

// Nearest of p's nearest points on the edges ab, ac and cb; on a tie the
// one on cb when it is among the nearest, otherwise the one on ab.
YVector3 ClosestPointOnTriangleEdges(const YVector3& p, const YVector3& a, const YVector3& b, const YVector3& c);

// First point where the ray from origin along direction (normalised here)
// meets the sphere: t = v - sqrt(r^2 - (|Q|^2 - v^2)), Q = centre - origin,
// v = Q.u. False for a miss or a zero direction.
bool RayHitsSphere(const YVector3& origin, const YVector3& direction, const YVector3& centre, float r, float& t);

// The sweep reaches the plane's front side. A start more than r in front:
// contact where the sphere's leading point meets the plane. A start within
// r of the plane: contact = start - n s (s the start's signed distance),
// centre = start. A start more than r behind: false.
bool SweptSphereHitsPlane(const YSegment& segment, const YPlane& plane, float r, YVector3& centre,
                          YVector3& contact);

// The sweep touches the triangle (its plane given): the plane contact when
// it lies inside, else the nearest edge point, reached by the sphere from
// the start; the centre must lie between the segment's ends.
bool SweptSphereHitsTriangle(const YSegment& segment, const YPlane& plane, float r, const YVector3& a,
                             const YVector3& b, const YVector3& c, YVector3& centre, YVector3& contact);

// Every triangle mapped by m, its plane rebuilt from the mapped vertices
// (triangles without area are skipped); the hit whose centre is strictly
// nearest to the start wins; normal is the triangle's stored n.
bool SweptSphereHitsMesh(const YSegment& segment, const YMatrix4& m, float r, const YMesh& mesh, YVector3& centre,
                         YVector3& contact, YVector3& normal);

// The same over the box's twelve face triangles mapped by m; normal is the
// face's outward axis.
bool SweptSphereHitsBox(const YSegment& segment, const YMatrix4& m, float r, const YBoundingVolume& box,
                        YVector3& centre, YVector3& contact, YVector3& normal);

// An upright body or obstacle: an ellipse of radii x and z, a half height,
// a position (the base for an obstacle, the centre for a moving body) and
// a yaw.
struct YUprightBody {
    float radiusX = 0.0f;
    float halfHeight = 0.0f;
    float radiusZ = 0.0f;
    YVector3 position;
    float extra = 0.0f;
    float yaw = 0.0f;
};

static_assert(sizeof(YUprightBody) == 32, "upright body record is 8 floats");

// Sweeps the body from sweep.start to sweep.end against the obstacle's
// twelve-sided prism (height twice its half height, standing on its
// position). Worked in the body's unit-sphere space. False without testing
// triangles when the two are farther apart horizontally than the sum of
// their larger radii, and for a body with a zero radius or half height.
// normal is the hit side's outward normal in the world.
bool CollideMovingCylinder(const YSegment& sweep, const YUprightBody& body, const YUprightBody& obstacle,
                           YVector3& centre, YVector3& contact, YVector3& normal);
