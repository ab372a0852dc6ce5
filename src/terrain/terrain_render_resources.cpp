/*
 * Holds the index buffer, strip tables, declarations and textures of the terrain draw in one
 * static set, which every context passed in shares. The setters all go through Replace, which
 * takes over the caller's reference: it adds none of its own.
 */
#include "terrain/terrain_render_resources.h"

#include "terrain/terrain_context.h"

#include <d3d9.h>

namespace {

template <typename T>
void Replace(T*& held, T* next)
{
    // Setting the same object again must not release it, as the slot goes on holding it. A null
    // next just empties the slot.
    if (held != nullptr && held != next)
        held->Release();
    held = next;
}

}  // namespace

TerrainRenderResources& TerrainResources(DXTerrainContext&)
{
    static TerrainRenderResources resources;
    return resources;
}

void EnsureStripTables(DXTerrainContext& context)
{
    constexpr size_t entries = 80;
    TerrainRenderResources& r = TerrainResources(context);
    // A table that already has 80 entries keeps its values.
    if (r.primitiveCounts.size() != entries)
        r.primitiveCounts.assign(entries, 0);
    if (r.startIndices.size() != entries)
        r.startIndices.assign(entries, 0);
}

void SetTerrainIndexBuffer(DXTerrainContext& context, IDirect3DIndexBuffer9* buffer)
{
    Replace(TerrainResources(context).indexBuffer, buffer);
}

void SetTerrainDeclaration(DXTerrainContext& context, int32_t which,
                           IDirect3DVertexDeclaration9* declaration)
{
    Replace(TerrainResources(context).declarations[which], declaration);
}

void SetTerrainTexture(DXTerrainContext& context, int32_t which, IDirect3DTexture9* texture)
{
    Replace(TerrainResources(context).textures[which], texture);
}

uint32_t& TerrainTextureFormat()
{
    static uint32_t format = D3DFMT_A8R8G8B8;
    return format;
}
