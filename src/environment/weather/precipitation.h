// Rain and snow falling around the viewer and rain splashes on the ground
// and roofs: a device object of the world. The world creates it, sets its
// kind from the server's weather (under its lock) and answers where
// precipitation lands; the frame updates it; the scene render has it
// redraw the top-down weather map of the nearby objects when needed and
// draws it after the particle effects with "precipitation.fx".
// Threads: Create on the world loader thread under the device lock; the
// kind under the object's lock from the environment handler; everything
// else on the main thread.
#pragma once

#include "core/critical_section.h"
#include "core/math/matrix4.h"
#include "render/camera.h"
#include "render/device_object.h"
#include "environment/weather/precipitation_simulation.h"
#include "render/effects/shader_macros.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexBuffer9;
struct ID3DXEffect;
class DXTexturePack;

// Effect handles of "precipitation.fx", by the order of PrecipitationNames.
enum class PrecipitationName : int32_t {
    ColorTex, BackBuffer, Offset, Strength, LightDir, Density, View, Proj, ViewProj, SMmat, EyeVector,
    InvView, Ambient, RainParam, RainDir, Size, Positions, Splash, RainNew, RainNewRef, SnowNew, Splashes,
    SplashesRef, Count
};
extern const char* const PrecipitationNames[static_cast<int32_t>(PrecipitationName::Count)];

// The effect's macros for the weather map's mode: "FETCH4" with the fetch-4
// flag, else "NVHACK" with the depth-texture flag, else none.
DXMacroList PrecipitationMacros(bool fetch4, bool depthTexture);
// The device's weather map mode: "DF24" depth textures (fetch-4) win over
// D24X8 ones (depth texture); with neither both are false (generic).
void ProbeWeatherMapMode(IDirect3DDevice9* device, bool& fetch4, bool& depthTexture);

class DXPrecipitation : public DXDeviceObject {
public:
    using Callbacks = PrecipitationCallbacks;

    // Registers; no kind (-1), strength 0.065, density 0.5.
    explicit DXPrecipitation(Callbacks* callbacks);
    ~DXPrecipitation() override;
    DXPrecipitation(const DXPrecipitation&) = delete;
    DXPrecipitation& operator=(const DXPrecipitation&) = delete;

    // Under the device lock: the textures, splash meshes, hardware mode,
    // particle buffers and particles, then the device targets and effect.
    bool Create(IDirect3DDevice9* device, bool refraction);
    // "precipitation.fx" through the compiled-effect cache with the mode's
    // macro; replaces the one loaded before.
    void LoadEffect();
    void OnLostDevice() override;
    void OnResetDevice() override;

    // The server's weather (0 none, 1 rain, 2 snow; others leave the kind),
    // under the lock.
    void SetWeather(int32_t weather);
    int32_t Kind();

    void Update(float frameSeconds, const YVector3& playerPosition, const DXCamera& sceneCamera);
    bool NeedsWeatherMap() { return simulation.NeedsWeatherMap(); }
    // The map's targets, a top-down view 20 units above the centre; the
    // render then draws the sector objects with "ShadowGenerate".
    void BeginWeatherMap(const YVector3& centre);
    void EndWeatherMap();
    // The whole draw holds the lock.
    void Render();

    PrecipitationSimulation simulation;
    DXTexturePack* rainTextures;
    DXTexturePack* snowTextures;
    DXTexturePack* splashTextures;
    IDirect3DDevice9* device = nullptr;
    IDirect3DTexture9* backBufferCopy = nullptr;
    IDirect3DSurface9* backBufferSurface = nullptr;
    float offset = 0.0f;
    bool refraction = false;
    Callbacks* callbacks;
    IDirect3DVertexBuffer9* splashGeometry = nullptr;
    IDirect3DVertexBuffer9* particleQuads = nullptr;
    IDirect3DIndexBuffer9* particleIndices = nullptr;
    ID3DXEffect* effect = nullptr;
    const char* handles[static_cast<int32_t>(PrecipitationName::Count)] = {};
    IDirect3DTexture9* weatherMap = nullptr;
    IDirect3DSurface9* weatherSurface = nullptr;
    IDirect3DTexture9* secondTarget = nullptr;
    IDirect3DSurface9* secondSurface = nullptr;
    YMatrix4 weatherViewProjection;
    YMatrix4 weatherTextureMatrix;
    uint32_t weatherMapSize = 512;
    bool fetch4 = false;
    bool depthTexture = false;
    DXCamera camera;
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
    YCriticalSection lock;

private:
    void RainPass();
    void SnowPass();
    void SplashPass(const YVector3& lightDirection);
    void BindWeatherMap(bool clamp);
    void UnbindWeatherMap();
};
