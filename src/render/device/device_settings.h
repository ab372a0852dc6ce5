// The two device choices made from the enumeration: one for full screen,
// one for a window, and which of them is current.
//
// Platform-free; main thread, at the graphics object's creation.
#pragma once

#include "render/device/device_enumeration.h"

#include <cstdint>

struct DXDeviceChoice {
    DXAdapterRecord* adapter = nullptr;
    DXDeviceRecord* device = nullptr;
    DXFormatCombination* combination = nullptr;
    YDisplayMode displayMode = {};
    uint32_t depthStencilFormat = 0;
    int32_t multisampleType = 0;
    uint32_t multisampleQuality = 0;
    int32_t vertexProcessing = 0;
    uint32_t presentInterval = 0;
};

struct DXDeviceSettings {
    uint8_t isWindowed = 0;
    DXDeviceChoice windowed;
    DXDeviceChoice fullscreen;

    const DXDeviceChoice& Current() const { return isWindowed ? windowed : fullscreen; }
};

// Which device records the search may take.
struct DXDeviceRequirements {
    bool requireHal = false;
    bool requireReference = false;
};

// The full-screen choice: a HAL combination whose adapter and back-buffer
// formats equal the desktop's wins, with the desktop mode when the adapter
// lists it. False when no combination exists (no report).
bool FindFullscreenSettings(const DXDeviceEnumeration& enumeration, DXAdapterSource& source,
                            DXDeviceRequirements requirements, bool vsync,
                            DXDeviceSettings& settings);
// The windowed choice, with adapter 0's desktop mode. Reports "No Windowed
// Device Combo found" and returns false when no windowed combination exists.
bool FindWindowedSettings(const DXDeviceEnumeration& enumeration, DXAdapterSource& source,
                          DXDeviceRequirements requirements, bool vsync,
                          DXDeviceSettings& settings);
