/*
 * Answers the enumeration's questions by forwarding them to the Direct3D 9 object and converting
 * the replies to the program's own types. Formats, device types and capability bits cross over as
 * plain integers through casts, which holds only while both sides use the same numbers; the static
 * assertions check a selection of them at build time. Yes-or-no queries reduce the HRESULT to a
 * bool, while GetDeviceCaps hands the code back. No reply is cached, so each call asks Direct3D
 * again.
 */
#include "render/device/adapter_source_win32.h"

#include "core/text.h"
#include "render/device/device_formats.h"

#include <cstring>

// These numbers are cast straight to D3DFORMAT below, so a mismatch would query a different format
// without any error at run time.
static_assert(dxf::X8R8G8B8 == D3DFMT_X8R8G8B8 && dxf::A2R10G10B10 == D3DFMT_A2R10G10B10 &&
                  dxf::D24S8 == D3DFMT_D24S8 && dxf::D16 == D3DFMT_D16,
              "format numbers are the device's");
static_assert(dxf::Hal == D3DDEVTYPE_HAL && dxf::Reference == D3DDEVTYPE_REF &&
                  dxf::Software == D3DDEVTYPE_SW,
              "device types are the device's");
// SummariseCaps copies the capability words unchanged, so tests with the dxf masks work only if
// the bit positions agree.
static_assert(dxf::DevCapsHwTransformAndLight == D3DDEVCAPS_HWTRANSFORMANDLIGHT &&
                  dxf::DevCapsPureDevice == D3DDEVCAPS_PUREDEVICE &&
                  dxf::RasterFogTable == D3DPRASTERCAPS_FOGTABLE &&
                  dxf::RasterFogVertex == D3DPRASTERCAPS_FOGVERTEX,
              "capability bits are the device's");
// The intervals are tested as bits against the copied presentationIntervals word.
static_assert(dxf::IntervalImmediate == D3DPRESENT_INTERVAL_IMMEDIATE &&
                  dxf::IntervalFour == D3DPRESENT_INTERVAL_FOUR &&
                  dxf::IntervalThree == D3DPRESENT_INTERVAL_THREE,
              "presentation intervals are the device's");
static_assert(dxf::CreateHardwareVertexProcessing == D3DCREATE_HARDWARE_VERTEXPROCESSING &&
                  dxf::CreateSoftwareVertexProcessing == D3DCREATE_SOFTWARE_VERTEXPROCESSING &&
                  dxf::CreateMultithreaded == D3DCREATE_MULTITHREADED,
              "behaviour flags are the device's");
// Version words are copied as Direct3D packs them, so the dxf helpers must pack major and minor
// the same way to be comparable.
static_assert(dxf::VertexShader(2, 0) == D3DVS_VERSION(2, 0) &&
                  dxf::PixelShader(1, 1) == D3DPS_VERSION(1, 1),
              "shader versions are the device's");

// Copies values without translating them. A capability that is needed later must be added both to
// YDeviceCaps and here.
YDeviceCaps SummariseCaps(const D3DCAPS9& caps)
{
    YDeviceCaps summary;
    summary.deviceType = static_cast<uint32_t>(caps.DeviceType);
    summary.devCaps = caps.DevCaps;
    summary.rasterCaps = caps.RasterCaps;
    summary.presentationIntervals = caps.PresentationIntervals;
    summary.vertexShaderVersion = caps.VertexShaderVersion;
    summary.pixelShaderVersion = caps.PixelShaderVersion;
    summary.maxTextureHeight = caps.MaxTextureHeight;
    summary.maxAnisotropy = caps.MaxAnisotropy;
    return summary;
}

uint32_t DXDirect3DSource::GetAdapterCount() { return m_d3d->GetAdapterCount(); }

// The output is cleared before the query, so a failure leaves empty strings and zero ids rather
// than old data. DXDeviceEnumeration::Enumerate ignores the return value and relies on this.
bool DXDirect3DSource::GetAdapterIdentifier(uint32_t adapter, DXAdapterIdentifier& identifier)
{
    D3DADAPTER_IDENTIFIER9 raw;
    std::memset(&raw, 0, sizeof raw);
    std::memset(&identifier, 0, sizeof identifier);
    if (FAILED(m_d3d->GetAdapterIdentifier(adapter, 0, &raw)))
        return false;
    // Forcing a terminator into the last element keeps the copies below from reading past the
    // driver's arrays.
    raw.Driver[sizeof raw.Driver - 1] = '\0';
    raw.Description[sizeof raw.Description - 1] = '\0';
    raw.DeviceName[sizeof raw.DeviceName - 1] = '\0';
    TextCopy(identifier.driver, raw.Driver);
    TextCopy(identifier.description, raw.Description);
    TextCopy(identifier.deviceName, raw.DeviceName);
    identifier.vendorId = raw.VendorId;
    identifier.deviceId = raw.DeviceId;
    return true;
}

