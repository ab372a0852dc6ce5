// Zone bitmaps: the ground-level bitmap (ground and water level of each
// cell) and the surface bitmap (surface id of each cell), decoded into a
// sector's cell arrays.
//
// Pixel rows are stored top row first; cell (x, z) of a sector whose first
// zone cell is (x0, z0) is pixel column x0 + x of row
// (height - 1) - (z0 + z), so the zone's z grows upwards in the image.
#pragma once

#include <cstdint>
#include <vector>

class YorvuSector;
struct IDirect3DDevice9;

enum class ZonePixelFormat : uint8_t {
    Bgra32,  // 4 bytes a pixel in memory order B, G, R, A
    Byte8,   // 1 byte a pixel: a grey level or a palette index
};

struct ZoneBitmap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;  // bytes from one row to the next
    ZonePixelFormat format = ZonePixelFormat::Bgra32;
    std::vector<uint8_t> pixels;
};

// A level as stored (tenths of a unit) from its two bitmap bytes:
// ((high - 127) x 256 + low) x (heightScale x 0.1) units, x 10 rounded half
// away from zero, clamped to the signed 16-bit range.
int16_t ZoneLevelFromBytes(uint8_t low, uint8_t high, float heightScale);

// Ground = (R, G); water = (B, A'), A' = 0 where A is 255 (no water).
// False, with nothing written, when the bitmap is not Bgra32 or does not
// cover the sector's square.
bool DecodeGroundLevels(const ZoneBitmap& bitmap, int32_t x0, int32_t z0, float heightScale,
                        YorvuSector& sector);

// Known surface ids are stored as they are, unknown ones as 0; each unknown
// one is reported as "Missing Surface: " when reportUnknown is set. A null
// isKnownSurface counts every id as known. False, with nothing written, as
// DecodeGroundLevels for a Byte8 bitmap.
bool DecodeSurfaces(const ZoneBitmap& bitmap, int32_t x0, int32_t z0,
                    bool (*isKnownSurface)(int32_t id), bool reportUnknown, int32_t zone,
                    YorvuSector& sector);

// Platform edge: decodes an image file (PNG and the other formats the
// texture loader reads) into side x side pixels of the given format; a file
// of another size is resampled to the nearest pixel. Bgra32 takes any image
// (no alpha reads as 255); Byte8 keeps the bytes of an 8-bit grey or palette
// image and converts others to grey. False when the file does not decode or
// the build has no decoder.
bool DecodeZoneBitmap(IDirect3DDevice9* device, const uint8_t* file, uint32_t size,
                      ZonePixelFormat format, int32_t side, ZoneBitmap& bitmap);
