// A Direct3D 9 device on a window of a given size for drawing tests, with
// the back buffer read back as ARGB pixels and saved as a PNG.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include "platform/test_window.h"
#include "render/device/device_rules.h"
#include "render/renderer.h"
#include "render/textures/texture_pack.h"

#include <cstdint>
#include <vector>

// A surface of the device (its back buffer or a render target) as
// 0x00RRGGBB pixels, rows top first, *width pixels a row and *height rows,
// saved to pngPath as well when given. Empty when it cannot be read.
inline std::vector<uint32_t> ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface, const char* pngPath,
                                         int32_t* width = nullptr, int32_t* height = nullptr)
{
    std::vector<uint32_t> pixels;
    IDirect3DSurface9* copy = nullptr;
    D3DSURFACE_DESC desc = {};
    surface->GetDesc(&desc);
    if (width != nullptr)
        *width = static_cast<int32_t>(desc.Width);
    if (height != nullptr)
        *height = static_cast<int32_t>(desc.Height);
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(surface, copy))) {
        if (pngPath != nullptr)
            D3DXSaveSurfaceToFileA(pngPath, D3DXIFF_PNG, copy, nullptr, nullptr);
        D3DLOCKED_RECT locked = {};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
            for (UINT y = 0; y < desc.Height; ++y) {
                const uint32_t* row =
                    reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch);
                for (UINT x = 0; x < desc.Width; ++x)
                    pixels[static_cast<size_t>(y) * desc.Width + x] = row[x] & 0x00FFFFFFu;
            }
            copy->UnlockRect();
        }
    }
    if (copy != nullptr)
        copy->Release();
    return pixels;
}

// The device's back buffer as ReadSurface reads it.
inline std::vector<uint32_t> ReadBackBuffer(IDirect3DDevice9* device, const char* pngPath, int32_t* width = nullptr,
                                            int32_t* height = nullptr)
{
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return {};
    std::vector<uint32_t> pixels = ReadSurface(device, back, pngPath, width, height);
    back->Release();
    return pixels;
}

// The pixel at (x, y) of what ReadBackBuffer read (width pixels a row);
// 0xDEADBEEF outside it.
inline uint32_t PixelOfBackBuffer(const std::vector<uint32_t>& pixels, int32_t width, int32_t x, int32_t y)
{
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return x >= 0 && x < width && y >= 0 && at < pixels.size() ? pixels[at] : 0xDEADBEEFu;
}

class RenderTestDevice {
public:
    // swap D3DSWAPEFFECT_COPY keeps the back buffer's picture through a
    // present; depthStencil gives it the automatic depth buffer.
    RenderTestDevice(int32_t width, int32_t height, D3DSWAPEFFECT swap = D3DSWAPEFFECT_DISCARD,
                     bool depthStencil = true)
        : m_window(width, height)
    {
        if (m_window.Handle() == nullptr)
            return;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr)
            return;
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.SwapEffect = swap;
        pp.BackBufferWidth = static_cast<UINT>(width);
        pp.BackBufferHeight = static_cast<UINT>(height);
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.hDeviceWindow = m_window.Handle();
        pp.EnableAutoDepthStencil = depthStencil ? TRUE : FALSE;
        pp.AutoDepthStencilFormat = depthStencil ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window.Handle(),
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE, &pp,
                            &m_device);
    }
    ~RenderTestDevice()
    {
        if (m_device != nullptr)
            m_device->Release();
        if (m_d3d != nullptr)
            m_d3d->Release();
    }
    RenderTestDevice(const RenderTestDevice&) = delete;
    RenderTestDevice& operator=(const RenderTestDevice&) = delete;

    IDirect3DDevice9* Device() const { return m_device; }

    // The back buffer's pixels (0x00RRGGBB, rows top first), saved to
    // pngPath as well when given. Empty when it cannot be read.
    std::vector<uint32_t> ReadBack(const char* pngPath) const { return ReadBackBuffer(m_device, pngPath); }

private:
    TestWindow m_window;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};

// A 4 x 4 managed texture of one colour (ARGB as given); null on failure.
inline IDirect3DTexture9* SolidTexture(IDirect3DDevice9* device, D3DCOLOR colour)
{
    IDirect3DTexture9* texture = nullptr;
    if (FAILED(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
        return nullptr;
    D3DLOCKED_RECT locked = {};
    texture->LockRect(0, &locked, nullptr, 0);
    for (int y = 0; y < 4; ++y) {
        D3DCOLOR* row = reinterpret_cast<D3DCOLOR*>(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < 4; ++x)
            row[x] = colour;
    }
    texture->UnlockRect(0);
    return texture;
}

// A texture set of one solid texture named name, appended to list (a
// world's texture list); its index, -1 on failure.
inline int32_t AppendSolidTexturePack(IDirect3DDevice9* device, std::vector<DXTexturePack*>& list, const char* name,
                                      D3DCOLOR colour)
{
    IDirect3DTexture9* texture = SolidTexture(device, colour);
    if (texture == nullptr)
        return -1;
    auto* pack = new DXTexturePack();
    pack->name = name;
    pack->textures.push_back(texture);
    list.push_back(pack);
    return static_cast<int32_t>(list.size()) - 1;
}

// The graphics object's operations over a test device (not owned) on a
// target of width x height, without its creation: the device's fog support
// as its creation reports it, but no scene depth, cube target or fonts.
class RendererOverDevice : public DXRenderer {
public:
    RendererOverDevice(IDirect3DDevice9* testDevice, int32_t width, int32_t height)
    {
        device = testDevice;
        window.Resize(width, height);
        if (device != nullptr) {
            device->GetDeviceCaps(&caps);
            capsSummary.fogMode = ChooseFogMode(caps.RasterCaps);
        }
    }
    ~RendererOverDevice() override { device = nullptr; }
};
