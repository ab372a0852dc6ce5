// The precipitation's textures, drawn by code.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"

#include <algorithm>
#include <cmath>

namespace {

// The colour stays the same even at alpha 0, so filtering between a clear and a visible texel does
// not darken the edge.
uint32_t Pale(int32_t alpha)
{
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    return a << 24 | 0x00E6EEFFu;
}

} // namespace

std::vector<PackFixtureFile> SamplePrecipitationTextures()
{
    // A streak brightest in its middle column, fading at both ends.
    ImageFixture rain(8, 32, 0x00000000u);
    for (uint32_t y = 0; y < 32; ++y) {
        // Both factors measure from texel centres. The brightest texels, in columns 3 and 4, get
        // 255 * 0.96875 * 0.875, which is alpha 216; the corners come out at 0.
        const float along = 1.0f - std::fabs(static_cast<float>(y) + 0.5f - 16.0f) / 16.0f;
        for (uint32_t x = 0; x < 8; ++x) {
            const float across = 1.0f - std::fabs(static_cast<float>(x) + 0.5f - 4.0f) / 4.0f;
            rain.Set(x, y, Pale(static_cast<int32_t>(255.0f * along * across)));
        }
    }
    ImageFixture snow(16, 16, 0x00000000u);
    ImageFixture splash(32, 32, 0x00000000u);
    // One pass draws both images; the snow flake is written only while x and y are below 16, its
    // own size.
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
            if (y < 16) {
                // Upper half: the crown, seen from the side.
                const float dy = (static_cast<float>(y) + 0.5f) / 16.0f;
                // Gives two upright bars, columns 6 to 9 and 22 to 25, from row 5 down.
                const bool drop = std::fabs(std::fabs(dx) - 0.5f) < 0.15f && dy > 0.3f;
                splash.Set(x, y, Pale(drop ? 200 : 0));
            } else {
                // Lower half: the ring on the ground.
                const float dy = (static_cast<float>(y) + 0.5f - 24.0f) / 8.0f;
                // The half is twice as wide as it is high, so dx counts double to make the ring
                // round in texels.
                const float r = std::sqrt(dx * dx * 4.0f + dy * dy);
                splash.Set(x, y, Pale(std::fabs(r - 0.7f) < 0.2f ? 180 : 0));
            }
            if (x < 16 && y < 16) {
                const float sx = (static_cast<float>(x) + 0.5f - 8.0f) / 8.0f;
                const float sy = (static_cast<float>(y) + 0.5f - 8.0f) / 8.0f;
                const float d = std::sqrt(sx * sx + sy * sy);
                // In the corners d exceeds 1; clamping keeps a negative number from reaching the
                // unsigned cast.
                snow.Set(x, y, 0x00FFFFFFu | static_cast<uint32_t>(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f) << 24);
            }
        }
    }
    return {{"rain_1.dds", rain.Dds()}, {"snow_1.dds", snow.Dds()}, {"splash.dds", splash.Dds()}};
}
