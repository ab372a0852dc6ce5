// The renderer's screen-rectangle tool ("Direct3D Tool"): screen size, half
// sizes and device; builds every rectangle vertex buffer of the interface in
// the managed pool (so they survive device resets). It also keeps the
// terrain's shared index buffer, level tables and declarations, stored here
// by the world's terrain set-up.
//
// Lives from device creation to the renderer's shutdown. Rectangle buffers
// are made under the UI lock by their overlays.
#pragma once

#include "render/device/rect_builder.h"
#include "render/device/screen_rect.h"

#include <d3d9.h>

#include <cstdint>

class DXTool : public DXRectBuilder {
public:
    static constexpr uint32_t TerrainTableSize = 80;
    static constexpr int32_t ResourceSlotCount = 6;

    // Every field zero, no tables.
    DXTool() = default;
    // Releases the index buffer and the slots, frees both tables.
    ~DXTool() override;
    DXTool(const DXTool&) = delete;
    DXTool& operator=(const DXTool&) = delete;

    void Init(int32_t screenWidth, int32_t screenHeight, int32_t halfScreenWidth,
              int32_t halfScreenHeight, IDirect3DDevice9* screenDevice);
    // Two zeroed tables of 80 entries unless they have that size already.
    void ResizeTables();

    // A new four-vertex buffer for the rectangle (top, left, bottom, right
    // in pixels), or null after a report. The caller owns it.
    IDirect3DVertexBuffer9* CreateRectVB(float textureSize, bool sizeRelative, float top,
                                         float left, float bottom, float right) override;
    IDirect3DVertexBuffer9* CreateRectVBOffset(float offsetX, float offsetY, float textureSize,
                                               float top, float left, float bottom, float right) override;
    // Rewrites an existing rectangle buffer in place.
    bool ResetRectVB(IDirect3DVertexBuffer9* buffer, float top, float left, float bottom,
                     float right) override;

    ScreenHalves Halves() const override { return {halfWidth, halfHeight}; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;
    IDirect3DDevice9* device = nullptr;  // not owned
    IDirect3DIndexBuffer9* terrainIndexBuffer = nullptr;
    uint32_t tableCount = 0;
    int32_t* primitiveCounts = nullptr;
    int32_t* startIndices = nullptr;
    IUnknown* resourceSlots[ResourceSlotCount] = {};

private:
    IDirect3DVertexBuffer9* NewRectBuffer();
};
