/*
 * Prepares a carried light's record: the constructor leaves a dark point light, and Set fills in
 * colour and reach when the range is positive.
 */
#include "render/lights/entity_light.h"

#include <cstring>

EntityLight::EntityLight()
{
    bounds.Reset();
    std::memset(&light, 0, sizeof light);
    light.Type = PointLight;
    light.Falloff = 1.0f;
    light.Attenuation0 = 0.0f;
    light.Attenuation1 = 1.0f;
    light.Attenuation2 = 0.0f;
}

void EntityLight::Set(uint32_t newOwner, uint8_t newKind, float newDayFactor, float range,
                      float red, float green, float blue, float, float newFade)
{
    // Written as a negated test so that a NaN range also turns the light off.
    if (!(range > 0.0f)) {
        on = false;
        return;
    }
    owner = newOwner;
    kind = newKind;
    dayFactor = newDayFactor;
    light.Range = range;
    fade = newFade;
    // Only the linear term is in use, so at full range the light falls to 1/5: a range of 50 gives
    // 0.1 a unit, and 0.1 x 50 = 5.
    light.Attenuation1 = 5.0f / range;
    light.Diffuse = {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
    light.Ambient = {0.05f * red / 255.0f, 0.05f * green / 255.0f, 0.05f * blue / 255.0f, 1.0f};
    light.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    on = true;
}
