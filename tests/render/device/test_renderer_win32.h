// A graphics object made by its own creation on a small window, with the
// reports it makes kept, and helpers that read pixels back.
#pragma once

#include "render/renderer.h"
#include "support/recorders/report_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Creates a renderer before each test and deletes it afterwards, keeping the reports made during
// creation for the test to inspect. Make is the hook through which a subclass supplies another
// renderer; it must fill the slot, because SetUp and TearDown work through that pointer. The
// helpers read render states, sampler states and pixels from the renderer's device, so they need a
// SetUp that succeeded.
class RendererTest : public ::testing::Test {
public:
    static constexpr int32_t Width = 320;
    static constexpr int32_t Height = 240;

    // Pixel (x, y) of a lockable 32-bit surface as 0xRRGGBB.
    static D3DCOLOR SurfacePixel(IDirect3DSurface9* surface, int x, int y)
    {
        D3DLOCKED_RECT locked = {};
        if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            return 0xDEADBEEF;
        // Pitch is in bytes and may exceed four times the width, so the row is found in bytes
        // first. Pixel (2, 3) starts at 3 * Pitch + 8.
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        // Clearing the top byte also keeps a real pixel from ever equalling the 0xDEADBEEF failure
        // value.
        const D3DCOLOR value = reinterpret_cast<const D3DCOLOR*>(row)[x] & 0x00FFFFFF;
        surface->UnlockRect();
        return value;
    }

protected:

    void SetUp() override
    {
        width = Width;
        height = Height;
        const HRESULT created =
            Make(renderer).Create(nullptr, "Yorvu", &width, &height, &refresh, 0, 1, false);
        // Taken before the assertions, so a failed creation prints its own reports.
        createReports = reports.Take();
        std::string said;
        for (const std::string& text : createReports)
            said += text + "\n";
        ASSERT_EQ(created, S_OK) << said;
        ASSERT_NE(renderer->device, nullptr);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp; deleting a null
        // renderer does nothing.
        delete renderer;
        renderer = nullptr;
    }

    // The renderer to make; a subclass may replace it.
    virtual DXRenderer& Make(DXRenderer*& slot)
    {
        slot = new DXRenderer();
        return *slot;
    }

    static bool Has(const std::vector<std::string>& texts, const char* text)
    {
        // Matches a whole report, not a part of one.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    DWORD State(D3DRENDERSTATETYPE state) const
    {
        DWORD value = 0xDEADBEEF;
        renderer->device->GetRenderState(state, &value);
        return value;
    }
    DWORD Sampler(DWORD sampler, D3DSAMPLERSTATETYPE state) const
    {
        DWORD value = 0xDEADBEEF;
        renderer->device->GetSamplerState(sampler, state, &value);
        return value;
    }

    // The back buffer's pixel at (x, y) as 0xRRGGBB.
    D3DCOLOR BackBufferPixel(int x, int y) const
    {
        IDirect3DDevice9* device = renderer->device;
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        D3DCOLOR value = 0xDEADBEEF;
        // The copy goes through system memory because a back buffer is normally not lockable.
        // GetRenderTargetData needs equal size and format, so this works for a 320 by 240 X8R8G8B8
        // back buffer; the first failing step leaves 0xDEADBEEF.
        if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) &&
            SUCCEEDED(device->CreateOffscreenPlainSurface(Width, Height, D3DFMT_X8R8G8B8,
                                                          D3DPOOL_SYSTEMMEM, &copy, nullptr)) &&
            SUCCEEDED(device->GetRenderTargetData(back, copy)))
            value = SurfacePixel(copy, x, y);
        if (copy != nullptr)
            copy->Release();
        if (back != nullptr)
            back->Release();
        return value;
    }
    ReportCapture reports;
    DXRenderer* renderer = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refresh = 0;
    std::vector<std::string> createReports;
};
