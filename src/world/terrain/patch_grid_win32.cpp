/*
 * Builds the Direct3D 9 side of the terrain patch grid: the strip index buffer, two textures that
 * span the grid, two vertex declarations, and the grass over it. CreatePatchGrid runs the steps in
 * a fixed order, because the texture side depends on patchesPerSide and the patches need the
 * origin placed first. Finished resources go to the world's terrain context, which
 * UploadPatchStrips also fills with the strip ranges. Failures to create the textures or fill the
 * index buffer are reported through ReportError.
 */
#include "world/world.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "core/error_reporter.h"
#include "core/game_options.h"
#include "terrain/grass/sector_grass.h"
#include "terrain/terrain_context.h"
#include "terrain/terrain_render_resources.h"
#include "world/terrain/patch_grid.h"
#include "world/collision/quadtree.h"
#include "world/terrain/terrain_strips.h"

#include <d3d9.h>

#include <cstring>

namespace {

const char* TextureFailureText(HRESULT result)
{
    switch (result) {
    case D3DERR_INVALIDCALL:
        return "Create Terrain Invalid Call!";
    case D3DERR_OUTOFVIDEOMEMORY:
        return "Create Terrain Out Of Video Memory!";
    case E_OUTOFMEMORY:
        return "Create Terrain Out Of Memory!";
    default:
        return "Create Terrain Failed!";
    }
}

// The 32-bit format is the fallback; the 16-bit A4R4G4B4 is taken only when the adapter accepts it
// for textures in the current display mode. The choice goes into the shared TerrainTextureFormat,
// so this must run before CreatePatchTextures reads it.
void ChooseTerrainTextureFormat(IDirect3DDevice9* device)
{
    D3DFORMAT format = D3DFMT_A8R8G8B8;
    D3DDISPLAYMODE mode = {};
    IDirect3D9* direct3d = nullptr;
    if (SUCCEEDED(device->GetDisplayMode(0, &mode)) && SUCCEEDED(device->GetDirect3D(&direct3d))) {
        if (SUCCEEDED(direct3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mode.Format, 0,
                                                  D3DRTYPE_TEXTURE, D3DFMT_A4R4G4B4)))
            format = D3DFMT_A4R4G4B4;
        // GetDirect3D adds a reference to the interface it returns, so it is given back here
        // whatever the format check said.
        direct3d->Release();
    }
    TerrainTextureFormat() = format;
}

// Two t x t textures, t = n x 129 (rounded up to a power of two when the
// device demands it). False after the report, with neither kept.
bool CreatePatchTextures(IDirect3DDevice9* device, int32_t n, IDirect3DTexture9* textures[2])
{
    if (device == nullptr) {
        ReportError(nullptr, "Create Terrain Failed!");
        return false;
    }
    // Zeroed first, so if the query fails the power-of-two flag reads as unset and the size stays
    // as computed.
    D3DCAPS9 caps = {};
    device->GetDeviceCaps(&caps);
    ChooseTerrainTextureFormat(device);
    UINT size = static_cast<UINT>(n * 129);
    // With n = 8 the side is 8 x 129 = 1032, and doubling from 1 stops at 2048. A side that is
    // already a power of two is kept.
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
        UINT p = 1;
        while (p < size)
            p *= 2;
        size = p;
    }
    const auto format = static_cast<D3DFORMAT>(TerrainTextureFormat());
    for (int i = 0; i < 2; ++i) {
        const HRESULT result =
            device->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &textures[i], nullptr);
        if (FAILED(result)) {
            ReportError(nullptr, TextureFailureText(result));
            // Only textures made before the failing one hold a reference, so the loop stops short
            // of i. Both pointers are then nulled so the caller can't release them again.
            for (int j = 0; j < i; ++j)
                textures[j]->Release();
            textures[0] = textures[1] = nullptr;
            return false;
        }
    }
    return true;
}

