#include "environment/decals/terrain_decal.h"

// The native build has no device: the decal builds its vertex list and has
// no buffer.
void YorvuTerrainDecal::CreateVertexBuffer() {}
void YorvuTerrainDecal::ReleaseVertexBuffer() {}
