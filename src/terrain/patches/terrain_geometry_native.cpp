// Natively there is no device: the geometry keeps its tables only.
#include "terrain/patches/terrain_geometry.h"

bool DXTerrain::CreateDeviceResources(IDirect3DDevice9*)
{
    return false;
}

void DXTerrain::UploadGridVertices() {}

void DXTerrain::ReleaseDeviceResources()
{
    effects.clear();
}
