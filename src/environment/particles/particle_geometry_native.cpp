#include "environment/particles/particle_geometry.h"

// The native build has no device: nothing can be created.
bool CreateParticleGeometryObjects(IDirect3DDevice9*, ParticleGeometryEntry&) { return false; }

void ReleaseParticleGeometryObjects(ParticleGeometryEntry& entry)
{
    entry.vertexBuffer = nullptr;
    entry.declaration = nullptr;
}
