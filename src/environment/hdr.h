// The HDR stage of the frame: made with the device, its default-pool
// targets released and re-created around a device reset, freed at
// shutdown. Main thread (the reset under the device lock).
#pragma once

#include <d3d9.h>

#include <cstdint>

class DXHdr {
public:
    // Builds the stage for the device and the screen size.
    bool Create(IDirect3DDevice9* device, int32_t width, int32_t height);
    void OnLostDevice();
    void OnResetDevice();
    // Frees everything.
    void Release();

    IDirect3DDevice9* device = nullptr;  // not owned
    int32_t width = 0;
    int32_t height = 0;
};
