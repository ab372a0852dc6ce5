/*
 * Fills a material with default or white values and tints it. SetColour takes Power and extra as
 * its factors, so these must be set first, which the constructor does through SetDefaults.
 */
#include "core/material.h"

YMaterial::YMaterial() : material{}, extra(0.0f)
{
    SetDefaults();
}

void YMaterial::SetDefaults()
{
    material.Diffuse = YColorValue{0.9f, 0.9f, 0.9f, 1.0f};
    material.Ambient = YColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    material.Specular = YColorValue{1.0f, 1.0f, 1.0f, 1.0f};
    material.Emissive = YColorValue{0.0f, 0.0f, 0.0f, 0.0f};
    material.Power = 0.9f;
    extra = 0.3f;
}

void YMaterial::SetWhite()
{
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Power = 0.9f;
    extra = 0.3f;
}

void YMaterial::SetColour(float red, float green, float blue)
{
    // With the defaults, a red of 255 gives diffuse 0.9 and ambient 0.3.
    const float d = material.Power / 255.0f;
    const float a = extra / 255.0f;
    material.Diffuse.r = d * red;
    material.Diffuse.g = d * green;
    material.Diffuse.b = d * blue;
    material.Ambient.r = a * red;
    material.Ambient.g = a * green;
    material.Ambient.b = a * blue;
}
