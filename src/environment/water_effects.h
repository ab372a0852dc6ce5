// Water, snow cover and precipitation.
#pragma once

#include "environment/weather/snow_cover.h"
#include "render/water/water.h"

struct IDirect3DDevice9;
class YorvuWorld;

// Asks the world where precipitation lands.
class DXPrecipitation {
public:
    explicit DXPrecipitation(YorvuWorld* callbacks_) : callbacks(callbacks_) {}
    bool Create(IDirect3DDevice9*, bool) { return true; }
    YorvuWorld* callbacks;
    int kind = -1; // -1 none, 0 rain, 1 snow
};

// The low-resolution terrain drawn beyond the patch grid.
class LowResTerrain {
public:
    LowResTerrain(IDirect3DDevice9*, int) {}
    void Release() {}
};
