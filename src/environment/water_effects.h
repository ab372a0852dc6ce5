// Water, snow cover, precipitation and the distant terrain.
#pragma once

#include "environment/sky/low_res_terrain.h"
#include "environment/weather/precipitation.h"
#include "environment/weather/snow_cover.h"
#include "render/water/water.h"
