// Laying text out as the font effect's quads: one charPosition (clip-space
// left, bottom, width, height) and one charTexCoord (u, v, width, height)
// per glyph, handed over in batches.
#include "render/font/font.h"

#include <cmath>

namespace {

// Fills a batch slot by slot and hands it over when full.
class BatchBuilder {
public:
    BatchBuilder(float (*positions)[4], float (*texCoords)[4], int32_t capacity,
                 FontBatchSink& sink)
        : m_positions(positions), m_texCoords(texCoords), m_capacity(capacity), m_sink(sink)
    {
    }

    int32_t Count() const { return m_count; }

    // The selection is read only when this quad fills the batch, so the caller must bring it up to
    // date before adding the quad.
    void Add(const float (&position)[4], const float (&texCoord)[4], const float (&selection)[4])
    {
        for (int32_t i = 0; i < 4; ++i) {
            m_positions[m_count][i] = position[i];
            m_texCoords[m_count][i] = texCoord[i];
        }
        ++m_count;
        if (m_count == m_capacity)
            Flush(selection);
    }

    void Flush(const float (&selection)[4])
    {
        // Text that yields no quads never reaches the sink.
        if (m_count == 0)
            return;
        m_sink.DrawBatch(m_positions, m_texCoords, m_count, selection);
        m_count = 0;
    }

private:
    float (*m_positions)[4];
    float (*m_texCoords)[4];
    int32_t m_capacity;
    FontBatchSink& m_sink;
    int32_t m_count = 0;
};

} // namespace

// Walks the text once with a pen in pixels. The quads are built in the font's own arrays, which
// the next batch overwrites, so the sink must be done with them when DrawBatch returns.
void DXFont::LayoutText2D(float targetWidth, float targetHeight, float x, float y,
                          const char* text, uint32_t flags, int32_t selectionStart,
                          int32_t selectionEnd, const std::vector<float>* columnStops,
                          const std::vector<uint8_t>* centredColumns, FontBatchSink& sink)
{
    if (text == nullptr)
        return;
    const float W = targetWidth;
    const float H = targetHeight;

    // Aligns a line starting at text from the unaligned x.
    auto aligned = [&](const char* line) {
        float start = x;
        if ((flags & FontAlignCentre) != 0)
            start -= GetTextWidth(line, false) / 2.0f;
        else if ((flags & FontAlignRight) != 0)
            start -= GetTextWidth(line, false);
        // Lines start on a whole pixel: x 100 with a centred width of 45 gives 77.5, floored to
        // 77.
        return std::floor(start);
    };
    float lineStart = aligned(text);
    float penX = lineStart;
    float penY = y;

    // The shader vector and the caret adjustment below take the lower bound first, so a range
    // given backwards is turned round.
    if (selectionStart > selectionEnd) {
        int32_t swapped = selectionStart;
        selectionStart = selectionEnd;
        selectionEnd = swapped;
    }
    bool haveStops = columnStops != nullptr && !columnStops->empty();
    float columnStep = H / 12.0f * 100.0f;
    // Each stop used replaces the step, so columns past the last stop fall at multiples of it:
    // with stops 50 and 120, the third "^" puts the pen at 3 x 120 = 360 from the line start.
    if (haveStops)
        columnStep = (*columnStops)[0];
    // The third component is the caret's slot; -1 matches no slot until a "|" is met.
    float selection[4] = {static_cast<float>(selectionStart), static_cast<float>(selectionEnd),
                          -1.0f, 0.0f};

    BatchBuilder batch(quadPositions, quadTexCoords, FontBatch2DQuads, sink);
    // The quad of a glyph cell of w x h at (left, penY).
    auto addQuad = [&](float left, float w, float h, float verticalTrim, const float (&tex)[4]) {
        // The effect wants the bottom left corner in clip space, where y points up, hence the
        // negated y of the cell's lower edge. Half a pixel is taken off because Direct3D 9 puts
        // pixel centres on whole coordinates. On a target 800 wide, a trimmed left edge of 400.5
        // becomes 2 x 400 / 800 - 1 = 0.
        float position[4] = {2.0f * (left - sideTrim - 0.5f) / W - 1.0f,
                             -(2.0f * (penY + h - verticalTrim - 0.5f) / H - 1.0f),
                             2.0f * w / W, 2.0f * h / H};
        batch.Add(position, tex, selection);
    };
    auto glyphTexCoord = [&](uint8_t c, float (&tex)[4]) {
        const float* cell = glyphs[c - FontFirstGlyph];
        tex[0] = cell[0];
        tex[1] = cell[1];
        tex[2] = cell[2] - cell[0];
        tex[3] = cell[3] - cell[1];
    };

    int32_t column = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '^') {
            if (haveStops && column < static_cast<int32_t>(columnStops->size())) {
                columnStep = (*columnStops)[static_cast<size_t>(column)];
                penX = columnStep + lineStart;
                if (centredColumns != nullptr &&
                    column < static_cast<int32_t>(centredColumns->size()) &&
                    (*centredColumns)[static_cast<size_t>(column)] != 0) {
                    // A centred column has its stop at the middle of its text, which runs to the
                    // next "^"; LineWidth also ends it at a line break.
                    const char* end = p + 1;
                    while (*end != '\0' && *end != '^')
                        ++end;
                    penX -= LineWidth(p + 1, end) / 2.0f;
                }
            } else {
                penX = static_cast<float>(column + 1) * columnStep + lineStart;
            }
            ++column;
        } else if (c == '\n') {
            penY += LineHeight();
            // Lines differ in width, so each is aligned afresh from the original x.
            lineStart = aligned(p + 1);
            penX = lineStart;
        } else if (c == '|') {
            // The caret takes a slot of its own, so selection bounds behind it move up by one.
            // With selection 2 to 5 and the caret in slot 2, the bounds become 3 and 6. An end
            // equal to the caret's slot stays.
            int32_t slot = batch.Count();
            if (static_cast<float>(slot) <= selection[0])
                selection[0] += 1.0f;
            if (static_cast<float>(slot) < selection[1])
                selection[1] += 1.0f;
            selection[2] = static_cast<float>(slot);
            float tex[4];
            glyphTexCoord(c, tex);
            float w = CellWidth(c);
            // The caret is centred on the pen and does not move it, so the text keeps its place
            // when a caret is inserted.
            addQuad(penX - w / 2.0f, w, CellHeight(c), 0.0f, tex);
        } else if (c == ' ') {
            // A space has no texture area but still takes a slot, which keeps slot numbers in step
            // with the characters for the selection.
            const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            addQuad(penX, CellWidth(c), CellHeight(c), sideTrim, none);
            penX += Advance(c);
        } else if (HasGlyph(c)) {
            float tex[4];
            glyphTexCoord(c, tex);
            addQuad(penX, CellWidth(c), CellHeight(c), 0.0f, tex);
            penX += Advance(c);
        }
    }
    batch.Flush(selection);
}

