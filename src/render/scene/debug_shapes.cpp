/*
 * Builds world matrices for debug boxes and cylinders, and queues the shapes that describe a body.
 * Matrix products apply their left factor first, so a shape is scaled, turned about y and only
 * then moved. Cylinders stand at the body's centre, whereas the box is its bounds shifted by its
 * position. Queued shapes keep the default framesLeft of 1, so DrawAndAgeDebugShapes draws them
 * once and drops them.
 */
#include "render/scene/debug_shapes.h"

#include "core/math/view_matrices.h"

namespace {

YMatrix4 Scaling(float x, float y, float z)
{
    // A default matrix is identity, so only the diagonal is filled.
    YMatrix4 m;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

YMatrix4 RotationY(float angle)
{
    YMatrix4 m;
    m.SetRotationY(angle);
    return m;
}

} // namespace

YMatrix4 DebugBoxWorld(const DebugBox& box)
{
    const YVector3& lo = box.bounds.minimum;
    const YVector3& hi = box.bounds.maximum;
    // With yaw 0, x bounds 2..6 give scale 4 and middle 4, putting -0.5..0.5 at 2..6.
    const YMatrix4 scaled = MatrixProduct(Scaling(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z), RotationY(box.yaw));
    return MatrixProduct(scaled, TranslationMatrix(YVector3((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2)));
}

YMatrix4 DebugCylinderWorld(const DebugCylinder& cylinder)
{
    YMatrix4 upright;
    // The quarter turn precedes the scaling, so size.y stretches the height.
    upright.SetRotationX(1.57079633f);
    const YMatrix4 scaled = MatrixProduct(upright, Scaling(cylinder.size.x, cylinder.size.y, cylinder.size.z));
    return MatrixProduct(MatrixProduct(scaled, RotationY(cylinder.yaw)), TranslationMatrix(cylinder.centre));
}

void QueueBodyDebugShapes(const DebugBody& body, bool collision, bool box, DebugShapeLists& lists)
{
    if (collision) {
        const float height = 2 * body.halfHeight;
        DebugCylinder shape;
        shape.centre = body.centre;
        shape.yaw = body.yaw;
        shape.size = YVector3(body.extentX, height, body.extentZ);
        shape.colour = 0xFFFF0000u;
        lists.cylinders.push_back(shape);
        shape.size = YVector3(body.radius1, height, body.radius1);
        shape.colour = 0xFF0000FFu;
        lists.cylinders.push_back(shape);
        if (body.radius2 != body.radius1) {
            shape.size = YVector3(body.radius2, height, body.radius2);
            shape.colour = 0xFF00FF00u;
            lists.cylinders.push_back(shape);
        }
    }
    if (box) {
        YBoundingVolume moved = body.bounds;
        moved.minimum.Add(moved.minimum, body.position);
        moved.maximum.Add(moved.maximum, body.position);
        moved.centre.Add(moved.centre, body.position);
        lists.boxes.emplace_back(moved, body.yaw);
    }
}