// Both layouts start with the same 12 bytes: two half floats, one float, two half floats. The
// second adds a half-float texture coordinate at offset 12, making 16 bytes a vertex. The offsets
// must match the vertex data written for the patches.
void CreatePatchDeclarations(IDirect3DDevice9* device, DXTerrainContext& context)
{
    const D3DVERTEXELEMENT9 first[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        D3DDECL_END()};
    const D3DVERTEXELEMENT9 second[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {0, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 12, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        D3DDECL_END()};
    // Both slots are emptied before the new declarations are made. A creation that fails leaves
    // its entry in made null, and that null is what the slot then receives.
    SetTerrainDeclaration(context, 0, nullptr);
    SetTerrainDeclaration(context, 1, nullptr);
    IDirect3DVertexDeclaration9* made[2] = {};
    device->CreateVertexDeclaration(first, &made[0]);
    device->CreateVertexDeclaration(second, &made[1]);
    SetTerrainDeclaration(context, 0, made[0]);
    SetTerrainDeclaration(context, 1, made[1]);
}

}  // namespace

void UploadPatchStrips(YorvuWorld& world, const PatchStripTable& table)
{
    // Without a terrain context there is nowhere to keep the strips, so the call does nothing and
    // reports nothing.
    if (world.terrainContext == nullptr)
        return;
    DXTerrainContext& context = *world.terrainContext;
    // The tables must exist before the loop below writes a start index and primitive count for
    // each strip.
    EnsureStripTables(context);
    TerrainRenderResources& resources = TerrainResources(context);
    for (int32_t i = 0; i < PatchStripCount; ++i) {
        resources.startIndices[i] = table.startIndices[i];
        resources.primitiveCounts[i] = table.primitiveCounts[i];
    }
    IDirect3DDevice9* device = context.device;
    // The size is in bytes, two for each 16-bit index: 600 indices need 1200 bytes.
    const UINT bytes = static_cast<UINT>(table.indices.size() * sizeof(uint16_t));
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (device == nullptr ||
        FAILED(device->CreateIndexBuffer(bytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr))) {
        ReportError(nullptr, "World Create Terrain Index Buffer Failed!");
        return;
    }
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, 0))) {
        ReportError(nullptr, "World Filling Terrain Buffer Failed!");
        buffer->Release();
        return;
    }
    std::memcpy(data, table.indices.data(), bytes);
    buffer->Unlock();
    SetTerrainIndexBuffer(context, buffer);
}

bool YorvuWorld::CreatePatchGrid()
{
    BuildPatchIndexBuffer();

    delete patchTree.tree;
    patchTree.tree = new PatchQuadtree();
    patchTree.tree->Build(static_cast<uint32_t>(viewCells));

    // Whole division: 1024 view cells give 8 patches a side, and a remainder below 128 cells is
    // dropped.
    patchesPerSide = viewCells / 128;
    PlacePatchOrigin(*this);

    IDirect3DDevice9* graphics = terrainContext != nullptr ? terrainContext->device : device;
    IDirect3DTexture9* textures[2] = {};
    // A texture failure ends the creation here, with the index buffer step, quadtree and origin
    // already renewed but no patches built.
    if (!CreatePatchTextures(graphics, patchesPerSide, textures))
        return false;

    BuildPatches(*this, graphics);

    if (terrainContext != nullptr) {
        CreatePatchDeclarations(graphics, *terrainContext);
        SetTerrainTexture(*terrainContext, 0, textures[0]);
        SetTerrainTexture(*terrainContext, 1, textures[1]);
    } else {
        // With no context to hold them, the textures would have no owner, so their references are
        // dropped at once.
        textures[0]->Release();
        textures[1]->Release();
    }

    grass = new YorvuArborGrass(this);
    const float distance = options != nullptr ? static_cast<float>(options->grassDistance) : 0.0f;
    grass->Create(graphics, "CompositeGrass.dds", 2, distance);
    return true;
}
