// The graphics object's terrain render context: device, vertex declarations,
// textures and index tables of the terrain draw.
#pragma once

struct IDirect3DDevice9;

class DXTerrainContext {
public:
    IDirect3DDevice9* device = nullptr;
};
