// The forest manager of a world: owns the tree models (one per species),
// their texture sets and the five tree effects, keeps the list of sector
// forests, advances their wind, applies the tree distance, and draws every
// tree of the loaded sectors in the colour pass (0), the depth pre-pass (1)
// and the shadow-map pass (2).
//
// Created by the world's initialisation on the loader thread and destroyed
// with the world. Its lock guards the sector-forest list, every culling
// pass with its drawing, every wind change and every addition of trees. Lock
// order: the manager's lock, then the world's read lock, then a sector's.
#pragma once

#include "core/critical_section.h"
#include "core/math/matrix4.h"
#include "core/math/vector3.h"
#include "terrain/trees/forest.h"
#include "terrain/trees/tree_effects.h"

#include <cstdint>
#include <vector>

class DXArbor;
class DXArborForestSector;
class DXShaderEffect;
class DXTexturePack;
struct IDirect3DDevice9;

// The camera of one pass as the device holds it.
struct TreePassView {
    YMatrix4 view;
    YMatrix4 projection;
    YVector3 eye;          // the origin through the inverse view
    float nearDistance = 1.0f;
    float farDistance = 100.0f;
    int32_t cameraSector = 0;
    // The main camera's position (shadow pass): levels of detail follow it.
    const YVector3* reference = nullptr;

    // Eye, near and far from the two matrices.
    void Derive();
};

class DXArborForest {
public:
    DXArborForest();
    // Deletes the models, then the texture sets, and releases the effects;
    // the sector forests are the world's.
    ~DXArborForest();
    DXArborForest(const DXArborForest&) = delete;
    DXArborForest& operator=(const DXArborForest&) = delete;

    void SetDevice(IDirect3DDevice9* device_) { device = device_; }
    // Opens the five effects in the "geometry" pool with the tree macros;
    // false when one is missing (natively always).
    bool LoadEffects();
    // Under the lock.
    void AddSector(DXArborForestSector* sector);
    void RemoveSector(DXArborForestSector* sector);
    // Adds the seconds to the wind time and advances every sector forest's
    // wind, then its models' winds.
    void UpdateWind(float seconds);
    // Every forest and model wind takes the strength clamped to [0, 1].
    bool SetWindStrength(float strength);
    // Every model's range from one distance: 0.2, 0.8, 0.9 and 1.0 times it.
    void SetLodDistance(float distance);
    // Draws every tree for one pass (device).
    void Render(int32_t pass, const YVector3* reference, int32_t cameraSector);
    // One sector forest's culling for a pass: the shift from the camera's
    // sector, the camera record in the sector's frame and the cull result.
    void CullSector(DXArborForestSector& sector, const TreePassView& pass, YVector3& shift, YMatrix4& sectorView,
                    TreeCameraState& camera, Arbor::TreeCullResult& result);
    // The model of that name (ignoring case), or null.
    DXArbor* FindModel(const char* name) const;
    // Keeps a loaded model (its owner becomes this manager).
    void AddModel(DXArbor* model);

    IDirect3DDevice9* device = nullptr;
    std::vector<DXArbor*> models; // owned, in species order
    DXShaderEffect* effects[TreeEffectCount] = {};
    std::vector<DXArborForestSector*> sectors; // not owned
    YCriticalSection lock;
    std::vector<DXTexturePack*> textures; // owned, shared by the models
    float windTime = 0.0f;
    float windStrength = 0.0f;

private:
    void ReleaseEffects();
    void DrawKindPass(TreeEffect kind, int32_t pass, const Arbor::TreeCullResult& result);
    void SetCameraConstants(DXShaderEffect* effect, const TreeCameraState& camera);
    void SetBillboardTangents(DXShaderEffect* effect, const TreeCameraState& camera);
};
