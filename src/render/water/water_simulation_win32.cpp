/*
 * Advances the ripples by one step. The first half, on the CPU, moves the anchor and collects
 * drops, and runs even when no step follows so that movement stays tracked. The second half draws
 * new heights from the two before them, then their normals, then the drops. Three height targets
 * take turns as output, newest and older input, and currentHeight advances only after a completed
 * step. The device's target, depth surface and viewport are put back at the end.
 */
#include "render/water/water.h"

#include "entities/player.h"
#include "render/scene/sector_culling.h"
#include "render/water/water_effect_win32.h"
#include "world/world.h"

#include <d3d9.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr float Texel = 1.0f / static_cast<float>(Ripples::TargetSize);
// Texels a side of a drop on the height target.
constexpr float DropPointSize = 24.0f;

// Direct3D takes float render states as the raw bits in a DWORD; a plain cast of 24.0 would pass
// the integer 24 instead.
DWORD FloatState(float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

bool InWater(const YorvuCreature& c)
{
    return c.swimming != 0 || c.wading != 0;
}

bool Neighbouring(int32_t sector, int32_t player, int32_t worldWidth)
{
    const int32_t w = worldWidth > 0 ? worldWidth : 1;
    const int32_t columns = sector % w - player % w;
    const int32_t rows = sector / w - player / w;
    return columns >= -1 && columns <= 1 && rows >= -1 && rows <= 1;
}

void DrawQuad(IDirect3DDevice9* device, ID3DXEffect* fx, IDirect3DVertexBuffer9* quad)
{
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    // 24 bytes are four floats of screen position and two of texture coordinates. Such vertices
    // are already transformed, so no matrices apply.
    device->SetStreamSource(0, quad, 0, 24);
    ForEachPass(fx, [&](UINT) { device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); });
}

} // namespace

