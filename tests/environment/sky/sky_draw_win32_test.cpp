// The sky on the real device with our effects and the sample world's sky
// images: the dome's gradient of the time of day and its stars, the sun's
// and the moon's discs, the clouds and the sun's glare, each found in the
// pixels read back (and saved as PNG files for a person to look at); and
// the same made by their first draws when their creation did not have the
// device lock in time.
#include "environment/sky/celestial_body.h"
#include "environment/sky/celestial_halo.h"
#include "environment/sky/clouds.h"
#include "environment/sky/sky_dome.h"

#include "render/render_device_win32.h"
#include "render/render_packs.h"
#include "render/textures/texture_pack.h"
#include "sample_world/sample_world.h"
#include "support/device_lock_holder.h"
#include "support/effect_fixture.h"
#include "support/client/pixel_checks.h"
#include "support/client/suite_render_device_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The size serves as the device's template arguments, the row stride in At, the aspect ratio in
// Look and the corners of the wall in the glare test, so these stay in step when it changes.
constexpr int32_t SkyWidth = 320;
constexpr int32_t SkyHeight = 240;

// Sums the three colour channels and drops alpha, giving 0 for black to 765 for white; 0xB0D0F0
// gives 176 + 208 + 240 = 624. The brightness thresholds below are on this scale.
int32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y)
{
    return PixelOfBackBuffer(pixels, SkyWidth, x, y);
}

// Each test aims the camera with Look, opens a frame with Begin, lets the sky objects draw and
// takes the pixels from End. The effects and packs must be written before an object's Create runs,
// which is why SetUp makes them all. A fatal failure in SetUp keeps the test's body from running.
class SkyDraw : public SuiteRenderDeviceTest<SkyWidth, SkyHeight> {
protected:
    void SetUp() override
    {
        device = screen->Device();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(WriteCompiledEffect("Sky.fx"));
        ASSERT_TRUE(WriteCompiledEffect("Sun.fx"));
        ASSERT_TRUE(WriteCompiledEffect("Clouds.fx", {{"PS_2_B", "1"}}));
        // The packs are members, not locals, so they last as long as the test: what is left
        // waiting for the device lock is made only later, by a draw.
        textures = std::make_unique<RenderPack>("Texture", SampleSkyTextures(), true);
        stars = std::make_unique<RenderPack>("Environment", std::vector<PackFixtureFile>{SampleStarFile()}, true);
        ASSERT_TRUE(textures->Written() && stars->Written());
        Look(0.0f);
    }

    // The camera at the origin looking along +z, pitched up by the angle.
    void Look(float up)
    {
        D3DXMATRIX view, projection;
        // The target lies one unit from the eye. The angle must stay below a quarter turn, where
        // the view direction would be parallel to the up vector and the view matrix undefined; the
        // tests go up to 1.2.
        const D3DXVECTOR3 eye(0, 0, 0), at(0, std::sin(up), std::cos(up)), above(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &above);
        // One radian of vertical view. The domes are created with 500, and a cube of that half
        // side has its corners 500 x sqrt(3), about 866 away, so a far plane at 1000 does not cut
        // them.
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, static_cast<float>(SkyWidth) / SkyHeight, 0.1f, 1000.0f);
        device->SetTransform(D3DTS_VIEW, &view);
        device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
    }

    void Begin(D3DCOLOR clear = 0xFF000000u)
    {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        device->BeginScene();
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        // Depth is cleared to 1.0, and less-or-equal still lets through what is drawn exactly on
        // the far plane.
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
    }
    std::vector<uint32_t> End(const char* png)
    {
        device->EndScene();
        // Read back between EndScene and Present: the scene has to be finished, and Present may
        // leave the back buffer's contents undefined.
        std::vector<uint32_t> pixels = screen->ReadBack(png);
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return pixels;
    }

    IDirect3DDevice9* device = nullptr;
    std::unique_ptr<RenderPack> textures;
    std::unique_ptr<RenderPack> stars;
};

} // namespace

