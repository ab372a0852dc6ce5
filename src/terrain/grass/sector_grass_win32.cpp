/*
 * Puts the grass on Direct3D 9. One index buffer, filled at creation, describes the quads for all
 * cells, while each cell has its own vertex buffer, made at its first upload and refilled at every
 * later growth. The grid's Render binds the shared indices before the runtime's draw; a cell's
 * Render relies on that binding and on an open effect, and sets only its own vertices and lights.
 */
#include "terrain/grass/sector_grass.h"

#include "core/math/frustum.h"
#include "entities/player.h"
#include "render/effects/effect_registry.h"
#include "world/world.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

// Six 16-bit indices for each of 15000 blades, 180000 bytes.
constexpr UINT QuadIndexBytes = GrassAttempts * 6 * sizeof(uint16_t);
constexpr UINT CellVertexBytes = GrassAttempts * GrassVerticesPerBlade * sizeof(GrassVertex);

} // namespace

bool YorvuArborGrass::Create(IDirect3DDevice9* device_, const char* textureName, int32_t unused, float distance)
{
    DXArborGrass::Create(device_, textureName, unused, distance);
    // The member device, not the argument, shows whether the runtime's creation left something to
    // work with.
    if (device == nullptr)
        return false;
    // A repeated Create would otherwise leak the previous buffer.
    ReleaseIndices();
    if (FAILED(device->CreateIndexBuffer(QuadIndexBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                         &quadIndices, nullptr))) {
        quadIndices = nullptr;
        return false;
    }
    void* locked = nullptr;
    if (FAILED(quadIndices->Lock(0, QuadIndexBytes, &locked, 0))) {
        ReleaseIndices();
        return false;
    }
    uint16_t* out = static_cast<uint16_t*>(locked);
    for (int32_t q = 0; q < GrassAttempts; ++q) {
        // The highest index is 4 x 14999 + 3 = 59999, which fits 16 bits; raising GrassAttempts
        // above 16384 would overflow it.
        const uint16_t b = static_cast<uint16_t>(4 * q);
        // Two triangles sharing the diagonal from corner 0 to corner 2. Blade 1 gets 4, 6, 5 and
        // 4, 7, 6.
        const uint16_t quad[6] = {b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1),
                                  b, static_cast<uint16_t>(b + 3), static_cast<uint16_t>(b + 2)};
        std::memcpy(out + 6 * q, quad, sizeof(quad));
    }
    quadIndices->Unlock();
    return true;
}

void YorvuArborGrass::ReleaseIndices()
{
    if (quadIndices != nullptr)
        quadIndices->Release();
    // Clearing the pointer makes a second call harmless, as when the destructor follows a failed
    // Create.
    quadIndices = nullptr;
}

void YorvuArborGrass::Render(float time, OcclusionQueryPool* queries, bool issueQueries, bool testQueries)
{
    if (device == nullptr)
        return;
    device->SetIndices(quadIndices);
    DXArborGrass::Render(time, queries, issueQueries, testQueries);
}

YorvuArborGrassSector::~YorvuArborGrassSector() { delete geometry; }

void YorvuArborGrassSector::Upload()
{
    IDirect3DDevice9* device = owner != nullptr ? owner->device : nullptr;
    // With no blades the buffer keeps its old contents, which are not drawn because Render also
    // tests the count.
    if (device == nullptr || bladeCount <= 0)
        return;
    if (geometry == nullptr)
        geometry = new DXGeomBuffer;
    // Sized for the largest possible cell, so a regrowth with more blades fits the same buffer.
    if (geometry->vertices == nullptr &&
        FAILED(device->CreateVertexBuffer(CellVertexBytes, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED,
                                          &geometry->vertices, nullptr))) {
        geometry->vertices = nullptr;
        return;
    }
    // Only the blades in use are locked and copied.
    const UINT bytes = static_cast<UINT>(bladeCount) * GrassVerticesPerBlade * sizeof(GrassVertex);
    void* locked = nullptr;
    if (FAILED(geometry->vertices->Lock(0, bytes, &locked, 0)))
        return;
    std::memcpy(locked, vertexCopy.data(), bytes);
    geometry->vertices->Unlock();
}

void YorvuArborGrassSector::Render()
{
    if (bladeCount <= 0 || owner == nullptr || !owner->EffectOpen() || geometry == nullptr ||
        geometry->vertices == nullptr)
        return;
    YorvuArborGrass& grass = Grass();
    // The bounds are in the units of the cell's own sector; the copy is shifted by whole sectors
    // into the player's sector frame for the frustum test.
    YBoundingVolume box = bounds;
    if (world != nullptr && world->player != nullptr) {
        const int32_t w = world->worldWidth > 0 ? world->worldWidth : 1;
        const float s = static_cast<float>(world->cellsPerSector * world->cellSize);
        const int32_t player = world->player->position.sector;
        box.Translate(YVector3(static_cast<float>(sector % w - player % w) * s, 0.0f,
                               static_cast<float>(sector / w - player / w) * s));
    }
    if (grass.viewFrustum != nullptr && !grass.viewFrustum->IntersectsBox(box))
        return;
    if (grass.setLocalLights)
        grass.setLocalLights(bounds, sector);
    // Effect values changed inside an open pass reach the device only through this call, so it
    // must come after the lights and before the draw.
    owner->effect->effect->CommitChanges();
    IDirect3DDevice9* device = owner->device;
    device->SetStreamSource(0, geometry->vertices, 0, sizeof(GrassVertex));
    // Four vertices and two triangles a blade: 100 blades are 400 vertices and 200 triangles.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(bladeCount) * GrassVerticesPerBlade, 0,
                                 static_cast<UINT>(bladeCount) * 2);
}
