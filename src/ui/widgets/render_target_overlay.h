// An overlay whose texture is a render target: the scene render draws the
// player's character into it while the window holding it is open. Its
// depth surface and target texture are default-pool resources, released on
// a device loss and made again after the reset.
#pragma once

#include "render/device_object.h"
#include "ui/widgets/overlay.h"

#include <cstdint>
#include <vector>

struct IDirect3DSurface9;
class DXTexturePack;

class DXRenderTargetOverlay : public DXOverlay, public DXDeviceObject {
public:
    DXRenderTargetOverlay() = default;
    // Releases the depth surface, the set's textures and the saved
    // surfaces.
    ~DXRenderTargetOverlay() override;

    // The overlay kept on screen and stretched once; the texture index names
    // a render-target set of the list, whose texture and the depth surface
    // of the size are made at once. The overlay's own result.
    bool InitTarget(std::vector<DXTexturePack*>* textureSets, const char* overlayName, const DXRect& draw,
                    const DXRect& hit, DXRectBuilder* builder, int32_t texture, int32_t targetWidth,
                    int32_t targetHeight);
    void OnLostDevice() override;
    void OnResetDevice() override;
    // Makes the target texture and the depth surface the device's render
    // target and depth surface, keeping the device's own; false (nothing
    // changed) when either is missing.
    bool BeginRender();
    // Gives the device its own surfaces back.
    void EndRender();

    IDirect3DSurface9* depthSurface = nullptr;  // owned
    uint8_t initialised = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DXTexturePack*>* textureList = nullptr;  // not owned
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;

private:
    DXTexturePack* TargetSet() const;
    void ReleaseSurfaces();
};
