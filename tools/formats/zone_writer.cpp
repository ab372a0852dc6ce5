/*
 * Makes zone data in memory: ground and surface bitmaps, which can be handed out as pixel arrays
 * or PNG files, and zone files built from chunks. Both bitmap classes take zone cells with z
 * counted from the bottom row and store rows top first, so the setters and getters flip z while
 * the exports copy the rows as they lie. For zone files, the quad functions append vertices to a
 * chunk, and BuildZoneFile then writes the chunks one after another.
 */
#include "formats/zone_writer.h"

#include "core/byte_writer.h"
#include "formats/image_writer.h"
#include "world/terrain/half_float.h"

namespace {

void PutHalf(std::vector<uint16_t>& v, float f) { v.push_back(FloatToHalf(f)); }

} // namespace

GroundBitmapFixture::GroundBitmapFixture(int32_t side)
    : m_side(side), m_bgra(static_cast<size_t>(side) * side * 4)
{
    // Ground 0 is stored as 127 x 256, hence green 127 and red 0; blue 0 with alpha 255 marks no
    // water.
    for (size_t i = 0; i < m_bgra.size(); i += 4) {
        m_bgra[i + 0] = 0;
        m_bgra[i + 1] = 127;
        m_bgra[i + 2] = 0;
        m_bgra[i + 3] = 255;
    }
}

void GroundBitmapFixture::SetPixel(int32_t x, int32_t z, uint8_t b, uint8_t g, uint8_t r,
                                   uint8_t a)
{
    // The row flip: with side 4, cell (0, 0) is the first pixel of row 3, at byte 48. The cell
    // must lie inside the bitmap, as nothing checks it.
    uint8_t* p = &m_bgra[(static_cast<size_t>(m_side - 1 - z) * m_side + x) * 4];
    p[0] = b;
    p[1] = g;
    p[2] = r;
    p[3] = a;
}

// Green and red hold the ground's high and low byte, alpha and blue the water's. Ground 15 is
// stored as 32527, green 127 and red 15; ground -1 as 32511, green 126 and red 255.
void GroundBitmapFixture::SetLevels(int32_t x, int32_t z, int32_t groundTenths,
                                    int32_t waterTenths)
{
    // value = (high - 127) x 256 + low, low in 0..255.
    const int32_t g = groundTenths + 127 * 256;
    // This pair is also what a water level of 32768 would give, which is why water stops at 32767
    // (alpha 254, blue 255).
    uint8_t b = 0, a = 255;
    if (waterTenths != NoWater) {
        const int32_t w = waterTenths + 127 * 256;
        b = static_cast<uint8_t>(w & 0xFF);
        a = static_cast<uint8_t>(w >> 8);
    }
    SetPixel(x, z, b, static_cast<uint8_t>(g >> 8), static_cast<uint8_t>(g & 0xFF), a);
}

// Points at four bytes in the order B, G, R, A inside the fixture's own array, so later changes to
// the pixel show through it.
const uint8_t* GroundBitmapFixture::PixelAt(int32_t x, int32_t z) const
{
    return &m_bgra[(static_cast<size_t>(m_side - 1 - z) * m_side + x) * 4];
}

ZoneBitmap GroundBitmapFixture::Bitmap() const
{
    ZoneBitmap bitmap;
    bitmap.width = m_side;
    bitmap.height = m_side;
    bitmap.pitch = m_side * 4;
    bitmap.format = ZonePixelFormat::Bgra32;
    bitmap.pixels = m_bgra;
    return bitmap;
}

std::vector<uint8_t> GroundBitmapFixture::Png(bool withAlpha) const
{
    const int32_t channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> rows;
    rows.reserve(static_cast<size_t>(m_side) * m_side * channels);
    // PNG wants red first, so blue and red change places.
    for (size_t i = 0; i < m_bgra.size(); i += 4) {
        rows.push_back(m_bgra[i + 2]);
        rows.push_back(m_bgra[i + 1]);
        rows.push_back(m_bgra[i + 0]);
        if (withAlpha)
            rows.push_back(m_bgra[i + 3]);
    }
    return EncodePng(m_side, m_side, withAlpha ? 6 : 2, channels, rows);
}

SurfaceBitmapFixture::SurfaceBitmapFixture(int32_t side)
    : m_side(side), m_bytes(static_cast<size_t>(side) * side, 0)
{
}

