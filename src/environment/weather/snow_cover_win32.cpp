/*
 * Builds the Direct3D 9 side of the snow cover: it opens the effect and copies the noise bytes,
 * which must already be filled, into a managed texture. A null device leaves both pointers as they
 * were, and the release path accepts either being null.
 */
#include "environment/weather/snow_cover.h"

#include "render/effects/effect_registry.h"

#include <d3d9.h>

void SnowCover::CreateDeviceResources()
{
    if (device == nullptr)
        return;
    OpenEffect(&effect, "snow.fx", device, "geometry", nullptr);
    bool luminance = SUCCEEDED(device->CreateTexture(SnowNoiseSide, SnowNoiseSide, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED,
                                                     &noiseTexture, nullptr));
    // The second format is tried only when L8 fails; luminance then also selects how many bytes
    // each texel gets below.
    if (!luminance &&
        FAILED(device->CreateTexture(SnowNoiseSide, SnowNoiseSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                     &noiseTexture, nullptr))) {
        noiseTexture = nullptr;
        return;
    }
    D3DLOCKED_RECT locked = {};
    if (FAILED(noiseTexture->LockRect(0, &locked, nullptr, 0)) || locked.pBits == nullptr)
        return;
    for (int32_t row = 0; row < SnowNoiseSide; ++row) {
        // Pitch, not 256 or 1024, separates the rows, since the driver may pad them.
        uint8_t* line = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch;
        for (int32_t column = 0; column < SnowNoiseSide; ++column) {
            const uint8_t value = noise[static_cast<size_t>(row) * SnowNoiseSide + column];
            if (luminance) {
                line[column] = value;
            } else {
                for (int32_t c = 0; c < 4; ++c)
                    line[column * 4 + c] = value;
            }
        }
    }
    noiseTexture->UnlockRect(0);
}

void SnowCover::ReleaseDeviceResources()
{
    if (noiseTexture != nullptr)
        noiseTexture->Release();
    noiseTexture = nullptr;
    if (effect != nullptr)
        ReleaseEffectRef(effect);
    effect = nullptr;
}
