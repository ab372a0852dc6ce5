// The line where the water surface crosses the camera's near plane.
#include "core/math/float_math.h"
#include "world/collision/geometry_ops.h"
#include "world/collision/transform_math.h"
#include "world/world.h"

#include <algorithm>
#include <cfloat>

namespace {

YVector3 Along(const YVector3& p, const YVector3& axis, float s)
{
    return YVector3(p.x + axis.x * s, p.y + axis.y * s, p.z + axis.z * s);
}

// Clips the parameter range [t0, t1] of u(t) = u0 + t du to [0, 1]; false
// when nothing is left.
bool ClipAxis(float u0, float du, float& t0, float& t1)
{
    // Each side of the range becomes t * p <= q: the first pair stands for u >= 0, the second for
    // u <= 1. For u0 = -0.5 and du = 2 they give t >= 0.25 and t <= 0.75.
    const float p[2] = {-du, du};
    const float q[2] = {u0, 1.0f - u0};
    for (int i = 0; i < 2; ++i) {
        // Without movement along this axis t cannot help: the segment is wholly inside this side
        // or wholly outside, and dividing by p must be avoided.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f)
                return false;
            continue;
        }
        const float r = q[i] / p[i];
        if (p[i] < 0.0f)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    // Equality passes, so a segment that only touches the square survives as a single point.
    return t0 <= t1;
}

// A triangle in rectangle coordinates (u, v, w): the piece of it on the
// plane w = 0 that lies inside the unit square, as two points.
void AddTriangleCrossing(const YVector3 q[3], std::vector<YVector3>& points)
{
    YVector3 ends[2];
    int32_t count = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const YVector3& a = q[i];
        const YVector3& b = q[(i + 1) % 3];
        // A corner exactly on the plane counts as not above it. Going once round the triangle the
        // side changes either twice or not at all, so the count ends at 2 or 0.
        if ((a.z > 0.0f) == (b.z > 0.0f))
            continue;
        // The signs differ, so a.z - b.z is not zero.
        const float t = a.z / (a.z - b.z);
        if (count < 2)
            ends[count] = YVector3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0f);
        ++count;
    }
    if (count != 2)
        return;
    const float du = ends[1].x - ends[0].x, dv = ends[1].y - ends[0].y;
    float t0 = 0.0f, t1 = 1.0f;
    // Both calls narrow the same t0 and t1, so what remains lies inside the square in u and in v.
    if (!ClipAxis(ends[0].x, du, t0, t1) || !ClipAxis(ends[0].y, dv, t0, t1))
        return;
    points.emplace_back(ends[0].x + t0 * du, ends[0].y + t0 * dv, 0.0f);
    points.emplace_back(ends[0].x + t1 * du, ends[0].y + t1 * dv, 0.0f);
}

// floor(v / s) clamped to [lo, hi]; false for NaN.
bool ClampedCell(float v, float s, int32_t lo, int32_t hi, int32_t& cell)
{
    // Floor, not truncation, puts negative positions in the right cell: v = -3 with s = 2 gives
    // cell -2.
    const float c = FloorF(v / s);
    if (c != c)
        return false;
    // Limits are compared as floats before the cast, because converting a float outside the int32
    // range is undefined.
    cell = c < static_cast<float>(lo) ? lo : c > static_cast<float>(hi) ? hi : static_cast<int32_t>(c);
    return true;
}

} // namespace

