// The meshes' effect calls. The effect registry is not part of the client
// yet: no effect is opened, so every draw step logs its missing effect.
#include "render/meshes/mesh_effect.h"

DXShaderEffect* OpenMeshEffect(const char*, const char*) { return nullptr; }
void ReleaseMeshEffect(DXShaderEffect*) {}
void MeshEffectSetNamedTexture(DXShaderEffect*, int32_t, IDirect3DBaseTexture9*) {}
void MeshEffectSetTexture(DXShaderEffect*, const char*, IDirect3DBaseTexture9*) {}
void MeshEffectSetMatrices(DXShaderEffect*) {}
void MeshEffectSetInstance(DXShaderEffect*, bool) {}
uint32_t MeshEffectBegin(DXShaderEffect*) { return 0; }
void MeshEffectBeginPass(DXShaderEffect*, uint32_t) {}
void MeshEffectEndPass(DXShaderEffect*) {}
void MeshEffectEnd(DXShaderEffect*) {}
