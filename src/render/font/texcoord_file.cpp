/*
 * Fills the glyph table from a file's consecutive records of four floats, zeroing the cells a
 * short file does not reach, and returns the number of records read.
 */
#include "render/font/texcoord_file.h"

#include "core/byte_reader.h"

int32_t ReadTexcoordFile(const uint8_t* data, size_t size, float (&glyphs)[FontGlyphCount][4])
{
    ByteReader reader(data, size);
    int32_t read = 0;
    for (int32_t i = 0; i < FontGlyphCount; ++i) {
        if (reader.Ok() && reader.Fits(1, sizeof(TexcoordRecord))) {
            for (float& value : glyphs[i])
                value = reader.F32();
            ++read;
        } else {
            for (float& value : glyphs[i])
                value = 0.0f;
        }
    }
    return read;
}
