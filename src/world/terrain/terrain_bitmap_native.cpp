#include "world/terrain/terrain_bitmap.h"

// The native build reads no images: zone bitmaps decode only on Windows.
bool DecodeZoneBitmap(IDirect3DDevice9*, const uint8_t*, uint32_t, ZonePixelFormat, int32_t,
                      ZoneBitmap& bitmap)
{
    bitmap = ZoneBitmap();
    return false;
}
