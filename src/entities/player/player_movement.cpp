// The local player's movement update: countdowns, turning, speed, the jump
// and fall state machine with gravity, integration, the probes' corrections,
// the loaded-area guard and the travel hand-off.
#include "entities/player.h"

#include "core/alert_list.h"
#include "core/client_state.h"
#include "core/math/angles.h"
#include "data/game_data.h"
#include "entities/player/player_reports.h"
#include "net/socket.h"
#include "world/world.h"
#include "world/world_constants.h"

#include <algorithm>
#include <cmath>

namespace {
// A slow frame of 0.5 s therefore moves the player by 0.15 s of travel, which limits how far one
// update can carry them past a wall or a sector edge.
constexpr float MaxStep = 0.15f;          // the physics step never exceeds it
constexpr float Gravity = 9.81f;
constexpr float TurnRate = Pi / 2.0f;     // radians a second with the turn keys
constexpr float MouseTurn = 0.0015f;      // radians per mouse unit
// An eighth of pi, or 22.5 degrees. It limits the turn of one update and is not scaled by time.
constexpr float CombatTurnLimit = 0.3926991f;
constexpr float HeadPitchOffset = 0.17453292f;
// A drop up to this height, such as a step or a slope, does not start the fall state.
constexpr float FallThreshold = 1.5f;
constexpr float TowDepthLimit = 16.0f;
// Applied to both components of a diagonal move, so that it is no faster than a straight one.
constexpr float Diagonal = 0.7071f;

// Each gauge holds its maximum at index 0 and its current value at index 1.
constexpr int32_t EnergyGauge = 2;
constexpr int32_t ExperienceGauge = 3;
constexpr int32_t EncumbranceGauge = 7;

float Skill(const YorvuPlayer& player, int32_t index) { return player.skills[index].GetEffectiveValue(); }

// Corrects by one turn at most, which is enough for the change of a normal update: 6.5 becomes
// about 0.217. The clamp keeps the result in range even for an angle further out.
float WrapAngle(float yaw)
{
    if (yaw > TwoPi)
        yaw -= TwoPi;
    if (yaw < 0.0f)
        yaw += TwoPi;
    return std::clamp(yaw, 0.0f, TwoPi);
}

// Carries x and z that left [0, S) into the neighbouring sector, one step
// at most on each axis.
void StepAcrossEdges(YPosition& p)
{
    // Columns are one sector number apart and rows are WorldWidth apart. With x at -2 the player
    // moves to SectorSize - 2 in the sector numbered one lower.
    if (p.x < 0.0f) {
        p.x += SectorSize;
        p.sector -= 1;
    } else if (p.x >= SectorSize) {
        p.x -= SectorSize;
        p.sector += 1;
    }
    if (p.z < 0.0f) {
        p.z += SectorSize;
        p.sector -= WorldWidth;
    } else if (p.z >= SectorSize) {
        p.z -= SectorSize;
        p.sector += WorldWidth;
    }
}

// The weapon offset of the ground animations in combat mode.
int32_t WeaponOffset(int32_t slotType)
{
    switch (slotType) {
    case 20:
        return 1050;
    case 21:
        return 1100;
    case 22:
        return 1250;
    case 23:
    case 24:
        return 1150;
    case 32:
    case 33:
        return 1200;
    default:
        return 1000;
    }
}

// The jump animation of state 1, or the fall animation of a drop (fall set):
// sprinting, else by the first held direction; -1 keeps the current one.
int32_t GaitAnimation(const YorvuPlayer& p, bool fall)
{
    // The directions follow the base in steps of three: forward, backward, left, right. A running
    // fall backward is 36 + 3 = 39, and a walking jump to the left is 23 + 6 = 29. Forward wins
    // when several keys are held.
    const YMovementRequests& k = p.requests;
    if (p.sprinting != 0)
        return fall ? 48 : 47;
    const int32_t base = p.running != 0 ? (fall ? 36 : 35) : (fall ? 24 : 23);
    if (k.forward != 0)
        return base;
    if (k.backward != 0)
        return base + 3;
    if (k.strafeLeft != 0)
        return base + 6;
    if (k.strafeRight != 0)
        return base + 9;
    if (p.running != 0 && fall)
        return -1;
    return fall ? 21 : 20;
}

} // namespace

