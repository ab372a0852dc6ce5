/*
 * Pure calculations for ground decals, with no world or device. DecalGridLines and DecalFade feed
 * the vertex grid, ClipDecalPolygon trims each triangle of it, and DecalBatches splits the
 * finished list for drawing.
 */
#include "environment/decals/decal_geometry.h"

#include <algorithm>
#include <cmath>

void DecalGridLines(float minimum, float maximum, float cellSize, std::vector<float>& lines)
{
    lines.clear();
    const float first = std::floor(minimum);
    // From 2.3 to 4.6 with cell size 1, first is 2 and count is 5 - 2 + 1 = 4, giving 2.3, 3, 4
    // and 4.6.
    const int32_t count = static_cast<int32_t>(std::ceil(maximum) - first) + 1;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0)
            lines.push_back(minimum);
        else if (i == count - 1)
            lines.push_back(maximum);
        else
            lines.push_back((first + static_cast<float>(i)) * cellSize);
    }
}

float DecalFade(float distance, float fadeStart, float fadeEnd)
{
    // Clamping first keeps the result in 0..1. With a fade from 22.5 to 25, distance 23.75 gives 1
    // - 1.25 / 2.5 = 0.5.
    const float d = std::min(std::max(distance, fadeStart), fadeEnd);
    return 1.0f - (d - fadeStart) / (fadeEnd - fadeStart);
}

namespace {

DecalVertex Between(const DecalVertex& a, const DecalVertex& b, float t)
{
    DecalVertex out;
    out.x = a.x + (b.x - a.x) * t;
    out.y = a.y + (b.y - a.y) * t;
    out.z = a.z + (b.z - a.z) * t;
    out.u = a.u + (b.u - a.u) * t;
    out.w = a.w + (b.w - a.w) * t;
    out.v = a.v + (b.v - a.v) * t;
    out.alpha = b.alpha;
    return out;
}

} // namespace

void ClipDecalPolygon(std::vector<DecalVertex>& polygon, std::vector<DecalVertex>& scratch)
{
    static const float corners[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int32_t edge = 0; edge < 4 && !polygon.empty(); ++edge) {
        const float px = corners[edge][0], pv = corners[edge][1];
        // For the first edge du is 1 and dv is 0, so side gives -v and keeps v >= 0.
        const float du = corners[edge + 1][0] - px, dv = corners[edge + 1][1] - pv;
        // <= 0 inside.
        auto side = [&](const DecalVertex& p) { return dv * (p.u - px) - du * (p.v - pv); };
        scratch.clear();
        const size_t n = polygon.size();
        for (size_t i = 0; i < n; ++i) {
            const DecalVertex& a = polygon[i];
            const DecalVertex& b = polygon[(i + 1) % n];
            const float s1 = side(a), s2 = side(b);
            if (s1 <= 0.0f)
                scratch.push_back(a);
            // Strictly opposite signs mean a point lying on the edge is not added twice and the
            // divisor is never zero. With s1 = -0.5 and s2 = 0.5, t is 0.5.
            if (s1 * s2 < 0.0f)
                scratch.push_back(Between(a, b, s1 / (s1 - s2)));
        }
        polygon.swap(scratch);
    }
}

std::vector<DecalBatch> DecalBatches(int32_t count)
{
    std::vector<DecalBatch> runs;
    // 2000 vertices give runs of 900, 900 and 200; 900 is a multiple of 3, so no triangle is split
    // between runs.
    for (int32_t first = 0; first < count; first += DecalBatchVertices)
        runs.push_back({first, std::min(DecalBatchVertices, count - first)});
    return runs;
}
