/*
 * Holds the course of one pending action: Begin stores what was asked and where, StartTimer arms
 * the countdown, Advance runs it, and HasMoved compares a position with the stored one.
 */
#include "actions/timed/player_action_record.h"

#include <algorithm>
#include <cmath>

void PlayerActionRecord::Begin(int32_t kind_, int32_t action_, int32_t value_, const YPosition& where)
{
    active = 1;
    stage = Requested;
    kind = kind_;
    action = action_;
    value = value_;
    // target and the tree fields are not reset here; a caller that needs them sets them itself.
    position.Assign(where);
    resendWait = 0.0f;
}

void PlayerActionRecord::StartTimer(float seconds)
{
    stage = Timing;
    duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    elapsed = 0.0f;
    percentLeft = 100;
}

bool PlayerActionRecord::Advance(float seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0f)
        elapsed += seconds;
    if (!(duration > 0.0f)) {
        percentLeft = 0;
        return true;
    }
    // The cap at 200 keeps the cast to int in range when the duration is tiny. 1.5 s of 2 s gives
    // 75, so 25 percent are left.
    const float done = std::min(elapsed / duration * 100.0f, 200.0f);
    percentLeft = std::max(0, 100 - static_cast<int32_t>(done));
    return elapsed >= duration;
}

bool PlayerActionRecord::HasMoved(const YPosition& where) const
{
    return active != 0 && position.HorizontalDistance(where) > 0.0001f;
}
