// The sample world's images: the surface textures of every season, the
// water texture (with the textures of the object meshes and the
// character, sample_meshes.cpp and sample_character.cpp)
// and the cursor, drawn by code.
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"

#include <algorithm>
#include <cstdio>

namespace {

// Both width and height of a surface image; the loops in SurfaceTexture run to the same constant,
// so they stay inside the image.
constexpr uint32_t SurfaceTextureSide = 64;

// One row per surface. The id goes into the file name and seeds the grain, so two surfaces of the
// same colour would still differ in their speckles.
struct SurfaceLook {
    uint8_t id;
    uint8_t r, g, b;
    bool plant; // tinted by the season
    int32_t pattern; // 0 speckled, 1 cobbles, 2 furrows, 3 cracks
};

// Every surface the game data knows, with a colour of its own.
const SurfaceLook kSurfaces[] = {
    {0, 120, 90, 60, false, 0},   {1, 112, 84, 56, false, 0},   {2, 140, 105, 70, false, 0},
    {3, 128, 128, 128, false, 1}, {4, 100, 70, 45, false, 2},   {20, 70, 140, 50, true, 0},
    {21, 82, 150, 58, true, 0},   {22, 70, 100, 60, true, 0},   {40, 50, 100, 40, true, 0},
    {41, 56, 96, 42, true, 0},    {42, 60, 90, 40, true, 0},    {43, 64, 86, 44, true, 0},
    {60, 150, 145, 140, false, 3}, {61, 140, 136, 132, false, 3}, {62, 70, 70, 75, false, 3},
    {63, 78, 76, 80, false, 3},   {64, 200, 195, 180, false, 3}, {65, 190, 186, 172, false, 3},
    {80, 210, 190, 130, false, 0}, {81, 200, 180, 124, false, 0}, {82, 150, 120, 90, false, 3},
    {83, 235, 235, 225, false, 0}, {84, 30, 30, 30, false, 0},   {100, 90, 100, 100, false, 3},
    {101, 84, 94, 96, false, 3},  {102, 170, 160, 120, false, 0}, {120, 130, 110, 90, false, 3},
    {121, 110, 100, 90, false, 1}, {122, 104, 96, 88, false, 1}, {123, 40, 35, 30, false, 3},
    {140, 60, 60, 65, false, 0},  {141, 66, 66, 70, false, 0},
};

// A steady hash of a texel, 0..255.
uint32_t Noise(uint32_t x, uint32_t y, uint32_t seed)
{
    // The unsigned arithmetic wraps by definition, so the same texel and seed give the same value
    // on every run. The shifts below fold high bits into the low ones, which are all that is
    // returned.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0xFFu;
}

// Shading can leave the byte range: surface 123 has blue 30, and a crack at the darkest grain
// takes off 56, giving -26, which becomes 0 here.
uint8_t Clamp(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

uint32_t Argb(uint8_t a, int32_t r, int32_t g, int32_t b)
{
    // Each channel is clamped before it is shifted, so an overbright red cannot spill into alpha.
    // Alpha is widened first because shifting a promoted int by 24 could reach the sign bit.
    return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(Clamp(r)) << 16) |
           (static_cast<uint32_t>(Clamp(g)) << 8) | Clamp(b);
}

// Season 0 winter, 1 spring, 2 summer, 3 fall.
void SeasonColour(const SurfaceLook& look, int32_t season, int32_t& r, int32_t& g, int32_t& b)
{
    r = look.r;
    g = look.g;
    b = look.b;
    if (season == 0) {
        // Snow over everything but the paved ones.
        const int32_t cover = look.id == 3 || look.id >= 140 ? 30 : 70;
        // Moves each channel cover percent of the way to a bluish white. Surface 20 has red 70, so
        // 70 + 165 * 70 / 100 gives 185; surface 3 at 30 percent goes from 128 only to 160.
        r += (235 - r) * cover / 100;
        g += (240 - g) * cover / 100;
        b += (250 - b) * cover / 100;
    } else if (season == 1 && look.plant) {
        // Results may pass 255 or drop below 0 here, since Argb clamps later. Summer, and surfaces
        // that are not plants outside winter, keep the table's colour.
        g += 20;
    } else if (season == 3 && look.plant) {
        r += 60;
        g -= 10;
        b -= 10;
    }
}

std::vector<uint8_t> SurfaceTexture(const SurfaceLook& look, int32_t season)
{
    int32_t r, g, b;
    SeasonColour(look, season, r, g, b);
    ImageFixture image(SurfaceTextureSide, SurfaceTextureSide);
    for (uint32_t y = 0; y < SurfaceTextureSide; ++y) {
        for (uint32_t x = 0; x < SurfaceTextureSide; ++x) {
            // Noise gives 0 to 255, so the grain runs from -16 to 15. The season is not part of
            // the seed: a surface keeps its grain all year and only the colour changes.
            int32_t shade = static_cast<int32_t>(Noise(x, y, look.id)) / 8 - 16;
            switch (look.pattern) {
            case 1: // cobbles: dark joints every 8 texels, rows offset
                // Odd rows of stones shift their upright joints by 4 texels. At y = 3 the joints
                // are at x = 0, 8, 16; at y = 9 they are at x = 4, 12, 20.
                if (y % 8 == 0 || (x + (y / 8) % 2 * 4) % 8 == 0)
                    shade -= 45;
                break;
            case 2: // furrows
                if (y % 6 < 2)
                    shade -= 30;
                break;
            case 3: // cracks along a few lines
                // Each remainder test marks parallel slanted lines, for example at x = 8, y = 1,
                // where 24 + 5 is 29. A texel on both sets is darkened once.
                if ((x * 3 + y * 5) % 29 == 0 || (x * 7 + y * 2) % 37 == 0)
                    shade -= 40;
                break;
            default:
                break;
            }
            image.Set(x, y, Argb(255, r + shade, g + shade, b + shade));
        }
    }
    return image.Dds();
}

const char* SeasonPrefix(int32_t season)
{
    static const char* const kPrefixes[] = {"wi", "sp", "su", "fa"};
    // The index is not checked, so season must be 0 to 3, in the order SeasonColour uses.
    return kPrefixes[season];
}

} // namespace

