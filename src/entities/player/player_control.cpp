#include "entities/player/player_control.h"

#include "core/math/angles.h"
#include "entities/animation/bone_names.h"
#include "entities/animation/character_animation.h"
#include "entities/player.h"
#include "render/camera.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float FreeCameraTurn = 0.0035f;
constexpr float TiltRate = 0.17453292f;
constexpr int32_t ChargeCoolDown = 600;
constexpr int32_t ChargePhase = 1;
// A hand item of this slot type is thrown: its release reports the
// player's position instead of attacking.
constexpr int32_t ThrownSlotType = 22;
// The eye follows this bone of the skeleton.
const YTextShort EyeBoneName("Bip01 Head");

// The eye bone's place in the model's present pose (the model's frame);
// false without a model or without that bone.
bool EyeBonePosition(const Character* model, YVector3& position)
{
    if (model == nullptr)
        return false;
    const int32_t fixedId = BoneIdFromName(EyeBoneName);
    for (size_t i = 0; i < model->boneIds.size() && i < model->bones.size(); ++i) {
        if (model->boneIds[i] == fixedId) {
            position = model->bones[i].markerPosition;
            return true;
        }
    }
    return false;
}

float WrapTurn(float angle)
{
    angle = std::fmod(angle, TwoPi);
    return angle < 0.0f ? angle + TwoPi : angle;
}

// Whether a slot of the model plays the animation (a number of the model's
// set).
bool SlotPlays(const Character* model, int32_t animation)
{
    if (model == nullptr || animation < 0)
        return false;
    const int32_t key = model->animationSet * 10000 + animation;
    for (const AnimationSlot& slot : model->slots) {
        if (slot.active != 0 && slot.animation != nullptr && slot.animation->id == key)
            return true;
    }
    return false;
}

// Ends the player's looping animations (request 210); withModelFlag marks
// the request as also stopping the model's.
void StopLoops(YorvuPlayer& player, bool withModelFlag)
{
    if (player.links.world != nullptr)
        player.links.world->StopCharacterLoops(player.id, true, 1, withModelFlag ? 1 : 0);
}

// The swing ends: request 211.
void SwingEnd(YorvuPlayer& player)
{
    if (player.links.world != nullptr)
        player.links.world->SendReleaseLoops();
    player.attack.swingActive = 0;
}

// The sector-move thread finished: the next state report says so.
void MarkSectorCrossed(YorvuWorld& world)
{
    if (world.player != nullptr)
        world.player->sectorCrossed = 1;
}

// Steps 1-4 of the control step; false when a charge animation was asked
// for, which ends the step before the movement update.
bool RunAttackInput(YorvuPlayer& player, const YPlayerMouse& mouse, const YPlayerControlSettings& settings)
{
    YPlayerAttack& a = player.attack;
    YPlayerServices& s = *player.links.services;
    // 1. Which attack animations still play.
    const bool first = SlotPlays(player.model.get(), a.animations[0]);
    const bool second = SlotPlays(player.model.get(), a.animations[1]);
    if (!first && !second) {
        a.phase = 0;
        a.swingActive = 0;
    } else if (first && !second) {
        a.swingActive = 0;
    }
    // 2. Cancel.
    if (a.cancel != 0) {
        a.phase = 0;
        a.animations[1] = -1;
        a.swingActive = 0;
        a.charging = 0;
        a.loop = 0;
    }
    // 3. Outside combat mode.
    if (player.combatMode == 0) {
        if (a.loop != 0) {
            player.ClearAnimationFlags();
            StopLoops(player, false);
            if (a.swingActive != 0)
                SwingEnd(player);
        }
        return true;
    }
    // 4.1 Release flags.
    bool release[2] = {false, false};
    const bool mouseCombat = settings.mouseCombat != 0;
    const bool fullCharge = a.chargePercent >= 100.0f && settings.holdFullCharge == 0;
    if (mouseCombat) {
        if (a.swingActive == 0 && a.charging != 0 && (mouse.IsUp(1) || fullCharge))
            release[0] = release[1] = true;
        if (a.swingActive != 0 && mouse.IsUp(0))
            release[0] = release[1] = true;
    } else {
        if (a.phase == 2 && settings.attackKeyHeld == 0 && a.loop != 0) {
            a.charging = 0;
            StopLoops(player, false);
            a.phase = 0;
        }
        release[0] = mouse.IsUp(0);
        release[1] = mouse.IsUp(1);
        if (fullCharge)
            release[0] = release[1] = true;
    }
    // 4.2 A looping attack ends with its hand's release.
    const int32_t hand = a.hand == 1 ? 1 : 0;
    if (a.loop != 0 && release[hand]) {
        a.charging = 0;
        StopLoops(player, false);
    }
    // 4.3 Begin an attack.
    if (mouse.buttons[0] == YPlayerMouse::Pressed)
        s.BeginAttack(0);
    else if (mouse.buttons[1] == YPlayerMouse::Pressed)
        s.BeginAttack(1);
    // 4.4 Swap hands.
    if (a.swapPending != 0 && mouse.buttons[1] == YPlayerMouse::Released) {
        SwingEnd(player);
        StopLoops(player, true);
        player.ClearAnimationFlags();
        a.swapPending = 0;
        a.loop = 1;
        if (mouse.buttons[0] == YPlayerMouse::Held && s.StartAttackAnimation(ChargePhase, a.nextHand)) {
            if (player.model != nullptr && a.animations[0] >= 0)
                player.model->HoldSlots(player.model->animationSet * 10000 + a.animations[0]);
            a.hand = a.nextHand;
            a.phase = 2;
            a.swingCompanion = 1;
        }
    }
    // 4.5 Release a swing.
    if (a.swingActive != 0 && a.releasePending != 0 &&
        (mouseCombat ? mouse.IsUp(0) : settings.attackKeyHeld == 0)) {
        SwingEnd(player);
        StopLoops(player, false);
        player.ClearAnimationFlags();
        a.releasePending = 0;
        if (!(mouseCombat && !mouse.IsDown(1)))
            s.ReleaseAttack(a.hand, false, a.releaseArgument);
    }
    // 4.6 Start the charge animation.
    if (a.charging != 0 && a.swingActive == 0) {
        int32_t animate = a.hand == 1 ? 1 : 0;
        if (mouseCombat || !player.HoldsHandItem())
            animate = 1 - animate;
        const bool started = s.StartAttackAnimation(ChargePhase, animate);
        a.coolDown[animate] = started ? ChargeCoolDown : 0;
        return false;
    }
    return true;
}

} // namespace