TEST_F(SkyDraw, TheDomeShowsTheGradientOfTheTimeOfDayAndStarsAtNight)
{
    DXSkyDome dome(38.0f, 119.0f);
    ASSERT_TRUE(dome.Create(device, 500.0f, false));
    ASSERT_EQ(dome.gradients.size(), static_cast<size_t>(SampleSkyGradientCount));
    ASSERT_EQ(dome.horizonRows.size(), dome.gradients.size());
    EXPECT_EQ(dome.horizonRows[4].size(), 64u);
    // Row 4 of the eight is noon's: a time of day of 0.5 times 8 gives gradient 4 with nothing
    // blended in from the next. The mask drops alpha before comparing.
    EXPECT_EQ(dome.horizonRows[4][0] & 0xFFFFFFu, PackRgb(176, 208, 240)) << "noon's bottom row";
    EXPECT_EQ(dome.starCount, SampleStarCount);

    struct Time {
        YVector3 sun;
        const char* png;
    };
    // The vector is the way the light travels, not the way to the sun: pointing down it gives time
    // of day 0.5, pointing up 0.0.
    const Time noon{YVector3(0.0f, -1.0f, 0.0f), "sky_noon.png"};
    const Time midnight{YVector3(0.0f, 1.0f, 0.0f), "sky_midnight.png"};
    // Update comes before Draw because it sets the time of day that picks the gradients. The
    // magenta clear is a colour the sky does not have, so a gap in the dome would show.
    auto draw = [&](const Time& t, float up) {
        dome.Update(0, t.sun);
        Look(up);
        Begin(0xFFFF00FFu);
        dome.Draw(true, false);
        return End(t.png);
    };

    // Noon: the horizon straight ahead has the horizon row's colour; the
    // sky above it is the deeper blue of the top rows.
    const std::vector<uint32_t> day = draw(noon, 0.0f);
    ASSERT_FALSE(day.empty());
    const YColorValue horizon = dome.HorizonColour(YVector3(0.0f, 0.0f, 1.0f));
    const uint32_t expected = PackRgb(static_cast<int32_t>(horizon.r), static_cast<int32_t>(horizon.g),
                                      static_cast<int32_t>(horizon.b));
    // With a level camera the horizon falls on the middle row, and two rows lower is just below
    // it. The tolerance leaves room for the cut to whole channel values above and for filtering.
    EXPECT_TRUE(PixelNear(At(day, SkyWidth / 2, SkyHeight / 2 + 2), expected, 12))
        << PixelRgb(At(day, SkyWidth / 2, SkyHeight / 2 + 2)) << " against " << PixelRgb(expected);
    // Row 5 of 240 looks between 27 and 28 degrees above the horizon.
    const uint32_t above = At(day, SkyWidth / 2, 5);
    EXPECT_LT(above >> 16 & 0xFF, expected >> 16 & 0xFF) << PixelRgb(above);
    EXPECT_GT(above & 0xFF, above >> 16 & 0xFF) << "blue above: " << PixelRgb(above);
    // The literal has no alpha, which fits pixels read back with a zero top byte, as the 0u for
    // black in the sun's test also takes them.
    for (uint32_t pixel : day)
        ASSERT_NE(pixel, 0xFF00FFu) << "the dome covers the whole view";

    // Midnight: the dark gradient, and stars overhead where the noon sky
    // shows none.
    const std::vector<uint32_t> night = draw(midnight, 0.0f);
    EXPECT_LT(Brightness(At(night, SkyWidth / 2, SkyHeight / 2 + 2)), Brightness(At(day, SkyWidth / 2, SkyHeight / 2 + 2)) / 4);
    auto starPixels = [](const std::vector<uint32_t>& pixels) {
        // The reference is index 38400, the first pixel of row 120 at the left edge. A pixel
        // counts as a star when it is more than 150 brighter, so over a sky of 60 it needs more
        // than 210.
        const int32_t sky = Brightness(pixels[pixels.size() / 2]);
        return std::count_if(pixels.begin(), pixels.end(), [sky](uint32_t p) { return Brightness(p) > sky + 150; });
    };
    // Pitched up 1.2 radians, the view's lower edge is at 0.7, about 40 degrees up, which keeps
    // the brighter horizon out of the count. One star may light several pixels, so the count is of
    // pixels, not stars.
    const std::vector<uint32_t> nightUp = draw(Time{midnight.sun, "sky_midnight_up.png"}, 1.2f);
    const std::vector<uint32_t> dayUp = draw(Time{noon.sun, "sky_noon_up.png"}, 1.2f);
    EXPECT_GT(starPixels(nightUp), 20);
    EXPECT_EQ(starPixels(dayUp), 0);
}

