// The sun's glare: drawn only as far as the sun's disc is not covered by
// terrain, objects or clouds, which is measured on the graphics card each
// frame (the disc drawn into a mask, its screen rectangle copied into a
// small target and 256 samples of it summed into one texel). One instance
// is shared by every body that uses it, with a count of users.
//
// Main thread; the render targets are made under the device lock, through
// the sun's device-object slots.
#pragma once

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXClouds;
class DXShaderEffect;
class DXTexturePack;
class YorvuCelestialBody;

class CelestialHalo {
public:
    static constexpr uint32_t GridCount = 256;

    CelestialHalo(IDirect3DDevice9* device_, int32_t size_);
    ~CelestialHalo();
    CelestialHalo(const CelestialHalo&) = delete;
    CelestialHalo& operator=(const CelestialHalo&) = delete;

    // The glare pass for a body, with the clouds as occluders (may be null).
    void Draw(DXClouds* clouds, YorvuCelestialBody& body, float intensity);
    // The full-screen mask surface, the sun-area and the visibility targets.
    // When construction does not have the device lock in time, the first
    // draw makes them.
    void OnResetDevice();
    void OnLostDevice();

    DXTexturePack* haloTexture = nullptr; // owned
    IDirect3DSurface9* screenSurface = nullptr;
    IDirect3DVertexBuffer9* grid = nullptr; // 256 sample points {u, v}
    uint32_t gridCount = GridCount;
    IDirect3DDevice9* device = nullptr; // not owned
    IDirect3DTexture9* sunArea = nullptr;
    IDirect3DSurface9* sunAreaSurface = nullptr;
    IDirect3DTexture9* visibility = nullptr;
    IDirect3DSurface9* visibilitySurface = nullptr;
    DXShaderEffect* effect = nullptr; // "Sun.fx", one reference
    // The sun texture's width: the sun-area target is size x size.
    int32_t size = 0;
    // The targets wait for a later frame (the device lock was not had in
    // time at construction); the reset clears it.
    bool targetsWaiting = false;
};

// With a device: one user more, the halo made on first use. Without: one
// user less, the halo deleted at none; null then.
CelestialHalo* GetSharedHalo(IDirect3DDevice9* device, int32_t size);
// Users of the shared halo, for tests.
int32_t SharedHaloUsers();