void SetPlayerPosition(YorvuPlayer& player, int32_t sector, const YVector3& point)
{
    player.position.Set(sector, point);
    player.position.sector = sector;
    player.previousPosition = player.position;
}

bool UpdatePlayerControl(YorvuPlayer& player, DXCamera& camera, const YPlayerMouse& mouse,
                         const YPlayerControlSettings& settings)
{
    YorvuWorld* world = player.links.world;
    if (world == nullptr || player.links.services == nullptr)
        return false;
    if (world->sendPlayerPosition == nullptr)
        world->sendPlayerPosition = MarkSectorCrossed;

    if (!RunAttackInput(player, mouse, settings))
        return true;

    // 5. Mouse steering.
    int32_t horizontal = 0;
    int32_t vertical = 0;
    const bool middleHeld = mouse.buttons[2] == YPlayerMouse::Held;
    if (settings.screenMode == 2 && (camera.controllerFlags[0] != 0) == middleHeld &&
        (!player.towing || player.requests.forward != 0 || player.requests.backward != 0 ||
         player.requests.autoMove != 0)) {
        horizontal = mouse.dx;
        vertical = mouse.dy;
        if (player.combatMode != 0) {
            horizontal /= 2;
            vertical /= 2;
        }
    }

    // 6. The directional free camera carries the player; else it moves.
    if (settings.freeCameraMode == 2 && settings.hasFollowTarget) {
        SetPlayerPosition(player, settings.followSector, settings.followPoint);
        const float sign = settings.invertMouse != 0 ? -1.0f : 1.0f;
        player.position.pitch =
            std::clamp(player.position.pitch + static_cast<float>(vertical) * FreeCameraTurn * sign, -1.57f, 1.57f);
        player.position.yaw = WrapTurn(player.position.yaw + static_cast<float>(horizontal) * FreeCameraTurn);
        if (player.requests.cameraTiltLeft != 0)
            player.position.roll -= TiltRate * settings.frameSeconds;
        if (player.requests.cameraTiltRight != 0)
            player.position.roll += TiltRate * settings.frameSeconds;
    } else {
        player.cameraYaw = camera.angles.y;
        bool completed = false;
        player.Update(horizontal, camera.angles.x, settings.frameSeconds, &completed);
    }

    // 7. Whole units travelled go to the world's streaming, z first.
    if (player.travelCounterX != 0.0f || player.travelCounterZ != 0.0f) {
        world->MoveWorld(static_cast<int32_t>(player.travelCounterZ), static_cast<int32_t>(player.travelCounterX));
        player.travelCounterX = 0.0f;
        player.travelCounterZ = 0.0f;
    }
    return true;
}

