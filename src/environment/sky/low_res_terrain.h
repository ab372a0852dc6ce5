// The whole world's landscape and water at low resolution, so the horizon
// shows mountains, lakes and coasts beyond the loaded sectors: 20 x 20
// patches of the world height map "lowres" in two static vertex buffers,
// textured through the blend map "lowres_surface" and the season's surface
// atlas, the water drawn with a reflective effect. A draw picks the patches
// in the view frustum, and the water pass only those whose water rises to
// their ground somewhere (the rest is hidden under the terrain).
//
// Built once per world on the world loader thread under the device lock
// (when the lock is not had in time, by the main thread on a later frame);
// drawn on the main thread; every resource is managed (nothing to rebuild
// after a device reset).
#pragma once

#include "environment/sky/low_res_geometry.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DBaseTexture9;
struct IDirect3DIndexBuffer9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;
class DXShaderEffect;
class DXTexturePack;

// What a draw reads of the world and the settings besides the sector.
struct LowResSurroundings {
    // The snow cover's noise texture and coverage (no snow pass at 0).
    IDirect3DBaseTexture9* snowNoise = nullptr;
    float snowCoverage = 0.0f;
    // The season override of the settings (-1 none).
    int32_t seasonOverride = -1;
    bool bloom = false;
    // The world's wind strength.
    float wind = 0.0f;
};

class LowResTerrain {
public:
    // Builds everything; a missing image or texture is reported and stops
    // the building there.
    LowResTerrain(IDirect3DDevice9* device, int32_t season, int32_t worldWidth = 80, float sectorSize = 512.0f);
    ~LowResTerrain();
    LowResTerrain(const LowResTerrain&) = delete;
    LowResTerrain& operator=(const LowResTerrain&) = delete;

    // The patches in view, in the block frame of the player's sector, with
    // the device's current camera: the terrain, then (unless depthOnly) the
    // snow and the water with the reflection.
    void Draw(int32_t sector, IDirect3DBaseTexture9* reflection, bool depthOnly,
              const LowResSurroundings& around = LowResSurroundings());
    void Release();
    // Built far enough to draw (the terrain effect is open).
    bool Drawable() const;
    // The construction did not have the device lock in time and built
    // nothing; BuildWhenWaiting builds it once the lock is had.
    bool WaitsForDevice() const { return waitingSeason >= 0; }
    void BuildWhenWaiting();

    IDirect3DDevice9* device = nullptr; // not owned
    int32_t worldWidth = 80;
    float sectorSize = 512.0f;
    IDirect3DVertexDeclaration9* terrainDeclaration = nullptr;
    IDirect3DVertexDeclaration9* waterDeclaration = nullptr;
    IDirect3DIndexBuffer9* indices[2] = {};
    IDirect3DVertexBuffer9* terrainVertices = nullptr;
    IDirect3DVertexBuffer9* waterVertices = nullptr;
    IDirect3DTexture9* blend = nullptr;
    LowResBlendFormat blendFormat = LowResBlendFormat::A8;
    DXTexturePack* atlas = nullptr;
    DXTexturePack* waterBump = nullptr;
    DXShaderEffect* terrainEffect = nullptr;
    DXShaderEffect* waterEffect = nullptr;
    // Per patch (20 r + c): its water reaches its ground somewhere.
    std::vector<bool> waterPatches;
    // Patches drawn by the last terrain pass and by the last water pass.
    int32_t patchesDrawn = 0;
    int32_t waterPatchesDrawn = 0;

private:
    // The season of a build that waits for the device lock; -1 none.
    int32_t waitingSeason = -1;
    void Build(int32_t season);
    // The patches in view; with only, just those it marks.
    void DrawPatches(DXShaderEffect* effect, int32_t sector, const std::vector<bool>* only = nullptr);
};
