// The world's water meshes for terrain edits: the patches of the grid
// sectors' terrain, and the rebuild of one patch's water surface after a
// water-level change.
#pragma once

class YorvuWorld;

// Binds world.terrainEdit.waterMeshes and rebuildWaterMesh to the patches of
// the grid sectors' terrain.
void ConnectWaterMeshServices(YorvuWorld& world);
