// The native build has no device: the runtime keeps its distances and grid
// and draws nothing.
#include "terrain/grass/grass_runtime.h"
#include "terrain/grass/sector_grass.h"

// Loads nothing and ignores the texture name. SetViewDistance derives the fade as well: 54 gives
// 54 / 2.7 = 20, while 108 would give 40 and is capped at 37.5.
bool DXArborGrass::Create(IDirect3DDevice9* device_, const char*, int32_t, float distance)
{
    device = device_;
    SetViewDistance(distance);
    return true;
}

void DXArborGrass::Render(float, OcclusionQueryPool*, bool, bool) {}
DXArborGrass::~DXArborGrass() = default;
void DXArborGrass::UpdateVisibility() {}
// No effect is opened in this build, so the answer is fixed.
bool DXArborGrass::EffectOpen() const { return false; }
DXArborGrassSector::DXGeomBuffer::~DXGeomBuffer() = default;

bool YorvuArborGrass::Create(IDirect3DDevice9* device_, const char* textureName, int32_t unused, float distance)
{
    return DXArborGrass::Create(device_, textureName, unused, distance);
}

void YorvuArborGrass::Render(float, OcclusionQueryPool*, bool, bool) {}
void YorvuArborGrass::ReleaseIndices() {}
// The sector owns its geometry; deleting a null pointer does nothing.
YorvuArborGrassSector::~YorvuArborGrassSector() { delete geometry; }
void YorvuArborGrassSector::Render() {}
void YorvuArborGrassSector::Upload() {}
