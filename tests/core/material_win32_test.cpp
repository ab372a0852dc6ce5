/*
 * Holds YMaterialRecord to the byte layout of the Direct3D 9 material at compile time, then copies
 * a default YMaterial's record into a D3DMATERIAL9 and checks the values through the device type.
 * The byte copy gives sensible values only because the sizes and offsets are asserted first.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <d3d9.h>

#include "core/material.h"

namespace {

static_assert(sizeof(YMaterialRecord) == sizeof(D3DMATERIAL9), "material record size");
static_assert(offsetof(YMaterialRecord, Diffuse) == offsetof(D3DMATERIAL9, Diffuse), "Diffuse");
static_assert(offsetof(YMaterialRecord, Ambient) == offsetof(D3DMATERIAL9, Ambient), "Ambient");
static_assert(offsetof(YMaterialRecord, Specular) == offsetof(D3DMATERIAL9, Specular), "Specular");
static_assert(offsetof(YMaterialRecord, Emissive) == offsetof(D3DMATERIAL9, Emissive), "Emissive");
static_assert(offsetof(YMaterialRecord, Power) == offsetof(D3DMATERIAL9, Power), "Power");
static_assert(offsetof(YColorValue, a) == offsetof(D3DCOLORVALUE, a), "colour alpha");
// D3DMATERIAL9 is four colours of 16 bytes plus a 4-byte power, 68 in all, so extra follows the
// record without padding.
static_assert(offsetof(YMaterial, extra) == 68, "extra float after the material");

TEST(YMaterialTest, DefaultsReadAsDeviceMaterial)
{
    const YMaterial m;
    D3DMATERIAL9 d;
    std::memcpy(&d, &m.material, sizeof(d));
    EXPECT_FLOAT_EQ(0.9f, d.Diffuse.r);
    EXPECT_FLOAT_EQ(0.9f, d.Diffuse.g);
    EXPECT_FLOAT_EQ(0.9f, d.Diffuse.b);
    EXPECT_FLOAT_EQ(1.0f, d.Diffuse.a);
    // Ambient and specular share one default, opaque white.
    for (const D3DCOLORVALUE& c : {d.Ambient, d.Specular}) {
        EXPECT_FLOAT_EQ(1.0f, c.r);
        EXPECT_FLOAT_EQ(1.0f, c.g);
        EXPECT_FLOAT_EQ(1.0f, c.b);
        EXPECT_FLOAT_EQ(1.0f, c.a);
    }
    EXPECT_EQ(0.0f, d.Emissive.r);
    EXPECT_EQ(0.0f, d.Emissive.g);
    EXPECT_EQ(0.0f, d.Emissive.b);
    EXPECT_EQ(0.0f, d.Emissive.a);
    EXPECT_FLOAT_EQ(0.9f, d.Power);
    EXPECT_FLOAT_EQ(0.3f, m.extra);
}

} // namespace
