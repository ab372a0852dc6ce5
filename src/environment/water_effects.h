// Water, snow cover and precipitation.
#pragma once

#include "environment/weather/precipitation.h"
#include "environment/weather/snow_cover.h"
#include "render/water/water.h"

struct IDirect3DDevice9;
class YorvuWorld;

// The low-resolution terrain drawn beyond the patch grid.
class LowResTerrain {
public:
    LowResTerrain(IDirect3DDevice9*, int) {}
    void Release() {}
};
