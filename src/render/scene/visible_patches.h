// Which patches of the world's patch grid the camera sees this frame: a
// walk over the world's patch tree (its nodes tested against the frustum
// built with the render origin) into the grid, a ring buffer whose first
// patch sits at the grid's row and column offsets; each patch's box, moved
// into the player's sector frame, is tested against the view frustum. The
// water pass draws the surfaces of the patches found. Platform-free; main
// thread.
#pragma once

#include "core/math/frustum.h"
#include "core/math/vector3.h"

#include <cstdint>
#include <vector>

class TerrainSectorMesh;
class YorvuWorld;
struct WaterSectorMesh;

struct VisiblePatch {
    TerrainSectorMesh* patch;
    int32_t index;  // in the world's patch list
};

// Clears every patch's visited and visible marks, walks the tree and
// appends {patch, index} for every patch marked visible, in list order.
void MarkVisiblePatches(YorvuWorld& world, const YFrustum& nodeFrustum, const YFrustum& frustum, int32_t playerSector,
                        std::vector<VisiblePatch>& out);

// The corner (minimum x and z, y 0) of the grid's first patch, moved into
// the player's sector frame: the origin the patch tree is laid out from.
// (0, 0, 0) without patches.
YVector3 PatchRenderOrigin(const YorvuWorld& world, int32_t playerSector);

// The water surfaces of the patches.
std::vector<WaterSectorMesh*> WaterMeshesOf(const std::vector<VisiblePatch>& patches);
