// The HDR stage: while "HDR Rendering" is on, the frame is tone-mapped with
// eye adaptation and bloom here in place of the post-process graph, with
// day and night tone values blended by the hour of the game clock; the same
// object adds sun rays from a mask of the sky and the scene depth. Owned by
// the graphics object: made with the device, its default-pool targets
// released and re-created around a device reset, freed at shutdown. Main
// thread; the renderer holds the device lock from a loss to the reset.
#pragma once

#include "environment/lighting/hdr_plan.h"
#include "render/camera.h"

#include <cstdint>

struct IDirect3DDevice9;
struct IDirect3DSurface9;
struct IDirect3DTexture9;
struct IDirect3DVertexDeclaration9;
struct ID3DXEffect;

// What the frame sets before the scene render: on while the option is on
// and every target exists, off otherwise.
uint8_t HdrEnabledFor(bool option, bool ready);

class DXHdr {
public:
    DXHdr() = default;
    ~DXHdr() { Release(); }
    DXHdr(const DXHdr&) = delete;
    DXHdr& operator=(const DXHdr&) = delete;

    // Stores the device and the screen size, loads the effect, makes the
    // vertex declaration and the targets. The stage starts disabled.
    bool Create(IDirect3DDevice9* device, int32_t width, int32_t height);
    // Opens "hdr.fx" through the compiled-effect cache; the new effect
    // replaces the old one (also for "*rs").
    void LoadEffect();
    // Releases every target; the stage is not ready until they exist again.
    void OnLostDevice();
    // Makes the sixteen targets, clears the adapted luminance to its start
    // value, and is ready when every target and the effect exist.
    void OnResetDevice();
    // Everything, at renderer shutdown.
    void Release();

    // The frame's passes, only while enabled and ready (Process, then
    // DrawFinalScene into the current render target).
    void Process();
    void DrawFinalScene();

    // Sun rays: nothing while disabled.
    void SetSun(const DXCamera& camera, const YVector3& lightDirection, const float colour[3],
                IDirect3DTexture9* sceneDepth);
    bool BeginSunMask();
    void EndSunMask();
    void RenderSunRays();

    // The values of the frame's passes for the current hour.
    HdrToneSet CurrentTones() const { return HdrToneSetAt(HdrNightFactor(hour)); }
    // The physical target now playing a role (9: this frame's adaptation).
    IDirect3DTexture9* Target(int32_t role) const { return m_targets[m_roles[role]]; }

    IDirect3DDevice9* device = nullptr; // not owned
    int32_t width = 0;
    int32_t height = 0;
    // Set by the frame before the scene render.
    uint8_t enabled = 0;
    float elapsedTime = 0.0f; // seconds of the last frame
    float hour = 0.0f;        // of the game clock's day (UTC), 0 up to 24
    // Every target and the effect exist.
    uint8_t ready = 0;

    float sunRayStrength = 0.4f;
    float sunRayLength = 0.15f;
    YVector3 sunPosition;
    float sunColour[3] = {1.0f, 1.0f, 1.0f};
    float brightPassOffset = 1.0f;
    float luminanceVector[4] = {0.299f, 0.587f, 0.114f, 0.0f};

    // The parameters and techniques "hdr.fx" provides.
    static constexpr int32_t HandleCount = 29;

private:
    // The handle of a parameter or technique by its name, null when the
    // effect lacks it.
    const char* Handle(const char* name) const;
    bool AllTargets() const;
    void ReleaseTargets();
    void RunPass(const HdrPass& pass, const std::array<HdrTargetSize, HdrTargetCount>& sizes);
    void DrawScreenQuad(const std::array<float, 4>& coordinates);
    void SaveTargets();
    void RestoreTargets();

    ID3DXEffect* m_effect = nullptr;
    const char* m_handles[HandleCount] = {};
    IDirect3DVertexDeclaration9* m_declaration = nullptr;
    IDirect3DTexture9* m_targets[HdrTargetCount] = {};
    IDirect3DSurface9* m_surfaces[HdrTargetCount] = {};
    HdrTargetRoles m_roles;
    IDirect3DSurface9* m_savedTarget = nullptr;
    IDirect3DSurface9* m_savedDepthStencil = nullptr;
    IDirect3DTexture9* m_sceneDepth = nullptr; // borrowed
    DXCamera m_sunCamera;
};
