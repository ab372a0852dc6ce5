// Direct3D 9 and D3DX under the test display: a device opens on a window, draws,
// and what it drew survives a PNG save and load.
#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/test_window.h"

namespace {

struct ComRelease {
    void operator()(IUnknown* p) const
    {
        if (p) p->Release();
    }
};
template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;

const int kSize = 256;
const D3DCOLOR kClearColour = D3DCOLOR_XRGB(0x20, 0x40, 0xC0);
const D3DCOLOR kQuadColour = D3DCOLOR_XRGB(0xE0, 0x30, 0x10);
const char kPngPath[] = "d3d9_device_test.png";

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
const DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

class D3D9Device : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(window_.Handle(), nullptr) << "CreateWindowA failed: " << GetLastError();
        d3d_.reset(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_NE(d3d_, nullptr) << "Direct3DCreate9 failed";

        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.BackBufferWidth = kSize;
        pp.BackBufferHeight = kSize;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.hDeviceWindow = window_.Handle();
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

        IDirect3DDevice9* device = nullptr;
        HRESULT hr = d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.Handle(),
                                        D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device);
        ASSERT_EQ(hr, D3D_OK) << "CreateDevice (HAL, software vertex processing) failed";
        device_.reset(device);
    }

    // Pixel (x, y) of a lockable 32-bit surface, alpha dropped.
    static D3DCOLOR PixelAt(IDirect3DSurface9* surface, int x, int y)
    {
        D3DLOCKED_RECT locked = {};
        if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        D3DCOLOR value = reinterpret_cast<const D3DCOLOR*>(row)[x] & 0x00FFFFFF;
        surface->UnlockRect();
        return value;
    }

    TestWindow window_{kSize, kSize};
    ComPtr<IDirect3D9> d3d_;
    ComPtr<IDirect3DDevice9> device_;
};

TEST_F(D3D9Device, DrawnFrameSurvivesPngSaveAndLoad)
{
    IDirect3DDevice9* device = device_.get();
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColour, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTexture(0, nullptr);
    ASSERT_EQ(device->SetFVF(kScreenVertexFvf), D3D_OK);
    // A quad over the middle half of the target, as a strip of two triangles.
    const float lo = kSize * 0.25f, hi = kSize * 0.75f;
    const ScreenVertex quad[4] = {
        {lo, lo, 0.5f, 1.0f, kQuadColour},
        {hi, lo, 0.5f, 1.0f, kQuadColour},
        {lo, hi, 0.5f, 1.0f, kQuadColour},
        {hi, hi, 0.5f, 1.0f, kQuadColour},
    };
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    IDirect3DSurface9* rawBack = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &rawBack), D3D_OK);
    ComPtr<IDirect3DSurface9> backBuffer(rawBack);

    DeleteFileA(kPngPath);
    ASSERT_EQ(D3DXSaveSurfaceToFileA(kPngPath, D3DXIFF_PNG, backBuffer.get(), nullptr, nullptr),
              D3D_OK);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(kPngPath, &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    EXPECT_EQ(info.Width, static_cast<UINT>(kSize));
    EXPECT_EQ(info.Height, static_cast<UINT>(kSize));

    IDirect3DSurface9* rawPlain = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_SYSTEMMEM, &rawPlain, nullptr),
              D3D_OK);
    ComPtr<IDirect3DSurface9> loaded(rawPlain);
    ASSERT_EQ(D3DXLoadSurfaceFromFileA(loaded.get(), nullptr, nullptr, kPngPath, nullptr,
                                       D3DX_FILTER_NONE, 0, nullptr),
              D3D_OK);

    const D3DCOLOR clearRgb = kClearColour & 0x00FFFFFF;
    const D3DCOLOR quadRgb = kQuadColour & 0x00FFFFFF;
    struct Probe {
        int x, y;
        D3DCOLOR expected;
    };
    const Probe probes[] = {
        {kSize / 2, kSize / 2, quadRgb},           // centre
        {kSize * 3 / 8, kSize * 5 / 8, quadRgb},   // inside, near the strip's diagonal
        {2, 2, clearRgb},                          // top-left corner
        {kSize - 3, kSize - 3, clearRgb},          // bottom-right corner
        {kSize / 2, kSize / 8, clearRgb},          // above the quad
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(PixelAt(loaded.get(), p.x, p.y), p.expected) << "at " << p.x << "," << p.y;
    }
    DeleteFileA(kPngPath);
}

}  // namespace
