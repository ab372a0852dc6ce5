// A coloured point light carried by an object or a character. The world
// keeps a list of them; the object passes pick the nearest active ones.
//
// Platform-free: the light record has the device's light layout.
#pragma once

#include "core/material.h"
#include "core/math/bounding_volume.h"
#include "core/math/vector3.h"

#include <cstdint>

// The device's light record, laid out as the device takes it.
//   +0 type (1 point, 2 spot, 3 directional)   +4 diffuse   +20 specular
//   +36 ambient   +52 position   +64 direction   +76 range   +80 falloff
//   +84 attenuation0..2   +96 theta   +100 phi
struct YLightRecord {
    uint32_t Type;
    YColorValue Diffuse;
    YColorValue Specular;
    YColorValue Ambient;
    float Position[3];
    float Direction[3];
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

static_assert(sizeof(YLightRecord) == 104, "light record is 26 words");

class EntityLight {
public:
    static constexpr uint32_t PointLight = 1;

    // A cleared point light (falloff 1, attenuation1 1), off, no owner.
    EntityLight();

    // Turns the light on with a colour on the 0..255 scale and a range; a
    // range of 0 or less only turns it off and keeps everything else.
    void Set(uint32_t owner, uint8_t kind, float dayFactor, float range, float red, float green,
             float blue, float alpha, float fade);

    YLightRecord light;
    uint32_t owner = 0;
    uint8_t kind = 0;
    float dayFactor = 0.0f;
    bool on = false;
    YVector3 position;
    int32_t sectorIndex = 0;
    float fade = 0.0f;
    bool visible = false;
    YBoundingVolume bounds;
    int32_t indices[2] = {-1, -1};
};
