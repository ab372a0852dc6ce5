/*
 * Makes the per-character draw decisions from plain input values, without touching the device or
 * any shared state. The world and picking culls share one set of shown tests and then part ways,
 * while the local player gets a plan built step by step. The seat, matrix and fade functions
 * supply the placement and opacity for what is drawn. Test order matters, because the first reason
 * found is the one returned.
 */
#include "render/scene/character_placement.h"

#include "render/scene/screen_projection.h"

#include <cmath>

namespace {

constexpr int32_t RiderSeatBone = 3;
constexpr int32_t SaddleSeatBone = 4;
// Serves twice: as the least opacity for depth passes and as the border between the opaque and the
// translucent pass.
constexpr float DepthPassMinimum = 0.9f;
constexpr float GhostOpacity = 0.5f;
constexpr float LargeBodyFactor = 1.05f;

} // namespace

int32_t SeatBone(int32_t mountClassId, bool localPlayer)
{
    if (localPlayer && (mountClassId == 50024 || mountClassId == 50025))
        return SaddleSeatBone;
    return RiderSeatBone;
}

YVector3 SeatOffset(const std::vector<CharacterBone>* mountBones, int32_t seatBone, int32_t mountClassId,
                    float mountScale, float riderYaw, float riderScale)
{
    // The negative test comes before the cast, which would otherwise turn -1 into a huge index.
    if (mountBones == nullptr || seatBone < 0 || static_cast<size_t>(seatBone) >= mountBones->size())
        return YVector3(0.0f, 0.0f, 0.0f);
    YVector3 seat;
    (*mountBones)[static_cast<size_t>(seatBone)].worldMatrix.TransformPoint(
        seat, YVector3(0.0f, GetEffectHeightOffset(mountClassId), 0.0f));
    // Scaling comes before the turn and the drop after it, so the drop follows the rider's scale
    // alone. A seat at height 2 with mount scale 1.5 and rider scale 1 ends at 3 - 0.38 = 2.62.
    seat = YVector3(seat.x * mountScale, seat.y * mountScale, seat.z * mountScale);
    YMatrix4 turn;
    turn.SetRotationY(riderYaw);
    YVector3 turned;
    turn.TransformPoint(turned, seat);
    turned.y -= riderScale * CharacterPass::SeatDrop;
    return turned;
}

YMatrix4 CharacterWorldMatrix(float scale, float yaw, float pitch, const YVector3& position)
{
    YMatrix4 m;
    m.SetTransform(position, YVector3(pitch, yaw, 0.0f));
    // Scales the first three entries of the first three rows, the rotation part. Entries 12 to 14
    // hold the translation and stay, so a character of scale 2 at x = 10 remains at 10.
    for (int i = 0; i < 12; ++i) {
        if (i % 4 != 3)
            m.m[i] *= scale;
    }
    return m;
}

float CharacterFadeOpacity(bool carriesRider, float size, float minimumSize, float firstFadeSize,
                           float secondFadeSize)
{
    // The equality test prevents a division by zero below. With minimum 10 and second fade size
    // 30, a size of 20 gives -10 / -20 = 0.5, and a size of 10 gives 0.
    if (carriesRider || !(size < firstFadeSize && size < secondFadeSize) || minimumSize == secondFadeSize)
        return 1.0f;
    return (minimumSize - size) / (minimumSize - secondFadeSize);
}

namespace {

CharacterSkip ShownTests(const WorldCharacterCull& c)
{
    // A dead character still counts as shown while its timer is above zero.
    if (!c.modelReady || !c.visible || (c.dead && c.deathTimer <= 0.0f))
        return CharacterSkip::NotShown;
    if (!c.hasModel)
        return CharacterSkip::NoModel;
    return CharacterSkip::None;
}

} // namespace

CharacterSkip CullWorldCharacter(const WorldCharacterCull& c, bool& clearVisible)
{
    // Reset first, so every early return leaves it false.
    clearVisible = false;
    const CharacterSkip shown = ShownTests(c);
    if (shown != CharacterSkip::None)
        return shown;
    // Stands before the mount exemption, so the player's own mount can be too faint as well.
    if ((c.issueQuery || c.opaqueOnly) && c.opacity < CharacterPass::OpaqueMinimum)
        return CharacterSkip::TooFaint;
    if (c.playersMount)
        return CharacterSkip::None;
    if (!c.sizeAboveMinimum)
        return CharacterSkip::TooSmall;
    if (c.useQueries && !c.queryVisible)
        return CharacterSkip::Occluded;
    // Exactly 128 still draws.
    if (c.horizontalDistance > CharacterPass::DrawDistance) {
        clearVisible = c.playerInWorld;
        return CharacterSkip::TooFar;
    }
    return CharacterSkip::None;
}

// Leaves out the size and query tests, so a tiny or occluded character can still be picked.
CharacterSkip CullCharacterForPicking(const WorldCharacterCull& c)
{
    const CharacterSkip shown = ShownTests(c);
    if (shown != CharacterSkip::None)
        return shown;
    if (!c.playersMount && c.horizontalDistance > CharacterPass::DrawDistance)
        return CharacterSkip::TooFar;
    return CharacterSkip::None;
}

PlayerDrawPlan PlanPlayerDraw(const PlayerDrawInput& in)
{
    // The plan starts with nothing set to true, and each early return relies on that; its opacity
    // may already have changed by then.
    PlayerDrawPlan plan;
    if (!in.playerSwitch || in.freeCamera != 0)
        return plan;
    plan.opacity = in.dead && in.hasDeathPlace ? GhostOpacity : in.skinOpacity;
    if (in.depthPass && plan.opacity < DepthPassMinimum)
        return plan;
    if (!in.hasModel)
        return plan;
    // Comes after the depth pass test, which therefore sees the original opacity, but before the
    // opaque-only test, which sees 0.5.
    if (in.secondTranslucency)
        plan.opacity = GhostOpacity;
    if (in.opaqueOnly && plan.opacity < CharacterPass::OpaqueMinimum)
        return plan;
    plan.nothing = false;
    plan.sizeFactor = in.bodyKind == 1 ? LargeBodyFactor : 1.0f;
    plan.hairStates = !in.opaqueOnly;
    // Each opacity belongs to one kind of pass: 0.85 is drawn in the translucent pass, 0.95 in the
    // other, where it still gets the hidden technique outside depth passes.
    if (in.translucentPass == (plan.opacity < DepthPassMinimum)) {
        plan.drawModel = true;
        plan.hiddenTechnique = !in.depthPass && plan.opacity < 1.0f;
        if (in.cameraMode == 0 && in.bodySwitch) {
            plan.localLights = !in.depthPass && in.hasSun;
            plan.drawParts = true;
            plan.skipHead = true;
        } else if (in.cameraMode == 1) {
            plan.localLights = !in.depthPass && in.hasSun;
            plan.drawParts = true;
        }
        plan.drawName = in.cameraMode == 1 && !in.depthPass && in.nameSwitch;
    }
    // Independent of the pass match above, so the death place can be drawn when the player's model
    // is not.
    plan.drawDeathPlace = in.hasDeathPlace && !in.translucentPass && in.deathTimer > 0.0f;
    return plan;
}
