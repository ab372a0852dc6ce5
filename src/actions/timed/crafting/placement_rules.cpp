/*
 * Arithmetic and text building for placing a construction: one function rounds a position in
 * place, the others return a height limit or a finished refusal line, and they share no state.
 */
#include "actions/timed/crafting/placement_rules.h"

#include <algorithm>
#include <cmath>

void RoundPlacement(YPosition& placement, float step)
{
    if (placement.x >= 0.0f && placement.z >= 0.0f) {
        placement.x = std::floor(placement.x + 0.5f);
        placement.z = std::floor(placement.z + 0.5f);
    }
    // A step of 0 or less leaves yaw alone and keeps the division away from 0. With step 15, yaw
    // 22 gives floor(29.5 / 15) x 15 = 15.
    if (step > 0.0f)
        placement.yaw = std::floor((placement.yaw + step * 0.5f) / step) * step;
    placement.y = std::ceil(placement.y * 10.0f) * 0.1f;
}

float ConstructionHeightLimit(float architecture)
{
    // A NaN would pass through std::clamp unchanged, so it is replaced first. A value of 50 gives
    // 20, and 0 gives the lower bound of 2.
    const float value = std::isnan(architecture) ? 0.0f : architecture;
    return std::clamp(0.4f * value, 2.0f, 40.0f);
}

YTextLong BlockerRefusal(const char* name, bool showIds, int32_t id, const YPosition& where)
{
    YTextLong text(name);
    text.Append(" is in the way.");
    if (showIds) {
        text.Append(" ObjectID: ");
        text.AppendInt(id);
        text.Append(" Zone: ");
        text.AppendInt(where.sector);
        text.Append(" X: ");
        text.AppendFloat2(where.x);
        text.Append(" Z: ");
        text.AppendFloat2(where.z);
        text.Append(" Height: ");
        text.AppendFloat2(where.y);
    }
    return text;
}

YTextLong HeightRefusal(const char* prefix, float limit)
{
    YTextLong text(prefix);
    text.AppendFloat2(limit);
    text.Append(" meters off the ground");
    return text;
}
