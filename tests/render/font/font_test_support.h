// A font whose glyphs are set in memory: every cell 10 x 16 texels of a
// 256-texel texture, so with side trim 1 each glyph advances 8 pixels; "i"
// is 6 texels wide (advance 4) and "W" 14 (advance 12).
#pragma once

#include "render/font/font.h"

#include <vector>

inline void SetTestGlyphs(DXFont& font)
{
    font.textureSize = 256;
    font.textureDivisor = 1.0f;
    font.glyphRecords = FontGlyphCount;
    for (int32_t i = 0; i < FontGlyphCount; ++i) {
        int32_t c = FontFirstGlyph + i;
        float width = c == 'i' ? 6.0f : c == 'W' ? 14.0f : 10.0f;
        float left = static_cast<float>(i % 16) * 16.0f;
        float top = static_cast<float>(i / 16) * 16.0f;
        font.glyphs[i][0] = left / 256.0f;
        font.glyphs[i][1] = top / 256.0f;
        font.glyphs[i][2] = (left + width) / 256.0f;
        font.glyphs[i][3] = (top + 16.0f) / 256.0f;
    }
}

class TestFont : public DXFont {
public:
    explicit TestFont(uint32_t pointSize = 16) : DXFont("Test 16", pointSize, 1.0f)
    {
        SetTestGlyphs(*this);
    }
};

// Keeps copies of the batches a layout hands over.
class RecordingSink : public FontBatchSink {
public:
    struct Batch {
        std::vector<std::vector<float>> positions;
        std::vector<std::vector<float>> texCoords;
        std::vector<float> selection;
    };

    void DrawBatch(const float (*positions)[4], const float (*texCoords)[4], int32_t count,
                   const float (&selection)[4]) override
    {
        Batch batch;
        for (int32_t i = 0; i < count; ++i) {
            batch.positions.emplace_back(positions[i], positions[i] + 4);
            batch.texCoords.emplace_back(texCoords[i], texCoords[i] + 4);
        }
        batch.selection.assign(selection, selection + 4);
        batches.push_back(batch);
    }

    std::vector<Batch> batches;
};
