// The world's snow cover: a 256 x 256 noise texture and a coverage from 0 to
// 1. The terrain's and the distant terrain's snow passes bind the noise as
// "noiseBase" and the coverage as "density" and draw only while it is not 0.
// Made by the world initialisation on the loader thread; the coverage is set
// from the server's environment message on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DXShaderEffect;
struct IDirect3DDevice9;
struct IDirect3DTexture9;

constexpr int32_t SnowNoiseSide = 256;

class SnowCover {
public:
    // Opens "snow.fx" and makes the noise texture (L8, else A8R8G8B8 with the
    // byte in every channel), filled from the C library's rand.
    explicit SnowCover(IDirect3DDevice9* device);
    ~SnowCover();
    SnowCover(const SnowCover&) = delete;
    SnowCover& operator=(const SnowCover&) = delete;

    // The environment's snow value clamped to 0..1.
    void SetCoverage(float snow);

    IDirect3DDevice9* device;
    IDirect3DTexture9* noiseTexture = nullptr;
    DXShaderEffect* effect = nullptr;
    float coverage = 0.0f;
    // Row by row, the texels' values.
    std::vector<uint8_t> noise;

private:
    // Device half (snow_cover_win32.cpp; nothing natively).
    void CreateDeviceResources();
    void ReleaseDeviceResources();
};

// One noise byte from a rand() value: the integer part of r / 32767 x 255.
uint8_t SnowNoiseByte(int32_t randomValue);
