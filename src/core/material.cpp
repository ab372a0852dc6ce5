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
