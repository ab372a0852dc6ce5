// The selection markers: the spin and its texture matrix, the targets a
// marker lets go of, and both circles built into one list.
#include "environment/selection/selection.h"

#include "entities/creature.h"
#include "render/camera.h"
#include "world/placement/placement_fixtures.h"
#include "world/world.h"
#include "world/world_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using placement_fixture::At;
using placement_fixture::Centre;
using placement_fixture::PlacementWorld;

namespace {

// Applies the matrix to a texture coordinate as a row vector. The third row serves as the offset,
// which a turn about the picture's centre needs.
YVector3 Turn(const YMatrix4& m, float u, float v)
{
    YVector3 out;
    // (u, v, 1, 0): the translation row does not apply.
    out.x = u * m.m[0] + v * m.m[4] + m.m[8];
    out.y = u * m.m[1] + v * m.m[5] + m.m[9];
    out.z = 0.0f;
    return out;
}

} // namespace

TEST(CircleSelection, SpinsOneRadianASecondAroundTheTurn)
{
    DXRegistered<YorvuCircleSelection> circle(nullptr);
    EXPECT_EQ(circle.spin, 0.0f);
    EXPECT_TRUE(circle.glow);
    // Seventy steps of 0.1 make 7 radians, past a full turn of about 6.283, so the spin wraps to
    // about 0.717. The tolerance allows for rounding built up over the steps.
    for (int i = 0; i < 70; ++i)
        circle.Update(0.1f);
    EXPECT_NEAR(circle.spin, 7.0f - 2.0f * 3.14159265f, 1e-4f);
}

TEST(CircleSelection, TheTextureMatrixTurnsThePictureAboutItsCentre)
{
    const float quarter = 3.14159265f / 2.0f;
    const YMatrix4 m = SelectionRotation(quarter);
    // A quarter turn about (0.5, 0.5) takes (u, v) to (1 - v, u): the centre stays put and (1,
    // 0.5) goes to (0.5, 1).
    const struct {
        float u, v, x, y;
    } cases[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f, 1.0f}, {0.5f, 0.0f, 1.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        const YVector3 out = Turn(m, c.u, c.v);
        EXPECT_NEAR(out.x, c.x, 1e-5f) << c.u << "," << c.v;
        EXPECT_NEAR(out.y, c.y, 1e-5f) << c.u << "," << c.v;
    }
    const YVector3 still = Turn(SelectionRotation(0.0f), 0.25f, 0.75f);
    EXPECT_NEAR(still.x, 0.25f, 1e-6f);
    EXPECT_NEAR(still.y, 0.75f, 1e-6f);
}

TEST(CircleSelection, ADeadCreatureKeepsItsCircleUntilItsCountdownRunsOut)
{
    DXRegistered<YorvuCircleSelection> circle(nullptr);
    YorvuCreature creature;
    creature.id = 1000007;
    creature.setUp = 1;
    creature.unconscious = 1;
    // The death timer is already at zero while the body still has 3 seconds, so it is the body
    // time that keeps the circle here.
    creature.deathTimer = 0.0f;
    creature.bodyTime = 3.0f;
    circle.SelectCreature(&creature);
    EXPECT_EQ(circle.GetTargetId(), 1000007u);
    circle.Update(0.1f);
    EXPECT_EQ(circle.creature, &creature);
    creature.bodyTime = 0.0f;
    circle.Update(0.1f);
    EXPECT_EQ(circle.creature, nullptr);
    EXPECT_FALSE(circle.HasTarget());

    // A removed creature (its entry freed) goes at the next update.
    YorvuCreature other;
    // Apart from setUp this creature has its default values, so clearing that field is the only
    // change that can drop it.
    other.setUp = 1;
    circle.SelectCreature(&other);
    other.setUp = 0;
    circle.Update(0.1f);
    EXPECT_EQ(circle.creature, nullptr);
}

TEST(Selection, TargetsTheWorldNoLongerHoldsAreDropped)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    YObject& crate = fixture.AddItem(4, 41, At(Centre, 110.0f, 0.0f, 100.0f));
    auto creature = std::make_unique<YorvuCreature>();
    creature->id = 1000001;
    creature->setUp = 1;
    // The world gets a plain pointer while the test keeps ownership.
    world.characters.push_back(creature.get());

    struct NoDrawing : SelectionTargetDrawer {
        void DrawCharacter(YorvuCreature&) override {}
        void DrawObject(YObject&) override {}
    } drawing;
    YorvuGlowSelection hover(drawing);
    hover.SelectObject(&crate, Centre);
    hover.SelectCreature(creature.get());
    // With both held, the object's id is the one reported, not the creature's 1000001.
    EXPECT_EQ(hover.GetTargetId(), 41u);
    // A first call with both targets still present must leave them alone, so the later drop can be
    // put down to the changes made in between.
    hover.DropMissingTargets(world);
    EXPECT_EQ(hover.object, &crate);
    EXPECT_EQ(hover.creature, creature.get());

    // The object leaves the slot's table (its sector unloaded or the server
    // removed it); the creature's entry is reused by another id.
    world.SlotObjects(4)->itemObjects.FindOrInsert(41) = nullptr;
    // The same pointer is still in the world's list, so comparing addresses alone would keep the
    // creature; the changed id is what gives it away.
    creature->id = 1000002;
    hover.DropMissingTargets(world);
    EXPECT_EQ(hover.object, nullptr);
    EXPECT_EQ(hover.objectSector, 0);
    EXPECT_EQ(hover.creature, nullptr);
    EXPECT_EQ(hover.GetTargetId(), 0u);
    // Emptied before the creature is destroyed, which happens ahead of the fixture because it was
    // declared later.
    world.characters.clear();
}

TEST(CircleSelection, ACreatureAndAnObjectAreBuiltIntoOneList)
{
    PlacementWorld fixture;
    YorvuWorld& world = fixture.world;
    DXCamera camera;
    DXRegistered<YorvuCircleSelection> circle(nullptr);
    // With no target the list has to come out empty.
    circle.BuildCircles(camera, world);
    EXPECT_TRUE(circle.vertices.empty());

    YObject& crate = fixture.AddItem(4, 42, At(Centre, 110.5f, 0.0f, 100.5f));
    crate.scale = 1.0f;
    YorvuCreature creature;
    // The creature and the crate stand 20 units apart on either side of x = 100, and their circles
    // are small, so a vertex's x tells which circle it belongs to.
    creature.position = At(Centre, 90.5f, 0.0f, 100.5f);
    creature.model = std::make_unique<Character>();
    creature.model->bounds.SetFromPoints(YVector3(-0.4f, 0.0f, -0.4f), YVector3(0.4f, 1.8f, 0.4f));
    circle.SelectCreature(&creature);
    circle.BuildCircles(camera, world);
    const size_t creatureOnly = circle.vertices.size();
    ASSERT_GT(creatureOnly, 0u);
    circle.SelectObject(&crate, Centre);
    circle.BuildCircles(camera, world);
    ASSERT_GT(circle.vertices.size(), creatureOnly);
    size_t nearCreature = 0, nearObject = 0;
    for (const DecalVertex& v : circle.vertices)
        (v.x < 100.0f ? nearCreature : nearObject) += 1;
    // An unchanged count shows that the second build started from an empty list; appending to the
    // old one would have doubled the creature's vertices.
    EXPECT_EQ(nearCreature, creatureOnly);
    EXPECT_GT(nearObject, 0u);
}
