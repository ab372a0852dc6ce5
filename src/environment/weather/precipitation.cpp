/*
 * Passes weather changes and queries to the simulation under the object's lock, and frame updates
 * without it; the effect's name table and macro choice stand beside them.
 */
#include "environment/weather/precipitation.h"

// Indexed by PrecipitationName, so both orders must match. A name left out would still compile,
// shifting later ones and leaving a null at the end.
const char* const PrecipitationNames[static_cast<int32_t>(PrecipitationName::Count)] = {
    "colorTex", "backBuffer", "offset", "strength", "lightDir", "density", "view", "proj", "viewProj", "SMmat",
    "EyeVector", "InvView", "Ambient", "RainParam", "RainDir", "size", "positions", "splash", "RainNew",
    "RainNewRef", "SnowNew", "Splashes", "SplashesRef"};

DXMacroList PrecipitationMacros(bool fetch4, bool depthTexture)
{
    if (fetch4)
        return {{"FETCH4", "1"}};
    if (depthTexture)
        return {{"NVHACK", "1"}};
    return {};
}

void DXPrecipitation::SetWeather(int32_t weather)
{
    YScopedLock hold(lock);
    simulation.SetWeather(weather);
}

int32_t DXPrecipitation::Kind()
{
    YScopedLock hold(lock);
    return simulation.kind;
}

void DXPrecipitation::Update(float frameSeconds, const YVector3& playerPosition, const DXCamera& sceneCamera)
{
    camera = sceneCamera;
    simulation.Update(frameSeconds, playerPosition);
}
