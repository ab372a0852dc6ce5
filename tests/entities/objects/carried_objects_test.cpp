/*
 * Builds carried objects through YorvuWorld::CreateObject and checks the mesh chosen, the attached
 * children and the reports. The fixture writes object classes, attachments and box meshes, then
 * points the world at a test device. One class deliberately has no mesh, so the tests can follow
 * the search for a substitute and what happens when that is missing too.
 */
#include "render/meshes/mesh.h"
#include "support/object_mesh_fixture.h"
#include "support/recorders/report_capture.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

struct CarriedObjectsTest : ::testing::Test {
    void SetUp() override
    {
        files.AddClass(9001, "lantern");
        files.AddClass(9002, "lantern_glass");
        files.AddClass(9003, "lantern_flame");
        files.AddClass(9004, "unmade");
        files.AddClass(9005, "arrow");
        files.AddAttachment(9001, 9002, {0.0f, 0.5f, 0.0f});
        // The class without a mesh sits between glass and flame, so the flame shows whether
        // creation goes on after a failed child.
        files.AddAttachment(9001, 9004, {0.0f, 0.7f, 0.0f});
        files.AddAttachment(9001, 9003, {0.0f, 0.9f, 0.0f});
        ASSERT_TRUE(files.LoadClasses());
        ASSERT_TRUE(files.AddBoxSet("lantern.mesh", {-0.2f, 0, -0.2f}, {0.2f, 1, 0.2f}));
        ASSERT_TRUE(files.AddBoxSet("lantern_glass.mesh", {-0.1f, 0, -0.1f}, {0.1f, 0.3f, 0.1f}));
        ASSERT_TRUE(files.AddBoxSet("lantern_flame.mesh", {0, 0, 0}, {0.1f, 0.1f, 0.1f}));
        ASSERT_TRUE(files.AddBoxSet("arrow_12.mesh", {0, 0, 0}, {0.05f, 0.05f, 1.0f}));
        world.meshLists.device.device = MeshTestDevice();
        // Throws away reports from the setup, so each test compares only its own.
        reports.Take();
    }
    // Members are destroyed in reverse order, so the files and the report capture outlive the
    // world.
    ObjectMeshFixture files;
    ReportCapture reports;
    YorvuWorld world;
};

} // namespace

TEST_F(CarriedObjectsTest, NumberedNameAndVertexBox)
{
    // The fourth argument is the quantity; 12 selects the mesh arrow_12 for the class arrow.
    std::unique_ptr<YObject> arrows(world.CreateObject(9005, 44, 32, 12, false));
    ASSERT_NE(arrows, nullptr);
    EXPECT_EQ(arrows->id, 44u);
    EXPECT_EQ(arrows->quantity, 12);
    EXPECT_STREQ(world.meshLists.namedSets[arrows->lodMeshSets[0]]->name, "arrow_12");
    EXPECT_FLOAT_EQ(arrows->volumes[0].maximum.z, 1.0f);
    // The volume comes from the box's vertices: z runs from 0 to 1, so the centre is 0.5.
    EXPECT_FLOAT_EQ(arrows->volumes[0].centre.z, 0.5f);
    // Carried objects hold no references: the set stays loaded.
    EXPECT_EQ(world.meshLists.namedSets[arrows->lodMeshSets[0]]->referenceCount, 0);
}

TEST_F(CarriedObjectsTest, ChildrenStopAtTheFirstClassWithoutMesh)
{
    std::unique_ptr<YObject> lantern(world.CreateObject(9001, 45, 33, 0, false));
    ASSERT_NE(lantern, nullptr);
    // "unmade" has no mesh and no "no_art_0" exists: the children end there.
    ASSERT_EQ(lantern->attached.size(), 1u);
    const YObject& glass = *lantern->attached[0];
    EXPECT_EQ(glass.attachedChild, 1);
    EXPECT_FLOAT_EQ(glass.attachOffset.y, 0.5f);
    // A child's position is its parent's plus the attachment offset, here 0.5 upwards.
    EXPECT_FLOAT_EQ(glass.y, lantern->y + 0.5f);
    EXPECT_STREQ(world.meshLists.namedSets[glass.lodMeshSets[0]]->name, "lantern_glass");
    // The class's own mesh is tried first, then no_art_0, and each failure is reported once.
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: unmade.mesh",
                                                        "Missing LOD 0 For Mesh: no_art_0.mesh"}));
}

TEST_F(CarriedObjectsTest, NoMeshAtAllMakesNoObject)
{
    EXPECT_EQ(world.CreateObject(9004, 46, 32, 0, false), nullptr);
    EXPECT_EQ(reports.Take(), (std::vector<std::string>{"Missing LOD 0 For Mesh: unmade.mesh",
                                                        "Missing LOD 0 For Mesh: no_art_0.mesh"}));
    // Asked again (every frame, say): no new load, no new warning.
    EXPECT_EQ(world.CreateObject(9004, 48, 32, 0, false), nullptr);
    // The failed lookups are remembered, so a repeated request stays silent.
    EXPECT_TRUE(reports.Take().empty());
    // A class the data does not know.
    EXPECT_EQ(world.CreateObject(12345, 47, 32, 0, false), nullptr);
}
