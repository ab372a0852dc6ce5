// The tree forest manager and its tree models.
#pragma once

#include "core/math/bounding_volume.h"
#include "core/critical_section.h"
#include "core/math/vector3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class DXTerrainContext;
class DXArborForest;

// The trees of one world sector (no instances until the server adds them).
class DXArborForestSector {
public:
    struct Instance {
        int32_t id = 0;
        int32_t species = 0;
        YVector3 position;
        float rotation = 0.0f;
        float scale = 1.0f;
    };

    // Keeps the forest manager; its tree models are registered here with
    // the tree layer.
    void AttachToForest(DXArborForest* forest_) { forest = forest_; }
    void AddTreeInstance(const Instance& instance) { instances.push_back(instance); }
    // Appends the instances whose x and z lie in the volume's box.
    void GetInstancesInVolume(const YBoundingVolume& volume, std::vector<Instance>& out) const
    {
        for (const Instance& instance : instances) {
            const YVector3& p = instance.position;
            if (p.x >= volume.minimum.x && p.x <= volume.maximum.x && p.z >= volume.minimum.z &&
                p.z <= volume.maximum.z)
                out.push_back(instance);
        }
    }

    DXArborForest* forest = nullptr;
    int32_t sectorIndex = 0;
    std::vector<Instance> instances;
};

// Settings every tree model of a forest shares.
struct DXArborSettings {
};

// One tree model.
class DXArbor {
public:
    explicit DXArbor(const DXArborSettings&) {}
    bool Load(int32_t, const char*, float, int32_t, int32_t) { return false; }
    void SetForest(DXArborForest* forest_) { forest = forest_; }
    DXArborForest* forest = nullptr;
};

// The engine's hooks the forest calls back.
struct DXArborForestCallbacks {
};

class DXArborForest {
public:
    explicit DXArborForest(DXTerrainContext* context_) : context(context_) {}
    ~DXArborForest()
    {
        for (DXArbor* tree : trees)
            delete tree;
    }
    DXArborForest(const DXArborForest&) = delete;
    DXArborForest& operator=(const DXArborForest&) = delete;

    void SetDevice(IDirect3DDevice9* device_) { device = device_; }
    bool LoadEffects() { return true; }
    // The distance within which trees keep their full detail.
    void SetLodDistance(float distance) { lodDistance = distance; }
    // Draws the sectors' trees for a pass (0 main view, 1 depth pre-pass,
    // 2 shadow casters) around the player's sector; eye is given only for
    // the casters. The tree runtime draws nothing yet.
    bool Render(int32_t, const YVector3*, int32_t) { return true; }
    void SetCallbacks(DXArborForestCallbacks* callbacks_) { callbacks = callbacks_; }
    // The sector forests, added and removed under the lock.
    void AddSector(DXArborForestSector* sector)
    {
        YScopedLock hold(lock);
        sectors.push_back(sector);
    }
    void RemoveSector(DXArborForestSector* sector)
    {
        YScopedLock hold(lock);
        for (std::size_t i = 0; i < sectors.size(); ++i) {
            if (sectors[i] == sector) {
                sectors.erase(sectors.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    DXTerrainContext* context;
    IDirect3DDevice9* device = nullptr;
    DXArborForestCallbacks* callbacks = nullptr;
    DXArborSettings settings;
    float lodDistance = 0.0f;
    std::vector<DXArbor*> trees;
    std::vector<DXArborForestSector*> sectors;
    // Held while sector forests are added or changed; the world takes it
    // before its own locks when it adds trees.
    YCriticalSection lock;
};

// Selects the tree runtime's coordinate system.
inline void SetArborCoordinateSystem(int32_t) {}
