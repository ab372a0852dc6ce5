/*
 * Draws the water for one frame. Render steps the ripples if they are on, fills the effect's
 * parameters, draws the surface and then the waterfalls; when the water line crosses the view it
 * draws the surface again from below and fills the screen under the line. The mesh drawing uses
 * whatever technique is selected, so the caller must choose one first, and Render leaves the lit
 * technique selected for the next frame.
 */
#include "render/water/water.h"

#include "entities/player.h"
#include "render/renderer.h"
#include "render/scene/scene_depth.h"
#include "render/textures/texture_pack.h"
#include "render/water/water_draw_plan.h"
#include "render/water/water_effect_win32.h"
#include "world/water/water_sector_mesh.h"
#include "world/world.h"

#include <d3d9.h>

namespace {

constexpr UINT GridStride = sizeof(WaterGridVertex);

// Without a player the centre slot's sector.
int32_t PlayerSector(const YorvuWorld& world)
{
    if (world.player != nullptr)
        return world.player->position.sector;
    return world.sectors[4] != nullptr ? world.sectors[4]->sectorIndex : 0;
}

// The world's water texture, loaded for its season, moves the surface.
IDirect3DBaseTexture9* BumpTexture(const YorvuWorld& world)
{
    // Entry 256 is an index into world.textures; a negative or too large index, or an empty slot,
    // leaves the effect without a bump texture.
    const int32_t index = world.surfaceTextures[256];
    if (index < 0 || index >= static_cast<int32_t>(world.textures.size()) || world.textures[index] == nullptr)
        return nullptr;
    return world.textures[index]->GetCurrentTexture();
}

} // namespace

int32_t YorvuWater::Render(const std::vector<WaterSectorMesh*>& meshes, YorvuWorld& world, DXRenderer* renderer,
                           const std::vector<YVector3>& nearPlane)
{
    const int32_t count = static_cast<int32_t>(meshes.size());
    ID3DXEffect* fx = Fx(waterEffect);
    // The waterfalls and their mist stand on their own: drawn also where no
    // water surface is in view or the water effect is missing.
    if (meshes.empty() || fx == nullptr || device == nullptr) {
        DrawWaterfalls(world, renderer);
        return count;
    }
    // Runs before the parameters are set: it moves the anchor that LocalCoords is built from, and
    // it changes technique and render target, putting back the target and selecting the lit
    // technique before it ends.
    if (simulation)
        Simulate(world);

    DXSceneDepth* sceneDepth = renderer != nullptr ? renderer->sceneDepth : nullptr;
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // Copied before the surface is drawn, so refraction reads the scene behind the water and not
    // the water itself.
    if (refraction && sceneDepth != nullptr)
        SetFxTexture(waterEffect, EffectName::BackBuffer, sceneDepth->CopyFrameToTexture());
    SetFxTexture(waterEffect, EffectName::Reflection, renderer != nullptr ? renderer->cubeTarget : nullptr);

    D3DXMATRIX view, projection;
    device->GetTransform(D3DTS_VIEW, &view);
    device->GetTransform(D3DTS_PROJECTION, &projection);
    const D3DXVECTOR4 eye = EyeOfView(view);
    SetFxVector(waterEffect, EffectName::Eye, eye.x, eye.y, eye.z, 1.0f);
    SetFxVector(waterEffect, EffectName::TextureOffset, textureOffset[0], textureOffset[1], textureOffset[2],
                textureOffset[3]);
    if (transparent)
        SetFxTexture(waterEffect, EffectName::SceneDepth, sceneDepth != nullptr ? sceneDepth->depthTexture : nullptr);
    if (simulation) {
        // Adding the first pair and scaling by 0.05 takes the anchor to 0.5 and points 10 units to
        // either side to 0 and 1. With anchor.x = 30, x = 40 gives (40 - 20) x 0.05 = 1.
        SetFxVector(waterEffect, EffectName::LocalCoords, 10.0f - anchor.x, 10.0f - anchor.z, 0.05f, 0.05f);
        SetFxTexture(waterEffect, EffectName::LocalNormals, normalTarget != nullptr ? normalTarget : flatNormals);
    }
    float depth[2] = {0.0f, 0.0f};
    // When the projection has no depth range the effect keeps the value it had.
    if (WaterDepthParameter(ToMatrix(projection), depth))
        SetFxVector(waterEffect, EffectName::DepthParameter, depth[0], depth[1], 0.0f, 0.0f);

    // Ambient colour and light 0 are read back from the device, so the scene's lighting has to be
    // set before Render is called.
    DWORD ambient = 0;
    device->GetRenderState(D3DRS_AMBIENT, &ambient);
    D3DLIGHT9 light = {};
    device->GetLight(0, &light);
    const float diffuse[3] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b};
    float deep[4];
    DeepWaterColour(ambient, diffuse, world.windStrength, deep);
    SetFxVector(waterEffect, EffectName::DeepWaterColor, deep[0], deep[1], deep[2], deep[3]);

    SetFxFloat(waterEffect, EffectName::Facing, 1.0f);
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = material.Specular = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The meshes get their position through AbsolutePatchPosition, so the world matrix must add
    // nothing. It is set before DrawSectorMeshes, which hands the device to SetMatrices.
    device->SetTransform(D3DTS_WORLD, &identity);
    DrawSectorMeshes(meshes, world, renderer, waterEffect);
    DrawWaterfalls(world, renderer);

    // The same minimum as in UnderwaterQuads, so the quad draw below always has at least two
    // triangles.
    if (nearPlane.size() >= 2) {
        // A second copy, because the frame now also holds the surface and waterfalls drawn above.
        if (refraction && sceneDepth != nullptr)
            SetFxTexture(waterEffect, EffectName::BackBuffer, sceneDepth->CopyFrameToTexture());
        // Reversed culling shows the faces hidden in the first draw, and Facing changes sign with
        // it.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        SetFxFloat(waterEffect, EffectName::Facing, -1.0f);
        DrawSectorMeshes(meshes, world, renderer, waterEffect);
        // Adds the underside to the scene depth. The target changes must stay between
        // BeginDepthPass and EndDepthPass, and the reversed culling still applies here.
        if (transparent && sceneDepth != nullptr && sceneDepth->depthSurface != nullptr) {
            sceneDepth->BeginDepthPass();
            device->SetRenderTarget(0, sceneDepth->depthSurface);
            device->SetDepthStencilSurface(sceneDepth->depthStencil);
            SetFxTechnique(waterEffect, EffectName::Depth);
            DrawSectorMeshes(meshes, world, renderer, waterEffect);
            sceneDepth->EndDepthPass();
        }
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        std::vector<float> quads;
        UnderwaterQuads(nearPlane, quads);
        SetFxTechnique(waterEffect, EffectName::UnderwaterPlane);
        device->SetFVF(D3DFVF_XYZW);
        // A triangle is three vertices of four floats, 12 in all: three line points give 48 floats
        // and 4 triangles. The stride of 16 bytes is one vertex.
        const UINT triangles = static_cast<UINT>(quads.size() / 12);
        ForEachPass(fx, [&](UINT) { device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, triangles, quads.data(), 16); });
    }
    // The first surface draw of Render selects no technique itself and relies on this one.
    SetFxTechnique(waterEffect, EffectName::Lit);
    return count;
}

