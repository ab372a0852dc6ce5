// The sample world's sky and particle effects, drawn by code: eight sky
// gradients (midnight, night, dawn, morning, noon, afternoon, dusk,
// evening: the zenith at the top row, the horizon at the bottom, dawn and
// dusk glowing toward the middle column), the sun's and the moon's discs,
// the glare, the star points, the particle and flame textures and two
// effect scripts (fx_001 a camp fire, fx_002 rising sparkles).
#include "sample_world/sample_world.h"

#include "formats/image_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint32_t SkyArgb(int32_t a, int32_t r, int32_t g, int32_t b)
{
    auto c = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

// A steady hash, 0..1.
float Hash(uint32_t n, uint32_t seed)
{
    uint32_t h = n * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

struct SkyLook {
    int32_t zenith[3];
    int32_t horizon[3];
    int32_t glow; // 0..255: orange toward the middle column at the horizon
};

const SkyLook kTimesOfDay[SampleSkyGradientCount] = {
    {{4, 6, 18}, {18, 22, 40}, 0},       // midnight
    {{6, 9, 26}, {28, 28, 52}, 0},       // night
    {{40, 58, 110}, {200, 130, 90}, 200}, // dawn
    {{62, 112, 200}, {172, 200, 232}, 0}, // morning
    {{48, 108, 210}, {176, 208, 240}, 0}, // noon
    {{56, 110, 204}, {178, 204, 232}, 0}, // afternoon
    {{44, 52, 112}, {230, 120, 70}, 220}, // dusk
    {{12, 14, 38}, {46, 38, 70}, 0},     // evening
};

std::vector<uint8_t> Gradient(const SkyLook& look)
{
    constexpr uint32_t width = 64, height = 32;
    ImageFixture image(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        const float down = static_cast<float>(y) / static_cast<float>(height - 1);
        for (uint32_t x = 0; x < width; ++x) {
            const float middle = 1.0f - std::fabs(static_cast<float>(x) / (width - 1) - 0.5f) * 2.0f;
            const float glow = look.glow / 255.0f * middle * middle * down * down;
            int32_t c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = static_cast<int32_t>(look.zenith[i] + (look.horizon[i] - look.zenith[i]) * down);
            c[0] += static_cast<int32_t>(glow * 60.0f);
            c[1] += static_cast<int32_t>(glow * 20.0f);
            image.Set(x, y, SkyArgb(255, c[0], c[1], c[2]));
        }
    }
    return image.Tga();
}

// A disc filling the square: colour by the distance d from the centre
// (0 at the centre, 1 at the edge), alpha 255 inside with a soft rim.
template <typename Shade>
ImageFixture Disc(uint32_t side, Shade shade)
{
    ImageFixture image(side, side, 0x00000000u);
    const float half = static_cast<float>(side) / 2.0f;
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            image.Set(x, y, shade(d, x, y));
        }
    }
    return image;
}

int32_t Rim(float d, float edge) { return static_cast<int32_t>(std::clamp((1.0f - d) / edge, 0.0f, 1.0f) * 255.0f); }

} // namespace

std::vector<PackFixtureFile> SampleSkyTextures()
{
    std::vector<PackFixtureFile> files;
    for (int32_t k = 0; k < SampleSkyGradientCount; ++k)
        files.push_back({"skyGradient" + std::to_string(k) + ".tga", Gradient(kTimesOfDay[k])});
    files.push_back({"sun.dds", Disc(64, [](float d, uint32_t, uint32_t) {
                                    return SkyArgb(Rim(d, 0.15f), 255, 250, 220 - static_cast<int32_t>(60 * d));
                                }).Dds()});
    files.push_back({"moon.dds", Disc(64, [](float d, uint32_t x, uint32_t y) {
                                     const int32_t crater = Hash(x / 8 + (y / 8) * 8, 5) > 0.7f ? 40 : 0;
                                     return SkyArgb(Rim(d, 0.1f), 220 - crater, 220 - crater, 210 - crater);
                                 }).Dds()});
    files.push_back({"halo.tga", Disc(128, [](float d, uint32_t, uint32_t) {
                                     const float falloff = std::clamp(1.0f - d, 0.0f, 1.0f);
                                     return SkyArgb(static_cast<int32_t>(falloff * falloff * 255.0f), 255, 240, 200);
                                 }).Tga()});
    return files;
}

