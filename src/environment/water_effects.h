// Water, snow cover and precipitation.
#pragma once

#include "environment/weather/precipitation.h"
#include "render/water/water.h"

struct IDirect3DDevice9;
class YorvuWorld;

class SnowCover {
public:
    explicit SnowCover(IDirect3DDevice9*) {}
    float amount = 0.0f;
};

// The low-resolution terrain drawn beyond the patch grid.
class LowResTerrain {
public:
    LowResTerrain(IDirect3DDevice9*, int) {}
    void Release() {}
};
