/*
 * Makes, fills and releases the Direct3D 9 objects of the shared patch grid. Creation carries on
 * after a failure and reports it in the result, so the objects that could be made remain
 * available. The upload needs both the buffer and the CPU vertices and does nothing without them.
 */
#include "terrain/patches/terrain_geometry.h"

#include "render/effects/effect_registry.h"

#include <d3d9.h>

#include <cstring>
#include <string>

bool DXTerrain::CreateDeviceResources(IDirect3DDevice9* device)
{
    // Drops what an earlier call made, so creating again neither leaks objects nor appends to the
    // old effects.
    ReleaseDeviceResources();
    if (device == nullptr)
        return false;
    bool made = SUCCEEDED(device->CreateVertexBuffer(TerrainGridVertexCount * sizeof(TerrainGridVertex),
                                                     D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                                     &vertexBuffer, nullptr));
    // The order matches TerrainEffectVariant: i = 5 gives three surfaces without detail, and
    // variant (3 - 1) x 2 + 1 is also 5.
    for (int32_t i = 0; i < TerrainEffectVariantCount; ++i) {
        const std::string count = std::to_string(i / 2 + 1);
        const DXShaderMacro macros[] = {{"TERRAIN_SURFACE_COUNT", count.c_str()},
                                        {"TERRAIN_USE_DETAIL_TEXTURE", i % 2 == 0 ? "true" : "false"},
                                        {nullptr, nullptr}};
        DXShaderEffect* effect = nullptr;
        OpenEffect(&effect, "TerrainNew.fx", device, "geometry", macros);
        made = made && effect != nullptr;
        // A failed effect is stored as null so that later variants keep their index.
        effects.push_back(effect);
    }
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 4, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 1},
        {1, 0, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 2},
        {1, 8, D3DDECLTYPE_FLOAT16_2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        D3DDECL_END()};
    // The call stands before "&& made" so that it runs even after an earlier failure.
    made = SUCCEEDED(device->CreateVertexDeclaration(elements, &declaration)) && made;
    return made;
}

void DXTerrain::UploadGridVertices()
{
    if (vertexBuffer == nullptr || gridVertices.empty())
        return;
    void* data = nullptr;
    if (FAILED(vertexBuffer->Lock(0, 0, &data, 0)) || data == nullptr)
        return;
    // The buffer was sized for TerrainGridVertexCount vertices, so gridVertices must not hold
    // more.
    std::memcpy(data, gridVertices.data(), gridVertices.size() * sizeof(TerrainGridVertex));
    vertexBuffer->Unlock();
}

void DXTerrain::ReleaseDeviceResources()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
    // Cleared pointers let a second release pass without touching the objects again.
    vertexBuffer = nullptr;
    if (declaration != nullptr)
        declaration->Release();
    declaration = nullptr;
    for (DXShaderEffect* effect : effects)
        if (effect != nullptr)
            ReleaseEffectRef(effect);
    effects.clear();
}