void DXFont::LayoutText3D(const char* text, FontBatchSink& sink)
{
    if (text == nullptr)
        return;
    const float kPixelsPerUnit = 30.0f;
    int32_t width = 0;
    int32_t height = 0;
    GetTextExtent(text, &width, &height);
    // A text 90 pixels wide is 3 units wide and starts at -1.5.
    const float startX = -static_cast<float>(width) / kPixelsPerUnit * 0.5f;
    float penX = startX;
    float penY = -static_cast<float>(height) / kPixelsPerUnit * 0.5f;
    const float selection[4] = {-1.0f, -1.0f, -1.0f, 0.0f};

    BatchBuilder batch(quadPositions, quadTexCoords, FontBatchQuads, sink);
    for (const char* p = text; *p != '\0'; ++p) {
        uint8_t c = static_cast<uint8_t>(*p);
        if (c == '\n') {
            penY -= LineHeight() / kPixelsPerUnit;
            penX = startX;
            continue;
        }
        if (!HasGlyph(c))
            continue;
        float w = CellWidth(c) / kPixelsPerUnit;
        // A space only moves the pen here: with no selection to mark, it needs no slot.
        if (c != ' ') {
            const float* cell = glyphs[c - FontFirstGlyph];
            const float position[4] = {penX, penY, w, CellHeight(c) / kPixelsPerUnit};
            const float tex[4] = {cell[0], cell[1], cell[2] - cell[0], cell[3] - cell[1]};
            batch.Add(position, tex, selection);
        }
        penX += w;
    }
    batch.Flush(selection);
}
