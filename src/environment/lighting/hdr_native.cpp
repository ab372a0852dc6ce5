/*
 * Keeps the device pointer and the screen size but draws nothing. Create and BeginSunMask return
 * false and ready stays 0, so HdrEnabledFor gives 0 for this stage whatever the option says.
 */
#include "environment/lighting/hdr.h"

// The native build has no device: the stage never becomes ready.
bool DXHdr::Create(IDirect3DDevice9* device_, int32_t width_, int32_t height_)
{
    device = device_;
    width = width_;
    height = height_;
    return false;
}

void DXHdr::LoadEffect() {}
void DXHdr::OnLostDevice() { ready = 0; }
void DXHdr::OnResetDevice() {}
void DXHdr::Release() {}
void DXHdr::Process() {}
void DXHdr::DrawFinalScene() {}
void DXHdr::SetSun(const DXCamera&, const YVector3&, const float[3], IDirect3DTexture9*) {}
bool DXHdr::BeginSunMask() { return false; }
void DXHdr::EndSunMask() {}
void DXHdr::RenderSunRays() {}
