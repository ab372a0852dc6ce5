// The forest manager's passes on the device.
#include "terrain/trees/forest_manager.h"

#include "render/effects/effect_values_win32.h"
#include "terrain/trees/coordinate_system.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/sector_forest.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cmath>
#include <cstring>

namespace {

D3DXMATRIX ToD3D(const float* m) { return D3DXMATRIX(m); }

// A missing effect, or a parameter the effect does not have, is skipped. The matrix goes in
// transposed: the columns of m arrive as its rows.
void SetTransposed(DXShaderEffect* effect, int32_t name, const float* m)
{
    if (Fx(effect) == nullptr || effect->handles[name] == nullptr)
        return;
    const D3DXMATRIX matrix = ToD3D(m);
    effect->effect->SetMatrixTranspose(effect->handles[name], &matrix);
}

} // namespace

// The camera record is in one sector's frame, so Render calls this again for each sector.
// LodRefPoint is separate from CameraPosition because in a shadow pass the levels of detail follow
// the main camera, not the eye of the pass.
void DXArborForest::SetCameraConstants(DXShaderEffect* effect, const TreeCameraState& camera)
{
    SetFxVector(effect, EffectName::CameraAngles, camera.azimuth, camera.pitch, 0.0f, 0.0f);
    SetTransposed(effect, EffectName::ModelViewProj, camera.viewProjection);
    SetFxVector(effect, EffectName::CameraPosition, camera.position.x, camera.position.y, camera.position.z, 0.0f);
    SetFxVector(effect, EffectName::CameraDirection, camera.direction.x, camera.direction.y, camera.direction.z, 0.0f);
    const YVector3& reference = camera.LodReference();
    SetFxVector(effect, EffectName::LodRefPoint, reference.x, reference.y, reference.z, 0.0f);
    SetFxFloat(effect, EffectName::FarClip, camera.farDistance);
}

void DXArborForest::SetBillboardTangents(DXShaderEffect* effect, const TreeCameraState& camera)
{
    const Arbor::CCoordSysBase& cs = Arbor::CoordSys();
    float b = camera.azimuth + 3.1415927f;
    // With left-handed axes the angle is mirrored: pi - (azimuth + pi) leaves -azimuth. An azimuth
    // of 0.5 gives 3.64 in a right-handed frame and -0.5 here.
    if (cs.IsLeftHanded())
        b = 3.1415927f - b;
    const YVector3 right = cs.ConvertFromStandard(std::cos(b), std::sin(b), 0.0f);
    const YVector3& up = cs.GetUpAxis();
    YVector3 third(up.y * right.z - up.z * right.y, up.z * right.x - up.x * right.z, up.x * right.y - up.y * right.x);
    // third is the cross product of up and right. Its sign turns when just one of the two flags, Y
    // up and left-handed, is set; with both set it stays.
    if ((cs.IsYAxisUp() && !cs.IsLeftHanded()) || (!cs.IsYAxisUp() && cs.IsLeftHanded()))
        third = YVector3(-third.x, -third.y, -third.z);
    const D3DXVECTOR4 tangents[3] = {D3DXVECTOR4(right.x, right.y, right.z, 0.0f), D3DXVECTOR4(up.x, up.y, up.z, 0.0f),
                                     D3DXVECTOR4(third.x, third.y, third.z, 0.0f)};
    if (Fx(effect) != nullptr && effect->handles[EffectName::BillboardTangents] != nullptr)
        effect->effect->SetVectorArray(effect->handles[EffectName::BillboardTangents], tangents, 3);
}

// Kind indexes the four-entry tables below, so billboards cannot come through here. The effect is
// begun only at the first model that has both this geometry and instances to draw, so a kind
// without either changes no state and has nothing to undo.
void DXArborForest::DrawKindPass(TreeEffect kind, int32_t pass, const Arbor::TreeCullResult& result)
{
    DXShaderEffect* effect = effects[kind];
    ID3DXEffect* fx = Fx(effect);
    if (fx == nullptr)
        return;
    static const Arbor::CCore::Presence kPresence[4] = {Arbor::CCore::HasBranches, Arbor::CCore::HasFronds,
                                                        Arbor::CCore::HasLeafCards, Arbor::CCore::HasLeafMeshes};
    static const TreeGeometryKind kGeometry[4] = {TreeBranches, TreeFronds, TreeLeafCards, TreeLeafMeshes};
    bool begun = false;
    DWORD cullMode = D3DCULL_NONE;
    for (const auto& entry : result.lods) {
        // The keys are core models, but a sector's list is filled from the manager's DXArbor
        // models, which makes the downcast valid.
        const DXArbor* model = static_cast<const DXArbor*>(entry.first);
        if (!model->Has(kPresence[kind]) || entry.second.empty())
            continue;
        if (!begun) {
            device->SetFVF(TreeKindFvf(kGeometry[kind]));
            fx->SetTechnique(TreeTechnique(kind, pass));
            UINT passes = 0;
            fx->Begin(&passes, 0);
            fx->BeginPass(0);
            // Fronds and leaves are drawn from both sides, so culling goes off and the old mode is
            // kept for the end. Branches keep the mode Render chose.
            if (kind != TreeBranchEffect) {
                device->GetRenderState(D3DRS_CULLMODE, &cullMode);
                device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            }
            begun = true;
        }
        DXArbor* drawn = const_cast<DXArbor*>(model);
        switch (kind) {
        case TreeBranchEffect:
            drawn->DrawBranches(effect, entry.second);
            break;
        case TreeFrondEffect:
            drawn->DrawFronds(effect, entry.second);
            break;
        case TreeLeafCardEffect:
            drawn->DrawLeafCards(effect, entry.second);
            break;
        default:
            drawn->DrawLeafMeshes(effect, entry.second);
            break;
        }
    }
    if (!begun)
        return;
    if (kind != TreeBranchEffect)
        device->SetRenderState(D3DRS_CULLMODE, cullMode);
    fx->EndPass();
    fx->End();
}

