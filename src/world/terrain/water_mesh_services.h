// The world's water meshes for terrain edits: the water surfaces of the
// terrain patch grid, and the rebuild of one after a water-level change.
#pragma once

class YorvuWorld;

// Binds world.terrainEdit.waterMeshes and rebuildWaterMesh to the world's
// patch grid.
void ConnectWaterMeshServices(YorvuWorld& world);
