/*
 * Builds screen rectangles as four-vertex buffers: the vertices are computed on the stack from the
 * stored half sizes, a managed buffer is created, and FillBuffer copies them in. Init must supply
 * the device and half sizes before a rectangle is made. Created buffers pass to the caller, while
 * the terrain index buffer, resource slots and level tables are let go by the destructor.
 */
#include "render/device/dx_tool.h"

#include "core/error_reporter.h"

#include <cstring>

// The constant is passed to CreateVertexBuffer as the vertex format, so a value other than
// position plus one texture coordinate set stops the build.
static_assert(ScreenVertexFormat == (D3DFVF_XYZ | D3DFVF_TEX1), "screen vertex format");

namespace {

bool FillBuffer(IDirect3DVertexBuffer9* buffer, const ScreenVertex vertices[4])
{
    // Offset and size 0 lock the whole buffer. The copy always writes ScreenRectBytes, so the
    // buffer must be at least that large.
    void* data = nullptr;
    if (FAILED(buffer->Lock(0, 0, &data, 0)) || data == nullptr)
        return false;
    std::memcpy(data, vertices, ScreenRectBytes);
    buffer->Unlock();
    return true;
}

} // namespace

// Releases one reference for each COM pointer stored here, so whoever stores one must hand over a
// reference. The device is only forgotten, as it is not owned.
DXTool::~DXTool()
{
    if (terrainIndexBuffer != nullptr)
        terrainIndexBuffer->Release();
    terrainIndexBuffer = nullptr;
    for (IUnknown*& slot : resourceSlots) {
        if (slot != nullptr)
            slot->Release();
        slot = nullptr;
    }
    delete[] primitiveCounts;
    delete[] startIndices;
    primitiveCounts = nullptr;
    startIndices = nullptr;
    device = nullptr;
}

// Takes the halves as given instead of deriving them. The device gets no AddRef, so it must stay
// alive while rectangles are being created.
void DXTool::Init(int32_t screenWidth, int32_t screenHeight, int32_t halfScreenWidth,
                  int32_t halfScreenHeight, IDirect3DDevice9* screenDevice)
{
    width = screenWidth;
    height = screenHeight;
    halfWidth = halfScreenWidth;
    halfHeight = halfScreenHeight;
    device = screenDevice;
}

void DXTool::ResizeTables()
{
    if (tableCount == TerrainTableSize)
        return;
    // Old contents are dropped, not copied. Deleting null is harmless on the first call, and the
    // trailing parentheses below zero the new entries.
    delete[] primitiveCounts;
    delete[] startIndices;
    primitiveCounts = new int32_t[TerrainTableSize]();
    startIndices = new int32_t[TerrainTableSize]();
    tableCount = TerrainTableSize;
}

IDirect3DVertexBuffer9* DXTool::NewRectBuffer()
{
    if (device == nullptr)
        return nullptr;
    // Direct3D keeps a system-memory copy of managed resources and restores them after a reset, so
    // these buffers need no lost-device handling. Failure returns null without a report, which is
    // left to the caller.
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(ScreenRectBytes, 0, ScreenVertexFormat, D3DPOOL_MANAGED,
                                          &buffer, nullptr)))
        return nullptr;
    return buffer;
}

IDirect3DVertexBuffer9* DXTool::CreateRectVB(float textureSize, bool sizeRelative, float top,
                                             float left, float bottom, float right)
{
    ScreenVertex vertices[4];
    BuildRectVertices(Halves(), textureSize, sizeRelative, top, left, bottom, right, vertices);
    IDirect3DVertexBuffer9* buffer = NewRectBuffer();
    if (buffer == nullptr) {
        ReportError(nullptr, "CreateRectVB Failed");
        return nullptr;
    }
    if (!FillBuffer(buffer, vertices)) {
        ReportError(nullptr, "CreateRectVB Fill Failed");
        // The buffer has not reached the caller yet, so it is released here or it would leak.
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

IDirect3DVertexBuffer9* DXTool::CreateRectVBOffset(float offsetX, float offsetY,
                                                   float textureSize, float top, float left,
                                                   float bottom, float right)
{
    ScreenVertex vertices[4];
    BuildRectVerticesOffset(Halves(), offsetX, offsetY, textureSize, top, left, bottom, right,
                            vertices);
    IDirect3DVertexBuffer9* buffer = nullptr;
    // Creates the buffer directly instead of through NewRectBuffer, which hides the result code
    // needed to pick the text below. A missing device is treated as an invalid call and so takes
    // the same reporting path.
    const HRESULT result =
        device == nullptr ? D3DERR_INVALIDCALL
                          : device->CreateVertexBuffer(ScreenRectBytes, 0, ScreenVertexFormat,
                                                       D3DPOOL_MANAGED, &buffer, nullptr);
    if (result != S_OK) {
        const char* text = "Error CreateRectVBOffset";
        if (result == D3DERR_INVALIDCALL)
            text = "Error CreateRectVBOffset: Invalid Call";
        else if (result == D3DERR_OUTOFVIDEOMEMORY)
            text = "Error CreateRectVBOffset: Out Of Video Memory";
        else if (result == E_OUTOFMEMORY)
            text = "Error CreateRectVBOffset: Out Of Memory";
        ReportError(nullptr, text);
        return nullptr;
    }
    if (!FillBuffer(buffer, vertices)) {
        ReportError(nullptr, "Error CreateRectVBOffset: Filling Buffer");
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

bool DXTool::ResetRectVB(IDirect3DVertexBuffer9* buffer, float top, float left, float bottom,
                         float right)
{
    ScreenVertex vertices[4];
    BuildResetRectVertices(Halves(), top, left, bottom, right, vertices);
    // The null test guards the Lock inside FillBuffer. All four vertices are replaced, texture
    // coordinates included, using the half sizes current at this call.
    if (buffer == nullptr || !FillBuffer(buffer, vertices))
        return ReportError(nullptr, "Error ResetRectVB Buffer");
    return true;
}
