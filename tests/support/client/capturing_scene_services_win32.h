// The scene render's device services reading the back buffer before it is
// presented, and where a world point lands in what they read.
#pragma once

#include "render/camera.h"
#include "render/renderer.h"
#include "render/scene/device_scene_services.h"

#include "render/render_device_win32.h"

#include <d3dx9.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct CapturingSceneServices : DeviceSceneServices {
    using DeviceSceneServices::DeviceSceneServices;
    bool Present() override
    {
        Capture();
        return DeviceSceneServices::Present();
    }
    // Reads target, or the back buffer when it is null, into pixels.
    void Capture()
    {
        const char* path = png.empty() ? nullptr : png.c_str();
        pixels = target != nullptr ? ReadSurface(renderer.device, target, path, &width, &height)
                                   : ReadBackBuffer(renderer.device, path, &width, &height);
    }
    // 0xDEADBEEF outside what was read.
    uint32_t At(int32_t x, int32_t y) const { return PixelOfBackBuffer(pixels, width, x, y); }

    // The picture is saved there as well when named.
    std::string png;
    // Read in place of the back buffer when set.
    IDirect3DSurface9* target = nullptr;
    // 0x00RRGGBB, rows top first.
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

// The pixel of a side x side frame where a world point lands with the
// scene's main camera, its far plane at terrainDistance * sqrt 2 as the
// scene sets it; 0xFFFFFFFF off the frame or when nothing was read.
inline uint32_t ScenePixelAt(const std::vector<uint32_t>& pixels, int32_t side, const DXCamera& camera,
                             int32_t terrainDistance, const YVector3& point)
{
    D3DXMATRIX view, projection, identity;
    const D3DXVECTOR3 eye(camera.eye.x, camera.eye.y, camera.eye.z);
    const D3DXVECTOR3 at(camera.lookAt.x, camera.lookAt.y, camera.lookAt.z), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, camera.verticalFov, camera.aspect, 0.1f,
                               static_cast<float>(terrainDistance) * std::sqrt(2.0f));
    D3DXMatrixIdentity(&identity);
    const D3DVIEWPORT9 viewport = {0, 0, static_cast<DWORD>(side), static_cast<DWORD>(side), 0.0f, 1.0f};
    D3DXVECTOR3 screenPoint;
    const D3DXVECTOR3 p(point.x, point.y, point.z);
    D3DXVec3Project(&screenPoint, &p, &viewport, &projection, &view, &identity);
    const int32_t x = static_cast<int32_t>(screenPoint.x), y = static_cast<int32_t>(screenPoint.y);
    if (x < 0 || y < 0 || x >= side || y >= side || pixels.empty())
        return 0xFFFFFFFFu;
    return pixels[static_cast<size_t>(y) * side + static_cast<size_t>(x)];
}
