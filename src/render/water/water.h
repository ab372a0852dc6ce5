// The world's water: the water, waterfall and mist effects and textures,
// the ripple simulation's targets, and the per-frame draw of the water
// surface of the visible sector meshes, the ripples around the player, the
// view from under the surface and the waterfalls with their mist.
//
// Made by the world's initialisation (loader thread) or the options window
// (main thread); drawn and updated on the main thread inside the frame.
#pragma once

#include "core/math/vector3.h"
#include "render/device_object.h"
#include "render/water/water_ripples.h"
#include "world/water/water_chunk.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct IDirect3DVertexDeclaration9;
class DXRenderer;
class DXShaderEffect;
class DXTexturePack;
class YorvuWorld;
struct WaterSectorMesh;

class YorvuWater : public DXDeviceObject {
public:
    // transparent, simulation (ripples) and refraction are the options;
    // refraction needs transparency, and pixel shaders of 2.0 or less turn
    // both off.
    YorvuWater(IDirect3DDevice9* device, bool transparent, bool simulation, bool refraction);
    ~YorvuWater() override;

    // The simulation targets go with the device and come back after a
    // reset, which asks the simulation to start again.
    void OnLostDevice() override;
    void OnResetDevice() override;

    // Per frame: the water and waterfall offsets scroll, mist ages.
    void Update(YorvuWorld& world, float elapsed, float wind);

    // The scene's water step: the meshes of the visible patches, then the
    // waterfalls (also without meshes or water effect); from under the
    // surface (nearPlane, the water line on the near plane, has two points or
    // more) the surface again from below and the water in front of the
    // camera. Returns the mesh count.
    int32_t Render(const std::vector<WaterSectorMesh*>& meshes, YorvuWorld& world, DXRenderer* renderer,
                   const std::vector<YVector3>& nearPlane);
    // The meshes with the effect's current technique.
    void DrawSectorMeshes(const std::vector<WaterSectorMesh*>& meshes, YorvuWorld& world, DXRenderer* renderer,
                          DXShaderEffect* effect);
    // One step of the ripples around the player.
    void Simulate(YorvuWorld& world);
    // The waterfall chunks of the nine sectors near enough, and their mist.
    void DrawWaterfalls(YorvuWorld& world, DXRenderer* renderer);

    IDirect3DDevice9* device = nullptr; // not owned
    bool transparent = false;
    bool simulation = false;
    bool refraction = false;
    bool raining = false;

    // Owned references (null when missing: the pass or texture is skipped).
    DXShaderEffect* waterEffect = nullptr;
    DXShaderEffect* waterfallEffect = nullptr;
    DXShaderEffect* mistEffect = nullptr;
    DXTexturePack* waterfallColour = nullptr;
    DXTexturePack* waterfallDetail = nullptr;
    DXTexturePack* mistTexture = nullptr;

    // Ripple simulation: three height targets used in turn and the normals
    // derived from the current one (default pool, made with the device).
    IDirect3DTexture9* heightTargets[3] = {};
    IDirect3DSurface9* heightSurfaces[3] = {};
    IDirect3DTexture9* normalTarget = nullptr;
    IDirect3DSurface9* normalSurface = nullptr;
    // Flat normals (managed), shown while the normal target is missing.
    IDirect3DTexture9* flatNormals = nullptr;
    int32_t currentHeight = 0;
    IDirect3DVertexBuffer9* simulationQuad = nullptr;
    IDirect3DVertexBuffer9* simulationPoints = nullptr;
    RippleAnchor anchor;
    float idleTime = Ripples::InitialIdle;
    bool resetRequested = false;
    // Where the player was at the last step, and whether there was one;
    // where the world's characters were.
    YVector3 lastPlayerPosition{0.0f, 0.0f, 0.0f};
    int32_t lastPlayerSector = 0;
    bool hasLastPlayerPosition = false;
    RippleMovers movers;
    // The frame's seconds, from the last update.
    float frameSeconds = 0.0f;

    // Scrolling offsets of the bump layers and of the falling water (0..1).
    float textureOffset[4] = {};
    float waterfallTime = 0.0f;
    IDirect3DVertexDeclaration9* waterfallDeclaration = nullptr;
    // The water surfaces' vertex declaration (WaterGridVertex) and the strip
    // they are all drawn with (managed; made with the object).
    IDirect3DVertexDeclaration9* surfaceDeclaration = nullptr;
    IDirect3DIndexBuffer9* surfaceStrip = nullptr;
    IDirect3DVertexBuffer9* mistQuads = nullptr;
    // The mist of the frame's drawn chunks, in the player's sector frame.
    std::vector<WaterParticle> frameMist;

private:
    void CreateTargets();
    void ReleaseTargets();
    void DrawMist(const YVector3& eye);
};