uint32_t DXDirect3DSource::GetAdapterModeCount(uint32_t adapter, uint32_t format)
{
    return m_d3d->GetAdapterModeCount(adapter, static_cast<D3DFORMAT>(format));
}

// Valid indices run from 0 to one less than GetAdapterModeCount for the same format. On failure
// mode is left unchanged.
bool DXDirect3DSource::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                                        YDisplayMode& mode)
{
    D3DDISPLAYMODE raw = {};
    if (FAILED(m_d3d->EnumAdapterModes(adapter, static_cast<D3DFORMAT>(format), index, &raw)))
        return false;
    // The values are matched by position, so this order has to follow YDisplayMode: width, height,
    // refresh rate, format.
    mode = {raw.Width, raw.Height, raw.RefreshRate, static_cast<uint32_t>(raw.Format)};
    return true;
}

// Reports the mode the adapter is in now, not one it could switch to; mode is unchanged on
// failure.
bool DXDirect3DSource::GetAdapterDisplayMode(uint32_t adapter, YDisplayMode& mode)
{
    D3DDISPLAYMODE raw = {};
    if (FAILED(m_d3d->GetAdapterDisplayMode(adapter, &raw)))
        return false;
    mode = {raw.Width, raw.Height, raw.RefreshRate, static_cast<uint32_t>(raw.Format)};
    return true;
}

// Returns the HRESULT as an integer; the enumeration skips the device type on anything other than
// 0. The caps are written only on success.
int32_t DXDirect3DSource::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, YDeviceCaps& caps)
{
    D3DCAPS9 raw;
    std::memset(&raw, 0, sizeof raw);
    const HRESULT result = m_d3d->GetDeviceCaps(adapter, static_cast<D3DDEVTYPE>(deviceType), &raw);
    if (SUCCEEDED(result))
        caps = SummariseCaps(raw);
    return static_cast<int32_t>(result);
}

bool DXDirect3DSource::CheckDeviceType(uint32_t adapter, uint32_t deviceType,
                                       uint32_t adapterFormat, uint32_t backBufferFormat,
                                       bool windowed)
{
    return SUCCEEDED(m_d3d->CheckDeviceType(adapter, static_cast<D3DDEVTYPE>(deviceType),
                                            static_cast<D3DFORMAT>(adapterFormat),
                                            static_cast<D3DFORMAT>(backBufferFormat),
                                            windowed ? TRUE : FALSE));
}

// Asks only whether the format can serve as a depth-stencil surface under this display format.
// Whether it pairs with a particular render target is the separate question of
// CheckDepthStencilMatch.
bool DXDirect3DSource::CheckDepthFormat(uint32_t adapter, uint32_t deviceType,
                                        uint32_t adapterFormat, uint32_t depthFormat)
{
    return SUCCEEDED(m_d3d->CheckDeviceFormat(adapter, static_cast<D3DDEVTYPE>(deviceType),
                                              static_cast<D3DFORMAT>(adapterFormat),
                                              D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                              static_cast<D3DFORMAT>(depthFormat)));
}

bool DXDirect3DSource::CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType,
                                              uint32_t adapterFormat, uint32_t renderTargetFormat,
                                              uint32_t depthFormat)
{
    return SUCCEEDED(m_d3d->CheckDepthStencilMatch(adapter, static_cast<D3DDEVTYPE>(deviceType),
                                                   static_cast<D3DFORMAT>(adapterFormat),
                                                   static_cast<D3DFORMAT>(renderTargetFormat),
                                                   static_cast<D3DFORMAT>(depthFormat)));
}

// The surface format may be a back-buffer or a depth format; the enumeration asks about both.
// Callers that need only the yes or no pass null for qualityLevels.
bool DXDirect3DSource::CheckMultiSampleType(uint32_t adapter, uint32_t deviceType,
                                            uint32_t surfaceFormat, bool windowed, int32_t type,
                                            uint32_t* qualityLevels)
{
    DWORD levels = 0;
    const HRESULT result = m_d3d->CheckDeviceMultiSampleType(
        adapter, static_cast<D3DDEVTYPE>(deviceType), static_cast<D3DFORMAT>(surfaceFormat),
        windowed ? TRUE : FALSE, static_cast<D3DMULTISAMPLE_TYPE>(type), &levels);
    // Written even when the check fails, so the variable starts at 0 to give the caller a defined
    // value.
    if (qualityLevels != nullptr)
        *qualityLevels = levels;
    return SUCCEEDED(result);
}
