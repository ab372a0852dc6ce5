// The world's grass hook of terrain editing.
#pragma once

class YorvuWorld;

// A surface change regrows the grass cells over the changed cells (from
// their kept seeds).
void ConnectGrassServices(YorvuWorld& world);
