/*
 * Decodes an image file held in memory into a tightly packed ZoneBitmap by way of D3DX and a
 * scratch surface. The file's header is read first, since its pixel format decides the surface
 * format for 8-bit bitmaps. The image is then loaded at the requested side, locked, and copied out
 * row by row. The output is reset at the start and filled only after the lock succeeds, so a
 * failed decode leaves it empty.
 */
#include "world/terrain/terrain_bitmap.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <cstring>

namespace {

D3DFORMAT TargetFormat(ZonePixelFormat format, D3DFORMAT fileFormat)
{
    // A8R8G8B8 lies in memory as B, G, R, A on a little-endian machine, which is the byte order
    // Bgra32 promises.
    if (format == ZonePixelFormat::Bgra32)
        return D3DFMT_A8R8G8B8;
    // An 8-bit image keeps its bytes (a palette image its indexes).
    if (fileFormat == D3DFMT_L8 || fileFormat == D3DFMT_P8 || fileFormat == D3DFMT_A8)
        return fileFormat;
    return D3DFMT_L8;
}

} // namespace

bool DecodeZoneBitmap(IDirect3DDevice9* device, const uint8_t* file, uint32_t size,
                      ZonePixelFormat format, int32_t side, ZoneBitmap& bitmap)
{
    bitmap = ZoneBitmap();
    if (device == nullptr || file == nullptr || size == 0 || side <= 0)
        return false;
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileInMemory(file, size, &info)))
        return false;

    // A scratch surface: lockable, any format, no device capability needed.
    IDirect3DSurface9* surface = nullptr;
    if (FAILED(device->CreateOffscreenPlainSurface(side, side, TargetFormat(format, info.Format),
                                                   D3DPOOL_SCRATCH, &surface, nullptr)))
        return false;
    // Nearest-pixel resampling keeps every pixel's bytes as they are.
    HRESULT hr = D3DXLoadSurfaceFromFileInMemory(surface, nullptr, nullptr, file, size, nullptr,
                                                 D3DX_FILTER_POINT, 0, nullptr);
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(hr))
        hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (FAILED(hr)) {
        surface->Release();
        return false;
    }
    const int32_t rowBytes = side * (format == ZonePixelFormat::Bgra32 ? 4 : 1);
    bitmap.width = side;
    bitmap.height = side;
    bitmap.pitch = rowBytes;
    bitmap.format = format;
    bitmap.pixels.resize(static_cast<size_t>(rowBytes) * side);
    const uint8_t* from = static_cast<const uint8_t*>(locked.pBits);
    // The surface's pitch may be wider than a row of pixels, so rows are copied one at a time and
    // the padding is left behind. For a side of 1024 in Bgra32 each row copies 4096 bytes.
    for (int32_t y = 0; y < side; ++y)
        std::memcpy(&bitmap.pixels[static_cast<size_t>(rowBytes) * y], from + locked.Pitch * y,
                    rowBytes);
    surface->UnlockRect();
    surface->Release();
    return true;
}