void YorvuWater::DrawSectorMeshes(const std::vector<WaterSectorMesh*>& meshes, YorvuWorld& world,
                                  DXRenderer* renderer, DXShaderEffect* effect)
{
    ID3DXEffect* fx = Fx(effect);
    if (fx == nullptr || surfaceDeclaration == nullptr || surfaceStrip == nullptr)
        return;
    device->SetVertexDeclaration(surfaceDeclaration);
    device->SetIndices(surfaceStrip);
    SetFxTexture(effect, EffectName::BumpMap, BumpTexture(world));
    effect->SetMatrices(device);

    const int32_t player = PlayerSector(world);
    // Length of a sector's side in world units; Simulate computes it the same way, which keeps
    // ripples and meshes in one frame.
    const float extent = static_cast<float>(world.cellsPerSector) * static_cast<float>(world.cellSize);
    ForEachPass(fx, [&](UINT passes) {
        for (const WaterSectorMesh* mesh : meshes) {
            if (mesh == nullptr || !WaterMeshDrawn(*mesh, passes, player, world.worldWidth))
                continue;
            float place[4];
            WaterMeshPlace(*mesh, player, world.worldWidth, extent, place);
            SetFxVector(effect, EffectName::AbsolutePatchPosition, place[0], place[1], place[2], place[3]);
            // Parameters changed inside a running pass reach the device only through this call;
            // without it a mesh would be drawn at the place of an earlier one.
            fx->CommitChanges();
            // All meshes share the one strip of indices; baseVertex moves those indices to this
            // mesh's vertices.
            device->SetStreamSource(0, mesh->vertexBuffer, 0, GridStride);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, static_cast<INT>(mesh->baseVertex), 0,
                                         mesh->vertexCount, 0, mesh->indexCount);
        }
    });
}
