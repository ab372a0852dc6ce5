// The HDR stage: while "HDR Rendering" is on, the frame is tone-mapped with
// eye adaptation and bloom here in place of the post-process chain, with
// day and night tone values blended by the hour of the game clock. Owned
// by the graphics object: made with the device, its default-pool targets
// released and re-created around a device reset, freed at shutdown. Main
// thread (the reset under the device lock). Its targets and passes come
// with the environment's render objects; the frame already sets what it
// reads each frame.
#pragma once

#include <cstdint>

struct IDirect3DDevice9;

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
    // Set by the frame before the scene render: on while the option is on
    // and the stage is ready, off as soon as the option is off.
    uint8_t enabled = 0;
    // Seconds of the last frame.
    float elapsedTime = 0.0f;
    // Hour of the game clock's day (UTC), 0 up to 24.
    float hour = 0.0f;
    // Set once its targets exist; stays set.
    uint8_t ready = 0;
};
