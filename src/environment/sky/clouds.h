// One layer of clouds: a shallow curved sheet centred on the eye, drawn with
// a 2048 x 2048 cloud map and a 512 x 512 light map that the graphics card
// makes from a fixed noise texture (a density pass for the cover, a height
// pass, and a ray pass toward the sun). Wind scrolls both maps; the
// expensive passes run only when a scroll has moved a whole texel, the
// cover has changed or the sun's light has changed.
//
// Owned by the world (made by the environment setter or the end of a world
// entry); updated and drawn in the frame under the engine lock. The three
// render targets follow device loss and reset (under the device lock).
#pragma once

#include "core/math/vector3.h"
#include "render/device_object.h"

#include <cstdint>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
class DXShaderEffect;

// The sun ray the light pass marches along: v (the direction toward the
// sun with its height stretched tenfold, normalised), the target texel, the
// "rt_dy" value and the height scale.
struct CloudRay {
    YVector3 v;
    int32_t target[3];
    float rtDy;
    float heightScale;
};
CloudRay CloudRaySetup(const YVector3& sunDirection, float cover, int32_t raySteps);

// A three-dimensional integer line from (256, 0, 256) to the target: the
// first offset (0, 0, 0, 0), then per point ((x - 256) / scaleXZ, y /
// scaleY, (z - 256) / scaleXZ, 0). Stops after count offsets or when the
// longest axis reaches the target; returns how many it wrote.
int32_t BuildRayOffsets(int32_t tx, int32_t ty, int32_t tz, float (*out)[4], int32_t count, float scaleXZ,
                        float scaleY);

// "shadePower": 2 x p, p 0.5 for a cover below 0.5, else (cover - 0.5) x
// 2.2 + 0.5.
float CloudShadePower(float cover);

// The sheet for a grid of n x n cells: (n + 1)^2 vertices {x, y, z, u, v}
// and 6 n^2 16-bit indices.
std::vector<float> CloudSheetVertices(int32_t n);
std::vector<uint16_t> CloudSheetIndices(int32_t n);

// Which offscreen passes a draw runs.
struct CloudPassPlan {
    bool density = false;
    bool light = false;
};

class DXClouds : public DXDeviceObject {
public:
    static constexpr int32_t MapSize = 2048;
    static constexpr int32_t LightMapSize = 512;
    static constexpr float MinimumCover = 0.00001f;
    static constexpr float MaximumSpeed = 0.001f;

    DXClouds();
    ~DXClouds() override;

    // The noise texture, the targets, the quads, the sheet and the effect;
    // false when the device is missing or the sheet cannot be made.
    bool Create(IDirect3DDevice9* device_);
    // Release and make again the three targets; the reset marks both maps
    // stale. When Create does not have the device lock in time, the first
    // draw makes them.
    void OnLostDevice() override;
    void OnResetDevice() override;
    // Every buffer, texture and surface.
    void Release();

    // sunColour and ambient 0..255. The maps are relit when the normalised
    // direction differs from the stored one in any component.
    void SetLighting(const YVector3& sunDirection, const float sunColour[3], const float ambient[3]);
    // Clamped to 0.00001..1; a change marks the cover changed.
    void SetCover(float value);
    // speed = wind x 0.001, clamped to 0..0.001.
    void SetSpeed(float wind);
    // Both scrolls move by speed x seconds (their second components).
    void Scroll(float seconds);
    // colour 0..255: "fog" = (r / 255, g / 255, b / 255, weight).
    void SetFog(const float colour[3], float weight);
    // mainView: with the depth test and keeping the depth surface while the
    // offscreen passes run.
    void Draw(bool mainView);

    // The offscreen passes due now, taken: for each, the whole texels its
    // scroll moved go into the pass's density offset and the scroll keeps
    // its fraction below one texel; the changed flags clear.
    CloudPassPlan TakePasses();

    int32_t gridSize = 0;
    IDirect3DVertexBuffer9* sheet = nullptr;
    IDirect3DIndexBuffer9* sheetIndices = nullptr;
    IDirect3DDevice9* device = nullptr; // not owned
    DXShaderEffect* effect = nullptr;   // "Clouds.fx", one reference
    float cover = 0.4f;
    YVector3 sunDirection;
    float sunColour[3] = {255.0f, 255.0f, 255.0f};
    float ambientColour[3] = {85.0f, 85.0f, 85.0f};
    float speed = 0.001f;
    int32_t raySteps = 9;
    IDirect3DTexture9* noise = nullptr;
    IDirect3DTexture9* cloudMap = nullptr;
    IDirect3DSurface9* cloudMapSurface = nullptr;
    IDirect3DTexture9* heightMap = nullptr;
    IDirect3DSurface9* heightMapSurface = nullptr;
    IDirect3DTexture9* lightMap = nullptr;
    IDirect3DSurface9* lightMapSurface = nullptr;
    IDirect3DVertexBuffer9* quads = nullptr;
    float offset[4] = {};
    float lightMapOffset[4] = {};
    float densityOffset[4] = {};
    float heightDensityOffset[4] = {};
    uint8_t lightingChanged = 1;
    uint8_t coverChanged = 1;
    // Create left the targets for a later frame (the device lock was not
    // had in time); the reset clears it.
    bool targetsWaiting = false;
};
