// The process-wide terrain geometry every terrain patch draws with.
#pragma once

struct IDirect3DDevice9;

class DXTerrain {
public:
    bool Create(IDirect3DDevice9*) { return true; }
    void Release() {}
};

// The current shared geometry; null until a world is initialised.
inline DXTerrain*& SharedTerrainGeometry()
{
    static DXTerrain* geometry = nullptr;
    return geometry;
}
