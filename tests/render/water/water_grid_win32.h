// The shared water grid a test world draws its water sector meshes with:
// the terrain context's strip index buffer and the grid's vertex
// declaration (half-float corner, height, normal and texture coordinates).
#pragma once

#include "terrain/terrain_context.h"
#include "terrain/terrain_render_resources.h"
#include "world/world.h"

#include <d3d9.h>

inline bool GiveWorldWaterGrid(YorvuWorld& world, DXTerrainContext& context, IDirect3DDevice9* device)
{
    context.device = device;
    world.terrainContext = &context;
    world.BuildPatchIndexBuffer();
    const D3DVERTEXELEMENT9 grid[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 12, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    if (device->CreateVertexDeclaration(grid, &declaration) != D3D_OK)
        return false;
    SetTerrainDeclaration(context, 1, declaration);
    return true;
}

// The grid's objects released before the context goes.
inline void ReleaseWorldWaterGrid(DXTerrainContext& context)
{
    SetTerrainIndexBuffer(context, nullptr);
    SetTerrainDeclaration(context, 1, nullptr);
}