TEST_F(SkyDraw, TheSunAndTheMoonAreDiscsWhereTheyProject)
{
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    ASSERT_TRUE(sun.Create(device));
    ASSERT_NE(sun.texture, nullptr);
    EXPECT_NE(sun.halo, nullptr) << "the sun shares the halo";
    EXPECT_EQ(SharedHaloUsers(), 1);
    // Seen slightly above the view's centre.
    sun.direction = YVector3(0.0f, -0.2f, -1.0f);
    // The light travels down and toward -z, so the sun itself stands ahead at +z and a little up,
    // about 11 degrees. SetLength makes the vector (0, -0.196, -0.981).
    sun.direction.SetLength(1.0f);
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 255.0f;

    Begin();
    BodyPlacement rect;
    ASSERT_TRUE(sun.ProjectToScreen(YorvuCelestialBody::SunRadius, &rect));
    sun.Draw(true);
    const std::vector<uint32_t> pixels = End("sun_disc.png");
    // The disc is looked for where ProjectToScreen places it. As a check by hand: 0.2 / tan(0.5) x
    // 120 is about 44 rows above row 120, so near row 76.
    const int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    EXPECT_GT(Brightness(At(pixels, cx, cy)), 600) << PixelRgb(At(pixels, cx, cy)) << " at " << cx << ", " << cy;
    EXPECT_LT(cy, SkyHeight / 2) << "above the centre";
    EXPECT_EQ(At(pixels, cx, cy + 2 * (rect.bottom - rect.top)), 0u) << "nothing below the disc";

    // A sun behind the camera is not drawn.
    sun.direction = YVector3(0.0f, 0.0f, 1.0f);
    // Light travelling along +z comes from behind the eye. The placement may be null when only the
    // answer is wanted.
    EXPECT_FALSE(sun.ProjectToScreen(YorvuCelestialBody::SunRadius, nullptr));

    // The full moon shows its disc; the new moon shows none of it.
    DXRegistered<YorvuMoon> moon(38.0f, 119.0f);
    ASSERT_TRUE(moon.Create(device));
    moon.direction = YVector3(0.0f, -0.2f, -1.0f);
    moon.direction.SetLength(1.0f);
    moon.sunBrightness = 0.8f;
    // Each phase gets a frame of its own on black, so what is read at the disc's centre comes from
    // that phase alone. Phase 0.5 is the full moon and 0 the new one.
    auto moonCentre = [&](float phase, const char* png) {
        moon.phase = phase;
        Begin();
        BodyPlacement disc;
        moon.ProjectToScreen(YorvuCelestialBody::MoonRadius, &disc);
        moon.Draw(true);
        const std::vector<uint32_t> p = End(png);
        return At(p, (disc.left + disc.right) / 2, (disc.top + disc.bottom) / 2);
    };
    EXPECT_GT(Brightness(moonCentre(0.5f, "moon_full.png")), 300);
    EXPECT_LT(Brightness(moonCentre(0.0f, "moon_new.png")), 30);
}

