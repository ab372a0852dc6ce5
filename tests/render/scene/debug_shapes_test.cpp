/*
 * Checks the debug shapes by their numbers alone, without a device. A body is queued as cylinders
 * and a box in DebugShapeLists, the two world matrix functions place unit meshes on such shapes,
 * and DrawAndAgeDebugShapes hands each listed shape to a callback and drops it once its frames are
 * used up. Each test builds its own shapes, so none depends on the order they run in. Matrices are
 * judged by where they send points, not by their elements.
 */
#include "render/scene/debug_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

YVector3 Through(const YMatrix4& m, const YVector3& p)
{
    YVector3 out;
    m.TransformPoint(out, p);
    return out;
}

void ExpectShapeNear(const YVector3& got, const YVector3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

} // namespace

// A shape is drawn before its count is checked, so 0 and -4 still give one frame, the same as 1. A
// count of 3 is drawn in frames 1, 2 and 3 and then dropped.
TEST(DebugShapes, EachShapeIsDrawnForItsFramesThenDropped)
{
    // Frames left per shape -> the frames (of four) each one is drawn in.
    struct Shape {
        int32_t framesLeft;
        std::string drawnIn;
    };
    std::vector<Shape> expected = {{1, "1"}, {3, "123"}, {0, "1"}, {2, "12"}, {-4, "1"}};
    std::vector<DebugCylinder> list;
    for (size_t i = 0; i < expected.size(); ++i) {
        DebugCylinder c;
        c.framesLeft = expected[i].framesLeft;
        // The colour carries the list index, which lets the callback tell the shapes apart.
        c.colour = static_cast<uint32_t>(i);
        list.push_back(c);
    }
    std::vector<std::string> drawnIn(expected.size());
    // The fourth frame is one more than the longest life, so it runs on an empty list.
    for (int frame = 1; frame <= 4; ++frame) {
        uint32_t last = 0;
        bool first = true;
        DrawAndAgeDebugShapes(list, [&](const DebugCylinder& c) {
            // List order is kept.
            if (!first) {
                // Indices must keep rising even after removals: after frame 1 only shapes 1 and 3
                // are left, taken from between dropped ones.
                EXPECT_GT(c.colour, last);
            }
            first = false;
            last = c.colour;
            drawnIn[c.colour] += std::to_string(frame);
        });
    }
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(drawnIn[i], expected[i].drawnIn) << "frames left " << expected[i].framesLeft;
    EXPECT_TRUE(list.empty());
}

TEST(DebugShapes, TheUnitShapesLandOnTheirBoxAndCylinder)
{
    YBoundingVolume bounds;
    bounds.SetFromPoints(YVector3(1, 2, 3), YVector3(3, 6, 4));
    // The box has its middle at (2, 4, 3.5) and size (2, 4, 1), so the unit cube's corner at -0.5
    // lands on (2 - 1, 4 - 2, 3.5 - 0.5) = (1, 2, 3).
    const DebugBox box(bounds, 0.0f);
    EXPECT_EQ(box.colour, 0xFFFF0000u);
    EXPECT_EQ(box.framesLeft, 1);
    ExpectShapeNear(Through(DebugBoxWorld(box), YVector3(-0.5f, -0.5f, -0.5f)), YVector3(1, 2, 3), "box minimum");
    ExpectShapeNear(Through(DebugBoxWorld(box), YVector3(0.5f, 0.5f, 0.5f)), YVector3(3, 6, 4), "box maximum");
    // A quarter turn about y takes local +x to -z around the middle (2, 4, 3.5).
    const DebugBox turned(bounds, 1.57079633f);
    ExpectShapeNear(Through(DebugBoxWorld(turned), YVector3(0.5f, 0, 0)), YVector3(2, 4, 2.5f), "turned box");

    DebugCylinder cylinder;
    cylinder.centre = YVector3(10, 20, 30);
    // The x and z sizes are radii but y is the full height: the sides reach 10 + 2 and 30 + 3, the
    // ends 20 - 2 and 20 + 2. The mesh's +z end is the lower one.
    cylinder.size = YVector3(2, 4, 3);
    // The mesh's axis (z, length 1) stands along y with the height.
    ExpectShapeNear(Through(DebugCylinderWorld(cylinder), YVector3(0, 0, 0.5f)), YVector3(10, 18, 30), "cylinder end");
    ExpectShapeNear(Through(DebugCylinderWorld(cylinder), YVector3(0, 0, -0.5f)), YVector3(10, 22, 30), "other end");
    ExpectShapeNear(Through(DebugCylinderWorld(cylinder), YVector3(1, 0, 0)), YVector3(12, 20, 30), "radius along x");
    ExpectShapeNear(Through(DebugCylinderWorld(cylinder), YVector3(0, 1, 0)), YVector3(10, 20, 33), "radius along z");
    // The x radius of 2 now points to -z, giving 30 - 2 = 28.
    cylinder.yaw = 1.57079633f;
    ExpectShapeNear(Through(DebugCylinderWorld(cylinder), YVector3(1, 0, 0)), YVector3(10, 20, 28), "turned radius");
}

