// What the world hands the terrain render context: the shared strip index
// buffer with its two tables, the two vertex declarations and the two
// terrain textures.
#pragma once

#include <cstdint>
#include <vector>

class DXTerrainContext;
struct IDirect3DIndexBuffer9;
struct IDirect3DTexture9;
struct IDirect3DVertexDeclaration9;

struct TerrainRenderResources {
    IDirect3DIndexBuffer9* indexBuffer = nullptr;
    std::vector<uint32_t> primitiveCounts;
    std::vector<uint32_t> startIndices;
    IDirect3DVertexDeclaration9* declarations[2] = {};
    IDirect3DTexture9* textures[2] = {};
};

// The context's resources (one context per graphics object).
TerrainRenderResources& TerrainResources(DXTerrainContext& context);

// Makes sure the context has two tables of 80 entries, freshly zeroed when
// they did not have 80.
void EnsureStripTables(DXTerrainContext& context);

// Release the previous object and keep the new one.
void SetTerrainIndexBuffer(DXTerrainContext& context, IDirect3DIndexBuffer9* buffer);
void SetTerrainDeclaration(DXTerrainContext& context, int32_t which,
                           IDirect3DVertexDeclaration9* declaration);
void SetTerrainTexture(DXTerrainContext& context, int32_t which, IDirect3DTexture9* texture);

// The terrain texture format (a D3DFORMAT): A4R4G4B4 when the device takes
// it for textures, else A8R8G8B8. Process-wide.
uint32_t& TerrainTextureFormat();