TEST_F(SkyDraw, CloudsCoverTheSkyAsTheCoverSays)
{
    DXSkyDome dome(38.0f, 119.0f);
    ASSERT_TRUE(dome.Create(device, 500.0f, false));
    dome.Update(0, YVector3(0.0f, -1.0f, 0.0f));
    DXRegistered<DXClouds> clouds;
    ASSERT_TRUE(clouds.Create(device));
    ASSERT_NE(clouds.cloudMap, nullptr);
    const float white[3] = {255.0f, 255.0f, 255.0f};
    const float grey[3] = {76.0f, 76.0f, 76.0f};
    clouds.SetLighting(YVector3(0.3f, -0.9f, 0.2f), white, grey);

    auto draw = [&](float cover, bool withClouds, const char* png) {
        // SetCover marks the cover as changed and the mark stays until the clouds draw, so a frame
        // without clouds leaves it pending for the next frame with them.
        clouds.SetCover(cover);
        // At 0.9 radians the view spans roughly 23 to 80 degrees of elevation, all of it sky above
        // the horizon.
        Look(0.9f);
        Begin();
        // The dome goes first, since the clouds are laid over the colours already in the target.
        dome.Draw(true, false);
        if (withClouds)
            clouds.Draw(true);
        return End(png);
    };
    const std::vector<uint32_t> clear = draw(0.5f, false, "clouds_none.png");
    const std::vector<uint32_t> overcast = draw(0.95f, true, "clouds_overcast.png");
    // 0.00001 is the least cover SetCover keeps; a 0 would be raised to it.
    const std::vector<uint32_t> fair = draw(0.00001f, true, "clouds_clear.png");
    size_t changed = 0, changedClear = 0;
    for (size_t i = 0; i < clear.size(); ++i) {
        // Of 76800 pixels, more than 38400 must differ under the overcast sky and fewer than 768
        // under the clear one. The second tolerance is tighter, so that even a faint veil counts.
        changed += PixelNear(overcast[i], clear[i], 20) ? 0 : 1;
        changedClear += PixelNear(fair[i], clear[i], 8) ? 0 : 1;
    }
    EXPECT_GT(changed, clear.size() / 2) << "an overcast sky hides most of the blue";
    EXPECT_LT(changedClear, clear.size() / 100) << "a cover of nothing leaves the sky as it is";
    // The last SetCover raised the mark again; the draw after it ran the passes and took it down.
    EXPECT_EQ(clouds.coverChanged, 0);
}

TEST_F(SkyDraw, TheGlareShowsOnlyWhileTheSunIsSeen)
{
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    ASSERT_TRUE(sun.Create(device));
    ASSERT_NE(sun.halo, nullptr);
    sun.direction = YVector3(0.0f, -0.1f, -1.0f);
    sun.direction.SetLength(1.0f);
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 255.0f;
    BodyPlacement disc;
    // Projects with the level camera that SetUp left on the device, before any frame is begun.
    ASSERT_TRUE(sun.ProjectToScreen(YorvuCelestialBody::SunRadius, &disc));
    const int32_t cx = (disc.left + disc.right) / 2, cy = (disc.top + disc.bottom) / 2;
    // A point of the glare well outside the disc.
    const int32_t gx = cx + 4 * (disc.right - disc.left), gy = cy;

    auto draw = [&](bool hidden, const char* png) {
        Begin();
        if (hidden) {
            // A near wall in the depth buffer only, over the whole view.
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
            // The vertices are already in screen pixels, so the camera plays no part. Depth 0.5
            // passes against the cleared 1.0 and then stands in front of anything farther away.
            const struct {
                float x, y, z, rhw;
            } wall[4] = {{0, 0, 0.5f, 1}, {SkyWidth, 0, 0.5f, 1}, {0, SkyHeight, 0.5f, 1}, {SkyWidth, SkyHeight, 0.5f, 1}};
            // Shaders bound by an earlier draw would otherwise process the wall; with both null
            // the fixed pipeline takes the pre-transformed vertices.
            device->SetVertexShader(nullptr);
            device->SetPixelShader(nullptr);
            device->SetFVF(D3DFVF_XYZRHW);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, wall, sizeof(wall[0]));
            // All four channels are written again before the halo draws; left at 0, the glare
            // would be missing whether or not the wall hid it.
            device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        }
        // The halo is drawn without the sun's own Draw, so any light in these frames comes from
        // the glare.
        sun.halo->Draw(nullptr, sun, 1.0f);
        return End(png);
    };
    const std::vector<uint32_t> seen = draw(false, "halo_seen.png");
    const std::vector<uint32_t> hidden = draw(true, "halo_hidden.png");
    // The point is four disc widths from the centre, three and a half beyond the edge.
    EXPECT_GT(Brightness(At(seen, gx, gy)), 60) << PixelRgb(At(seen, gx, gy));
    EXPECT_LT(Brightness(At(hidden, gx, gy)), 10) << PixelRgb(At(hidden, gx, gy));
    EXPECT_EQ(Brightness(At(hidden, cx, cy)), 0) << "the wall hides the glare's source too";
}

