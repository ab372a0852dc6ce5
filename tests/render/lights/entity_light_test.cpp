// The entity light record: construction, switching on with a colour and a
// range, switching off.
#include "render/lights/entity_light.h"

#include <gtest/gtest.h>

#include <cfloat>

// With only the linear term at 1, a Direct3D light fades as 1 / distance: a quarter of its
// strength at distance 4. Range 0 fits a light that is off, and -1 marks both cached numbers as
// not yet found.
TEST(EntityLight, ConstructedAsAnOffPointLight)
{
    EntityLight light;
    EXPECT_EQ(light.light.Type, EntityLight::PointLight);
    EXPECT_FLOAT_EQ(light.light.Falloff, 1.0f);
    EXPECT_FLOAT_EQ(light.light.Attenuation0, 0.0f);
    EXPECT_FLOAT_EQ(light.light.Attenuation1, 1.0f);
    EXPECT_FLOAT_EQ(light.light.Attenuation2, 0.0f);
    EXPECT_FLOAT_EQ(light.light.Range, 0.0f);
    EXPECT_FALSE(light.on);
    EXPECT_EQ(light.owner, 0u);
    EXPECT_FLOAT_EQ(light.fade, 0.0f);
    EXPECT_EQ(light.cachedSlot, -1);
    EXPECT_EQ(light.cachedObjectId, -1);
    EXPECT_FLOAT_EQ(light.bounds.minimum.x, FLT_MAX) << "empty box";
}

TEST(EntityLight, SetTurnsOnWithColourAndRange)
{
    EntityLight light;
    // The arguments are owner, kind, day factor, range, four colour channels from 0 to 255, and
    // fade.
    light.Set(77, 1, 2.5f, 10.0f, 255.0f, 128.0f, 0.0f, 200.0f, 0.75f);
    EXPECT_TRUE(light.on);
    EXPECT_EQ(light.owner, 77u);
    EXPECT_EQ(light.kind, 1);
    EXPECT_FLOAT_EQ(light.dayFactor, 2.5f);
    EXPECT_FLOAT_EQ(light.fade, 0.75f);
    EXPECT_FLOAT_EQ(light.light.Range, 10.0f);
    EXPECT_FLOAT_EQ(light.light.Attenuation1, 0.5f);
    EXPECT_EQ(light.light.Type, EntityLight::PointLight);
    EXPECT_FLOAT_EQ(light.light.Falloff, 1.0f);
    EXPECT_FLOAT_EQ(light.light.Diffuse.r, 1.0f);
    // Channels are divided by 255: 128 / 255 = 0.502. Ambient is a twentieth of that, 0.0251.
    EXPECT_NEAR(light.light.Diffuse.g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(light.light.Diffuse.b, 0.0f);
    EXPECT_FLOAT_EQ(light.light.Diffuse.a, 1.0f) << "alpha is not used";
    EXPECT_FLOAT_EQ(light.light.Ambient.r, 0.05f);
    EXPECT_NEAR(light.light.Ambient.g, 0.025f, 0.0005f);
    EXPECT_FLOAT_EQ(light.light.Ambient.a, 1.0f);
    // Specular stays at full strength and does not follow the green of 128.
    EXPECT_FLOAT_EQ(light.light.Specular.g, 1.0f);
}

TEST(EntityLight, RangeZeroOrLessOnlySwitchesOff)
{
    for (float off : {0.0f, -3.0f}) {
        EntityLight light;
        // Every value checked below differs between the two calls, so a field overwritten by the
        // second one is noticed.
        light.Set(5, 0, 1.0f, 8.0f, 10.0f, 20.0f, 30.0f, 0.0f, 1.0f);
        light.Set(9, 1, 2.0f, off, 255.0f, 255.0f, 255.0f, 0.0f, 0.0f);
        EXPECT_FALSE(light.on) << off;
        EXPECT_EQ(light.owner, 5u) << off;
        EXPECT_FLOAT_EQ(light.light.Range, 8.0f) << off;
        EXPECT_FLOAT_EQ(light.light.Diffuse.r, 10.0f / 255.0f) << off;
        EXPECT_FLOAT_EQ(light.fade, 1.0f) << off;
    }
}