SamplePack SampleEnvironmentPack()
{
    SamplePack pack;
    pack.name = "Environment";
    for (int32_t season = 0; season < 4; ++season) {
        for (const SurfaceLook& look : kSurfaces) {
            char name[16];
            // Surface 3 in winter becomes "wi003.dds". An id has at most three digits, so the name
            // takes 9 characters and its end mark, well within the buffer.
            std::snprintf(name, sizeof name, "%s%03u.dds", SeasonPrefix(season), static_cast<unsigned>(look.id));
            pack.files.push_back({name, SurfaceTexture(look, season)});
        }
    }
    // The loop keeps the returned vector alive until it ends, so its files can be moved out
    // instead of copying their image data.
    for (PackFixtureFile& file : SampleTreeFiles())
        pack.files.push_back(std::move(file));
    pack.files.push_back(SampleStarFile());
    for (PackFixtureFile& file : SampleAmbientMaps())
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : SampleDistantLandFiles())
        pack.files.push_back(std::move(file));
    return pack;
}

SamplePack SampleTexturePack()
{
    // Blue with lighter ripples, a little see-through.
    ImageFixture water(64, 64);
    for (uint32_t y = 0; y < 64; ++y) {
        for (uint32_t x = 0; x < 64; ++x) {
            // Bright stripes 2 texels wide repeat every 16 and slide one texel for every two rows.
            // Since 64 and 64 / 2 are multiples of 16, the stripes meet when the image is
            // repeated.
            const int32_t ripple = ((x + y / 2) % 16 < 2) ? 40 : static_cast<int32_t>(Noise(x, y, 7)) / 16;
            water.Set(x, y, Argb(200, 40 + ripple, 90 + ripple, 160 + ripple));
        }
    }
    SamplePack pack;
    pack.name = "Texture";
    pack.files.push_back({"water.dds", water.Dds()});
    // The blob shadow: dark in the middle, fading out to clear at the rim.
    ImageFixture blob(64, 64, 0x00000000u);
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // Doubled coordinates put the centre between texels 31 and 32 without fractions. The
            // loops are signed because dx and dy go from -63 to 63.
            const int32_t dx = 2 * x - 63, dy = 2 * y - 63, d = dx * dx + dy * dy;
            // Texels outside the circle stay clear. Alpha falls with the squared distance: at y =
            // 31 it is 160 at x = 31, 10 at x = 1, and x = 0 is already outside.
            if (d < 63 * 63)
                blob.Set(static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                         static_cast<uint32_t>(160 - 160 * d / (63 * 63)) << 24);
        }
    }
    pack.files.push_back({"shadow.dds", blob.Dds()});
    for (PackFixtureFile& file : SampleMeshTextures())
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : SampleCharacterTextures())
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : SampleSkyTextures())
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : SampleParticleTextures())
        pack.files.push_back(std::move(file));
    for (PackFixtureFile& file : SamplePrecipitationTextures())
        pack.files.push_back(std::move(file));
    return pack;
}

PackFixtureFile SampleCursor()
{
    // An arrow with its tip at the hot spot (0, 0): white, outlined in black,
    // transparent around it.
    constexpr uint32_t side = 32;
    ImageFixture cursor(side, side, 0x00000000u);
    auto inside = [](int32_t x, int32_t y) {
        // The outline test asks about neighbours at -1, and y * 2 / 3 rounds -1 to 0, so negative
        // positions must be refused first.
        if (y < 0 || x < 0)
            return false;
        // The head widens downwards, from one texel in row 0 to columns 0 to 10 in row 16.
        if (y < 17)
            return x <= y * 2 / 3; // the head
        return y < 24 && x >= 3 && x <= 6; // the shaft
    };
    for (int32_t y = 0; y < static_cast<int32_t>(side); ++y) {
        for (int32_t x = 0; x < static_cast<int32_t>(side); ++x) {
            if (!inside(x, y))
                continue;
            // A filled texel with any of its four neighbours outside is outline. Head and shaft
            // count as one shape, so no black line divides them where they join.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            cursor.Set(static_cast<uint32_t>(x), static_cast<uint32_t>(y), edge ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    return {"cursor.tga", cursor.Tga()};
}
