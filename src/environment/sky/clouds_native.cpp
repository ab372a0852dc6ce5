#include "environment/sky/clouds.h"

// The native build has no device: the clouds keep their cover, speed,
// scrolls and lighting but make nothing and draw nothing.
bool DXClouds::Create(IDirect3DDevice9* device_)
{
    device = device_;
    raySteps = 20;
    return false;
}

void DXClouds::OnLostDevice() {}
void DXClouds::OnResetDevice() {}
void DXClouds::Release() {}
void DXClouds::SetFog(const float[3], float) {}
void DXClouds::Draw(bool) {}
