// Natively the snow cover keeps its noise bytes only.
#include "environment/weather/snow_cover.h"

void SnowCover::CreateDeviceResources() {}

void SnowCover::ReleaseDeviceResources() {}
