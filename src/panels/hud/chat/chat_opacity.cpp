/*
 * Converts linearly between handle place and opacity, in reverse: on a track from 32 to 148, 61
 * means 0.75.
 */
#include "panels/hud/chat/chat_opacity.h"

float ChatOpacityOfHandle(float handleTop, float trackStart, float trackEnd)
{
    const float length = trackEnd - trackStart;
    if (length == 0.0f)
        return 1.0f;
    return 1.0f - (handleTop - trackStart) / length;
}

float ChatHandleOfOpacity(float opacity, float trackStart, float trackEnd)
{
    return trackStart + (1.0f - opacity) * (trackEnd - trackStart);
}
