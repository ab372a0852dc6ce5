#include "environment/sky/celestial_body.h"

#include "environment/sky/celestial_halo.h"

// The native build has no device: the bodies move and light the scene but
// have no disc, and there is no halo.
void YorvuCelestialBody::ReleaseParts() {}
bool YorvuCelestialBody::CreateParts(IDirect3DDevice9* device_, const char*)
{
    device = device_;
    return false;
}
bool YorvuCelestialBody::ProjectToScreen(float, BodyPlacement*) { return false; }
void YorvuCelestialBody::DrawQuad(bool) {}
void YorvuCelestialBody::RestoreStates() {}

bool YorvuSun::Create(IDirect3DDevice9* device_) { return CreateParts(device_, "sun"); }
void YorvuSun::Draw(bool) {}

bool YorvuMoon::Create(IDirect3DDevice9* device_)
{
    colour[0] = colour[1] = colour[2] = 255.0f;
    return CreateParts(device_, "moon");
}
void YorvuMoon::Draw(bool) {}

CelestialHalo* GetSharedHalo(IDirect3DDevice9*, int32_t) { return nullptr; }
int32_t SharedHaloUsers() { return 0; }
void CelestialHalo::OnLostDevice() {}
void CelestialHalo::OnResetDevice() {}
