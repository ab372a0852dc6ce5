// Water, snow cover and precipitation.
#pragma once

#include "environment/sky/low_res_terrain.h"
#include "render/water/water.h"

struct IDirect3DDevice9;
class YorvuWorld;

class SnowCover {
public:
    explicit SnowCover(IDirect3DDevice9*) {}
    float amount = 0.0f;
};

// Asks the world where precipitation lands.
class DXPrecipitation {
public:
    explicit DXPrecipitation(YorvuWorld* callbacks_) : callbacks(callbacks_) {}
    bool Create(IDirect3DDevice9*, bool) { return true; }
    YorvuWorld* callbacks;
    int kind = -1; // -1 none, 0 rain, 1 snow
};

