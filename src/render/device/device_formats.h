// The device's numbers for formats, device types, capabilities and
// presentation intervals, for the platform-free device rules (the same
// values as the device's own header; checked there in the win32 files).
#pragma once

#include <cstdint>

namespace dxf {

// Surface formats.
constexpr uint32_t R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24,
                   A1R5G5B5 = 25, A4R4G4B4 = 26, R3G3B2 = 27, A8R3G3B2 = 29, X4R4G4B4 = 30,
                   A2B10G10R10 = 31, A2R10G10B10 = 35;
// Depth-stencil formats.
constexpr uint32_t D32 = 71, D15S1 = 73, D24S8 = 75, D24X8 = 77, D24X4S4 = 79, D16 = 80;

// Device types.
constexpr uint32_t Hal = 1, Reference = 2, Software = 3;

// Device capability bits.
constexpr uint32_t DevCapsHwTransformAndLight = 0x00010000, DevCapsPureDevice = 0x00100000;
// Rasteriser capability bits.
constexpr uint32_t RasterFogVertex = 0x00000080, RasterFogTable = 0x00000100;

// Presentation intervals.
constexpr uint32_t IntervalDefault = 0, IntervalOne = 1, IntervalTwo = 2, IntervalThree = 4,
                   IntervalFour = 8, IntervalImmediate = 0x80000000u;

// Behaviour flags of the device creation.
constexpr uint32_t CreateMultithreaded = 0x04, CreateSoftwareVertexProcessing = 0x20,
                   CreateHardwareVertexProcessing = 0x40;

// Shader versions.
constexpr uint32_t VertexShader(uint32_t major, uint32_t minor)
{
    return 0xFFFE0000u | (major << 8) | minor;
}
constexpr uint32_t PixelShader(uint32_t major, uint32_t minor)
{
    return 0xFFFF0000u | (major << 8) | minor;
}

// Vertex-processing types of a format combination.
constexpr int32_t SoftwareVp = 0, MixedVp = 1, HardwareVp = 2, PureHardwareVp = 3;

} // namespace dxf
