/*
 * Draws the listed terrain patches with Direct3D effects. The shared grid is bound once as stream
 * 0; each record then brings its own indices, heights, surfaces and blend cells. An effect variant
 * stays open across consecutive records that use it, and values already set are remembered to
 * avoid setting them again. Effects are begun without saving device state, so what a pass sets
 * remains afterwards: the snow technique's depth states are restored by hand, and the textured
 * states can be applied without drawing.
 */
#include "terrain/patches/terrain_draw.h"

#include "environment/weather/snow_cover.h"
#include "render/effects/effect_registry.h"
#include "render/effects/effect_values_win32.h"
#include "render/textures/texture_pack.h"
#include "terrain/patches/terrain_geometry.h"
#include "terrain/patches/terrain_render_list.h"
#include "terrain/patches/terrain_sector.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <string>

namespace {

void SetDefaultMaterial(IDirect3DDevice9* device)
{
    D3DMATERIAL9 material = {};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&material);
}


// Binds the shared grid; false without the geometry's device resources.
bool BindGrid(IDirect3DDevice9* device, const DXTerrain*& geometry)
{
    geometry = SharedTerrainGeometry();
    if (device == nullptr || geometry == nullptr || geometry->vertexBuffer == nullptr ||
        geometry->declaration == nullptr || geometry->effects.size() != TerrainEffectVariantCount)
        return false;
    // The world matrix stays identity because each patch is placed through the effect's
    // absolutePatchPosition instead.
    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetStreamSource(0, geometry->vertexBuffer, 0, sizeof(TerrainGridVertex));
    device->SetVertexDeclaration(geometry->declaration);
    return true;
}

// Starts a variant: technique, material, matrices, camera; false when the
// variant did not open.
bool BeginVariant(IDirect3DDevice9* device, DXShaderEffect* variant, int32_t technique, const YVector3& camera)
{
    if (variant == nullptr || variant->effect == nullptr)
        return false;
    SetTerrainTechnique(*variant, technique);
    SetDefaultMaterial(device);
    variant->SetMatrices(device);
    SetEffectVector(variant->effect, "cameraPos", camera.x, camera.y, camera.z, 0.0f);
    UINT passes = 0;
    // With this flag the effect does not put back the states its pass changes, so the callers must
    // deal with whatever remains.
    variant->effect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
    variant->effect->BeginPass(0);
    return true;
}

void EndVariant(DXShaderEffect* variant)
{
    // Accepts null so that callers can close the current variant without knowing whether one is
    // open.
    if (variant == nullptr || variant->effect == nullptr)
        return;
    variant->effect->EndPass();
    variant->effect->End();
}

}  // namespace

void SetTerrainTechnique(DXShaderEffect& effect, int32_t index)
{
    // The name is looked up before the effect is tested, so a bad index throws even when no effect
    // is loaded.
    const char* name = TerrainTechniqueName(index);
    if (effect.effect != nullptr)
        effect.effect->SetTechnique(name);
}

