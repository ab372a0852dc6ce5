#include "environment/weather/snow_cover.h"

#include <algorithm>
#include <cstdlib>

uint8_t SnowNoiseByte(int32_t randomValue)
{
    return static_cast<uint8_t>(static_cast<float>(randomValue) / 32767.0f * 255.0f);
}

SnowCover::SnowCover(IDirect3DDevice9* device_) : device(device_)
{
    noise.resize(static_cast<size_t>(SnowNoiseSide) * SnowNoiseSide);
    // The client's runtime draws 0..32767; the mask keeps other runtimes'
    // larger ranges inside it.
    for (uint8_t& value : noise)
        value = SnowNoiseByte(std::rand() & 0x7FFF);
    CreateDeviceResources();
}

SnowCover::~SnowCover()
{
    ReleaseDeviceResources();
}

void SnowCover::SetCoverage(float snow)
{
    coverage = std::clamp(snow, 0.0f, 1.0f);
}
