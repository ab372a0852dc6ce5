// Wireframe shapes queued for the debug draw: upright cylinders and boxes,
// each with a colour and the number of frames it stays. Producers append to
// the lists on the main thread during the frame; DebugShapeRenderer draws
// and ages them once per frame.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/math/matrix4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// centre      3 floats
// size        3 floats  radius along x, height, radius along z
// yaw         float     radians
// colour      ARGB
// framesLeft  int32     1: drawn in one frame
struct DebugCylinder {
    YVector3 centre;
    YVector3 size;
    float yaw = 0.0f;
    uint32_t colour = 0xFFFF0000u;
    int32_t framesLeft = 1;
};

// bounds      the volume's floats (the box is minimum..maximum)
// yaw, colour, framesLeft as for the cylinder
struct DebugBox {
    // Red, one frame.
    DebugBox(const YBoundingVolume& bounds_, float yaw_) : bounds(bounds_), yaw(yaw_) {}

    YBoundingVolume bounds;
    float yaw;
    uint32_t colour = 0xFFFF0000u;
    int32_t framesLeft = 1;
};

struct DebugShapeLists {
    std::vector<DebugCylinder> cylinders;
    std::vector<DebugBox> boxes;
};

// Unit cube (-0.5..0.5) scaled to the box, turned about y, moved to its
// middle.
YMatrix4 DebugBoxWorld(const DebugBox& box);
// The unit cylinder along z stood up along y, scaled to the size, turned
// about y, moved to the centre.
YMatrix4 DebugCylinderWorld(const DebugCylinder& cylinder);

// Draws each shape in list order, then ages it: frames left - 1, removed
// when none are left (a shape queued with 0 or fewer is drawn once).
template <class Shape, class Draw>
void DrawAndAgeDebugShapes(std::vector<Shape>& list, Draw draw)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        draw(list[i]);
        if (--list[i].framesLeft > 0)
            list[kept++] = list[i];
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.end());
}

// A body's collision shapes: red cylinder of its collision extents and
// twice its half height, blue one of its first radius, green one of its
// second radius when the two differ, all turned by its yaw; with the box
// flag a red box of its bounds moved to its position.
struct DebugBody {
    YVector3 centre;
    YVector3 position;
    float yaw = 0.0f;
    float extentX = 0.0f;
    float extentZ = 0.0f;
    float halfHeight = 0.0f;
    float radius1 = 0.0f;
    float radius2 = 0.0f;
    YBoundingVolume bounds;
};
void QueueBodyDebugShapes(const DebugBody& body, bool collision, bool box, DebugShapeLists& lists);
