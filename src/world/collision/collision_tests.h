// Primitive collision tests on segments, spheres, boxes, triangles and
// collision meshes. Single precision; pure functions of their arguments.
// Outputs are written only when a test reports a hit. Degenerate input
// (zero-length segments, zero-area triangles, NaN) never divides by zero
// and is never reported as a hit with NaN results.
//
// Planes are {d, n} with n.p + d = 0 unless said otherwise. Matrices map
// row vectors, p x M.
#pragma once

#include <vector>

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"
#include "core/math/plane.h"
#include "core/math/segment.h"
#include "core/math/vector3.h"
#include "world/collision/collision_mesh.h"

// Whether the segment from start to end enters or leaves the sphere
// (radius and centre of the volume) strictly between its ends; a segment
// wholly inside the sphere, or of zero length, does not. distance, when
// given, receives |hit - start|.
bool SegmentHitsSphere(const YVector3& start, const YVector3& end, const YBoundingVolume& sphere,
                       float* distance = nullptr);

// Squared distance from the sphere's centre to the box at most its radius
// squared (touching counts).
bool SphereIntersectsBox(const YBoundingVolume& sphere, const YBoundingVolume& box);

// One-sided separating-axis test: B's 8 corners mapped by m against A's
// axes (y skipped with skipY). Corners exactly on A's faces count as
// outside, so boxes that only touch are separate. Callers that need a
// symmetric answer also test (B, A, inverse of m).
bool BoxCornersOverlap(const YBoundingVolume& a, const YBoundingVolume& b, const YMatrix4& m, bool skipY);

// False as soon as some triangle has n.p - f d > 0.0001, true otherwise
// (and for a mesh without triangles). Reads the planes with d = +n.v, the
// form YMesh::LowerBase writes.
bool PointInsideMesh(const YMesh& mesh, const YVector3& p, float f);
// The same with n.p + f d > 0.0001: the stored planes' form, the mesh
// scaled by f.
bool PointInsideScaledMesh(const YMesh& mesh, const YVector3& p, float f);

// Triangle-triangle intersection (interval overlap on the planes' common
// line, without divisions; distances below 1e-6 count as 0; coplanar
// triangles by their projected edges and vertices). Touching counts.
bool TrianglesIntersect(const YVector3& v0, const YVector3& v1, const YVector3& v2, const YVector3& u0,
                        const YVector3& u1, const YVector3& u2);

// Whether mesh b, mapped into a's space by m, intersects mesh a: some pair
// of triangles intersects, or b's first vertex lies inside a, or a's first
// vertex (mapped by the inverse of m) lies inside b (PointInsideMesh,
// f = 1). An empty and a non-empty mesh intersect; two empty meshes do
// not. The last test is skipped when m has no inverse.
bool MeshesIntersect(const YMesh& a, const YMesh& b, const YMatrix4& m);

// Triangle-box overlap by separating axes: the triangle's vertices mapped
// by m against the box; nine edge-cross-axis tests, three box axes and the
// triangle's plane. No tolerance.
bool TriangleOverlapsBox(const YMeshTriangle& triangle, const std::vector<YMeshVertex>& vertices,
                         const YBoundingVolume& box, const YMatrix4& m);
// False for a floor or ceiling triangle (stored normal with |n.y| > 0.5).
bool WallTriangleOverlapsBox(const YMeshTriangle& triangle, const std::vector<YMeshVertex>& vertices,
                             const YBoundingVolume& box, const YMatrix4& m);

// The plane reaches the box of these half extents centred at the origin:
// |d| <= |n.x| e.x + |n.y| e.y + |n.z| e.z.
bool PlaneOverlapsBox(const YPlane& plane, const YVector3& halfExtents);

// Some triangle of the mesh, mapped by m, overlaps the box.
bool MeshTouchesBox(const YBoundingVolume& box, const YMesh& mesh, const YMatrix4& m);
// The same with wall triangles only.
bool MeshWallsTouchBox(const YBoundingVolume& box, const YMesh& mesh, const YMatrix4& m);

// Front faces only: false when n.direction is not negative (parallel,
// moving away, or a zero-length segment); otherwise t with
// start + direction t on the plane.
bool RayPlane(const YSegment& segment, const YPlane& plane, float& t);

// Strictly inside the triangle (points on an edge are outside); false for a
// triangle without area.
bool PointInTriangle(const YVector3& p, const YVector3& a, const YVector3& b, const YVector3& c);

// The segment crosses the plane's front side inside the triangle, the hit
// lying between the ends (ends included).
bool SegmentHitsTriangle(const YSegment& segment, const YPlane& plane, const YVector3& a, const YVector3& b,
                         const YVector3& c, YVector3& hit);

// The triangle hit nearest to the segment's start (a later one replaces
// only when strictly nearer); normal is the triangle's stored n.
bool SegmentHitsMesh(const YSegment& segment, const YMesh& mesh, YVector3& hit, YVector3& normal);

// The same over the box's twelve face triangles; normal is the face's
// outward axis.
bool SegmentHitsBox(const YSegment& segment, const YBoundingVolume& box, YVector3& hit, YVector3& normal);
