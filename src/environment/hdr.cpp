/*
 * Stores the device pointer and screen size; Create succeeds exactly when the device is not null.
 */
#include "environment/hdr.h"

bool DXHdr::Create(IDirect3DDevice9* hdrDevice, int32_t hdrWidth, int32_t hdrHeight)
{
    device = hdrDevice;
    width = hdrWidth;
    height = hdrHeight;
    return device != nullptr;
}

void DXHdr::OnLostDevice() {}

void DXHdr::OnResetDevice() {}

void DXHdr::Release() { device = nullptr; }
