// The Direct3D 9 object as the enumeration's adapter source.
#pragma once

#include "render/device/device_enumeration.h"

#include <d3d9.h>

// Lets the enumeration work through the DXAdapterSource interface without touching Direct3D types
// itself. The object holds nothing but the pointer.
class DXDirect3DSource final : public DXAdapterSource {
public:
    // The pointer is stored without AddRef and must not be null, since the methods use it
    // unchecked.
    explicit DXDirect3DSource(IDirect3D9* direct3d) : m_d3d(direct3d) {}

    uint32_t GetAdapterCount() override;
    bool GetAdapterIdentifier(uint32_t adapter, DXAdapterIdentifier& identifier) override;
    uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) override;
    bool EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                          YDisplayMode& mode) override;
    bool GetAdapterDisplayMode(uint32_t adapter, YDisplayMode& mode) override;
    // Unlike the bool queries this returns the HRESULT, with 0 meaning success to the enumeration.
    int32_t GetDeviceCaps(uint32_t adapter, uint32_t deviceType, YDeviceCaps& caps) override;
    bool CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                         uint32_t backBufferFormat, bool windowed) override;
    bool CheckDepthFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                          uint32_t depthFormat) override;
    bool CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                uint32_t renderTargetFormat, uint32_t depthFormat) override;
    // qualityLevels is optional; when given, it is written on failure too.
    bool CheckMultiSampleType(uint32_t adapter, uint32_t deviceType, uint32_t surfaceFormat,
                              bool windowed, int32_t type, uint32_t* qualityLevels) override;

private:
    // Borrowed: this class never releases it, so the Direct3D object must outlive the source.
    IDirect3D9* m_d3d;
};

// The summary of a device's capabilities.
YDeviceCaps SummariseCaps(const D3DCAPS9& caps);