bool UpdatePlayerModel(YorvuPlayer& player, const DXCamera& camera, const YPlayerControlSettings& settings)
{
    YPlayerServices* s = player.links.services;
    if (s == nullptr)
        return false;
    YPlayerAttack& a = player.attack;
    Character* model = player.model.get();
    // 1. Charge values outside combat and during a swing.
    if (player.combatMode == 0) {
        a.charging = 0;
        a.chargePercent = 0.0f;
    }
    if (a.swingActive != 0)
        a.chargePercent = 0.0f;
    if (settings.keepAttackLoop == 0 && a.swingActive == 0)
        a.loop = 0;
    // 2. The model's animations: the script events of the frame, whether
    // the hand objects hide, and the release point of a charge let go.
    bool hideSlot32 = false, hideSlot33 = false, holdEntered = false, releaseEvent = false;
    player.animationEvents.clear();
    if (model != nullptr) {
        model->UpdateAnimations(settings.frameSeconds, &player.animationEvents, &hideSlot32, &hideSlot33,
                                a.charging != 0, &holdEntered, &releaseEvent, true, settings.leadTimeMs);
        model->ComputePose();
    }
    // 3. The charge, timed by the weapon's swing time (hand 0's when the
    // left hand holds it in both hands).
    if (a.charging != 0 && a.wasCharging == 0)
        a.chargeStart = settings.nowSeconds;
    a.wasCharging = a.charging;
    if (a.charging != 0 && a.swingActive == 0) {
        const int32_t hand = player.leftHandGrip == 3 ? 0 : (a.hand == 1 ? 1 : 0);
        const uint32_t ms = player.handSwingMs[hand];
        const float seconds = ms != 0 ? static_cast<float>(ms) / 1000.0f : 1.0f;
        const float full = (seconds - player.stats[2].maximum * 0.01f * 0.15f * seconds) * 1.5f;
        const float percent = full > 0.0f ? (settings.nowSeconds - a.chargeStart) / full * 100.0f : 100.0f;
        a.chargePercent = std::min(100.0f, percent);
    }
    // 4. The model's release event.
    if (releaseEvent) {
        if (a.cancel != 0) {
            SwingEnd(player);
            a.cancel = 0;
        } else if (a.swingActive != 0) {
            SwingEnd(player);
        } else if (a.releaseSuppress == 0) {
            if (player.HandSlotType(YorvuPlayer::HandSlotA) == ThrownSlotType)
                s->SendPlayerOffsetPosition();
            else
                s->SendAttack(a.hand);
        }
        a.charging = 0;
        a.chargePercent = 0.0f;
        a.releaseSuppress = 0;
    }
    // 5-6. The control bar's percent, the hand objects.
    a.chargePercentInt = static_cast<int32_t>(a.chargePercent);
    if (model != nullptr)
        model->HideHandAttachments(hideSlot32, hideSlot33);
    player.animationChanged = 0;
    // 7. The carried effect.
    player.AdvanceEffect(settings.frameSeconds,
                         player.links.world != nullptr ? player.links.world->EffectWind() : nullptr);
    // 8. The eye point.
    const YPosition& p = player.position;
    if (settings.freeCameraMode != 0) {
        player.eyePoint = YVector3(p.x, p.y, p.z);
    } else {
        YVector3 offset(0.0f, 0.94f, 0.0f);
        YVector3 bone;
        if (camera.mode != 1 && EyeBonePosition(model, bone))
            offset = YVector3(bone.x, bone.y + (player.appearance.values[2] != 0 ? 0.1125f : 0.125f), bone.z);
        YMatrix4 m;
        BuildMatrixFromAngles(m, YVector3(0.0f, 0.0f, 0.0f), YVector3(p.pitch, p.yaw, p.roll));
        YVector3 turned;
        m.TransformPoint(turned, offset);
        player.eyePoint = YVector3(p.x + turned.x * player.scale, p.y + turned.y * player.scale,
                                   p.z + turned.z * player.scale);
    }
    // 9. Deferred starts.
    if (player.craftStart != 0 && player.chosenScheme >= 0) {
        s->BeginCraftAction();
        player.craftStart = 0;
    }
    if (player.cookStart != 0) {
        s->BeginCookAction();
        player.cookStart = 0;
    }
    // 10. The steps due this frame and the swing's progress.
    s->RunDueSteps();
    s->UpdateSwing(settings.frameSeconds);
    return true;
}

bool ResetCamera(DXCamera& camera, YorvuPlayer* player, float verticalFov)
{
    camera.moveSpeed = 1.0f;
    camera.rotateSpeed = 0.5f;
    camera.distance = 10.0f;
    camera.SetFieldOfView(verticalFov);
    if (player != nullptr) {
        player->position.pitch = 0.0f;
        player->position.roll = 0.0f;
    }
    return true;
}

void BuildMatrixFromAngles(YMatrix4& out, const YVector3& position, const YVector3& angles)
{
    out.SetIdentity();
    out.m[12] = position.x;
    out.m[13] = position.y;
    out.m[14] = position.z;
    out.RotateX(angles.x);
    out.RotateY(angles.y);
    out.RotateZ(angles.z);
}
