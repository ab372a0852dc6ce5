// Collision meshes built in code for the world tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"
#include "world/collision/collision_mesh.h"

// How a fixture mesh stores its triangle planes.
enum class FixturePlanes {
    Stored,   // n outward, d = -n.P (n.p + d = 0), as mesh files give them
    Positive, // n outward, d = +n.P (the form PointInsideMesh reads)
};

inline YVector3 FixtureCross(const YVector3& a, const YVector3& b)
{
    return YVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float FixtureDot(const YVector3& a, const YVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Appends a triangle whose stored plane follows (p1 - p0) x (p2 - p0).
inline void AddFixtureTriangle(YMesh& mesh, const YVector3& p0, const YVector3& p1, const YVector3& p2,
                               FixturePlanes planes = FixturePlanes::Stored)
{
    const uint16_t base = static_cast<uint16_t>(mesh.vertices.size());
    for (const YVector3& p : {p0, p1, p2}) {
        YMeshVertex v;
        v.position = p;
        mesh.vertices.push_back(v);
    }
    YMeshTriangle t;
    t.i0 = base;
    t.i1 = static_cast<uint16_t>(base + 1);
    t.i2 = static_cast<uint16_t>(base + 2);
    YVector3 n = FixtureCross(YVector3(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z),
                              YVector3(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z));
    const float length = n.Length();
    if (length > 0.0f)
        n = YVector3(n.x / length, n.y / length, n.z / length);
    t.plane.n = n;
    t.plane.d = planes == FixturePlanes::Stored ? -FixtureDot(n, p0) : FixtureDot(n, p0);
    mesh.triangles.push_back(t);
}

// Closed box from lo to hi, twelve triangles wound so that
// (p1 - p0) x (p2 - p0) points out of the box; bounds set to the box.
inline void MakeBoxMesh(YMesh& mesh, const YVector3& lo, const YVector3& hi,
                        FixturePlanes planes = FixturePlanes::Stored)
{
    const YVector3 k[8] = {{lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z},
                           {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}};
    const int tris[12][3] = {{0, 1, 2}, {2, 3, 0}, {0, 4, 5}, {5, 1, 0}, {4, 7, 6}, {6, 5, 4},
                             {2, 6, 7}, {7, 3, 2}, {1, 5, 6}, {6, 2, 1}, {0, 3, 7}, {7, 4, 0}};
    mesh.vertices.clear();
    mesh.triangles.clear();
    for (const auto& t : tris)
        AddFixtureTriangle(mesh, k[t[0]], k[t[1]], k[t[2]], planes);
    mesh.bounds.Reset();
    mesh.bounds.AddPoint(lo);
    mesh.bounds.AddPoint(hi);
}

inline YBoundingVolume FixtureBox(const YVector3& lo, const YVector3& hi)
{
    YBoundingVolume box;
    box.minimum = lo;
    box.maximum = hi;
    box.centre = YVector3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    const YVector3 half((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f);
    box.radius = half.Length();
    box.radiusSquared = box.radius * box.radius;
    return box;
}

inline void ExpectVectorNear(const YVector3& expected, const YVector3& actual, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