// Three clocks are in use: the countdowns take the full dt, the motion takes `step`, which is
// capped, and gravity takes the frame timer's own seconds. `completed` becomes true at the end of
// the update or in the immobilised case; the other early returns leave it false.
void YorvuPlayer::Update(int32_t mouseDx, float cameraPitch, float dt, bool* completed)
{
    if (completed != nullptr)
        *completed = false;
    YorvuWorld* world = links.world;
    YPlayerServices* services = links.services;
    if (world == nullptr || services == nullptr)
        return;
    const YPlayerSettings& settings = links.settings;
    const bool freeCamera = settings.freeCameraMode == 1 || settings.freeCameraMode == 2;

    // 1-5. Countdowns and the animation speed.
    if (unconscious != 0 && deathMarker == nullptr)
        return;
    // The countdown stands still while deathTimer is not 0. The seconds are rounded up, so 12.3
    // shows as 13 and 0 appears just when the time is really over.
    if (bodyTime > 0.0f && deathTimer == 0.0f) {
        bodyTime = std::max(0.0f, bodyTime - dt);
        reviveSeconds = static_cast<int32_t>(std::ceil(bodyTime));
    }
    // Runs out once: after the quit request the timer is no longer above 0, so later updates skip
    // the block. The request is sent before the connection state changes and the window loop is
    // told to quit.
    if (logoutTimer > 0.0f) {
        logoutTimer -= dt;
        if (logoutTimer <= 0.0f) {
            const QuitRequest quit = MakePlayerQuitRequest("direct from timer", 1);
            if (links.socket != nullptr)
                links.socket->Send(&quit);
            if (links.clientState != nullptr)
                links.clientState->SetConnectionState(YClientState::ConnectionQuitSent);
            services->PostQuit();
        }
    }
    unstuckCooldown = std::max(0.0f, unstuckCooldown - dt);
    // Each point of busyId slows the animations by 0.0075: 40 gives 0.7, and from 100 on the speed
    // stays at 0.25.
    animationSpeed = busyId < 1 ? 1.0f : std::clamp(1.0f - 0.0075f * static_cast<float>(busyId), 0.25f, 1.0f);

    // 6. The physics step.
    const float step = std::min(dt, MaxStep);
    // Kept before anything moves the player. The collision, the world-border restore and the
    // travel counters below measure from it.
    previousPosition = position;

    // 7. Immobilised.
    if (HasCondition(62) && movementState == 0) {
        // actionState 30 marks that combat and auto-move have already been ended, so this happens
        // on the first immobilised update and not on each one.
        if (actionState != 30) {
            services->ExitCombatMode();
            requests.autoMove = 0;
            actionState = 30;
        }
        wantedAnimation = swimming != 0 ? 51 : 81;
        RunAnimationUpdate();
        if (completed != nullptr)
            *completed = true;
        // The server is still told of the player's state, since this return skips the report at
        // the end of the update.
        SyncToServer(step);
        return;
    }

    // 8-9. Timers, and a timed action's animation.
    AdvanceUseTimer(step);
    if (emoteDuration > 0.0f) {
        emoteElapsed += step;
        if (emoteElapsed >= emoteDuration) {
            emote = 0;
            emoteElapsed = 0.0f;
            emoteDuration = 0.0f;
        }
    }
    // While a timed action runs, the update stops here: no turning, no motion and no gravity, just
    // the action and the server report.
    if (busy != 0) {
        services->AdvanceAction(step);
        SyncToServer(step);
        return;
    }

    // 10. Head pitch: the model's upper body leans by it.
    headPitch = combatMode != 0 ? cameraPitch - HeadPitchOffset : 0.0f;
    // Outside combat the lean is set to 0, which straightens the model again after combat ends.
    if (model != nullptr)
        model->leanAngle = headPitch;

    // 11. Turning.
    const float turnScale = settings.freeCameraTurnScaling != 0 ? settings.cameraTurnSpeed : 1.0f;
    // Left wins over right, and a turn key wins over the mouse and over the combat turning below.
    if (requests.turnLeft != 0) {
        position.yaw -= step * TurnRate * turnScale;
    } else if (requests.turnRight != 0) {
        position.yaw += step * TurnRate * turnScale;
    } else if (combatMode != 0) {
        // The difference is brought into -pi to pi so the body turns toward the camera the shorter
        // way round.
        float d = cameraYaw - position.yaw;
        while (d > Pi)
            d -= TwoPi;
        while (d < -Pi)
            d += TwoPi;
        // Mouse motion softens the turn: no motion keeps it whole, 3 units give 0.7, and 5 or more
        // give 0.5. With a difference of 1.0 and 3 units the turn is 0.3927 * 0.7, about 0.275. It
        // cannot exceed the difference, so it does not overshoot.
        const float damping = 1.0f - static_cast<float>(std::min(std::abs(mouseDx), 5)) / 10.0f;
        const float turn = std::min(std::abs(d), CombatTurnLimit) * damping;
        position.yaw += d < 0.0f ? -turn : (d > 0.0f ? turn : 0.0f);
    } else {
        position.yaw += static_cast<float>(mouseDx) * MouseTurn;
    }
    position.yaw = WrapAngle(position.yaw);

    // 12. Derived keys.
    const bool forwardKey = requests.forward != 0;
    running = (requests.walk == 0 && requests.walkToggle == 0) ? 1 : 0;
    sprinting = requests.sprint != 0 ? 1 : 0;
    // The player's own forward key was saved in forwardKey just above, because auto-move
    // overwrites the request here and the backward step must tell the two apart.
    if (requests.autoMove != 0)
        requests.forward = 1;

    // 13. Speed.
    const float previousSpeed = speed;
    const bool strafing = requests.strafeLeft != 0 || requests.strafeRight != 0;
    if (freeCamera) {
        speed = settings.cameraMoveSpeed;
    } else {
        const float energyMax = gauges[EnergyGauge][0];
        const float energy = gauges[EnergyGauge][1];
        if (swimming == 0) {
            // With a maximum of 100, an energy of 40 still allows running but not sprinting, and
            // 20 leaves walking.
            if (energy < energyMax * 0.5f)
                sprinting = 0;
            if (energy < energyMax * 0.25f)
                running = sprinting = 0;
            // On land, -100 is the one value of busyId that permits running or sprinting; with
            // another value the player walks.
            if (busyId != -100)
                running = sprinting = 0;
            if (requests.backward != 0 || strafing)
                sprinting = 0;
        } else {
            // In water low energy limits the speed just when the current value of gauge 3 is also
            // 0.
            const bool noExperience = gauges[ExperienceGauge][1] == 0.0f;
            if (energy < energyMax * 0.5f && noExperience)
                sprinting = 0;
            if (energy < energyMax * 0.25f && noExperience)
                running = sprinting = 0;
            if (strafing)
                running = 0;
            if (requests.backward != 0 || strafing)
                sprinting = 0;
        }
        const bool anyKey = requests.forward != 0 || requests.backward != 0 || strafing;
        float s = 0.0f;
        if (mountId != 0) {
            // v lies between 0 and 100. At 50 the mount makes about 11.33 at speed and 2.33 at a
            // walk. It goes forward only: the backward key, or no forward request, gives 0.
            const float v =
                std::clamp(stats[2].maximum * 0.25f + stats[5].maximum * 0.25f + Skill(*this, 84) * 0.5f, 0.0f, 100.0f);
            s = (running != 0 || sprinting != 0) ? 8.5f + 2.0f * 0.028333334f * v : 2.0f + 0.006666667f * v;
            if (requests.backward != 0)
                s = 0.0f;
            if (strafing)
                s *= 0.5f;
            if (requests.forward == 0)
                s = 0.0f;
        } else {
            // Half of the swimming skill (91) or the land skill (85) is added to the maximum of
            // stat 2. At v = 100 a sprint is about 11.33, a run 6.0 and a walk 2.67, before the
            // reductions below.
            const float v = Skill(*this, swimming != 0 ? 91 : 85) * 0.5f + stats[2].maximum;
            s = sprinting != 0 ? 8.5f + 0.028333334f * v : (running != 0 ? 4.5f + 0.015f * v : 2.0f + 0.006666667f * v);
            if (requests.backward != 0)
                s *= 0.5f;
            if (strafing)
                s *= combatMode != 0 ? 0.5f + Skill(*this, 3) * 0.005f : 0.5f;
            if (!anyKey)
                s = 0.0f;
            const float loadMax = gauges[EncumbranceGauge][0];
            if (loadMax > 0.0f) {
                // A load up to a quarter of the maximum costs nothing. At half load e is 0.3325
                // and the speed falls to about 75 percent; at full load about 25 percent is left.
                // A maximum of 0 skips the division.
                const float e = std::clamp((gauges[EncumbranceGauge][1] / loadMax - 0.25f) * 1.33f, 0.0f, 1.0f);
                s *= 1.0f - 0.75f * e;
            }
            // The current energy scales the speed between 0.8 at 0 and 1.0 at 100; 50 gives 0.9.
            s *= 0.8f + 0.2f * energy / 100.0f;
        }
        // groundSurface is what the previous update left, since the ground is probed further down.
        if (swimming == 0 && links.gameData != nullptr)
            s *= links.gameData->GetSurfaceSpeedFactor(static_cast<int32_t>(groundSurface));
        // Replaces the computed speed, reductions included. It does not move the player by itself:
        // the velocity below still needs a direction key.
        if (settings.offline != 0 && settings.gmSpeed != 0.0f)
            s = settings.gmSpeed;
        speed = s;
    }
    speedChanged = speed != previousSpeed ? 1 : 0;

    // 14. The movement state machine.
    if (movementState == 4) {
        // The states are tested in the order 4, 3, 5 or 6, 2, 1, 0, so a jump cannot run through
        // several stages in one update: 1 becomes 2 now, and 2 is handled on the next call. State
        // 4 is the exception, as the airborne block below already sees it as 5. Reordering the
        // blocks would change this timing.
        jumpTimer = 0.0f;
        movementState = 5;
        if (links.gameData != nullptr)
            wantedAnimation = links.gameData->GetJumpInAirAnimation(wantedAnimation);
    }
    if (movementState == 3) {
        // The lower limit of 1 keeps the division for j valid when the stat's current value is 0.
        const float m = std::max(1.0f, stats[2].current);
        const float s = Skill(*this, 83) / 100.0f;
        const float loadMax = gauges[EncumbranceGauge][0];
        const float e = loadMax > 0.0f ? 1.0f - std::min(gauges[EncumbranceGauge][1] / loadMax, 1.0f) : 1.0f;
        const float b = BodyMassValue();
        // j is the jump's quality, at most 1. With no load, skill 83 at 50, stat 2 at its maximum
        // and a body mass value of 21.7, it is 0.5 + 0.1 + 0 = 0.6.
        const float j = std::min(1.0f, e * s + 0.1f * stats[2].maximum / m + 0.1f * (1.0f - b / 21.7f));
        if (wantedAnimation == 20) {
            velocity.x = 0.0f;
            velocity.z = 0.0f;
            // The speed that reaches a given height is the root of 2 * 9.81 * height. The height
            // runs from 0.3 at j = 0 to 1.3 at j = 1, which gives about 2.43 and 5.05.
            velocity.y = std::sqrt(19.62f * (1.3f * j + 0.3f * (1.0f - j)));
        } else {
            float base = 2.0f, top = 3.0f, nearReach = 1.375f, farReach = 3.203f;
            if (wantedAnimation == 47) {
                base = 8.5f, top = 12.75f, nearReach = 2.32f, farReach = 8.95f;
            } else if (running != 0) {
                base = 4.5f, top = 6.75f, nearReach = 1.524f, farReach = 5.819f;
            }
            // w tells where the speed lies within the gait's range. A run at 5.625 is halfway
            // between 4.5 and 6.75, so w is 0.5; with j = 1 the reach is halfway between the near
            // and far values, about 3.67.
            const float w = std::clamp((speed - base) / (top - base), 0.0f, 1.0f);
            const float k = j * w;
            const float reach = k * farReach + (1.0f - k) * nearReach;
            // On level ground the flight covers 2 * u * 0.4663u / gravity, so this is the
            // horizontal speed u that lands at `reach`. For 3.67 it is about 6.21, with an upward
            // speed of 2.90.
            const float u = std::sqrt(reach * Gravity / 0.9326f);
            const float length = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z);
            // Without horizontal motion there is no direction to scale, and dividing by the length
            // would fail.
            if (length > 1.1920929e-07f) {
                velocity.x = velocity.x / length * u;
                velocity.z = velocity.z / length * u;
            }
            velocity.y = 0.4663f * u;
        }
        // Kept apart from velocity because the airborne steps rebuild x and z from it on each
        // update.
        launchVelocity = YVector3(velocity.x, 0.0f, velocity.z);
        jumpTimer = 0.0f;
        movementState = 4;
    }
    if (movementState == 5 || movementState == 6) {
        // In the air the keys add half the speed to the launch velocity and do not replace it, so
        // the player can steer the jump but keeps its momentum.
        float side = static_cast<float>(requests.strafeRight - requests.strafeLeft) * speed * 0.5f;
        float ahead = static_cast<float>(requests.forward - requests.backward) * speed * 0.5f;
        if (side != 0.0f && ahead != 0.0f) {
            side *= Diagonal;
            ahead *= Diagonal;
        }
        velocity.x = std::sin(position.yaw) * ahead + std::sin(position.yaw + Pi / 2.0f) * side + launchVelocity.x;
        velocity.z = std::cos(position.yaw) * ahead + std::cos(position.yaw + Pi / 2.0f) * side + launchVelocity.z;
    }
    if (movementState == 2) {
        jumpTimer += step;
        // A standing jump waits 0.6 s for its crouch before leaving the ground; the others leave
        // almost at once.
        if (jumpTimer >= (wantedAnimation == 20 ? 0.6f : 0.01f))
            movementState = 3;
    }
    if (movementState == 1) {
        jumpTimer = 0.0f;
        jumpStartHeight = position.y;
        int32_t animation = GaitAnimation(*this, false);
        if (combatMode != 0)
            animation += 1000;
        wantedAnimation = animation;
        movementState = 2;
    }
    float ahead = 0.0f;
    if (movementState == 0) {
        // Standing still keeps a wanted animation up to 5, and a higher one falls back to 1. The
        // event animation and then the swimming one override it, and the direction keys below
        // override those.
        int32_t animation = wantedAnimation <= 5 ? wantedAnimation : 1;
        if (eventState != 0)
            animation = eventState;
        if (swimming != 0)
            animation = 51;
        if ((requests.forward != 0 || requests.backward != 0) && strafing)
            speed *= Diagonal;
        float side = 0.0f;
        if (requests.forward != 0) {
            ahead = speed;
            if (swimming == 0)
                animation = sprinting != 0 ? 19 : (running != 0 ? 15 : 11);
            else
                animation = (running != 0 || sprinting != 0) ? 65 : 61;
        }
        if (requests.backward != 0) {
            // With the real forward key also held the two cancel and the player stands. Under
            // auto-move alone the backward key wins and the player moves back.
            if (forwardKey) {
                ahead = 0.0f;
                animation = swimming != 0 ? 51 : 1;
            } else {
                ahead = -speed;
                const bool fast = running != 0 || sprinting != 0;
                if (swimming != 0)
                    animation = fast ? 66 : 62;
                else
                    animation = fast ? 16 : 12;
                if (fast)
                    sprinting = 0;
            }
        }
        if (requests.strafeRight != 0 && mountId == 0) {
            side = speed;
            // Sideways animations replace the forward one, but while moving backward the backward
            // animation stays.
            if (ahead >= 0.0f) {
                const bool fast = running != 0 || sprinting != 0;
                animation = swimming != 0 ? 64 : (fast ? 18 : 14);
                if (fast)
                    sprinting = 0;
            }
        }
        if (requests.strafeLeft != 0 && mountId == 0) {
            // Subtracting lets left and right cancel when both are held; the motion is then 0
            // although the left animation is chosen.
            side -= speed;
            if (ahead >= 0.0f) {
                const bool fast = running != 0 || sprinting != 0;
                animation = swimming != 0 ? 63 : (fast ? 17 : 13);
                if (fast)
                    sprinting = 0;
            }
        }
        // Yaw 0 faces +z, and the right-hand side, a quarter turn further, is +x.
        velocity.x = std::sin(position.yaw) * ahead + std::sin(position.yaw + Pi / 2.0f) * side;
        velocity.z = std::cos(position.yaw) * ahead + std::cos(position.yaw + Pi / 2.0f) * side;
        const int32_t offset = WeaponOffset(LargerHandSlotType());
        // A run forward (15) becomes 1115 in combat with slot type 21, or 115 outside combat when
        // busyId is above -100. Swimming animations take no offset.
        if (swimming == 0) {
            if (combatMode != 0)
                animation += offset;
            else if (busyId > -100)
                animation += 100;
        }
        wantedAnimation = animation;
        // Once the player stands, the walking, running and sprinting animations are stopped in
        // their plain and combat forms, or they could go on playing under the idle one. With
        // animation set 2 and offset 1000 these are 20011 to 20019 and 21011 to 21019.
        if (ahead == 0.0f && side == 0.0f && settings.offline == 0 && model != nullptr) {
            const int32_t set = model->animationSet * 10000;
            for (int32_t n = 11; n <= 19; ++n) {
                model->StopAnimation(set + n);
                model->StopAnimation(set + n + offset);
            }
        }
    }
    if (freeCamera) {
        if (requests.cameraTiltLeft != 0)
            position.roll -= 0.17453292f * step;
        if (requests.cameraTiltRight != 0)
            position.roll += 0.17453292f * step;
        const float vertical = requests.cameraUp != 0 ? speed : (requests.cameraDown != 0 ? -speed : 0.0f);
        // Looking up or down shortens the horizontal motion by the pitch's cosine. Mode 1 rises
        // and sinks by its keys, while mode 2 takes the vertical part from the view direction and
        // the forward speed.
        const float c = std::cos(-cameraPitch);
        velocity.x *= c;
        velocity.z *= c;
        velocity.y = settings.freeCameraMode == 1 ? vertical : std::sin(-cameraPitch) * ahead;
    }

    // 15-16. Slope, and the landing.
    bool canLand = true;
    bool supportedAbove = false;
    if (!freeCamera)
        supportedAbove = ProbeSlope(canLand);
    if (movementState == 7 && canLand) {
        // The landing state holds the player in place until its animation has run its length, then
        // returns to state 0. jumpTimer was reset at touchdown, so it measures the landing alone.
        velocity.x = 0.0f;
        velocity.z = 0.0f;
        jumpTimer += step;
        const float duration = GetAnimationDuration(wantedAnimation);
        if (jumpTimer >= duration) {
            movementState = 0;
            wantedAnimation = 1;
        }
    }

    // 17. Gravity, by the frame's own time.
    if (!freeCamera) {
        const float before = velocity.y;
        velocity.y -= Gravity * links.frameSeconds;
        // The upward speed turns negative at the top of the jump, so the fall height is measured
        // from there and not from the take-off.
        if ((movementState == 5 || movementState == 6) && before >= 0.0f && velocity.y < 0.0f)
            jumpStartHeight = position.y;
    }

    // 18. The loaded-area guard.
    const int32_t slot = world->FindGridSlot(position.sector);
    if (slot >= 0) {
        // The loaded sectors form a grid of three by three. With a view distance of 160 the player
        // is held 180 units from the grid's outer edge, so the view does not reach past it. Just
        // the outward part of the velocity is removed; moving back in stays possible.
        const float margin = static_cast<float>(settings.viewDistance + 20);
        const int32_t column = slot % 3;
        const int32_t row = slot / 3;
        if (column == 0 && velocity.x < 0.0f && position.x < margin)
            velocity.x = 0.0f;
        if (column == 2 && velocity.x > 0.0f && position.x > SectorSize - margin)
            velocity.x = 0.0f;
        if (row == 0 && velocity.z < 0.0f && position.z < margin)
            velocity.z = 0.0f;
        if (row == 2 && velocity.z > 0.0f && position.z > SectorSize - margin)
            velocity.z = 0.0f;
    }

    // 19. Towing into deep water.
    if (!supportedAbove && towing) {
        // Depth is tested at the place this step would reach, so the player stops before entering
        // the deep water. The vertical velocity is left alone.
        YPosition next = position;
        next.x += velocity.x * step;
        next.z += velocity.z * step;
        NormalizePosition(next.sector, next.x, next.z);
        const float depth = world->GetWaterLevel(next.sector, next.x, next.z) -
                            world->GetTerrainHeightXZ(next.sector, next.x, next.z);
        if (depth > TowDepthLimit) {
            if (links.alerts != nullptr) {
                YTextLong text("This water is too deep: ");
                text.AppendFloat2(depth);
                text.Append(" meters");
                links.alerts->ShowAlert(text.c_str(), 1000, true);
            }
            velocity.x = 0.0f;
            velocity.z = 0.0f;
        }
    }

    // 20. Integrate.
    position.x += velocity.x * step;
    position.y += velocity.y * step;
    position.z += velocity.z * step;
    // The carry must come before the ground probes, which then get coordinates inside the
    // position's own sector.
    StepAcrossEdges(position);

    // 21. Ground and collision.
    if (!freeCamera) {
        // The old swimming state is saved before it is cleared. The probes below determine it
        // again, and the landing code then reads the new value.
        wasSwimming = swimming;
        swimming = 0;
        wading = 0;
        float drop = 0.0f;
        bool onObject = false;
        bool supported = ProbeGround(drop, onObject);
        const bool moved = position.sector != previousPosition.sector || position.x != previousPosition.x ||
                           position.z != previousPosition.z;
        if (settings.collisionOff == 0 && moved) {
            CollideAndSlide(previousPosition, position);
            // The collision may have shifted the player, so the ground is probed a second time at
            // the corrected place.
            supported = ProbeGround(drop, onObject);
        }
        if (!supported) {
            // Walking off an edge starts a fall from state 0 only, and not while mounted. The
            // height is noted here because no jump recorded it. A result of -1 keeps the present
            // animation.
            if (movementState == 0 && drop > FallThreshold && mountId == 0) {
                jumpStartHeight = position.y;
                movementState = 6;
                const int32_t animation = GaitAnimation(*this, true);
                if (animation >= 0)
                    wantedAnimation = animation;
            }
        } else {
            if (movementState == 5 || movementState == 6) {
                // The fall height is start minus landing, so a top at 12 and ground at 9 report 3.
                // The report needs the state before it changes to 7 or 0 below.
                if (links.clientState != nullptr && links.clientState->HasEnteredWorld())
                    services->SendPlayerReport83(jumpStartHeight - position.y, movementState);
                if (swimming == 0) {
                    if (!IsMoveKeyActive()) {
                        wantedAnimation = combatMode != 0 ? 1021 : 21;
                        velocity = YVector3(0.0f, 0.0f, 0.0f);
                    } else {
                        // The launch velocity must be copied here, before it is cleared at the end
                        // of this block.
                        velocity = launchVelocity;
                    }
                    if (links.gameData != nullptr)
                        wantedAnimation = links.gameData->GetJumpLandAnimation(wantedAnimation);
                    jumpTimer = 0.0f;
                    movementState = 7;
                } else {
                    movementState = 0;
                }
            }
            // Gravity is added on each update, even when standing, so the vertical speed is
            // cleared whenever there is support; otherwise it would build up.
            velocity.y = 0.0f;
            launchVelocity = YVector3(0.0f, 0.0f, 0.0f);
        }
        const int32_t column = SectorColumn(position.sector);
        const int32_t row = SectorRow(position.sector);
        // The outermost ring of sectors cannot be entered: the sector, x and z return to the
        // update's start, while the height keeps its new value.
        if (column == 0 || row == 0 || column == WorldWidth - 1 || row == WorldWidth - 1) {
            position.sector = previousPosition.sector;
            position.x = previousPosition.x;
            position.z = previousPosition.z;
        }
        if (standingOnObject)
            groundSurface = 150;
    }

    // 22. What the player stands in.
    ProbeTouchedObjects();

    // 23. Travel: whole units go to the streaming counters.
    const YVector3 moved = position.Difference(previousPosition);
    // The difference takes the sectors into account, so crossing an edge counts as the short
    // distance actually moved. Fractions carry over: 0.6 and then 0.7 make 1.3, which adds 1 to
    // the counter and keeps 0.3. Negative travel rounds toward zero in the same way.
    travelFraction[0] += moved.x;
    travelFraction[1] += moved.y;
    travelFraction[2] += moved.z;
    for (int32_t axis : {0, 2}) {
        float& fraction = travelFraction[axis];
        float& counter = axis == 0 ? travelCounterX : travelCounterZ;
        if (fraction >= 1.0f) {
            const float whole = std::floor(fraction);
            counter += whole;
            fraction -= whole;
        } else if (fraction <= -1.0f) {
            const float whole = std::ceil(fraction);
            counter += whole;
            fraction -= whole;
        }
    }

    // 24-26. Bounds, mode, action, animation and the reports.
    ComputeWorldBounds();
    UpdateMoveMode();
    services->AdvanceAction(step);
    // busy was 0 at step 9, so a nonzero value here means that something in this update began a
    // timed action, and its animation is not overwritten.
    if (busy == 0)
        RunAnimationUpdate();
    world->placementPlayer.position = position;
    world->placementPlayer.scale = scale;
    world->placementPlayer.heightValue = static_cast<float>(appearance.values[16]);
    // The report comes after the collision and border corrections, so it is made from the final
    // position of this update.
    SyncToServer(step);
    AlignToTerrain(*world);
    if (completed != nullptr)
        *completed = true;
}

void YorvuPlayer::RunAnimationUpdate()
{
    // The world is tested again here because the method reads the links itself and does not depend
    // on Update's own check.
    if (links.world != nullptr)
        UpdateAnimation(*links.world);
}
