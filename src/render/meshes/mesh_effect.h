// What the meshes ask of their shared effect: open and release it through
// the effect registry, bind textures, set the per-object parameters from the
// device state and run its passes. Main thread (opening: the loader's).
#pragma once

#include <cstdint>

struct IDirect3DBaseTexture9;
class DXShaderEffect;

// One reference on the effect of file in pool with no macros; null when the
// registry cannot give it.
DXShaderEffect* OpenMeshEffect(const char* file, const char* pool);
// Drops the mesh's reference.
void ReleaseMeshEffect(DXShaderEffect* effect);
void MeshEffectSetNamedTexture(DXShaderEffect* effect, int32_t nameIndex, IDirect3DBaseTexture9* texture);
void MeshEffectSetTexture(DXShaderEffect* effect, const char* handle, IDirect3DBaseTexture9* texture);
// The matrices of the whole-mesh draw.
void MeshEffectSetMatrices(DXShaderEffect* effect);
// Per instance of a batch: transform, and with lit also the light and
// material parameters; then the changes are committed.
void MeshEffectSetInstance(DXShaderEffect* effect, bool lit);
// Begins the effect without saving device state; its pass count.
uint32_t MeshEffectBegin(DXShaderEffect* effect);
void MeshEffectBeginPass(DXShaderEffect* effect, uint32_t pass);
void MeshEffectEndPass(DXShaderEffect* effect);
void MeshEffectEnd(DXShaderEffect* effect);