void DrawTerrainPatches(IDirect3DDevice9* device, int32_t technique, const TerrainRenderList& list,
                        const TerrainDrawInputs& inputs)
{
    const DXTerrain* geometry = nullptr;
    if (!BindGrid(device, geometry))
        return;
    // The snow technique turns depth writes off for its overlay; the passes
    // after it (trees, grass, sky) need them as they were.
    DWORD depthWrites = TRUE, depthTest = D3DCMP_LESSEQUAL;
    if (technique == 5) {
        device->GetRenderState(D3DRS_ZWRITEENABLE, &depthWrites);
        device->GetRenderState(D3DRS_ZFUNC, &depthTest);
    }
    const int32_t p = TerrainPatchCells;
    const bool lit = (technique == 1 || technique == 5) && inputs.setLocalLights;
    // What the previous records left bound. The loop compares against these to skip repeated work,
    // so each must be updated wherever its binding changes.
    DXShaderEffect* current = nullptr;
    int32_t currentVariant = -1;
    const DXTerrainSector* lastSector = nullptr;
    int32_t lastPatch = -1;
    uint8_t lastSurfaces[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    const void* lastBlend[2] = {};
    for (const TerrainPatchRecord& r : list.records) {
        const DXTerrainSector& sector = *r.sector;
        const TerrainPatch& patch = sector.patches[static_cast<size_t>(r.patch)];
        // Tested before anything is bound or remembered, so a patch without its buffers leaves the
        // state of the loop unchanged.
        if (patch.indexBuffer == nullptr || sector.heightBuffer == nullptr)
            continue;
        device->SetIndices(patch.indexBuffer);
        const int32_t variant = TerrainRecordVariant(technique, r);
        // Effect values belong to one effect, so after a change the patch position, surface
        // textures and blend textures have to be set on the new one.
        const bool changed = variant != currentVariant;
        if (changed) {
            EndVariant(current);
            current = geometry->effects[static_cast<size_t>(variant)];
            currentVariant = variant;
            if (!BeginVariant(device, current, technique, list.cameraPosition)) {
                // Null keeps EndVariant from closing a pass that never began. currentVariant stays
                // set, so following records of this variant are skipped by the test below rather
                // than tried again.
                current = nullptr;
                continue;
            }
        }
        if (current == nullptr)
            continue;
        ID3DXEffect* fx = current->effect;
        // Patches are numbered row by row: with 8 a side, patch 19 is column 3, row 2.
        const int32_t column = r.patch % sector.PatchesPerSide(), row = r.patch / sector.PatchesPerSide();
        if (changed || &sector != lastSector || r.patch != lastPatch) {
            // A patch has 2^levels + 1 height vertices a side, and the sector's buffer holds the
            // patches one after another. With 4 levels that is 17 x 17 = 289 vertices, so patch 3
            // starts at vertex 867.
            const size_t side = (static_cast<size_t>(1) << sector.levels) + 1;
            device->SetStreamSource(1, sector.heightBuffer,
                                    static_cast<UINT>(static_cast<size_t>(r.patch) * side * side * sizeof(TerrainHeightVertex)),
                                    sizeof(TerrainHeightVertex));
            SetEffectVector(fx, "absolutePatchPosition", sector.origin.x + static_cast<float>(p * column), sector.origin.y,
                      sector.origin.z + static_cast<float>(p * row), 0.0f);
            // The lights follow from the patch's box alone, so another record of the same patch
            // does not ask for them again, even under another variant.
            if (lit && (&sector != lastSector || r.patch != lastPatch)) {
                YBoundingVolume box;
                const float x0 = sector.origin.x + static_cast<float>(p * column);
                const float z0 = sector.origin.z + static_cast<float>(p * row);
                // The patch's height limits are relative to the sector, so the sector's origin is
                // added to bring the box into the frame of the drawn positions.
                box.SetFromPoints(YVector3(x0, patch.minimumHeight + sector.origin.y, z0),
                                  YVector3(x0 + static_cast<float>(p), patch.maximumHeight + sector.origin.y,
                                           z0 + static_cast<float>(p)));
                inputs.setLocalLights(box);
            }
            lastSector = &sector;
            lastPatch = r.patch;
        }
        if ((technique == 1 || technique == 5) && r.surfaces != nullptr) {
            const TerrainWaterMasks masks = TerrainWaterSurfaceMasks(*r.surfaces);
            fx->SetVector("waterSurface0", reinterpret_cast<const D3DXVECTOR4*>(masks.surface0));
            fx->SetVector("waterSurface1", reinterpret_cast<const D3DXVECTOR4*>(masks.surface1));
            fx->SetVector("waterSurfaceMask1", reinterpret_cast<const D3DXVECTOR4*>(masks.mask1));
            for (int32_t i = 0; i < r.SurfaceCount(); ++i) {
                const uint8_t id = (*r.surfaces)[static_cast<size_t>(i)];
                // A slot is skipped when the same effect already had this surface in it; after a
                // variant change the slots in use are all visited again.
                if (!changed && lastSurfaces[i] == id)
                    continue;
                lastSurfaces[i] = id;
                if (inputs.textures == nullptr || inputs.surfaceTextures == nullptr)
                    continue;
                const int32_t set = inputs.surfaceTextures[id];
                // Surfaces without a usable texture set leave the slot's texture as it was.
                if (set < 0 || set >= static_cast<int32_t>(inputs.textures->size()) || (*inputs.textures)[set] == nullptr)
                    continue;
                const std::string name = "texture" + std::to_string(i);
                fx->SetTexture(name.c_str(), (*inputs.textures)[set]->GetCurrentTexture());
            }
            for (int32_t t = 0; t < 2; ++t) {
                const AtlasCell* cell = r.blendCells[t];
                if (cell == nullptr || cell->atlas == nullptr || cell->atlas->texture == nullptr)
                    continue;
                const std::string index = std::to_string(t);
                // Cells from one atlas share its texture, so often just the coordinates below
                // differ between records; those are set each time.
                if (changed || lastBlend[t] != cell->atlas->texture) {
                    fx->SetTexture(("blendTexture" + index).c_str(), cell->atlas->texture);
                    lastBlend[t] = cell->atlas->texture;
                }
                float coords[4];
                TerrainBlendCoords(*cell, r.x, r.z, column, row, cell->atlas->textureSize, coords);
                fx->SetVector(("blendTextureCoords" + index).c_str(), reinterpret_cast<const D3DXVECTOR4*>(coords));
            }
        }
        // When this does not hold, the record is still drawn, with whatever values the effect has.
        if (technique == 5 && !inputs.nonWinterForced && inputs.snow != nullptr) {
            fx->SetTexture("noiseBase", inputs.snow->noiseTexture);
            fx->SetFloat("density", inputs.snow->coverage);
            if (inputs.bloom) {
                SetEffectVector(fx, "darkColor", 0.855f, 0.855f, 0.9025f, 1.0f);
                SetEffectVector(fx, "lightColor", 0.95f, 0.95f, 0.95f, 1.0f);
            } else {
                SetEffectVector(fx, "darkColor", 0.86f, 0.86f, 1.0f, 1.0f);
                SetEffectVector(fx, "lightColor", 1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
        // The pass is already open, so the values set above take effect only once committed.
        fx->CommitChanges();
        // The patch's index buffer is read from the record's first index on, three indices a
        // triangle: 96 indices draw 32 triangles.
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, static_cast<UINT>(TerrainLevelVertexCount(r.level)),
                                     static_cast<UINT>(r.firstIndex), static_cast<UINT>(r.indexCount / 3));
    }
    // The loop closes a variant only when the next one starts, so the last is closed here.
    EndVariant(current);
    if (technique == 5) {
        device->SetRenderState(D3DRS_ZWRITEENABLE, depthWrites);
        device->SetRenderState(D3DRS_ZFUNC, depthTest);
    }
}

// Runs each record's variant through a begun and ended pass of technique 1 without a draw call.
// Because the effects do not restore state, the states of the last pass that opened stay on the
// device.
void ApplyTerrainTexturedStates(IDirect3DDevice9* device, const TerrainRenderList& list)
{
    const DXTerrain* geometry = nullptr;
    if (!BindGrid(device, geometry))
        return;
    DXShaderEffect* current = nullptr;
    for (const TerrainPatchRecord& r : list.records) {
        const TerrainPatch& patch = r.sector->patches[static_cast<size_t>(r.patch)];
        device->SetIndices(patch.indexBuffer);
        EndVariant(current);
        current = geometry->effects[static_cast<size_t>(TerrainRecordVariant(1, r))];
        // As in the drawing loop, a variant that did not open is forgotten so that the next
        // EndVariant does nothing.
        if (!BeginVariant(device, current, 1, list.cameraPosition))
            current = nullptr;
        else
            current->effect->CommitChanges();
    }
    EndVariant(current);
}
