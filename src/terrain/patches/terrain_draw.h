// Drawing the frame's terrain list with the TerrainNew variants: the shared
// grid as stream 0, each record's patch slice of its sector's height stream
// as stream 1, one technique per pass. Main thread.
#pragma once

#include "core/math/bounding_volume.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class DXShaderEffect;
class DXTexturePack;
class SnowCover;
struct IDirect3DDevice9;
struct TerrainRenderList;

// What a pass reads besides the list: the world's texture sets by surface
// id (surfaceTextures[id] indexes textures, -1 none), the snow cover and
// whether a season other than winter is forced, and the "Bloom" option;
// the local lights' step, which hands the effects the lights reaching a box
// of the player's sector frame (none: no lights are set).
struct TerrainDrawInputs {
    const std::vector<DXTexturePack*>* textures = nullptr;
    const int32_t* surfaceTextures = nullptr;  // 256 entries
    const SnowCover* snow = nullptr;
    bool nonWinterForced = false;
    bool bloom = false;
    std::function<void(const YBoundingVolume& box)> setLocalLights;
};

// Selects the technique of that index; throws std::runtime_error("invalid
// terrain technique") for one outside 0 to 5.
void SetTerrainTechnique(DXShaderEffect& effect, int32_t index);
// Techniques 1 and 5 set the local lights of each patch's box. The snow
// pass's depth writes and depth test are put back as they were.
void DrawTerrainPatches(IDirect3DDevice9* device, int32_t technique, const TerrainRenderList& list,
                        const TerrainDrawInputs& inputs);
// After the wireframe overlay: the main pass's states again, without drawing.
void ApplyTerrainTexturedStates(IDirect3DDevice9* device, const TerrainRenderList& list);
