/*
 * Checks the steps that decide which local lights reach an object, together with the geometry
 * under them: spheres against frustum planes, offsets between sectors, bounding boxes, and
 * material colours. CullLocalLights first marks the lights in view, ChooseLocalLights then picks
 * the brightest that reach the object's box, and BuildLocalLightArrays moves the chosen ones into
 * the object's space. The order matters, because choosing skips lights not marked visible unless
 * told that the object records its lights. Positions are relative to a sector, so each step also
 * needs the player's sector and the grid.
 */
#include "render/lights/local_lights.h"

#include "core/material.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>

namespace {

// A frustum of plain planes (d, a, b, c), inside where all are >= 0.
YFrustum Planes(std::initializer_list<std::array<float, 4>> planes)
{
    YFrustum f;
    // Reset first, since it serves both as the index of the next plane and as the final count.
    f.planeCount = 0;
    for (const auto& p : planes) {
        f.planes[f.planeCount].d = p[0];
        f.planes[f.planeCount].n = YVector3(p[1], p[2], p[3]);
        ++f.planeCount;
    }
    return f;
}

// Only centre and radius are set, which suits the plane test; the box corners keep their default
// values.
YBoundingVolume Sphere(float x, float y, float z, float r)
{
    YBoundingVolume v;
    v.centre = YVector3(x, y, z);
    v.radius = r;
    return v;
}

// The result is 1 for inside, -1 for outside and 2 for crossing. Planes are taken in order and the
// first one that is not clearly inside settles it, so 2 does not promise that the sphere is in
// view.
TEST(CullingTests, SphereAgainstPlanes)
{
    // x >= 0 and x <= 10.
    const YFrustum slab = Planes({{0, 1, 0, 0}, {10, -1, 0, 0}});
    struct Case {
        float x, r;
        int32_t expected;
    };
    // The value compared with the radius is d + n * centre. At x 12 the second plane gives 10 - 12
    // = -2, below -1, so the sphere is out; at 9.5 it gives 0.5, less than the radius, so it
    // crosses.
    const Case cases[] = {
        {5, 1, 1},      // inside both
        {-2, 1, -1},    // behind the first plane
        {12, 1, -1},    // behind the second
        {0.5f, 1, 2},   // crossing the first
        {9.5f, 1, 2},   // crossing the second
        {-1, 1, 1},     // touching from outside: neither below -r nor |d| < r on the first
        {5, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SphereAgainstPlanes(slab, Sphere(c.x, 0, 0, c.r)), c.expected) << c.x << " r " << c.r;
    // The first plane decides first: crossing one and outside the next is 2.
    EXPECT_EQ(SphereAgainstPlanes(Planes({{0, 1, 0, 0}, {-5, -1, 0, 0}}), Sphere(0.5f, 0, 0, 1)), 2);
}

TEST(CullingTests, SectorOffsetsBoxesAndCorners)
{
    const SectorGrid grid;
    struct Case {
        int32_t sector, from;
        bool differ;
        float x, z;
    };
    // Sectors are 512 wide with 80 to a row: 180 is one row after 100 and moves z only, while 19
    // is 81 before it and moves both axes back.
    const Case cases[] = {
        {100, 100, false, 7, 7}, {101, 100, true, 512, 7}, {99, 100, true, -512, 7},
        {180, 100, true, 7, 512}, {19, 100, true, -512, -512}, {161, 80, true, 512, 512},
    };
    for (const Case& c : cases) {
        // Filled with 7, so an axis on which the sectors agree is seen to be left alone and not
        // set to 0.
        YVector3 out(7, 7, 7);
        EXPECT_EQ(SectorOffsetFrom(c.sector, c.from, grid, out), c.differ) << c.sector;
        EXPECT_FLOAT_EQ(out.x, c.x) << c.sector;
        EXPECT_FLOAT_EQ(out.z, c.z) << c.sector;
        EXPECT_FLOAT_EQ(out.y, 7.0f);
    }

    const float points[] = {1, 2, 3, -1, 0, 5, 0, 4, 4};
    YBoundingVolume box;
    // Without points there is no box, and the call says so by returning false.
    EXPECT_FALSE(box.FromPoints(0, points));
    ASSERT_TRUE(box.FromPoints(3, points));
    EXPECT_FLOAT_EQ(box.minimum.x, -1.0f);
    EXPECT_FLOAT_EQ(box.maximum.y, 4.0f);
    EXPECT_FLOAT_EQ(box.centre.z, 4.0f);
    // Half the diagonal of a box with sides 2, 4 and 2.
    EXPECT_FLOAT_EQ(box.radius, 0.5f * std::sqrt(4.0f + 16.0f + 4.0f));
    YVector3 corners[8];
    box.GetCorners(corners);
    // The order is fixed: z changes fastest, then x, then y, so corner 5 is low x, high y, high z.
    const float expected[8][3] = {{-1, 0, 3}, {-1, 0, 5}, {1, 0, 3}, {1, 0, 5}, {-1, 4, 3}, {-1, 4, 5}, {1, 4, 3}, {1, 4, 5}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(corners[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(corners[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(corners[i].z, expected[i][2]) << i;
    }
    struct Overlap {
        float low, high;
        bool meets;
    };
    // Only x varies, as the other box lies within this one on y and z. Touching at -1 counts as
    // meeting, while ending at -1.01 does not.
    const Overlap overlaps[] = {{1, 2, true}, {-3, -1, true}, {-3, -1.01f, false}, {5.5f, 9, false}, {-9, 9, true}};
    for (const Overlap& o : overlaps) {
        YBoundingVolume other;
        other.SetFromPoints(YVector3(o.low, 0, 3), YVector3(o.high, 1, 4));
        EXPECT_EQ(box.Intersects(other), o.meets) << o.low << ".." << o.high;
    }
}

TEST(CullingTests, MaterialColourByItsFactors)
{
    YMaterial material;
    // With the default factors a full channel gives 0.9 diffuse and 0.3 ambient; 51 / 255 x 0.9 =
    // 0.18.
    material.SetColour(255, 0, 51);
    EXPECT_FLOAT_EQ(material.material.Diffuse.r, 0.9f);
    EXPECT_FLOAT_EQ(material.material.Diffuse.b, 0.18f);
    EXPECT_FLOAT_EQ(material.material.Ambient.r, 0.3f);
    EXPECT_FLOAT_EQ(material.material.Diffuse.a, 1.0f);
    // Power and extra act as the factors, so they have to be set before SetColour; at 1 the
    // channels come through unscaled.
    material.material.Power = 1.0f;
    material.extra = 1.0f;
    material.SetColour(255, 200, 0);
    EXPECT_FLOAT_EQ(material.material.Diffuse.g, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(material.material.Ambient.r, 1.0f);
}

// Makes an active light on the x axis whose red channel alone sets its brightness. It does not set
// visible, which is left to CullLocalLights.
LocalLightSource Light(float x, float radius, float red, float dayFactor = 1.0f, int32_t sector = 100)
{
    LocalLightSource light;
    light.position = YVector3(x, 0, 0);
    light.sector = sector;
    light.radius = radius;
    light.colour[0] = red;
    light.colour[3] = 255.0f;
    light.dayFactor = dayFactor;
    light.active = true;
    return light;
}

TEST(LocalLights, AtMostFourBrightestOfThoseThatReach)
{
    const SectorGrid grid;
    // Everything in view.
    const YFrustum all = Planes({{1000, 1, 0, 0}});
    std::vector<LocalLightSource> lights = {
        Light(0, 2, 10),  Light(1, 2, 60), Light(2, 2, 30),  Light(3, 2, 50),
        Light(4, 2, 20),  Light(50, 2, 255),                 // too far to reach
        Light(1, 2, 40, 0.0f),                               // a night light in full daylight
    };
    lights.push_back(Light(1, 2, 200));
    lights.back().active = false;
    // Counts every light in view, including the inactive one and the one too far away; those are
    // dropped only when choosing.
    EXPECT_EQ(CullLocalLights(lights, all, 100, grid), 8);

    YBoundingVolume box;
    box.SetFromPoints(YVector3(-1, -1, -1), YVector3(5, 1, 1));
    const float sun[3] = {255, 255, 255};
    const float brightness = DaylightBrightness(sun);
    EXPECT_FLOAT_EQ(brightness, 1.0f);
    // Six active lights reach the box, but the one with day factor 0 fades out at brightness 1,
    // and of the five left the red 10 is the dimmest and falls out.
    const std::vector<RecordedLight> chosen = ChooseLocalLights(lights, box, 100, 100, brightness, false, grid);
    ASSERT_EQ(chosen.size(), 4u);
    const float order[] = {60, 50, 30, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(chosen[i].colour[0], order[i]) << i;

    // By night the night light counts: faded by nothing.
    const std::vector<RecordedLight> night = ChooseLocalLights(lights, box, 100, 100, 0.0f, false, grid);
    ASSERT_EQ(night.size(), 4u);
    // At brightness 0 it takes third place behind 60 and 50 and pushes out the 20.
    EXPECT_FLOAT_EQ(night[2].colour[0], 40.0f);

    // Lights out of view are skipped unless the object records its lights.
    for (LocalLightSource& light : lights)
        light.visible = false;
    EXPECT_TRUE(ChooseLocalLights(lights, box, 100, 100, 0.0f, false, grid).empty());
    EXPECT_EQ(ChooseLocalLights(lights, box, 100, 100, 0.0f, true, grid).size(), 4u);

    // For an object in the next sector east, a light of the player's sector
    // at x 513 stands at 1 and reaches it; one at x 1 stands at -511.
    std::vector<LocalLightSource> far = {Light(513, 2, 90)};
    CullLocalLights(far, all, 100, grid);
    EXPECT_EQ(ChooseLocalLights(far, box, 101, 100, 0.0f, true, grid).size(), 1u);
    far[0].position.x = 1.0f;
    EXPECT_EQ(ChooseLocalLights(far, box, 101, 100, 0.0f, true, grid).size(), 0u);
}

TEST(LocalLights, ArraysInTheObjectsSpace)
{
    const SectorGrid grid;
    RecordedLight light;
    light.sector = 101;  // one sector east of the player
    light.position = YVector3(2, 3, 4);
    light.radius = 4.0f;
    light.colour[0] = 100;
    light.colour[3] = 255;
    light.fade = 0.5f;
    // The object stands at (512, 0, 0) in the player's frame, scaled by 2.
    YMatrix4 world;
    world.m[0] = world.m[5] = world.m[10] = 2.0f;
    world.m[12] = 512.0f;
    // The light is at (514, 3, 4) in the player's frame, (2, 3, 4) from the object, and halved by
    // the scale (1, 1.5, 2).
    const LocalLightArrays arrays = BuildLocalLightArrays({light}, world, 100, grid);
    EXPECT_EQ(arrays.count, 1);
    EXPECT_NEAR(arrays.positions[0][0], 1.0f, 1e-4f);
    EXPECT_NEAR(arrays.positions[0][1], 1.5f, 1e-4f);
    EXPECT_NEAR(arrays.positions[0][2], 2.0f, 1e-4f);
    // The squared radius, 16, over 0.125, which is the inverse scale 1/2 cubed: 128.
    EXPECT_NEAR(arrays.positions[0][3], 16.0f / 0.125f, 1e-2f);
    // Colour times fade, 100 x 0.5. The fourth value below is 255 less 1, divided by the squared
    // radius: 15.875.
    EXPECT_FLOAT_EQ(arrays.colours[0][0], 50.0f);
    EXPECT_FLOAT_EQ(arrays.colours[0][3], 254.0f / 16.0f);
    // Slots without a light are marked by -1 in the fourth position value and carry no colour.
    for (int i = 1; i < LocalLightSlots; ++i) {
        EXPECT_FLOAT_EQ(arrays.positions[i][3], -1.0f);
        EXPECT_FLOAT_EQ(arrays.colours[i][0], 0.0f);
    }
}

} // namespace