// The first cylinder takes the body's extents, the second radius1, and a third radius2 only when
// it differs from radius1, as an equal one would lie exactly on the second.
TEST(DebugShapes, ABodyQueuesItsCollisionCylindersAndBox)
{
    DebugBody body;
    body.centre = YVector3(1, 2, 3);
    body.position = YVector3(10, 0, 20);
    body.yaw = 0.5f;
    body.extentX = 0.6f;
    body.extentZ = 0.4f;
    body.halfHeight = 0.9f;
    body.radius1 = 0.3f;
    body.bounds.SetFromPoints(YVector3(-0.5f, 0, -0.5f), YVector3(0.5f, 2, 0.5f));
    struct Case {
        const char* what;
        float radius2;
        bool collision, box;
        std::vector<uint32_t> colours;
        std::vector<float> widths;
        size_t boxes;
    } cases[] = {
        {"radii differ", 0.2f, true, false, {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u}, {0.6f, 0.3f, 0.2f}, 0},
        {"radii equal", 0.3f, true, false, {0xFFFF0000u, 0xFF0000FFu}, {0.6f, 0.3f}, 0},
        {"box only", 0.2f, false, true, {}, {}, 1},
        {"both", 0.3f, true, true, {0xFFFF0000u, 0xFF0000FFu}, {0.6f, 0.3f}, 1},
    };
    for (const Case& c : cases) {
        body.radius2 = c.radius2;
        // Fresh lists for each case, since queueing adds to what is there.
        DebugShapeLists lists;
        QueueBodyDebugShapes(body, c.collision, c.box, lists);
        ASSERT_EQ(lists.cylinders.size(), c.colours.size()) << c.what;
        for (size_t i = 0; i < c.colours.size(); ++i) {
            const DebugCylinder& s = lists.cylinders[i];
            EXPECT_EQ(s.colour, c.colours[i]) << c.what;
            EXPECT_FLOAT_EQ(s.size.x, c.widths[i]) << c.what;
            // Only the first cylinder is oval, 0.6 by 0.4; the others have the same radius both
            // ways.
            EXPECT_FLOAT_EQ(s.size.z, i == 0 ? 0.4f : c.widths[i]) << c.what;
            // Twice the half height of 0.9.
            EXPECT_FLOAT_EQ(s.size.y, 1.8f) << c.what;
            EXPECT_FLOAT_EQ(s.yaw, 0.5f) << c.what;
            EXPECT_EQ(s.framesLeft, 1) << c.what;
            ExpectShapeNear(s.centre, body.centre, c.what);
        }
        ASSERT_EQ(lists.boxes.size(), c.boxes) << c.what;
        if (c.boxes != 0) {
            // The body's bounds are relative to its position: 10 - 0.5 = 9.5 and 20 - 0.5 = 19.5.
            // The corners are moved but not turned, although the body has a yaw of 0.5.
            ExpectShapeNear(lists.boxes[0].bounds.minimum, YVector3(9.5f, 0, 19.5f), c.what);
            ExpectShapeNear(lists.boxes[0].bounds.maximum, YVector3(10.5f, 2, 20.5f), c.what);
            EXPECT_EQ(lists.boxes[0].colour, 0xFFFF0000u) << c.what;
        }
    }
}
