// A waterfall as a zone file gives it to a sector: one vertical sheet of
// falling water facing -z (two triangles of the 16-byte half-float
// waterfall vertex) and its chunk, with spray points along its foot.
#pragma once

#include "world/terrain/half_float.h"
#include "world/water/water_chunk.h"

#include <cstdint>
#include <vector>

struct WaterfallSheet {
    WaterChunk chunk;
    std::vector<uint8_t> vertices;
};

// From x left to right and y bottom to top at z; sprayPoints points one
// unit apart from left + 2, one above the foot and one before the sheet.
inline WaterfallSheet MakeWaterfallSheet(float left, float right, float bottom, float top, float z,
                                         int32_t sprayPoints)
{
    WaterfallSheet sheet;
    const float corners[6][4] = {{left, top, 0, 0},     {right, top, 1, 0}, {left, bottom, 0, 1},
                                 {left, bottom, 0, 1}, {right, top, 1, 0}, {right, bottom, 1, 1}};
    for (const auto& c : corners) {
        for (float v : {c[0], c[1], z, 1.0f, 0.0f, 0.0f, c[2], c[3]}) {
            const uint16_t half = FloatToHalf(v);
            sheet.vertices.push_back(static_cast<uint8_t>(half & 0xFF));
            sheet.vertices.push_back(static_cast<uint8_t>(half >> 8));
        }
    }
    sheet.chunk.bounds.minimum = YVector3(left, bottom, z);
    sheet.chunk.bounds.maximum = YVector3(right, top, z);
    sheet.chunk.vertexCount = 6;
    for (int32_t i = 0; i < sprayPoints; ++i)
        sheet.chunk.sprayPoints.push_back(YVector3(left + 2.0f + static_cast<float>(i), bottom + 1.0f, z - 1.0f));
    return sheet;
}
