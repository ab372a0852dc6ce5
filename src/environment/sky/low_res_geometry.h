// The distant low-resolution terrain's geometry, from the world height map
// read at 1280 x 1280 texels: 20 x 20 patches of 65 x 65 vertices each, a
// terrain and a water vertex stream of half floats, and one patch's index
// pattern.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t LowResPatches = 20;         // on a side
constexpr int32_t LowResPatchCells = 64;      // on a side
constexpr int32_t LowResPatchVertices = 65;   // on a side
constexpr int32_t LowResMapSide = LowResPatches * LowResPatchCells; // 1280
constexpr int32_t LowResVerticesPerPatch = LowResPatchVertices * LowResPatchVertices; // 4225
constexpr int32_t LowResTrianglesPerPatch = LowResPatchCells * LowResPatchCells * 2;   // 8192
// Halves per vertex: terrain (u, v, height, normal y, normal x, normal z),
// water (u, v, level, 0).
constexpr int32_t LowResTerrainHalves = 6;
constexpr int32_t LowResWaterHalves = 4;

// Texel channels of the height map, as read (A8R8G8B8).
struct LowResTexel {
    uint8_t red, green, blue, alpha;
};

// ((G - 127) x 256 + R) x 0.1 world units.
float LowResHeight(uint8_t red, uint8_t green);
// ((A' - 127) x 256 + B) x 0.1, A' = A but 0 for A = 255 (a map without
// alpha puts the water far below the ground).
float LowResWaterLevel(uint8_t blue, uint8_t alpha);

// Patch size P = 2 S x (W / 2 / 20) world units (2048 for W 80, S 512).
float LowResPatchSize(int32_t worldWidth, float sectorSize);
// The block frame of a sector: its corner ((col div 2) x 2S, (row div 2) x
// 2S), col = sector mod W, row = sector div W.
void LowResBlockOrigin(int32_t sector, int32_t worldWidth, float sectorSize, float& x, float& z);

// Both vertex streams of all 400 patches (patch (r, c) at 20 r + c,
// vertices row-major) from the 1280 x 1280 texels (row z, column x);
// sectorSize is S, whose S / 64 (integer) sets the normals' middle term.
// False when the texel count is not 1280 x 1280.
bool BuildLowResVertices(const std::vector<LowResTexel>& texels, int32_t sectorSize,
                         std::vector<uint16_t>& terrain, std::vector<uint16_t>& water);

// For each of the 400 patches of built streams, whether its water lies at or
// above its ground at a vertex. Both surfaces are linear over each triangle
// of the shared grid, so a patch without such a vertex has its water under
// its ground everywhere: the terrain drawn before it hides it.
std::vector<bool> LowResPatchesWithWater(const std::vector<uint16_t>& terrain, const std::vector<uint16_t>& water);

// One patch's 8192 triangles: for each cell a = 65 i + j, (a, a + 66,
// a + 1) and (a, a + 65, a + 66).
std::vector<uint32_t> LowResPatchIndices();

// The blend texture's formats, best first.
enum class LowResBlendFormat { A8, A4R4G4B4, A8R8G8B8 };
// The blend map's red channel in the texture format: one byte for A8, a
// 16-bit word whose alpha nibble holds red's low four bits for A4R4G4B4,
// red in the alpha byte for A8R8G8B8; little-endian bytes. The texture's
// alpha x "blendPrecision" gives red back (up to 15 for A4R4G4B4).
std::vector<uint8_t> LowResBlendTexels(const std::vector<uint8_t>& reds, LowResBlendFormat format);
// "blendPrecision": 15 for A4R4G4B4, else 255.
float LowResBlendPrecision(LowResBlendFormat format);

// The season's surface atlas: "wi_surfaces", "sp_surfaces", "su_surfaces",
// "fa_surfaces" for 0 to 3, "su_surfaces" otherwise.
const char* LowResAtlasName(int32_t season);
