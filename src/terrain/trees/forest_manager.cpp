/*
 * Holds the tree models, their textures and effects, and drives the sector forests that place
 * those models. Adding a sector ties its models' winds to the sector's own, and later wind changes
 * reach each listed sector under the lock. For a pass, Derive works out the eye and depth range
 * from the matrices, and CullSector uses them to cull one sector in its own coordinates. Models
 * and textures are deleted with this object; sectors are only listed.
 */
#include "terrain/trees/forest_manager.h"

#include "core/text.h"
#include "render/effects/effect_registry.h"
#include "render/textures/texture_pack.h"
#include "terrain/trees/dx_arbor.h"
#include "terrain/trees/sector_forest.h"
#include "world/position.h"

#include <algorithm>

void TreePassView::Derive()
{
    YMatrix4 inverse = view;
    inverse.Invert();
    inverse.TransformPoint(eye, YVector3(0.0f, 0.0f, 0.0f));
    const float* p = projection.m;
    // Elements (3,3), (4,3) and (3,4), counted from 1.
    const float p33 = p[10], p43 = p[14], p34 = p[11];
    // With p34 = 1, a perspective projection from 1 to 101 has p33 = 1.01 and p43 = -1.01, giving
    // near 1 and far 1.01 / 0.01 = 101. With p34 = 0, an orthographic one has p33 = 0.01 and p43 =
    // -0.01, giving near 1 and far 1 + 100 = 101. The comparisons avoid dividing by zero.
    nearDistance = p33 != 0.0f ? -p43 / p33 : 0.0f;
    if (p34 == 0.0f)
        farDistance = p33 != 0.0f ? nearDistance + 1.0f / p33 : nearDistance;
    else
        farDistance = p33 != 1.0f ? p33 * nearDistance / (p33 - 1.0f) : nearDistance;
}

DXArborForest::DXArborForest() = default;

DXArborForest::~DXArborForest()
{
    for (DXArbor* model : models)
        delete model;
    models.clear();
    for (DXTexturePack* texture : textures)
        delete texture;
    textures.clear();
    ReleaseEffects();
}

void DXArborForest::AddSector(DXArborForestSector* sector)
{
    YScopedLock hold(lock);
    sectors.push_back(sector);
    // The newest forest leads the models' winds, at the current strength.
    const float clamped = std::min(std::max(windStrength, 0.0f), 1.0f);
    sector->windStrength = clamped;
    sector->wind.leader = nullptr;
    sector->wind.SetStrength(clamped);
    for (Arbor::CCore* model : sector->models) {
        model->wind.leader = &sector->wind;
        model->wind.SetStrength(clamped);
    }
}

void DXArborForest::RemoveSector(DXArborForestSector* sector)
{
    YScopedLock hold(lock);
    sectors.erase(std::remove(sectors.begin(), sectors.end(), sector), sectors.end());
}

void DXArborForest::UpdateWind(float seconds)
{
    windTime += seconds;
    YScopedLock hold(lock);
    for (DXArborForestSector* sector : sectors) {
        sector->windTime = windTime;
        sector->wind.Advance(sector->windEnabled != 0, windTime);
        for (Arbor::CCore* model : sector->models)
            model->wind.Advance(sector->windEnabled != 0, windTime);
    }
}

bool DXArborForest::SetWindStrength(float strength)
{
    // The value is stored as given, so AddSector clamps it again; sectors and models receive 0 to
    // 1, so 1.4 becomes 1.
    windStrength = strength;
    const float clamped = std::min(std::max(strength, 0.0f), 1.0f);
    YScopedLock hold(lock);
    for (DXArborForestSector* sector : sectors) {
        sector->windStrength = clamped;
        for (Arbor::CCore* model : sector->models)
            model->wind.SetStrength(clamped);
        sector->wind.SetStrength(clamped);
    }
    return true;
}

void DXArborForest::SetLodDistance(float d)
{
    // A d of 1000 gives 200, 800, 900 and 1000, while the last two values stay fixed. Only models
    // already added are changed.
    const TreeLodRange range = {0.2f * d, 0.8f * d, 0.9f * d, d, 900.0f, 200.0f};
    for (DXArbor* model : models)
        model->SetLodRange(range);
}

DXArbor* DXArborForest::FindModel(const char* name) const
{
    for (DXArbor* model : models) {
        if (TextEqualsNoCase(model->name.c_str(), name))
            return model;
    }
    return nullptr;
}

// Ownership passes to this object, whose destructor deletes the model.
void DXArborForest::AddModel(DXArbor* model)
{
    model->owner = this;
    models.push_back(model);
}

void DXArborForest::CullSector(DXArborForestSector& sector, const TreePassView& pass, YVector3& shift,
                               YMatrix4& sectorView, TreeCameraState& camera, Arbor::TreeCullResult& result)
{
    YPosition at, from;
    at.sector = sector.sectorIndex;
    from.sector = pass.cameraSector;
    // The trees keep their sector coordinates and the camera is moved instead: with a shift.x of
    // 100, an eye x of 130 becomes 30.
    shift = at.Difference(from);
    YMatrix4 translation;
    translation.m[12] = shift.x;
    translation.m[14] = shift.z;
    // translation x view: sector positions into the camera's frame, then the
    // view.
    pass.view.Multiply(sectorView, translation);
    // Without a reference point the camera's reference settings stay as the caller passed them.
    if (pass.reference != nullptr) {
        camera.reference = YVector3(pass.reference->x - shift.x, pass.reference->y, pass.reference->z - shift.z);
        camera.useReference = true;
    }
    camera.Update(YVector3(pass.eye.x - shift.x, pass.eye.y - shift.y, pass.eye.z - shift.z), pass.projection.m,
                  sectorView.m, pass.nearDistance, pass.farDistance);
    sector.Cull(camera, result);
}

bool DXArborForest::LoadEffects()
{
    bool all = true;
    for (int32_t k = 0; k < TreeEffectCount; ++k) {
        // The new reference is taken before the old one is given up, so if both are the same
        // effect its last reference is not dropped in between. A failed open leaves the slot null,
        // and the remaining effects are still tried.
        DXShaderEffect* opened = OpenEffect(nullptr, TreeEffectFiles[k], device, "geometry", TreeEffectMacros);
        if (effects[k] != nullptr)
            ReleaseEffectRef(effects[k]);
        effects[k] = opened;
        all = all && opened != nullptr;
    }
    return all;
}

void DXArborForest::ReleaseEffects()
{
    // Slots are taken by reference and set to null, so a later call, such as the destructor's,
    // releases nothing twice.
    for (DXShaderEffect*& effect : effects) {
        if (effect != nullptr)
            ReleaseEffectRef(effect);
        effect = nullptr;
    }
}
