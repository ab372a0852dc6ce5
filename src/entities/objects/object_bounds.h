// Bounds of object mesh sets, shared by the sector and item-backed objects.
#pragma once

#include "core/math/bounding_volume.h"
#include "render/meshes/mesh_set.h"

#include <cstdint>
#include <vector>

class YorvuWorld;

// Union of the upright bounds of the meshes of set `index` of the list;
// empty (minimum above maximum) for no set or no meshes.
YBoundingVolume MeshSetUprightBounds(const YorvuWorld& world, const std::vector<MeshSet*>& sets, int32_t index);
