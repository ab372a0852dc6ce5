#include "environment/selection/selection.h"

// The native build has no device: the circle builds its decals and draws
// nothing; its glow holders have nothing to draw with.
YorvuCircleSelection::YorvuCircleSelection(IDirect3DDevice9* device_) : YorvuTerrainDecal(device_, 2.0f, 800.0f, 1000.0f)
{
}

YorvuCircleSelection::~YorvuCircleSelection() = default;

void YorvuCircleSelection::Draw(const DXCamera&, YorvuWorld&) {}
void YorvuCircleSelection::DrawGlowPass(const DXCamera&, YorvuWorld&) {}
void YorvuCircleSelection::DrawVertexList() {}
void YorvuGlowSelection::DrawGlowPass(const DXCamera&, YorvuWorld&) {}
