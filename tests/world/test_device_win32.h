// A Direct3D 9 device on a small window, for the world's platform edges.
#pragma once

#include <d3d9.h>

#include "platform/test_window.h"

// Makes a windowed hardware Direct3D 9 device on a 64 x 64 window of its own and releases both
// interfaces when it goes; a step that fails during construction leaves Device() null, so a caller
// must test for that.
class WorldTestDevice {
public:
    WorldTestDevice() : m_window(64, 64)
    {
        if (m_window.Handle() == nullptr)
            return;
        m_d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (m_d3d == nullptr)
            return;
        D3DPRESENT_PARAMETERS pp = {};
        pp.Windowed = TRUE;
        pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.BackBufferCount = 1;
        pp.hDeviceWindow = m_window.Handle();
        // D3DCREATE_MULTITHREADED lets threads other than this one call the device.
        // D3DCREATE_FPU_PRESERVE keeps Direct3D from lowering this thread's floating-point
        // precision, which could change the tests' own arithmetic.
        m_d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_window.Handle(),
                            D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE, &pp,
                            &m_device);
    }
    ~WorldTestDevice()
    {
        // This body runs before the members are destroyed, so the window outlives the device bound
        // to it.
        if (m_device != nullptr)
            m_device->Release();
        if (m_d3d != nullptr)
            m_d3d->Release();
    }
    WorldTestDevice(const WorldTestDevice&) = delete;
    WorldTestDevice& operator=(const WorldTestDevice&) = delete;

    IDirect3DDevice9* Device() const { return m_device; }

private:
    TestWindow m_window;
    IDirect3D9* m_d3d = nullptr;
    IDirect3DDevice9* m_device = nullptr;
};
