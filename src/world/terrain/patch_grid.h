// The steps of the terrain patch grid's creation that the world's own files
// share (YorvuWorld::CreatePatchGrid on each platform).
#pragma once

#include <cstdint>

class YorvuWorld;
struct IDirect3DDevice9;
struct PatchStripTable;

// patchOrigin x and z from the player's position rounded down to a multiple
// of 128, patchAccX and patchAccZ the remainders.
void PlacePatchOrigin(YorvuWorld& world);

// Appends the n x n patches row by row, grid row j and column i at ring
// index j x n + i, each built on the device from the water grid of its first
// cell (YorvuWorld::BuildWaterGrid).
void BuildPatches(YorvuWorld& world, IDirect3DDevice9* device);

// The terrain context's new index buffer and strip tables (the platform edge;
// nothing natively).
void UploadPatchStrips(YorvuWorld& world, const PatchStripTable& table);
