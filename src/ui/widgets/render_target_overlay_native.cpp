// Without a device there are no surfaces: nothing is drawn into the overlay.
#include "ui/widgets/render_target_overlay.h"

DXRenderTargetOverlay::~DXRenderTargetOverlay() = default;

void DXRenderTargetOverlay::ReleaseSurfaces() { depthSurface = nullptr; }

void DXRenderTargetOverlay::OnLostDevice() {}

void DXRenderTargetOverlay::OnResetDevice() {}

bool DXRenderTargetOverlay::BeginRender() { return false; }

void DXRenderTargetOverlay::EndRender() {}
