// The world's water meshes for terrain edits: the water surfaces of the
// terrain patch grid, and the rebuild of one after a water-level change.
#pragma once

class YorvuWorld;

// Binds world.terrainEdit.waterMeshes and rebuildWaterMesh to the world's
// patch grid. A rebuild that does not have the device lock in time waits in
// world.waterMeshesWaiting.
void ConnectWaterMeshServices(YorvuWorld& world);
// The waiting rebuilds, with the locks of the edit handler: the world's read
// hold, the mesh sector's access, the device lock. Main thread.
void RebuildWaitingWaterMeshes(YorvuWorld& world);
