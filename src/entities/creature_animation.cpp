// A creature's animation from its movement state, its frame conversions and
// its gauge percents. Main thread (the world update and the player's
// movement), under the engine lock.
#include "core/math/numeric.h"
#include "entities/creature.h"
#include "entities/models/animation_rules.h"
#include "world/world.h"

#include <cmath>

// Turns a creature's wanted animation into playback on its model, converts points between its own
// frame and the sector's, and derives its gauge percents. UpdateAnimation compares wantedAnimation
// with playingAnimation, starts or re-times the animation through the world by creature id, then
// records what it started so that the next call can compare again. Callers set wantedAnimation and
// speed first, since both the choice and the playing rate are read from them. The two frame
// conversions undo each other as long as scale is not 0.
void YorvuCreature::UpdateAnimation(YorvuWorld& world)
{
    if (busy != 0)
        return;
    const bool human = appearance.values[AppearanceBodyModel] < 16;
    animationChanged = 0;
    bool restart = wantedAnimation != playingAnimation;
    if (human && idleSwitch != 0) {
        if (model != nullptr)
            model->StopAnimation(startedAnimationKey);
        idleSwitch = 0;
        restart = true;
    }
    const float rate = human ? HumanAnimationSpeed(wantedAnimation, speed, scale)
                             : GetMovementAnimationTimeFactor(appearance.values[AppearanceBodyModel], wantedAnimation,
                                                         scale, speed);
    if (!restart) {
        if (speedChanged != 0) {
            speedChanged = 0;
            world.SetCharacterAnimationSpeed(id, wantedAnimation, rate);
        }
        return;
    }
    animationChanged = 1;
    // The start below passes the rate itself, so a pending speed change is used up here.
    speedChanged = 0;
    const bool looping = IsLoopingActionType(wantedAnimation);
    if (!IsLoopingActionType(playingAnimation) && model != nullptr)
        model->StopAnimation(playingAnimationKey);
    int32_t offset = 0;
    if (!human) {
        const int32_t stopFrame = GetAnimationStopFrame(wantedAnimation);
        // A stop frame of 60 gives a random start frame from 0 to 29, so creatures starting
        // together need not move in step. A stop frame of 0 or 1 would make the modulus 0, hence
        // the test.
        if (stopFrame / 2 > 0)
            offset = static_cast<int32_t>(world.eventRandom.engine() % static_cast<uint32_t>(stopFrame / 2));
    }
    // Animation 0 starts nothing but is still recorded below, so the next call sees no difference.
    if (wantedAnimation != 0)
        world.PlayCharacterAnimationEx(id, wantedAnimation, false, looping ? -1 : 0, !looping, rate, 0.0f, 0.0f,
                                       offset);
    playingAnimation = wantedAnimation;
    playingAnimationKey = startedAnimationKey;
    if (!human) {
        ruleTimers[0] = 0.0f;
        ruleTimers[1] = 0.0f;
    }
}

YVector3 YorvuCreature::LocalToWorld(const YVector3& point) const
{
    const float s = std::sin(position.yaw);
    const float c = std::cos(position.yaw);
    const float x = point.x * scale;
    const float z = point.z * scale;
    // At scale 2 and a yaw of a quarter turn, (0, 0, 1) lands 2 units along +x from the position.
    return YVector3(x * c + z * s + position.x, point.y * scale + position.y, -x * s + z * c + position.z);
}

YVector3 YorvuCreature::WorldToLocal(const YVector3& point) const
{
    const float s = std::sin(position.yaw);
    const float c = std::cos(position.yaw);
    const float x = point.x - position.x;
    const float z = point.z - position.z;
    // With scale 0 the result collapses to the origin instead of dividing by zero.
    const float inverse = scale != 0.0f ? 1.0f / scale : 0.0f;
    return YVector3((x * c - z * s) * inverse, (point.y - position.y) * inverse, (x * s + z * c) * inverse);
}

void YorvuCreature::UpdateGaugePercents()
{
    for (int i = 0; i < 8; ++i) {
        const float maximum = gauges[i][0];
        // A current value of 30 with a maximum of 80 gives 37.5, cut to 37; an overfull gauge
        // stays at 100.
        if (maximum > 0.0f)
            gaugePercents[i] = static_cast<int32_t>(std::fmin(gauges[i][1] / maximum * 100.0f, 100.0f));
    }
    attitudePercent = static_cast<int32_t>(std::fmin(attitude, 100.0f));
}
