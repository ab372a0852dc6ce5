#include "entities/player/player_control.h"

#include "entities/player.h"
#include "render/camera.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float TwoPi = 6.28318531f;
constexpr float FreeCameraTurn = 0.0035f;
constexpr float TiltRate = 0.17453292f;
constexpr int32_t ChargeCoolDown = 600;
constexpr int32_t ChargePhase = 1;

float WrapTurn(float angle)
{
    angle = std::fmod(angle, TwoPi);
    return angle < 0.0f ? angle + TwoPi : angle;
}

bool SlotPlays(const YPlayerModel* model, int32_t animation)
{
    if (model == nullptr || animation < 0)
        return false;
    const int32_t set = model->AnimationSet() * 10000;
    for (int32_t slot = 0; slot < YPlayerModel::SlotCount; ++slot) {
        const int32_t key = model->SlotAnimation(slot);
        if (key >= 0 && key - set == animation)
            return true;
    }
    return false;
}

void StopLoops(YorvuPlayer& player, bool stopModel)
{
    if (player.services.stopCharacterLoops)
        player.services.stopCharacterLoops(stopModel);
}

void SwingEnd(YorvuPlayer& player)
{
    if (player.services.sendSwingEnd)
        player.services.sendSwingEnd();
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
    YPlayerServices& s = player.services;
    // 1. Which attack animations still play.
    const bool first = SlotPlays(player.model, a.animations[0]);
    const bool second = SlotPlays(player.model, a.animations[1]);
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
    if (mouse.buttons[0] == YPlayerMouse::Pressed) {
        if (s.beginAttack)
            s.beginAttack(0);
    } else if (mouse.buttons[1] == YPlayerMouse::Pressed) {
        if (s.beginAttack)
            s.beginAttack(1);
    }
    // 4.4 Swap hands.
    if (a.swapPending != 0 && mouse.buttons[1] == YPlayerMouse::Released) {
        SwingEnd(player);
        StopLoops(player, true);
        player.ClearAnimationFlags();
        a.swapPending = 0;
        a.loop = 1;
        if (mouse.buttons[0] == YPlayerMouse::Held && s.startAttackAnimation &&
            s.startAttackAnimation(ChargePhase, a.nextHand)) {
            if (player.model != nullptr && a.animations[0] >= 0)
                player.model->MarkSlots(player.model->AnimationSet() * 10000 + a.animations[0]);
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
        if (!(mouseCombat && !mouse.IsDown(1)) && s.releaseAttack)
            s.releaseAttack(a.hand, false, a.releaseArgument);
    }
    // 4.6 Start the charge animation.
    if (a.charging != 0 && a.swingActive == 0) {
        int32_t animate = a.hand == 1 ? 1 : 0;
        const bool emptyHands = s.handSlotType ? s.handSlotType() == 0 : true;
        if (mouseCombat || emptyHands)
            animate = 1 - animate;
        const bool started = s.startAttackAnimation && s.startAttackAnimation(ChargePhase, animate);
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
    if (world == nullptr)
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
    YPlayerAttack& a = player.attack;
    YPlayerServices& s = player.services;
    // 1. Charge values outside combat and during a swing.
    if (player.combatMode == 0) {
        a.charging = 0;
        a.chargePercent = 0.0f;
    }
    if (a.swingActive != 0)
        a.chargePercent = 0.0f;
    if (settings.keepAttackLoop == 0 && a.swingActive == 0)
        a.loop = 0;
    // 2. The model's animations.
    bool hideA = false, hideB = false, releaseEvent = false;
    if (player.model != nullptr)
        player.model->UpdateAnimations(settings.frameSeconds, hideA, hideB, releaseEvent);
    // 3. The charge.
    if (a.charging != 0 && a.wasCharging == 0)
        a.chargeStart = settings.nowSeconds;
    a.wasCharging = a.charging;
    if (a.charging != 0 && a.swingActive == 0) {
        const int32_t ms = s.weaponAttackMs ? s.weaponAttackMs(a.hand) : 0;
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
            if (s.handSlotType && s.handSlotType() == 22) {
                if (s.sendPlayerOffsetPosition)
                    s.sendPlayerOffsetPosition();
            } else if (s.sendAttack) {
                s.sendAttack(a.hand);
            }
        }
        a.charging = 0;
        a.chargePercent = 0.0f;
        a.releaseSuppress = 0;
    }
    // 5-6. The control bar's percent, the hand attachments.
    a.chargePercentInt = static_cast<int32_t>(a.chargePercent);
    if (player.model != nullptr)
        player.model->ShowHandAttachments(!hideA, !hideB);
    player.animationChanged = 0;
    // 8. The eye point.
    const YPosition& p = player.position;
    if (settings.freeCameraMode != 0) {
        player.eyePoint = YVector3(p.x, p.y, p.z);
    } else {
        YVector3 offset(0.0f, 0.94f, 0.0f);
        YVector3 bone;
        if (camera.mode != 1 && player.model != nullptr && player.model->EyeBonePosition(bone))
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
        if (s.beginCraftAction)
            s.beginCraftAction();
        player.craftStart = 0;
    }
    if (player.cookStart != 0) {
        if (s.beginCookAction)
            s.beginCookAction();
        player.cookStart = 0;
    }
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
