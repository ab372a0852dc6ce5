/*
 * Turns random draws into a gradually changing wind vector: Start sets the first targets, and each
 * Update blends angle and strength towards them, then scales the unit heading by the strength.
 */
#include "environment/weather/precipitation_wind.h"

#include "environment/weather/precipitation_random.h"

#include <algorithm>
#include <cmath>

void PrecipitationWind::Start()
{
    targetStrength = RandomUnit() * maximumStrength;
    PickHeading();
}

void PrecipitationWind::PickHeading()
{
    // This has to run before the blend is reset, or the angle would jump: from 0 towards 0.4 at
    // blend 0.5 it commits 0.2.
    committedHeading = committedHeading + (targetHeading - committedHeading) * headingBlend;
    headingBlend = 0.0f;
    headingAngle = committedHeading;
    targetHeading = committedHeading + RandomHalf() * headingSpread;
}

void PrecipitationWind::Update(float dt)
{
    // k is 1 at 30 updates a second, so a heading rate of 0.2 finishes its blend in 5 such steps.
    const float k = dt * 30.0f;
    headingBlend = std::min(1.0f, headingBlend + headingRate * k);
    headingAngle = committedHeading + (targetHeading - committedHeading) * headingBlend;
    // (0, 0, 1) turned about y.
    heading = YVector3(std::sin(headingAngle), 0.0f, std::cos(headingAngle));
    if (RandomUnit() < 0.01f)
        PickHeading();
    strengthBlend = std::min(1.0f, strengthBlend + strengthRate * k);
    const float strength = startStrength + (targetStrength - startStrength) * strengthBlend;
    wind = YVector3(heading.x * strength, heading.y * strength, heading.z * strength);
}