void SurfaceBitmapFixture::SetSurface(int32_t x, int32_t z, uint8_t id)
{
    m_bytes[static_cast<size_t>(m_side - 1 - z) * m_side + x] = id;
}

uint8_t SurfaceBitmapFixture::SurfaceAt(int32_t x, int32_t z) const
{
    return m_bytes[static_cast<size_t>(m_side - 1 - z) * m_side + x];
}

ZoneBitmap SurfaceBitmapFixture::Bitmap() const
{
    ZoneBitmap bitmap;
    bitmap.width = m_side;
    bitmap.height = m_side;
    bitmap.pitch = m_side;
    bitmap.format = ZonePixelFormat::Byte8;
    bitmap.pixels = m_bytes;
    return bitmap;
}

std::vector<uint8_t> SurfaceBitmapFixture::GreyPng() const
{
    return EncodePng(m_side, m_side, 0, 1, m_bytes);
}

std::vector<uint8_t> SurfaceBitmapFixture::PalettePng() const
{
    std::vector<uint8_t> palette;
    for (int32_t i = 0; i < 256; ++i) {
        // Red alone tells the entries apart: index 0 is (255, 0, 0), index 100 is (155, 188, 50).
        palette.push_back(static_cast<uint8_t>(255 - i));
        palette.push_back(static_cast<uint8_t>((i * 7) & 0xFF));
        palette.push_back(static_cast<uint8_t>(i / 2));
    }
    return EncodePng(m_side, m_side, 3, 1, m_bytes, palette);
}

// Appends 48 halves. Half floats hold whole numbers exactly up to 2048; beyond that, x and x + 1
// can round to the same value and flatten the quad.
void AddWaterQuad(ZoneFileChunk& chunk, float x, float z, float y)
{
    // Two clockwise triangles: (0,0) (0,1) (1,0) and (1,0) (0,1) (1,1).
    const float corners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& c : corners) {
        PutHalf(chunk.vertices, x + c[0]);
        PutHalf(chunk.vertices, y);
        PutHalf(chunk.vertices, z + c[1]);
        PutHalf(chunk.vertices, 1.0f);
        PutHalf(chunk.vertices, 0.0f);
        PutHalf(chunk.vertices, 1.0f);
        PutHalf(chunk.vertices, c[0]);
        PutHalf(chunk.vertices, c[1]);
    }
}

void AddWaterfallQuad(ZoneFileChunk& chunk, float x0, float z0, float x1, float z1, float bottom, float top)
{
    // (across, down) of the six corners.
    const float corners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    // The across share moves x and z together along the foot line, the down share moves the height
    // alone: from top 10 to bottom 4, 0 gives 10 and 1 gives 4.
    for (const auto& c : corners) {
        PutHalf(chunk.vertices, x0 + (x1 - x0) * c[0]);
        PutHalf(chunk.vertices, top + (bottom - top) * c[1]);
        PutHalf(chunk.vertices, z0 + (z1 - z0) * c[0]);
        PutHalf(chunk.vertices, 1.0f);
        PutHalf(chunk.vertices, 0.0f);
        PutHalf(chunk.vertices, 0.0f);
        PutHalf(chunk.vertices, c[0]);
        PutHalf(chunk.vertices, c[1]);
    }
}

std::vector<uint8_t> BuildZoneFile(const std::vector<ZoneFileChunk>& chunks)
{
    ByteWriter out;
    for (const ZoneFileChunk& c : chunks) {
        // A quad is 6 vertices of 8 halves. A partial quad is not counted, though its halves are
        // still written.
        const size_t quads = c.vertices.size() / 48;
        const size_t points = c.points.size() / 3;
        // Any override from 0 up replaces the count and leaves the data as it is, so 0 can be
        // forced too. The quad count opens the chunk although the vertices come last.
        out.U16(static_cast<uint16_t>(c.quadCountOverride >= 0 ? c.quadCountOverride : quads));
        out.U16(c.minX).U16(c.maxX).U16(c.minZ).U16(c.maxZ);
        out.F32(c.minY).F32(c.maxY).F32(c.flowX).F32(c.flowZ);
        out.U16(static_cast<uint16_t>(c.pointCountOverride >= 0 ? c.pointCountOverride : points));
        for (float f : c.points)
            out.F32(f);
        for (uint16_t h : c.vertices)
            out.U16(h);
    }
    return out.Release();
}
