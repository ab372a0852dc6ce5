// The tree forest manager and its tree models.
#pragma once

#include "core/critical_section.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
class DXTerrainContext;
class DXArborForest;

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
    void SetCallbacks(DXArborForestCallbacks* callbacks_) { callbacks = callbacks_; }

    DXTerrainContext* context;
    IDirect3DDevice9* device = nullptr;
    DXArborForestCallbacks* callbacks = nullptr;
    DXArborSettings settings;
    std::vector<DXArbor*> trees;
    // Held while sector forests are added or changed; the world takes it
    // before its own locks when it adds trees.
    YCriticalSection lock;
};

// Selects the tree runtime's coordinate system.
inline void SetArborCoordinateSystem(int32_t) {}
