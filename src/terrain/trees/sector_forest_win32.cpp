// The sector forest's billboards on the device.
#include "terrain/trees/sector_forest.h"

#include "render/effects/effect_values_win32.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/forest_manager.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cmath>

// Draws the tree billboards of the visible cells with pass 0 of the given effect. The walk goes
// model by model and, within a model, cell by cell, so a model's constants and material are set
// once for all its runs. The pass is opened only at the first run that can be drawn, so a call
// with nothing to draw leaves the effect unopened.
void DXArborForestSector::DrawBillboards(const Arbor::TreeCullResult& result, const TreeCameraState& camera,
                                         DXShaderEffect* effect)
{
    ID3DXEffect* fx = Fx(effect);
    IDirect3DDevice9* device = manager != nullptr ? manager->device : nullptr;
    if (fx == nullptr || device == nullptr || result.visibleCells.empty())
        return;
    bool begun = false;
    for (Arbor::CCore* core : models) {
        DXArbor* model = static_cast<DXArbor*>(core);
        bool modelSet = false;
        for (Arbor::CTreeCell* cell : result.visibleCells) {
            auto run = cell->billboardRuns.find(core);
            if (run == cell->billboardRuns.end() || run->second.quadCount <= 0 || cell->renderData == nullptr)
                continue;
            cell->renderData->MakeWhenWaiting();
            // The buffer can still be null after the call above; the cell is then passed over in
            // this draw.
            if (cell->renderData->vertexBuffer == nullptr)
                continue;
            if (!begun) {
                const float a = camera.azimuth;
                SetFxVector(effect, EffectName::CameraAzimuthTrig, -std::sin(a), std::cos(a), std::sin(a), 0.0f);
                SetFxFloat(effect, EffectName::HorzBillboardFade, 0.0f);
                SetFxFloat(effect, EffectName::VisibleTreeDistance, camera.farDistance);
                UINT passes = 0;
                fx->Begin(&passes, 0);
                fx->BeginPass(0);
                begun = true;
            }
            if (!modelSet) {
                const TreeGeometry& g = model->geometry;
                model->SetModelConstants(effect);
                SetFxFloat(effect, EffectName::Num360Images, static_cast<float>(g.billboardImageCount));
                if (effect->handles[EffectName::BillboardTexCoords] != nullptr && g.billboardRects != nullptr) {
                    // The effects hold at most 20 images.
                    const UINT images = static_cast<UINT>(g.billboardImageCount < 20 ? g.billboardImageCount : 20);
                    fx->SetVectorArray(effect->handles[EffectName::BillboardTexCoords],
                                       reinterpret_cast<const D3DXVECTOR4*>(g.billboardRects), images);
                }
                model->SetMaterial(effect, g.billboardMaterial);
                // The pass is already open here, and D3DX sends values set inside a pass to the
                // device only on CommitChanges; without it the run would draw with earlier values.
                fx->CommitChanges();
                modelSet = true;
            }
            device->SetStreamSource(0, cell->renderData->vertexBuffer, 0, sizeof(TreeBillboardVertex));
            // Six vertices and two triangles per quad, with no index buffer: firstQuad 10 and
            // quadCount 3 start at vertex 60 and draw 6 triangles.
            device->DrawPrimitive(D3DPT_TRIANGLELIST, static_cast<UINT>(run->second.firstQuad * 6),
                                  static_cast<UINT>(run->second.quadCount * 2));
        }
    }
    if (begun) {
        fx->EndPass();
        fx->End();
    }
}
