/*
 * Keeps the water object usable without Direct3D: the drawing, simulation and target methods have
 * empty bodies, so callers can make the same calls as on Windows.
 */
#include "render/water/water.h"

// The native build has no device: the object keeps its options and state,
// and draws nothing.
YorvuWater::YorvuWater(IDirect3DDevice9* device_, bool transparent_, bool simulation_, bool refraction_)
    : device(device_), transparent(transparent_), simulation(simulation_), refraction(refraction_ && transparent_)
{
}

YorvuWater::~YorvuWater() = default;
void YorvuWater::OnLostDevice() {}
void YorvuWater::OnResetDevice() {}

int32_t YorvuWater::Render(const std::vector<WaterSectorMesh*>& meshes, YorvuWorld&, DXRenderer*,
                           const std::vector<YVector3>&)
{
    // Null entries count too, as in the Direct3D Render, so the result depends only on the length
    // of the list.
    return static_cast<int32_t>(meshes.size());
}

void YorvuWater::DrawSectorMeshes(const std::vector<WaterSectorMesh*>&, YorvuWorld&, DXRenderer*, DXShaderEffect*) {}
void YorvuWater::Simulate(YorvuWorld&) {}
void YorvuWater::DrawWaterfalls(YorvuWorld&, DXRenderer*) {}
void YorvuWater::CreateTargets() {}
void YorvuWater::ReleaseTargets() {}
void YorvuWater::DrawMist(const YVector3&) {}
