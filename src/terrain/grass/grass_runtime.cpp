#include "terrain/grass/grass_runtime.h"

#include <algorithm>
#include <cmath>

GrassBillboard UnitGrassBillboard(const float view[16])
{
    // Rows 1 and 2 exchanged: the third column of the result is the view's
    // third column with its y and z exchanged.
    const float fx = view[0 * 4 + 2];
    const float fy = view[2 * 4 + 2];
    const float angle = std::atan2(-fy, -fx);
    const float s = std::sin(-angle);
    const float c = std::cos(-angle);
    const float unit[4][2] = {{0.5f, 1.0f}, {-0.5f, 1.0f}, {-0.5f, 0.0f}, {0.5f, 0.0f}};
    GrassBillboard out;
    for (int32_t i = 0; i < 4; ++i) {
        const float w = unit[i][0];
        out.corners[i][0] = w * s;
        out.corners[i][1] = w * c;
        out.corners[i][2] = unit[i][1];
        out.corners[i][3] = 1.0f;
    }
    return out;
}

float GrassFadeDistanceFor(float viewDistance) { return std::min(viewDistance / 2.7f, 37.5f); }

void DXArborGrass::SetViewDistance(float distance)
{
    viewDistance = distance;
    fadeDistance = GrassFadeDistanceFor(distance);
}
