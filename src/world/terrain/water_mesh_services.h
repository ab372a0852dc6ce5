// The world's water meshes for terrain edits: the patches of the grid
// sectors' terrain, and the rebuild of one patch's water surface after a
// water-level change.
#pragma once

class YorvuWorld;

// Binds world.terrainEdit.waterMeshes and rebuildWaterMesh to the patches of
// the grid sectors' terrain. A rebuild that does not have the device lock in
// time waits in world.waterMeshesWaiting.
void ConnectWaterMeshServices(YorvuWorld& world);
// The waiting rebuilds of the patches still in the grid, with the locks of
// the edit handler: the world's read hold, the patch sector's access, the
// device lock; one that again finds the lock taken waits on. Main thread.
void RebuildWaitingWaterMeshes(YorvuWorld& world);
