/*
 * Makes and releases an overlay's rectangle buffer on the device, each overlay holding one
 * reference that the destructor gives back.
 */
#include "ui/pieces/overlay.h"

#include "core/critical_section.h"
#include "core/engine.h"
#include "render/device/dx_tool.h"

DXOverlay::~DXOverlay()
{
    if (vertexBuffer != nullptr)
        vertexBuffer->Release();
}

void DXOverlay::BuildVertexBuffer()
{
    if (tool == nullptr)
        return;
    YScopedLock hold(InterfaceLock());
    // The old buffer is released first; otherwise every rebuild would lose a reference.
    if (vertexBuffer != nullptr) {
        vertexBuffer->Release();
        vertexBuffer = nullptr;
    }
    vertexBuffer = hasOffset ? tool->CreateRectVBOffset(offsetX, offsetY, 0.0f, rect.top, rect.left, rect.bottom,
                                                        rect.right)
                             : tool->CreateRectVB(0.0f, false, rect.top, rect.left, rect.bottom, rect.right);
}
