// The local player's one pending timed action. A check begins it (stage 1),
// the confirm answer Yes moves it to 2, the server's start message times it
// (stage 3) and the completion or an interrupt clears it. Owned by the
// player; main thread under the engine lock.
#pragma once

#include "world/position.h"

#include <cstdint>

struct PlayerActionRecord {
    static constexpr int32_t SkillKind = 3;
    static constexpr int32_t UseKind = -1;
    static constexpr int32_t Requested = 1;
    static constexpr int32_t Confirmed = 2;
    static constexpr int32_t Timing = 3;

    uint8_t active = 0;
    // 3 skill action, -1 use action, 0 when clear.
    int32_t kind = 0;
    // 0 clear, 1 requested, 2 confirmed by the player, 3 timing.
    int32_t stage = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t percentLeft = 0;
    // Skill id (kind 3) or use code (kind -1).
    int32_t action = 0;
    // The action's mode (felling 8, terraform 1-7, plowing 15).
    int32_t value = 0;
    // Felling: the hit tree's sector; gathering: the resource.
    int32_t target = 0;
    // Felling: the hit tree's model and placed instance (not owned).
    const void* treeModel = nullptr;
    const void* treeInstance = nullptr;
    // Where the player stood when the record began.
    YPosition position;
    // Frame seconds until a confirmed action may repeat its request.
    float resendWait = 0.0f;
    // Felling: the hit tree's instance id in its forest (treeInstance is not
    // kept: the forest may move its instances).
    int32_t treeInstanceId = -1;

    void Begin(int32_t kind_, int32_t action_, int32_t value_, const YPosition& where);
    // Stage 3 with the duration, elapsed 0; active, kind and action stay. A
    // duration that is negative or not finite counts as 0 (done at the next
    // advance).
    void StartTimer(float seconds);
    // Adds the frame seconds; percent left = max(0, 100 - trunc(elapsed /
    // duration x 100)) (0 for a zero duration); true once the duration is
    // reached.
    bool Advance(float seconds);
    void Clear() { *this = PlayerActionRecord(); }
    // Active and more than 0.0001 away on x and z (across sectors).
    bool HasMoved(const YPosition& where) const;
};