PackFixtureFile SampleStarFile()
{
    // Stars spread over the whole sphere at a radius of 100, each with its
    // brightness 0.2 to 1.
    std::vector<uint8_t> bytes;
    auto put = [&bytes](float v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    };
    for (uint32_t i = 0; i < SampleStarCount; ++i) {
        const float z = Hash(i, 1) * 2.0f - 1.0f;
        const float turn = Hash(i, 2) * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        put(100.0f * r * std::cos(turn));
        put(100.0f * z);
        put(100.0f * r * std::sin(turn));
        put(0.2f + 0.8f * Hash(i, 3));
    }
    return {"stars.yvb", bytes};
}

std::vector<PackFixtureFile> SampleParticleTextures()
{
    std::vector<PackFixtureFile> files;
    files.push_back({"spark.dds", Disc(32, [](float d, uint32_t, uint32_t) {
                                      return SkyArgb(Rim(d, 1.0f), 255, 255, 255);
                                  }).Dds()});
    // The flame's colour from white-yellow at the bottom to red at the top,
    // its shape a drop, and the noise that bends it.
    ImageFixture flame(32, 64);
    ImageFixture base(32, 64, 0x00000000u);
    for (uint32_t y = 0; y < 64; ++y) {
        const float up = 1.0f - static_cast<float>(y) / 63.0f;
        for (uint32_t x = 0; x < 32; ++x) {
            flame.Set(x, y, SkyArgb(255, 255, static_cast<int32_t>(240 - 200 * up), static_cast<int32_t>(160 - 160 * up)));
            const float across = std::fabs(static_cast<float>(x) + 0.5f - 16.0f) / 16.0f;
            const float widthAtHeight = std::sin(3.14159f * std::min(1.0f, (1.0f - up) * 1.2f)) * (1.0f - 0.5f * up);
            base.Set(x, y, SkyArgb(across < widthAtHeight ? 255 : 0, 255, 255, 255));
        }
    }
    files.push_back({"flame.dds", flame.Dds()});
    files.push_back({"flameBase.dds", base.Dds()});
    ImageFixture noise(64, 64);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) {
            const int32_t v = static_cast<int32_t>(Hash(x / 4 + (y / 4) * 16, 9) * 255.0f);
            noise.Set(x, y, SkyArgb(255, v, v, v));
        }
    files.push_back({"flameNoise.dds", noise.Dds()});
    return files;
}

std::vector<PackFixtureFile> SampleEffectScripts()
{
    const char* const fire = R"(// A camp fire: a ring of flames and sparks that rise and fade.
EFFECT
{
    NAME = "Camp Fire"
    LIFE = 1800
    EMITTER = "flame"
    {
        EMITRATE = 24
        EMITSIZE = RANGE(0.5, 0.8)
        ORIGINRADIUS = RANGE(0, 0.3)
    }
    EMITTER
    {
        TEXTURE = "spark"
        GEOMETRY = "billboards"
        LOOPS = TRUE
        EMITRATE = 30
        EMITLIFE = RANGE(1, 2)
        EMITSIZE = 0.12
        EMITSPEED = RANGE(1, 2)
        EMITYAW = RANGE(0, 360)
        EMITPITCH = RANGE(-90, -60)
        ORIGINHEIGHT = 0.3
        EMITCOLORR = 255
        EMITCOLORG = 190
        EMITCOLORB = 70
        SOURCEBLEND = D3DBLEND_SRCALPHA
        DESTBLEND = D3DBLEND_ONE
        FADE ALPHA = 0 START 0.5 END 2
    }
}
)";
    const char* const sparkles = R"(// Sparkles rising around the owner for ten seconds.
EFFECT
{
    NAME = "Sparkles"
    LIFE = 10
    EMITTER
    {
        TEXTURE = "spark"
        LIFE = 8
        EMITRATE = 40
        EMITLIFE = 1.5
        EMITSIZE = RANGE(0.1, 0.25)
        EMITSPEED = 0.8
        EMITPITCH = -90
        ORIGINRADIUS = RANGE(0.2, 0.6)
        ORIGINYAW = RANGE(0, 360)
        ORIGINHEIGHT = 1
        EMITCOLORR = 150
        EMITCOLORG = 200
        EMITCOLORB = 255
        SOURCEBLEND = D3DBLEND_SRCALPHA
        DESTBLEND = D3DBLEND_ONE
        SET SIZE = 0.05 AT 1.2
    }
}
)";
    auto bytes = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); };
    return {{"fx_001.effect", bytes(fire)}, {"fx_002.effect", bytes(sparkles)}};
}
