/*
 * Turns the world height map into the vertex streams, index pattern and blend texels of the
 * distant terrain, with no device involved. BuildLowResVertices decodes each texel into ground
 * height and water level and writes both streams in the same patch and vertex order.
 * LowResPatchesWithWater depends on that shared order to compare them, and LowResPatchIndices on
 * the 65-vertex rows within a patch.
 */
#include "environment/sky/low_res_geometry.h"

#include "world/terrain/half_float.h"

#include <algorithm>
#include <cmath>

float LowResHeight(uint8_t red, uint8_t green)
{
    // Green 127 with red 0 is height 0; green 130 with red 10 gives (3 x 256 + 10) x 0.1 = 77.8.
    // The range is -3251.2 to 3302.3.
    return static_cast<float>((static_cast<int32_t>(green) - 127) * 256 + red) * 0.1f;
}

float LowResWaterLevel(uint8_t blue, uint8_t alpha)
{
    // An opaque alpha counts as 0, so the level stays between -3251.2 and -3225.7.
    const int32_t a = alpha == 255 ? 0 : alpha;
    return static_cast<float>((a - 127) * 256 + blue) * 0.1f;
}

float LowResPatchSize(int32_t worldWidth, float sectorSize)
{
    // The integer division comes first and drops remainders: widths 80 and 100 both give 2, and a
    // width below 40 gives a size of 0.
    return 2.0f * sectorSize * static_cast<float>(worldWidth / 2 / LowResPatches);
}

void LowResBlockOrigin(int32_t sector, int32_t worldWidth, float sectorSize, float& x, float& z)
{
    // A width of zero or less would otherwise divide by zero.
    const int32_t w = worldWidth > 0 ? worldWidth : 1;
    // Halving in integers pairs up sectors: with width 80 and size 512, sector 83 is column 3, row
    // 1, so x = 1024 and z = 0.
    x = static_cast<float>(sector % w / 2) * 2.0f * sectorSize;
    z = static_cast<float>(sector / w / 2) * 2.0f * sectorSize;
}

bool BuildLowResVertices(const std::vector<LowResTexel>& texels, int32_t sectorSize, std::vector<uint16_t>& terrain,
                         std::vector<uint16_t>& water)
{
    constexpr size_t Count = static_cast<size_t>(LowResMapSide) * LowResMapSide;
    // The output streams are left as they were on a wrong count.
    if (texels.size() != Count)
        return false;
    std::vector<float> heights(Count);
    for (size_t i = 0; i < Count; ++i)
        heights[i] = LowResHeight(texels[i].red, texels[i].green);
    auto height = [&](int32_t x, int32_t z) {
        // Clamping lets the normals at the map's edge use the edge texel again in place of a
        // neighbour outside.
        x = std::min(std::max(x, 0), LowResMapSide - 1);
        z = std::min(std::max(z, 0), LowResMapSide - 1);
        return heights[static_cast<size_t>(z) * LowResMapSide + x];
    };
    // A sector size of 512 gives 4 x 8 = 32. A size below 64 gives 0, and flat ground then has a
    // normal of length zero, which the length test below keeps from being divided.
    const float middle = static_cast<float>(4 * (sectorSize / 64));
    const size_t vertices = static_cast<size_t>(LowResPatches) * LowResPatches * LowResVerticesPerPatch;
    terrain.assign(vertices * LowResTerrainHalves, 0);
    water.assign(vertices * LowResWaterHalves, 0);
    size_t t = 0, w = 0;
    for (int32_t r = 0; r < LowResPatches; ++r) {
        for (int32_t c = 0; c < LowResPatches; ++c) {
            for (int32_t i = 0; i < LowResPatchVertices; ++i) {
                for (int32_t j = 0; j < LowResPatchVertices; ++j) {
                    // Column 64 of one patch reads the same texel as column 0 of the next, so
                    // neighbours meet without cracks. In the last patch 64 x 19 + 64 = 1280 is
                    // outside the map and is held at 1279.
                    const int32_t x = std::min(LowResPatchCells * c + j, LowResMapSide - 1);
                    const int32_t z = std::min(LowResPatchCells * r + i, LowResMapSide - 1);
                    const LowResTexel& texel = texels[static_cast<size_t>(z) * LowResMapSide + x];
                    float nx = height(x - 1, z) - height(x + 1, z);
                    float ny = middle;
                    float nz = height(x, z - 1) - height(x, z + 1);
                    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
                    if (length > 0.0f) {
                        nx /= length;
                        ny /= length;
                        nz /= length;
                    }
                    const uint16_t u = FloatToHalf(static_cast<float>(j) / 64.0f);
                    const uint16_t v = FloatToHalf(static_cast<float>(i) / 64.0f);
                    terrain[t++] = u;
                    terrain[t++] = v;
                    // A half float has 11 significant bits, so heights from 2048 up are kept only
                    // in steps of 2.
                    terrain[t++] = FloatToHalf(height(x, z));
                    terrain[t++] = FloatToHalf(ny);
                    terrain[t++] = FloatToHalf(nx);
                    terrain[t++] = FloatToHalf(nz);
                    water[w++] = u;
                    water[w++] = v;
                    water[w++] = FloatToHalf(LowResWaterLevel(texel.blue, texel.alpha));
                    water[w++] = 0;
                }
            }
        }
    }
    return true;
}

