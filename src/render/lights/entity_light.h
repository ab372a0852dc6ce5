// A coloured point light carried by an object or a character. The world
// keeps a list of them, follows their owners once a frame, and the object
// passes pick the nearest active ones.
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

    static constexpr uint32_t NoOwner = 0xFFFFFFFFu;

    // The diffuse colour (0..1 a component, alpha 1) and range are what
    // the light pass uses.
    YLightRecord light;
    // The owner's id; NoOwner once the world has looked for it in vain.
    uint32_t owner = 0;
    // Not 0: the owner is a character (or an object a character carries).
    uint8_t kind = 0;
    // How much of the light daylight leaves: 1.0, or 2.5 for lights of the
    // local player and world characters.
    float dayFactor = 0.0f;
    bool on = false;
    // Where the world last found the owner (in its sector's frame), raised
    // by the light's height above it.
    YVector3 position;
    int32_t sectorIndex = 0;
    float height = 0.0f;
    float fade = 0.0f;
    // Written by the light pass's culling.
    bool visible = false;
    YBoundingVolume bounds;
    // The grid slot and the object id where the owner was last found as an
    // object (-1: none).
    int32_t cachedSlot = -1;
    int32_t cachedObjectId = -1;
};