// Made while another thread keeps the device lock past the bound (as the
// main thread does through a device loss): the clouds' targets, the sun's
// disc with its glare's size and targets and the dome's gradients wait.
// Once the lock is free the frame's turn for waiting textures and the first
// draws make them: the horizon has its colours, the clouds cover the sky
// and the glare shows around the sun.
TEST_F(SkyDraw, SkyPartsThatFindTheDeviceLockTakenAreMadeByTheirFirstDraws)
{
    // The three objects are declared outside the block so that they outlive the lock holder, which
    // gives the lock back at the closing brace.
    DXSkyDome dome(38.0f, 119.0f);
    DXRegistered<DXClouds> clouds;
    DXRegistered<YorvuSun> sun(38.0f, 119.0f);
    {
        DeviceLockHolder holder;
        // Create returns true although the lock is taken: waiting is not a failure, and what is
        // still missing shows in the null members below.
        ASSERT_TRUE(dome.Create(device, 500.0f, false));
        ASSERT_TRUE(clouds.Create(device));
        ASSERT_TRUE(sun.Create(device));
        EXPECT_EQ(clouds.cloudMap, nullptr);
        ASSERT_NE(sun.texture, nullptr) << "kept while it waits";
        EXPECT_EQ(sun.texture->GetCurrentTexture(), nullptr);
        ASSERT_NE(sun.halo, nullptr);
        EXPECT_EQ(sun.halo->sunArea, nullptr);
        // The eight gradients are already listed here, though their rows of colours are read only
        // later.
        EXPECT_EQ(dome.gradients.size(), 8u);
    }
    // Has to run after the holder is gone and before the draws, which need the textures it makes.
    CreateWaitingTextures();
    const YVector3 south(0.0f, 0.0f, 1.0f);
    dome.Update(0, YVector3(0.0f, -1.0f, 0.0f));
    Look(0.0f);
    Begin();
    dome.Draw(true, false);
    End("sky_lock_free_dome.png");
    // Without rows HorizonColour answers black, so a sum above 0 shows that the draw has read
    // them.
    const YColorValue horizon = dome.HorizonColour(south);
    EXPECT_GT(horizon.r + horizon.g + horizon.b, 0.0f) << "the gradients' rows, read at the first draw";

    const float white[3] = {255.0f, 255.0f, 255.0f};
    const float grey[3] = {76.0f, 76.0f, 76.0f};
    clouds.SetLighting(YVector3(0.3f, -0.9f, 0.2f), white, grey);
    // The frame without clouds comes first and gives the picture to compare with; the cloud map is
    // checked after the second frame, whose clouds.Draw makes it.
    auto skyWith = [&](bool withClouds, const char* png) {
        clouds.SetCover(0.95f);
        Look(0.9f);
        Begin();
        dome.Draw(true, false);
        if (withClouds)
            clouds.Draw(true);
        return End(png);
    };
    const std::vector<uint32_t> clear = skyWith(false, "sky_lock_free_no_clouds.png");
    const std::vector<uint32_t> overcast = skyWith(true, "sky_lock_free_clouds.png");
    EXPECT_NE(clouds.cloudMap, nullptr);
    size_t changed = 0;
    for (size_t i = 0; i < clear.size(); ++i)
        changed += PixelNear(overcast[i], clear[i], 20) ? 0 : 1;
    EXPECT_GT(changed, clear.size() / 2);

    sun.direction = YVector3(0.0f, -0.1f, -1.0f);
    sun.direction.SetLength(1.0f);
    sun.colour[0] = sun.colour[1] = sun.colour[2] = 255.0f;
    // The cloud frames left the camera pitched up 0.9, with a lower edge near 23 degrees, while
    // this sun stands under 6 degrees up. The camera must be level again before the sun is
    // projected.
    Look(0.0f);
    BodyPlacement disc;
    ASSERT_TRUE(sun.ProjectToScreen(YorvuCelestialBody::SunRadius, &disc));
    const int32_t gx = (disc.left + disc.right) / 2 + 4 * (disc.right - disc.left), gy = (disc.top + disc.bottom) / 2;
    Begin();
    sun.halo->Draw(nullptr, sun, 1.0f);
    const std::vector<uint32_t> glare = End("sky_lock_free_glare.png");
    // Checked after the draw, since the halo's size and targets, missing under the held lock, are
    // made by it.
    EXPECT_GT(sun.halo->size, 0);
    EXPECT_NE(sun.halo->sunArea, nullptr);
    EXPECT_GT(Brightness(At(glare, gx, gy)), 60) << PixelRgb(At(glare, gx, gy));
}