std::vector<bool> LowResPatchesWithWater(const std::vector<uint16_t>& terrain, const std::vector<uint16_t>& water)
{
    constexpr size_t Patches = static_cast<size_t>(LowResPatches) * LowResPatches;
    std::vector<bool> shown(Patches, false);
    // The shorter stream sets the count, so streams of unequal length are not read past their end.
    const size_t vertices = std::min(terrain.size() / LowResTerrainHalves, water.size() / LowResWaterHalves);
    for (size_t v = 0; v < vertices && v / LowResVerticesPerPatch < Patches; ++v) {
        const size_t patch = v / LowResVerticesPerPatch;
        // Element 2 is the height in one stream and the level in the other. Equality counts as
        // water, and one such vertex settles the patch.
        if (!shown[patch] &&
            HalfToFloat(water[v * LowResWaterHalves + 2]) >= HalfToFloat(terrain[v * LowResTerrainHalves + 2]))
            shown[patch] = true;
    }
    return shown;
}

std::vector<uint32_t> LowResPatchIndices()
{
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(LowResTrianglesPerPatch) * 3);
    for (uint32_t i = 0; i < static_cast<uint32_t>(LowResPatchCells); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(LowResPatchCells); ++j) {
            // For i = 1 and j = 2, a is 67, giving (67, 133, 68) and (67, 132, 133): both
            // triangles share the diagonal from a to a + 66 and wind the same way.
            const uint32_t a = 65 * i + j;
            for (uint32_t index : {a, a + 66, a + 1, a, a + 65, a + 66})
                indices.push_back(index);
        }
    }
    return indices;
}

std::vector<uint8_t> LowResBlendTexels(const std::vector<uint8_t>& reds, LowResBlendFormat format)
{
    std::vector<uint8_t> out;
    switch (format) {
    case LowResBlendFormat::A8:
        out = reds;
        break;
    case LowResBlendFormat::A4R4G4B4:
        out.reserve(reds.size() * 2);
        for (uint8_t red : reds) {
            // red << 4 in the high byte: the alpha nibble takes red's low
            // four bits.
            const uint16_t word = static_cast<uint16_t>((red & 0x0F) << 12);
            // Low byte first: red 0x0B makes the word 0xB000, stored as 0x00, 0xB0.
            out.push_back(static_cast<uint8_t>(word & 0xFF));
            out.push_back(static_cast<uint8_t>(word >> 8));
        }
        break;
    case LowResBlendFormat::A8R8G8B8:
        out.reserve(reds.size() * 4);
        for (uint8_t red : reds) {
            // In little-endian memory the bytes run blue, green, red, alpha, so the value goes
            // last.
            out.insert(out.end(), {0, 0, 0, red});
        }
        break;
    }
    return out;
}

// A nibble of 11 is sampled as 11 / 15, and times 15 gives 11 again.
float LowResBlendPrecision(LowResBlendFormat format) { return format == LowResBlendFormat::A4R4G4B4 ? 15.0f : 255.0f; }

const char* LowResAtlasName(int32_t season)
{
    // Season 2 has no case of its own and takes the default, as does a value out of range such as
    // -1.
    switch (season) {
    case 0: return "wi_surfaces";
    case 1: return "sp_surfaces";
    case 3: return "fa_surfaces";
    default: return "su_surfaces";
    }
}
