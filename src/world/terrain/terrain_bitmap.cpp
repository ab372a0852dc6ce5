/*
 * Turns zone bitmaps into the ground, water and surface arrays of one sector. Both decoders first
 * check with Covers that the bitmap has the right format and holds the sector's whole square, then
 * walk the cells row by row from the flipped pixel rows. Level bytes pass through
 * ZoneLevelFromBytes, while surface ids are filtered by the caller's test. Cell arrays are indexed
 * x * cellsPerSide + z, so neighbouring pixels in a row land cellsPerSide entries apart.
 */
#include "world/terrain/terrain_bitmap.h"

#include "core/error_reporter.h"
#include "world/sectors/sector.h"

namespace {

int32_t BytesPerPixel(ZonePixelFormat format) { return format == ZonePixelFormat::Bgra32 ? 4 : 1; }

// Whether the bitmap holds the sector's square of pixels.
bool Covers(const ZoneBitmap& bitmap, ZonePixelFormat format, int32_t x0, int32_t z0,
            int32_t cells)
{
    if (bitmap.format != format || x0 < 0 || z0 < 0 || cells < 0)
        return false;
    // Subtracting from the width avoids overflow in x0 + cells. A 1024-pixel bitmap and 64 cells
    // allow x0 up to 960.
    if (bitmap.width - cells < x0 || bitmap.height - cells < z0)
        return false;
    if (static_cast<int64_t>(bitmap.pitch) < static_cast<int64_t>(bitmap.width) * BytesPerPixel(format))
        return false;
    return static_cast<int64_t>(bitmap.pixels.size()) >=
           static_cast<int64_t>(bitmap.pitch) * bitmap.height;
}

// Needs a square already accepted by Covers. In a bitmap 1024 rows high, zone cell z 0 is row 1023
// and z 64 is row 959.
const uint8_t* PixelRowOfCellZ(const ZoneBitmap& bitmap, int32_t z0, int32_t z)
{
    return bitmap.pixels.data() + static_cast<size_t>(bitmap.height - 1 - (z0 + z)) * bitmap.pitch;
}

} // namespace

int16_t ZoneLevelFromBytes(uint8_t low, uint8_t high, float heightScale)
{
    const float scale = heightScale * 0.1f;
    // With heightScale 1, high 128 and low 10 give 256 + 10 = 266 steps of 0.1, or 26.6 units,
    // stored as 266.
    const float height = static_cast<float>((high - 127) * 256 + low) * scale;
    const float tenths = height * 10.0f;
    const float rounded = tenths >= 0.0f ? tenths + 0.5f : tenths - 0.5f;
    // Only a NaN differs from itself; it is caught here because converting it to an integer is
    // undefined.
    if (rounded != rounded)
        return 0;
    // Above 32767 (G = 255) the value would wrap in 16 bits: clamp instead.
    if (rounded >= 32767.0f)
        return 32767;
    if (rounded <= -32768.0f)
        return -32768;
    return static_cast<int16_t>(static_cast<int32_t>(rounded));
}

bool DecodeGroundLevels(const ZoneBitmap& bitmap, int32_t x0, int32_t z0, float heightScale,
                        YorvuSector& sector)
{
    const int32_t a = sector.cellsPerSide;
    if (!Covers(bitmap, ZonePixelFormat::Bgra32, x0, z0, a))
        return false;
    for (int32_t z = 0; z < a; ++z) {
        const uint8_t* pixel = PixelRowOfCellZ(bitmap, z0, z) + static_cast<size_t>(x0) * 4;
        for (int32_t x = 0; x < a; ++x, pixel += 4) {
            const int32_t index = x * a + z;
            if (index >= sector.cellCount)
                continue;
            const uint8_t b = pixel[0], g = pixel[1], r = pixel[2], alpha = pixel[3];
            sector.groundLevels[index] = ZoneLevelFromBytes(r, g, heightScale);
            // An alpha of 255 becomes high byte 0, which puts the water far below ordinary ground:
            // with heightScale 1 and B = 0 the level is -32512 tenths.
            sector.waterLevels[index] = ZoneLevelFromBytes(b, alpha == 255 ? 0 : alpha, heightScale);
        }
    }
    return true;
}

bool DecodeSurfaces(const ZoneBitmap& bitmap, int32_t x0, int32_t z0,
                    bool (*isKnownSurface)(int32_t id), bool reportUnknown, int32_t zone,
                    YorvuSector& sector)
{
    const int32_t a = sector.cellsPerSide;
    if (!Covers(bitmap, ZonePixelFormat::Byte8, x0, z0, a))
        return false;
    for (int32_t z = 0; z < a; ++z) {
        const uint8_t* pixel = PixelRowOfCellZ(bitmap, z0, z) + x0;
        for (int32_t x = 0; x < a; ++x, ++pixel) {
            const int32_t index = x * a + z;
            if (index >= sector.cellCount)
                continue;
            const uint8_t id = *pixel;
            if (isKnownSurface == nullptr || isKnownSurface(id)) {
                sector.surfaces[index] = id;
                continue;
            }
            sector.surfaces[index] = 0;
            // The report is made for each cell, so one unknown id spread over many cells gives as
            // many warnings.
            if (reportUnknown) {
                YTextLong text("Missing Surface: ");
                text.AppendInt(id).Append(" Zone: ").AppendInt(sector.sectorIndex);
                text.Append(" Zone 1024: ").AppendInt(zone);
                ReportWarning(text);
            }
        }
    }
    return true;
}
