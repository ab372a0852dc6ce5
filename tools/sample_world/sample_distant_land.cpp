// The sample world's grass blades, distant land and waterfall textures, for
// "Environment": the blade texture "CompositeGrass.dds" (two blade pictures
// side by side), the whole world's low-resolution height and water map
// "lowres.png" (a ring of mountains around the sample zones, a sea in the
// north), its blend map "lowres_surface.png", the seasons' surface atlases
// and the waterfall's three textures.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t BladeSide = 64;
// 128 world units a texel over the 80 x 512 units of the world; the client
// reads it at 1280 x 1280.
constexpr uint32_t LowResSide = 320;
constexpr double UnitsPerTexel = 80.0 * 512.0 / LowResSide;
constexpr uint32_t BlendSide = 128;

// Two tufts: blades narrowing to their tips, opaque, on a clear ground.
std::vector<uint8_t> BladeTexture()
{
    ImageFixture image(BladeSide * 2, BladeSide, 0x00000000u);
    for (uint32_t picture = 0; picture < 2; ++picture) {
        for (uint32_t blade = 0; blade < 5; ++blade) {
            const double foot = 8.0 + blade * 11.0 + picture * 3.0;
            const double lean = (static_cast<double>(blade) - 2.0) * (picture == 0 ? 3.0 : -4.0);
            for (uint32_t y = 0; y < BladeSide; ++y) {
                const double t = 1.0 - static_cast<double>(y) / BladeSide; // 0 at the foot
                const double centre = foot + lean * t;
                const double half = 3.0 * (1.0 - t) + 0.5;
                for (uint32_t x = 0; x < BladeSide; ++x) {
                    if (std::fabs(x + 0.5 - centre) > half)
                        continue;
                    const int32_t shade = static_cast<int32_t>(150 + 100 * t);
                    image.Set(picture * BladeSide + x, y,
                              0xFF000000u | static_cast<uint32_t>(shade << 16 | shade << 8 | shade));
                }
            }
        }
    }
    return image.Dds();
}

double WorldCentreX() { return 52 * 512 + 15; }
double WorldCentreZ() { return 5 * 512 + 342; }

// Ground in world units at a texel: the sample zones' hills near the start,
// rising into mountains from 900 units out (beyond the nine sectors around
// the start); sea bed in the north.
double LowResGround(uint32_t x, uint32_t z)
{
    const double wx = (x + 0.5) * UnitsPerTexel;
    const double wz = (z + 0.5) * UnitsPerTexel;
    const double dx = wx - WorldCentreX();
    const double dz = wz - WorldCentreZ();
    const double d = std::sqrt(dx * dx + dz * dz);
    double h = 20.0 + 6.0 * std::sin(wx / 900.0) * std::cos(wz / 700.0);
    if (d > 900.0)
        h += std::min(500.0, (d - 900.0) * 0.4) * (0.75 + 0.25 * std::sin(wx / 1300.0 + wz / 1700.0));
    if (wz < 1200.0)
        h = std::min(h, -20.0 + wz / 60.0);
    return h;
}

uint32_t HeightTexel(double ground, bool sea)
{
    const int32_t tenths = static_cast<int32_t>(std::lround(ground * 10.0)) + 127 * 256;
    const uint32_t g = static_cast<uint32_t>(std::clamp(tenths / 256, 0, 255));
    const uint32_t r = static_cast<uint32_t>(std::clamp(tenths - static_cast<int32_t>(g) * 256, 0, 255));
    // Water at level 0 (alpha 127, blue 0) over the sea; alpha 255 puts it
    // far below the ground elsewhere.
    const uint32_t a = sea ? 127 : 255;
    return a << 24 | r << 16 | g << 8;
}

std::vector<uint8_t> LowResMap()
{
    ImageFixture image(LowResSide, LowResSide);
    for (uint32_t z = 0; z < LowResSide; ++z) {
        for (uint32_t x = 0; x < LowResSide; ++x) {
            const double ground = LowResGround(x, z);
            image.Set(x, z, HeightTexel(ground, ground < 0.0));
        }
    }
    return image.Png();
}

// Red: rock (high) over grass (low), by the height of the land there.
std::vector<uint8_t> LowResBlendMap()
{
    ImageFixture image(BlendSide, BlendSide);
    for (uint32_t z = 0; z < BlendSide; ++z) {
        for (uint32_t x = 0; x < BlendSide; ++x) {
            const double ground = LowResGround(x * LowResSide / BlendSide, z * LowResSide / BlendSide);
            // The rock's share in sixteenths.
            const uint32_t red = static_cast<uint32_t>(std::lround(std::clamp((ground - 60.0) / 11.0, 0.0, 15.0)));
            image.Set(x, z, 0xFF000000u | red << 16);
        }
    }
    return image.Png();
}

// Two tiles side by side: grass on the left, rock on the right.
std::vector<uint8_t> SurfaceAtlas(int32_t season)
{
    const uint32_t grass[4] = {0xFFE8ECF0u, 0xFF5C9A3Cu, 0xFF4E8A32u, 0xFF9A8A3Cu};
    ImageFixture image(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            const uint32_t speck = ((x * 7 + y * 13) % 11 == 0) ? 0x00101010u : 0;
            image.Set(x, y, (x < 32 ? grass[season] : 0xFF8C857Au) - speck);
        }
    }
    return image.Dds();
}

// The falling water's streaks ("waterfall"), its foam ("waterfall_detail")
// and a soft round mist puff ("waterfall_myst").
std::vector<PackFixtureFile> WaterfallTextures()
{
    ImageFixture colour(32, 64);
    ImageFixture detail(32, 32);
    ImageFixture mist(32, 32, 0x00FFFFFFu);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const uint32_t streak = (x * 5 + y / 8) % 7 == 0 ? 40 : 0;
            colour.Set(x, y, 0xFF000000u | (150 + streak) << 16 | (200 + streak / 2) << 8 | 255u);
        }
    }
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            detail.Set(x, y, (x + y) % 5 == 0 ? 0xFFE0E0E0u : 0xFFFFFFFFu);
            const double dx = (x + 0.5) / 16.0 - 1.0, dy = (y + 0.5) / 16.0 - 1.0;
            const double fade = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy));
            mist.Set(x, y, static_cast<uint32_t>(fade * 230.0) << 24 | 0x00F4F8FFu);
        }
    }
    return {{"waterfall.dds", colour.Dds()}, {"waterfall_detail.dds", detail.Dds()}, {"waterfall_myst.dds", mist.Dds()}};
}

} // namespace

std::vector<PackFixtureFile> SampleDistantLandFiles()
{
    std::vector<PackFixtureFile> files;
    files.push_back({"CompositeGrass.dds", BladeTexture()});
    files.push_back({"lowres.png", LowResMap()});
    files.push_back({"lowres_surface.png", LowResBlendMap()});
    const char* const atlases[4] = {"wi_surfaces.dds", "sp_surfaces.dds", "su_surfaces.dds", "fa_surfaces.dds"};
    for (int32_t season = 0; season < 4; ++season)
        files.push_back({atlases[season], SurfaceAtlas(season)});
    for (PackFixtureFile& file : WaterfallTextures())
        files.push_back(std::move(file));
    return files;
}
