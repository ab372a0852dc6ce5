/*
 * Draws the waterfalls of the loaded sectors and then the mist around them. DrawWaterfalls walks
 * the sector grid, skips chunks that are out of view or too far away, and copies the particles of
 * the drawn ones into frameMist. Once the waterfall pass has ended, that list is sorted and
 * DrawMist draws it in batches. Positions are compared and collected relative to the player's
 * sector, so each sector's offset is added first.
 */
#include "render/water/water.h"

#include "core/math/frustum.h"
#include "entities/player.h"
#include "render/renderer.h"
#include "render/scene/sector_culling.h"
#include "render/textures/texture_pack.h"
#include "render/water/mist_sort.h"
#include "render/water/water_draw_plan.h"
#include "render/water/water_effect_win32.h"
#include "world/read_write_lock.h"
#include "world/sectors/sector.h"
#include "world/world.h"

#include <d3d9.h>

#include <algorithm>

namespace {

// Bounds both the quads drawn from mistQuads, which holds 64, and the vectors uploaded for one
// batch.
constexpr UINT MistBatch = 64;

// A null pack gives a null texture, so callers need no check of their own.
IDirect3DBaseTexture9* CurrentTexture(const DXTexturePack* pack)
{
    return pack != nullptr ? pack->GetCurrentTexture() : nullptr;
}

} // namespace

void YorvuWater::DrawWaterfalls(YorvuWorld& world, DXRenderer* renderer)
{
    ID3DXEffect* fx = Fx(waterfallEffect);
    if (fx == nullptr || device == nullptr)
        return;
    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    // D3DX multiplies row vectors, so the view comes before the projection.
    const D3DXMATRIX viewProjection = view * projection;
    YFrustum frustum;
    frustum.Build(ToMatrix(viewProjection));
    const D3DXVECTOR4 eye = EyeOfView(view);
    SetFxVector(waterfallEffect, EffectName::Eye, eye.x, eye.y, eye.z, 1.0f);
    device->SetVertexDeclaration(waterfallDeclaration);
    SetFxTexture(waterfallEffect, EffectName::Reflection, renderer != nullptr ? renderer->cubeTarget : nullptr);
    SetFxTexture(waterfallEffect, EffectName::Color, CurrentTexture(waterfallColour));
    SetFxTexture(waterfallEffect, EffectName::Detail, CurrentTexture(waterfallDetail));
    SetFxFloat(waterfallEffect, EffectName::Offset, waterfallTime);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The world transform stays identity because each sector's offset reaches the effect through
    // Shift.
    device->SetTransform(D3DTS_WORLD, &identity);
    waterfallEffect->SetMatrices(device);

    const YPosition player = world.player != nullptr ? world.player->position : YPosition{};
    const YVector3 playerPoint(player.x, player.y, player.z);
    // The side of one sector in world units: 64 cells of size 10 would give 640.
    const float extent = static_cast<float>(world.cellsPerSector) * static_cast<float>(world.cellSize);
    // Cleared before Begin, so a failed Begin leaves no mist from the previous frame.
    frameMist.clear();
    UINT passes = 0;
    if (FAILED(fx->Begin(&passes, 0)))
        return;
    fx->BeginPass(0);
    {
        // The read hold covers only this block: the sector list is locked while it is walked, and
        // released before the mist is sorted and drawn.
        YReadHold read(world.sectorsCS);
        for (int32_t slot = 0; slot < GridSlotCount; ++slot) {
            YorvuSector* sector = world.sectors[slot];
            if (sector == nullptr)
                continue;
            YSectorAccess access(*sector, slot);
            const YVector3 offset = SectorOffset(sector->sectorIndex, player.sector, world.worldWidth, extent);
            SetFxVector(waterfallEffect, EffectName::Shift, offset.x, offset.y, offset.z, 0.0f);
            device->SetStreamSource(0, sector->waterVertexBuffer, 0, WaterVertexSize);
            for (WaterChunk& chunk : sector->waterChunks) {
                // A copy is moved, so the chunk's stored bounds stay in the sector's own frame.
                YBoundingVolume box = chunk.bounds;
                box.Translate(offset);
                const bool nearby = frustum.IntersectsBox(box) &&
                                  BoxDistanceSquared(box, playerPoint) < Waterfalls::DrawDistanceSquared;
                if (!nearby || sector->waterVertexBuffer == nullptr) {
                    // A chunk that is not drawn loses its particles, so its mist starts afresh
                    // when it comes back into range.
                    chunk.particles.clear();
                    chunk.drawnLastFrame = false;
                    continue;
                }
                // Runs before the copy below, so particles added now are already drawn this frame.
                if (!chunk.sprayPoints.empty())
                    TopUpMist(chunk);
                for (const WaterParticle& p : chunk.particles)
                    frameMist.push_back(WaterParticle{p.x + offset.x, p.y + offset.y, p.z + offset.z, p.age});
                chunk.drawnLastFrame = true;
                SetFxVector(waterfallEffect, EffectName::Direction, chunk.flow[0], chunk.flow[1], chunk.flow[2],
                            chunk.flow[3]);
                // Parameters changed inside a pass reach the device only through CommitChanges;
                // without it the chunk would draw with earlier values of Shift and Direction.
                fx->CommitChanges();
                // The count is in triangles: 36 vertices make 12.
                device->DrawPrimitive(D3DPT_TRIANGLELIST, chunk.firstVertex, chunk.vertexCount / 3);
            }
        }
    }
    fx->EndPass();
    fx->End();
    // Farthest first, so nearer mist is drawn over what lies behind it.
    SortMistFarFirst(playerPoint, frameMist);
    DrawMist(YVector3(eye.x, eye.y, eye.z));
}

void YorvuWater::DrawMist(const YVector3& eye)
{
    ID3DXEffect* fx = Fx(mistEffect);
    if (fx == nullptr || frameMist.empty() || mistQuads == nullptr)
        return;
    SetFxVector(mistEffect, EffectName::Eye, eye.x, eye.y, eye.z, 1.0f);
    SetFxTexture(mistEffect, EffectName::Tex, CurrentTexture(mistTexture));
    mistEffect->SetMatrices(device);
    device->SetFVF(D3DFVF_XYZ);
    // The stride of 12 is the three floats of D3DFVF_XYZ.
    device->SetStreamSource(0, mistQuads, 0, 12);
    // With 150 particles the batches are 64, 64 and 22.
    for (size_t first = 0; first < frameMist.size(); first += MistBatch) {
        const UINT batch = static_cast<UINT>(std::min<size_t>(MistBatch, frameMist.size() - first));
        // The cast relies on WaterParticle being exactly four consecutive floats: x, y, z and age.
        if (mistEffect->handles[EffectName::Particles] != nullptr)
            fx->SetVectorArray(mistEffect->handles[EffectName::Particles],
                               reinterpret_cast<const D3DXVECTOR4*>(frameMist.data() + first), batch);
        // Every batch starts at vertex 0, because the quads are numbered from 0 and the array has
        // just been refilled. Two triangles per quad make 44 for a batch of 22.
        ForEachPass(fx, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, batch * 2); });
    }
}