// Appends points in pairs, one pair per crossing triangle, as (u, v, 0) within the rectangle. The
// corners must be in the frame of the player's sector and in order round the rectangle, since
// corners 1 and 3 span it from corner 0.
void YorvuWorld::CollectWaterLinePoints(const YVector3 corners[4], std::vector<YVector3>& points) const
{
    const int32_t a = cellsPerSector;
    const int32_t playerSlot = FindGridSlot(placementPlayer.position.sector);
    if (playerSlot < 0 || a <= 0 || cellSize <= 0)
        return;
    // Rectangle coordinates: origin c0, u along c1 - c0, v along c3 - c0.
    // Points are taken relative to c0 before the linear map, which keeps
    // their precision far from the sector's origin.
    const YVector3 u = geometry::Sub(corners[1], corners[0]);
    const YVector3 v = geometry::Sub(corners[3], corners[0]);
    // The cross product is normal to the rectangle, so w = 0 is its plane and the sign of w tells
    // the side.
    const YVector3 w = Vec3Cross(u, v);
    YMatrix4 frame;
    const YVector3 rows[3] = {u, v, w};
    // With the edges as rows, the matrix takes (1, 0, 0) to u; its inverse therefore takes world
    // offsets to rectangle coordinates.
    for (int32_t r = 0; r < 3; ++r) {
        frame.m[r * 4 + 0] = rows[r].x;
        frame.m[r * 4 + 1] = rows[r].y;
        frame.m[r * 4 + 2] = rows[r].z;
    }
    YMatrix4 toFrame;
    // A rectangle without area has no inverse and adds no points.
    if (!MatrixInverse(toFrame, frame))
        return;

    // The cells under the rectangle, within the 3 x 3 grid around the slot.
    const float s = static_cast<float>(cellSize);
    float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    for (int32_t i = 0; i < 4; ++i) {
        minX = std::min(minX, corners[i].x);
        maxX = std::max(maxX, corners[i].x);
        minZ = std::min(minZ, corners[i].z);
        maxZ = std::max(maxZ, corners[i].z);
    }
    int32_t x0, x1, z0, z1;
    // The player's sector covers cells 0 to a - 1, its neighbours -a to 2a - 1. A NaN corner ends
    // the search.
    if (!ClampedCell(minX, s, -a, 2 * a - 1, x0) || !ClampedCell(maxX, s, -a, 2 * a - 1, x1) ||
        !ClampedCell(minZ, s, -a, 2 * a - 1, z0) || !ClampedCell(maxZ, s, -a, 2 * a - 1, z1))
        return;

    for (int32_t cx = x0; cx <= x1; ++cx) {
        for (int32_t cz = z0; cz <= z1; ++cz) {
            int32_t lx = cx, lz = cz;
            int32_t column = playerSlot % 3 + (cx < 0 ? -1 : cx >= a ? 1 : 0);
            int32_t row = playerSlot / 3 + (cz < 0 ? -1 : cz >= a ? 1 : 0);
            // When the player's slot is at the edge of the grid, some neighbours fall outside it.
            if (column < 0 || column > 2 || row < 0 || row > 2)
                continue;
            // Brings the cell into its own sector's numbering: with a = 32, cx = -1 is in the
            // column to the left and becomes lx = 31.
            lx -= (column - playerSlot % 3) * a;
            lz -= (row - playerSlot / 3) * a;
            const int32_t slot = row * 3 + column;
            if (sectors[slot] == nullptr)
                continue;
            float h[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            GetWaterCorners(h, lx * a + lz, slot);
            // Positions use cx and cz, not lx and lz, so they stay in the player's sector frame
            // like the corners.
            const float fx = static_cast<float>(cx) * s, fz = static_cast<float>(cz) * s;
            const YVector3 world[4] = {YVector3(fx, h[0], fz), YVector3(fx, h[1], fz + s),
                                       YVector3(fx + s, h[2], fz), YVector3(fx + s, h[3], fz + s)};
            YVector3 q[4];
            for (int32_t i = 0; i < 4; ++i)
                toFrame.TransformPoint(q[i], geometry::Sub(world[i], corners[0]));
            // The two triangles share the diagonal from q[1] to q[2], so their crossings meet
            // there.
            const YVector3 first[3] = {q[0], q[1], q[2]};
            const YVector3 second[3] = {q[1], q[2], q[3]};
            AddTriangleCrossing(first, points);
            AddTriangleCrossing(second, points);
        }
    }
}

void YorvuWorld::ComputeWaterLine(const YMatrix4& view, float nearDistance, float fieldOfView, float aspect,
                                  std::vector<YVector3>& line)
{
    line.clear();
    const float hh = TanFloat(fieldOfView / 2.0f) * nearDistance;
    const float hw = hh * aspect;
    // Written as negated comparisons so that NaN fails too; the FLT_MAX bounds reject infinity.
    if (!(hh > 0.0f && hh < FLT_MAX) || !(hw > 0.0f && hw < FLT_MAX) || !(nearDistance > 0.0f))
        return;
    YMatrix4 camera;
    if (!MatrixInverse(camera, view))
        return;
    // The inverted view matrix holds the camera's axes in its first three rows and its position in
    // the fourth.
    const YVector3 right(camera.m[0], camera.m[1], camera.m[2]);
    const YVector3 up(camera.m[4], camera.m[5], camera.m[6]);
    const YVector3 forward(camera.m[8], camera.m[9], camera.m[10]);
    const YVector3 centre = Along(YVector3(camera.m[12], camera.m[13], camera.m[14]), forward, nearDistance);
    // Bottom left, bottom right, top right, top left: u then runs from left to right and v from
    // bottom to top.
    const YVector3 corners[4] = {
        Along(Along(centre, right, -hw), up, -hh),
        Along(Along(centre, right, hw), up, -hh),
        Along(Along(centre, right, hw), up, hh),
        Along(Along(centre, right, -hw), up, hh),
    };

    std::vector<YVector3> points;
    CollectWaterLinePoints(corners, points);
    // Without a crossing the view is wholly on one side of the surface. If the water level is
    // above all four corners, the line lies along the top edge; otherwise it stays empty.
    if (points.empty()) {
        const int32_t sector = placementPlayer.position.sector;
        for (const YVector3& c : corners) {
            if (!(GetWaterLevel(sector, c.x, c.z) > c.y))
                return;
        }
        line.emplace_back(0.0f, 1.0f, 0.0f);
        line.emplace_back(1.0f, 1.0f, 0.0f);
        return;
    }
    // Triangles arrive in cell order, so the points must be sorted by u to form a line from left
    // to right.
    std::stable_sort(points.begin(), points.end(),
                     [](const YVector3& p, const YVector3& q) { return p.x < q.x; });
    line.reserve(points.size() + 2);
    // Extends the first point's height to the left edge; the last line does the same on the right,
    // so the line spans the full width.
    line.emplace_back(0.0f, points.front().y, 0.0f);
    // Each point closer than the kept one before it is dropped.
    for (const YVector3& p : points) {
        // The first crossing is kept even when it coincides with the left end. The limit applies
        // to the squared distance, so it is about 0.003 in rectangle units.
        if (line.size() > 1) {
            const YVector3 d = geometry::Sub(p, line.back());
            if (d.x * d.x + d.y * d.y + d.z * d.z < 0.00001f)
                continue;
        }
        line.push_back(p);
    }
    line.emplace_back(1.0f, line.back().y, 0.0f);
}