void YorvuWater::Simulate(YorvuWorld& world)
{
    ID3DXEffect* fx = Fx(waterEffect);
    if (world.player == nullptr || device == nullptr)
        return;
    const YorvuPlayer& player = *world.player;
    const float extent = static_cast<float>(world.cellsPerSector) * static_cast<float>(world.cellSize);
    // Must come before the drops are gathered, since character offsets are taken from the moved
    // anchor.
    StepRippleAnchor(anchor, player.position.sector, player.position.x, player.position.z, world.worldWidth, extent);

    std::vector<RippleDrop> drops;
    const YVector3 here(player.position.x, player.position.y, player.position.z);
    // The sector is compared too, because x and z are relative to it. The first call has nothing
    // to compare with and counts as no movement.
    const bool playerMoved = hasLastPlayerPosition && (lastPlayerSector != player.position.sector ||
                                                       lastPlayerPosition.x != here.x ||
                                                       lastPlayerPosition.y != here.y ||
                                                       lastPlayerPosition.z != here.z);
    // The anchor stays within a texel of the player on each axis, so the player's drop goes to the
    // middle.
    if (InWater(player) && playerMoved)
        drops.push_back(RandomRippleDrop(0.5f, 0.5f));
    lastPlayerPosition = here;
    lastPlayerSector = player.position.sector;
    hasLastPlayerPosition = true;
    for (const YorvuCreature* c : world.characters) {
        if (c == nullptr || c->setUp == 0)
            continue;
        // Asked before the tests below, so positions are also recorded for hidden characters and
        // those on land; otherwise their first step into water would count as unmoved.
        const bool moved = movers.Moved(c->id, c->position);
        if (!c->modelLoaded || c->hidden != 0 || !InWater(*c) || !moved ||
            !Neighbouring(c->position.sector, player.position.sector, world.worldWidth))
            continue;
        // Brings the character into the player's sector frame, the one the anchor is in, before
        // the two are subtracted.
        const YVector3 offset = SectorOffset(c->position.sector, player.position.sector, world.worldWidth, extent);
        RippleDrop drop;
        if (CharacterRippleDrop(c->position.x + offset.x - anchor.x, c->position.z + offset.z - anchor.z, drop))
            drops.push_back(drop);
    }
    movers.EndStep();
    if (raining)
        AddRainDrops(drops);

    idleTime = NextRippleIdleTime(idleTime, !drops.empty(), frameSeconds);
    // Steps go on for a while after the last drop so the waves can run out. A requested reset
    // forces a step, and stays pending if the effect or a surface is missing, because the flag is
    // cleared only further down.
    if (!RippleStepRuns(idleTime, resetRequested) || fx == nullptr)
        return;
    IDirect3DSurface9* current = heightSurfaces[currentHeight];
    if (current == nullptr || normalSurface == nullptr || simulationQuad == nullptr)
        return;

    // Setting a render target resets the viewport to that target's full size, so it is saved here
    // and restored after the target.
    D3DVIEWPORT9 viewport = {};
    device->GetViewport(&viewport);
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
    device->GetRenderTarget(0, &savedTarget);
    device->GetDepthStencilSurface(&savedDepth);
    // The simulation needs no depth test, and Direct3D 9 does not allow a depth surface smaller
    // than the render target.
    device->SetDepthStencilSurface(nullptr);
    if (resetRequested) {
        // These two are the inputs of this step, and clearing them starts from flat water. The
        // current one is drawn into below.
        for (int32_t i = 1; i <= 2; ++i) {
            IDirect3DSurface9* other = heightSurfaces[(currentHeight + i) % 3];
            if (other != nullptr && SUCCEEDED(device->SetRenderTarget(0, other)))
                device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        }
        resetRequested = false;
    }
    device->SetRenderTarget(0, current);

    // Heights: the wave equation over the last two steps, shifted with the
    // anchor.
    SetFxTechnique(waterEffect, EffectName::FlowSimulation);
    const float deltas[4][2] = {{-Texel, 0.0f}, {Texel, 0.0f}, {0.0f, -Texel}, {0.0f, Texel}};
    // Adding i to the first name relies on the four delta names standing next to each other, in
    // the order of the table above.
    for (int32_t i = 0; i < 4; ++i)
        SetFxVector(waterEffect, EffectName::SimulationDeltaX0Y1 + i, deltas[i][0], deltas[i][1], 0.0f, 0.0f);
    SetFxVector(waterEffect, EffectName::SimulationPositionWeighting, 1.99f, 0.99f, 0.0f, 0.0f);
    SetFxFloat(waterEffect, EffectName::SimulationWaveSpeedSquared, 10.0f);
    SetFxFloat(waterEffect, EffectName::SimulationHalfDeltaTimeSquared, 0.1f);
    SetFxVector(waterEffect, EffectName::HeightsShift0, anchor.shift[0], anchor.shift[1], 0.0f, 0.0f);
    SetFxVector(waterEffect, EffectName::HeightsShift1, anchor.accumulated[0], anchor.accumulated[1], 0.0f, 0.0f);
    // With currentHeight 0, target 2 holds the last step and target 1 the one before, while 0 is
    // written. No target is read and written in the same draw.
    SetFxTexture(waterEffect, EffectName::Heights, heightTargets[(currentHeight + 2) % 3]);
    SetFxTexture(waterEffect, EffectName::PrevHeights, heightTargets[(currentHeight + 1) % 3]);
    DrawQuad(device, fx, simulationQuad);

    // Normals of the new heights.
    device->SetRenderTarget(0, normalSurface);
    SetFxTechnique(waterEffect, EffectName::WaterNormals);
    SetFxTexture(waterEffect, EffectName::Heights, heightTargets[currentHeight]);
    SetFxVector(waterEffect, EffectName::HeightTexelSize, Texel, Texel, 0.0f, 0.0f);
    DrawQuad(device, fx, simulationQuad);

    // Drops into the new heights, at most a batch at a time.
    device->SetRenderTarget(0, current);
    if (simulationPoints != nullptr && !drops.empty()) {
        device->SetFVF(D3DFVF_XYZ);
        device->SetStreamSource(0, simulationPoints, 0, 12);
        device->SetRenderState(D3DRS_POINTSIZE, FloatState(DropPointSize));
        SetFxTechnique(waterEffect, EffectName::RenderPoints);
        // 250 drops go out as batches of 200 and 50. The cast below works because a RippleDrop is
        // exactly four floats, and one point is drawn per drop.
        for (size_t first = 0; first < drops.size(); first += Ripples::BatchSize) {
            const UINT batch = static_cast<UINT>(std::min(Ripples::BatchSize, drops.size() - first));
            if (waterEffect->handles[EffectName::Points] != nullptr)
                fx->SetVectorArray(waterEffect->handles[EffectName::Points],
                                   reinterpret_cast<const D3DXVECTOR4*>(drops.data() + first), batch);
            ForEachPass(fx, [&](UINT) { device->DrawPrimitive(D3DPT_POINTLIST, 0, batch); });
        }
    }
    device->SetRenderState(D3DRS_POINTSIZE, FloatState(1.0f));
    // Releases the height textures from the effect, as a following step renders into them.
    SetFxTexture(waterEffect, EffectName::Heights, nullptr);
    SetFxTexture(waterEffect, EffectName::PrevHeights, nullptr);
    SetFxTechnique(waterEffect, EffectName::Lit);

    // The oldest target becomes the next output, and the one just written becomes the newest
    // input.
    currentHeight = (currentHeight + 1) % 3;
    device->SetRenderTarget(0, savedTarget);
    device->SetDepthStencilSurface(savedDepth);
    device->SetViewport(&viewport);
    // The Get calls above each added a reference, which has to be given back.
    if (savedTarget != nullptr)
        savedTarget->Release();
    if (savedDepth != nullptr)
        savedDepth->Release();
}