// Pass picks the techniques and the cull side; a non-null reference switches on the depth bias and
// leaves out the billboards, so a shadow pass has to give both. View, projection and light 0 are
// read from the device and must be set before the call. With no device, or with one effect
// missing, it returns before changing any state.
void DXArborForest::Render(int32_t pass, const YVector3* reference, int32_t cameraSector)
{
    if (device == nullptr)
        return;
    for (DXShaderEffect* effect : effects) {
        if (Fx(effect) == nullptr)
            return;
    }
    D3DLIGHT9 light = {};
    device->GetLight(0, &light);
    for (DXShaderEffect* effect : effects)
        SetFxVector(effect, EffectName::LightDir, -light.Direction.x, -light.Direction.y, -light.Direction.z, -1.0f);
    D3DMATERIAL9 material = {};
    material.Diffuse = material.Ambient = material.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    device->SetMaterial(&material);
    for (int32_t k = 0; k < TreeBillboardEffect; ++k)
        effects[k]->SetMatrices(device);

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 83);
    if (reference != nullptr) {
        const float slope = 1.0f, bias = 0.0004f;
        DWORD bits;
        // Render states take a DWORD, so the float's bits are copied. A plain conversion would
        // turn 0.0004 into 0 and lose the bias.
        std::memcpy(&bits, &slope, 4);
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, bits);
        std::memcpy(&bits, &bias, 4);
        device->SetRenderState(D3DRS_DEPTHBIAS, bits);
    }

    TreePassView view;
    D3DMATRIX m;
    device->GetTransform(D3DTS_VIEW, &m);
    std::memcpy(view.view.m, &m, sizeof(m));
    device->GetTransform(D3DTS_PROJECTION, &m);
    std::memcpy(view.projection.m, &m, sizeof(m));
    view.Derive();
    view.cameraSector = cameraSector;
    view.reference = reference;

    {
        YScopedLock hold(lock);
        for (DXArborForestSector* sector : sectors) {
            Arbor::TreeCullResult result;
            TreeCameraState camera;
            YVector3 shift;
            YMatrix4 sectorView;
            CullSector(*sector, view, shift, sectorView, camera, result);
            for (int32_t k = 0; k < TreeBillboardEffect; ++k)
                SetFxVector(effects[k], EffectName::SectorShift, shift.x, shift.y, shift.z, 0.0f);
            // Branches are drawn with this mode, and the other kinds put it back after themselves.
            // The shadow pass culls the opposite winding from the other passes.
            device->SetRenderState(D3DRS_CULLMODE, pass == TreeShadowPass ? D3DCULL_CCW : D3DCULL_CW);
            for (int32_t k = 0; k < TreeBillboardEffect; ++k)
                SetCameraConstants(effects[k], camera);
            // Back to 84 for each sector, since the billboards of the one before left the
            // reference at 20.
            device->SetRenderState(D3DRS_ALPHAREF, 84);
            DrawKindPass(TreeBranchEffect, pass, result);
            DrawKindPass(TreeFrondEffect, pass, result);
            // Set before DrawKindPass begins the effect: D3DX sends values to the device at
            // BeginPass, and later changes would need CommitChanges.
            SetTransposed(effects[TreeLeafCardEffect], EffectName::CameraFacingMatrix, camera.facing);
            DrawKindPass(TreeLeafCardEffect, pass, result);
            DrawKindPass(TreeLeafMeshEffect, pass, result);
            if (reference == nullptr) {
                device->SetRenderState(D3DRS_ALPHAREF, 20);
                SetBillboardTangents(effects[TreeBillboardEffect], camera);
                SetCameraConstants(effects[TreeBillboardEffect], camera);
                device->SetFVF(TreeBillboardFvf);
                sector->DrawBillboards(result, camera, effects[TreeBillboardEffect]);
            }
        }
    }
    if (reference != nullptr) {
        // Zero has the same bits as an integer and as a float, so no copy is needed here.
        device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
        device->SetRenderState(D3DRS_DEPTHBIAS, 0);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 84);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
