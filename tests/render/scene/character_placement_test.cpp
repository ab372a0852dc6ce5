// The character passes' decisions: seat bones and offsets, the world
// matrix, the fade of small characters, the culls of world characters and
// of the picking pass, and what of the local player each pass draws.
#include "render/scene/character_placement.h"

#include "core/math/angles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance absorbs the rounding of quarter turns, where a float Pi / 2 gives a cosine that is
// not exactly zero.
void ExpectNear(const YVector3& a, const YVector3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

} // namespace

// Bone 4 takes both conditions, a class of 50024 or 50025 and the local player; the rows drop one
// condition at a time and fall back to bone 3.
TEST(CharacterPlacement, SeatBoneByMountClassAndRider)
{
    const struct {
        int32_t mountClass;
        bool localPlayer;
        int32_t bone;
    } cases[] = {{50024, true, 4}, {50025, true, 4}, {50016, true, 3},
                 {50024, false, 3}, {50025, false, 3}, {0, false, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(SeatBone(c.mountClass, c.localPlayer), c.bone) << c.mountClass << " " << c.localPlayer;
}

// The bone's offset grows with the mount's scale, while the drop of 0.38 goes with the rider's
// scale: at mount scale 2 it stays 0.38, and a rider of scale 0.5 drops by 0.19.
TEST(CharacterPlacement, ARiderSitsOnTheSeatBoneTurnedByItsYaw)
{
    // Five bones make 4 the last valid index, so that 5 below is the first one past the end.
    std::vector<CharacterBone> bones(5);
    bones[3].worldMatrix.m[12] = 1.0f;  // the seat bone at (1, 2, 0)
    bones[3].worldMatrix.m[13] = 2.0f;

    // Class without a seat height, mount scale 2, rider yaw 0, rider scale
    // 1: (1, 2, 0) x 2, lowered by 0.38.
    ExpectNear(SeatOffset(&bones, 3, 1, 2.0f, 0.0f, 1.0f), YVector3(2.0f, 4.0f - 0.38f, 0.0f), "plain seat");
    // A class 50016 mount seats 0.18 lower (times the mount's scale).
    ExpectNear(SeatOffset(&bones, 3, 50016, 1.0f, 0.0f, 1.0f), YVector3(1.0f, 2.0f - 0.18f - 0.38f, 0.0f),
               "50016");
    // Subtracting the two seats cancels the rider's drop of 0.38 and leaves the class's 0.18
    // alone, which allows a tighter tolerance.
    EXPECT_NEAR(SeatOffset(&bones, 3, 1, 1.0f, 0.0f, 1.0f).y - SeatOffset(&bones, 3, 50016, 1.0f, 0.0f, 1.0f).y,
                0.18f, 1e-5f);
    // Turned a quarter about the vertical axis: x goes to -z.
    ExpectNear(SeatOffset(&bones, 3, 1, 1.0f, Pi / 2, 0.5f), YVector3(0.0f, 2.0f - 0.19f, -1.0f), "turned");
    // No mount model, or a skeleton without that bone: no offset.
    ExpectNear(SeatOffset(nullptr, 3, 1, 1.0f, 0.0f, 1.0f), YVector3(0, 0, 0), "no mount");
    ExpectNear(SeatOffset(&bones, 5, 1, 1.0f, 0.0f, 1.0f), YVector3(0, 0, 0), "bone past the skeleton");
    // A negative index has to be refused before it is used on the vector, just like one that is
    // too large.
    ExpectNear(SeatOffset(&bones, -1, 1, 1.0f, 0.0f, 1.0f), YVector3(0, 0, 0), "no bone");
}

TEST(CharacterPlacement, WorldMatrixScalesTurnsAndMoves)
{
    // The order is scale, turn, then move: (1, 0, 0) becomes (2, 0, 0), the quarter turn makes it
    // (0, 0, -2), and the move gives (10, 0, 3). Moving first would scale and turn the place as
    // well.
    const YMatrix4 m = CharacterWorldMatrix(2.0f, Pi / 2, 0.0f, YVector3(10.0f, 0.0f, 5.0f));
    YVector3 p;
    m.TransformPoint(p, YVector3(1.0f, 0.0f, 0.0f));
    ExpectNear(p, YVector3(10.0f, 0.0f, 3.0f), "x axis");
    m.TransformPoint(p, YVector3(0.0f, 1.0f, 0.0f));
    ExpectNear(p, YVector3(10.0f, 2.0f, 5.0f), "up");
    // Scale 1, yaw 0 and no move leave the pitch as the only thing acting on the point.
    const YMatrix4 pitched = CharacterWorldMatrix(1.0f, 0.0f, Pi / 2, YVector3(0, 0, 0));
    pitched.TransformPoint(p, YVector3(0.0f, 0.0f, 1.0f));
    ExpectNear(p, YVector3(0.0f, -1.0f, 0.0f), "pitch tips forward down");
}

// The opacity rises in a straight line from the minimum to the second fade size: size 3 gives (3 -
// 2) / (4 - 2) = 0.5 and size 3.5 gives 0.75. From 4 on it is full, even at 5, which is still
// below the first fade size. The rider row has the same size 3 but does not fade.
TEST(CharacterPlacement, SmallCharactersFadeBetweenTheMinimumAndTheSecondFadeSize)
{
    // Minimum 2, fade sizes 6 and 4.
    const struct {
        bool rider;
        float size;
        float opacity;
    } cases[] = {{false, 3.0f, 0.5f}, {false, 2.0f, 0.0f}, {false, 3.5f, 0.75f},
                 {false, 4.0f, 1.0f}, {false, 5.0f, 1.0f}, {true, 3.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CharacterFadeOpacity(c.rider, c.size, 2.0f, 6.0f, 4.0f), c.opacity) << c.size;
    // With all sizes equal the range is 4 - 4 in kind, a zero divisor; the result is full opacity
    // although size 1 is below the minimum.
    EXPECT_EQ(CharacterFadeOpacity(false, 1.0f, 2.0f, 2.0f, 2.0f), 1.0f) << "no fade range, no division";
}

// The default input passes every cull, so each row names just the fields that turn it away.
// Opacity 0.7 matters only when a query is issued or the pass is opaque-only, and a failed query
// only when queries are in use. The player's mount is let through despite its size and distance.
TEST(CharacterPlacement, WorldCharacterCullsInOrder)
{
    // Returns a default input with the given change applied; the parameter is auto because each
    // lambda passed in has its own type.
    auto with = [](auto change) {
        WorldCharacterCull c;
        change(c);
        return c;
    };
    // The distance limit is inclusive: 128 passes and 129 is too far. Only the too-far result asks
    // for the visible flag to be cleared, and only while the player is in the world.
    const struct {
        WorldCharacterCull cull;
        CharacterSkip skip;
        bool clearVisible;
    } cases[] = {
        {WorldCharacterCull{}, CharacterSkip::None, false},
        {with([](auto& c) { c.modelReady = false; }), CharacterSkip::NotShown, false},
        {with([](auto& c) { c.visible = false; }), CharacterSkip::NotShown, false},
        {with([](auto& c) { c.dead = true; }), CharacterSkip::NotShown, false},
        {with([](auto& c) { c.dead = true; c.deathTimer = 3.0f; }), CharacterSkip::None, false},
        {with([](auto& c) { c.hasModel = false; }), CharacterSkip::NoModel, false},
        {with([](auto& c) { c.opacity = 0.7f; }), CharacterSkip::None, false},
        {with([](auto& c) { c.opacity = 0.7f; c.issueQuery = true; }), CharacterSkip::TooFaint, false},
        {with([](auto& c) { c.opacity = 0.7f; c.opaqueOnly = true; }), CharacterSkip::TooFaint, false},
        {with([](auto& c) { c.sizeAboveMinimum = false; }), CharacterSkip::TooSmall, false},
        {with([](auto& c) { c.queryVisible = false; }), CharacterSkip::None, false},
        {with([](auto& c) { c.queryVisible = false; c.useQueries = true; }), CharacterSkip::Occluded, false},
        {with([](auto& c) { c.horizontalDistance = 128.0f; }), CharacterSkip::None, false},
        {with([](auto& c) { c.horizontalDistance = 129.0f; }), CharacterSkip::TooFar, true},
        {with([](auto& c) { c.horizontalDistance = 129.0f; c.playerInWorld = false; }), CharacterSkip::TooFar, false},
        {with([](auto& c) { c.horizontalDistance = 500.0f; c.sizeAboveMinimum = false; c.playersMount = true; }),
         CharacterSkip::None, false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // Starts as the opposite of the expected value, so a row fails if the function leaves the
        // flag unwritten, even when nothing is culled.
        bool clear = !cases[i].clearVisible;
        EXPECT_EQ(CullWorldCharacter(cases[i].cull, clear), cases[i].skip) << "case " << i;
        EXPECT_EQ(clear, cases[i].clearVisible) << "case " << i;
    }
    // Picking: no opacity, size or query tests; the distance unless mounted.
    WorldCharacterCull faint = with([](auto& c) {
        c.opacity = 0.1f;
        c.opaqueOnly = true;
        c.sizeAboveMinimum = false;
        c.useQueries = true;
        c.queryVisible = false;
    });
    EXPECT_EQ(CullCharacterForPicking(faint), CharacterSkip::None);
    faint.horizontalDistance = 129.0f;
    EXPECT_EQ(CullCharacterForPicking(faint), CharacterSkip::TooFar);
    faint.playersMount = true;
    EXPECT_EQ(CullCharacterForPicking(faint), CharacterSkip::None);
    // The mount flag is still set here: it waives the distance, but not the test for a dead
    // character whose timer is not running.
    faint.dead = true;
    EXPECT_EQ(CullCharacterForPicking(faint), CharacterSkip::NotShown);
}

TEST(CharacterPlacement, ADeadPlayerIsAGhostInTheTranslucentPassAndABodyAtItsDeathPlace)
{
    // The shared starting point of the cases below; each copies it and changes only the pass flags
    // or the timer.
    PlayerDrawInput dead;
    dead.dead = true;
    dead.hasDeathPlace = true;
    dead.deathTimer = 5.0f;

    // Translucent pass: the ghost at half opacity with the Hidden technique,
    // no body.
    PlayerDrawInput in = dead;
    in.translucentPass = true;
    PlayerDrawPlan plan = PlanPlayerDraw(in);
    EXPECT_FALSE(plan.nothing);
    EXPECT_FLOAT_EQ(plan.opacity, 0.5f);
    EXPECT_TRUE(plan.drawModel && plan.hiddenTechnique);
    EXPECT_FALSE(plan.drawDeathPlace);
    // The colour pass that is neither translucent nor opaque-only: the body
    // at the death place only.
    plan = PlanPlayerDraw(dead);
    EXPECT_FALSE(plan.drawModel);
    EXPECT_TRUE(plan.drawDeathPlace);
    EXPECT_TRUE(plan.hairStates);
    // Opaque-only and depth passes: nothing at all.
    in = dead;
    // Copying the dead input again clears the translucent flag, so the opaque-only flag alone
    // accounts for the empty plan.
    in.opaqueOnly = true;
    EXPECT_TRUE(PlanPlayerDraw(in).nothing);
    in = dead;
    in.depthPass = true;
    EXPECT_TRUE(PlanPlayerDraw(in).nothing);
    // The timer run out: no body.
    in = dead;
    in.deathTimer = 0.0f;
    // The death place is still known; the timer at zero is enough to drop the body.
    EXPECT_FALSE(PlanPlayerDraw(in).drawDeathPlace);
}

// The model flag stays true in all rows, even where the parts are off, so the two are separate
// decisions. In mode 0 the body switch governs parts, skipped head and lights together; mode 2
// shows neither parts nor name although the name switch is on.
TEST(CharacterPlacement, WhatOfTheLivingPlayerEachCameraDraws)
{
    const struct {
        int32_t cameraMode;
        bool bodySwitch;
        bool depthPass;
        bool nameSwitch;
        bool parts, skipHead, lights, name;
    } cases[] = {
        {0, true, false, false, true, true, true, false},   // first person: no head, eyes, hair or beard
        {0, false, false, false, false, false, false, false},
        {1, true, false, true, true, false, true, true},
        {1, true, true, true, true, false, false, false},    // depth: no lights, no name
        {2, true, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        PlayerDrawInput in;
        in.cameraMode = c.cameraMode;
        in.bodySwitch = c.bodySwitch;
        in.depthPass = c.depthPass;
        in.nameSwitch = c.nameSwitch;
        const PlayerDrawPlan plan = PlanPlayerDraw(in);
        EXPECT_TRUE(plan.drawModel) << c.cameraMode;
        EXPECT_FALSE(plan.hiddenTechnique);
        EXPECT_EQ(plan.drawParts, c.parts) << c.cameraMode << c.bodySwitch;
        EXPECT_EQ(plan.skipHead, c.skipHead) << c.cameraMode;
        EXPECT_EQ(plan.localLights, c.lights) << c.cameraMode << c.depthPass;
        EXPECT_EQ(plan.drawName, c.name) << c.cameraMode << c.depthPass;
    }
    // Each switch is put back before the next is changed, so every empty plan has a single cause.
    PlayerDrawInput in;
    in.freeCamera = 1;
    EXPECT_TRUE(PlanPlayerDraw(in).nothing) << "free camera";
    in.freeCamera = 0;
    in.playerSwitch = false;
    EXPECT_TRUE(PlanPlayerDraw(in).nothing) << "player switch off";
    in.playerSwitch = true;
    in.hasModel = false;
    EXPECT_TRUE(PlanPlayerDraw(in).nothing) << "no model";
    in.hasModel = true;
    // Both settings are applied to one input that is otherwise drawable, outside the translucent
    // pass. The size factor and opacity are still filled in although the model is not drawn in
    // this pass.
    in.bodyKind = 1;
    in.secondTranslucency = true;
    const PlayerDrawPlan plan = PlanPlayerDraw(in);
    EXPECT_FLOAT_EQ(plan.sizeFactor, 1.05f);
    EXPECT_FLOAT_EQ(plan.opacity, 0.5f);
    EXPECT_FALSE(plan.drawModel) << "translucent now: drawn in the translucent pass";
}
