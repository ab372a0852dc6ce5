// A bitmap font's glyph file and texts measured and laid out with it:
// byte 0 the point size, byte 1 the draw flags, then up to 1536 bytes of
// ".texcoord" file, then the text.
#include "render/font/font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class NullSink : public FontBatchSink {
public:
    void DrawBatch(const float (*)[4], const float (*)[4], int32_t, const float (&)[4]) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    DXFont font("Fuzz", data[0], 1.0f);
    font.textureSize = DXFont::TextureSizeFor(font.size);
    font.textureDivisor = 1.0f;
    const uint32_t flags = data[1];
    data += 2;
    size -= 2;
    const size_t glyphBytes = size < TexcoordFileSize ? size : TexcoordFileSize;
    font.glyphRecords = ReadTexcoordFile(data, glyphBytes, font.glyphs);
    std::string text(reinterpret_cast<const char*>(data + glyphBytes), size - glyphBytes);
    text = text.c_str(); // up to the first zero, as the client's texts end
    const char* t = text.c_str();
    const int32_t count = static_cast<int32_t>(text.size());

    font.GetTextWidth(t, flags & 1);
    font.GetLastLineWidth(t);
    int32_t width = 0;
    int32_t height = 0;
    font.GetTextExtent(t, &width, &height);
    const float at = static_cast<float>(flags) * 3.0f;
    font.GetCharAtPoint(t, at, at, 1.0f, 2.0f, flags & 2, flags & 4);
    font.GetCharAtX(t, count, at);
    font.FindWrapPoint(t, at);
    font.GetOverflowFromEnd(t, count, at);
    font.GetRemainingAfterFirstLine(t, count, at);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    font.WrapText(buffer.data(), at);

    NullSink sink;
    const std::vector<float> stops = {at, at * 2.0f};
    const std::vector<uint8_t> centred = {1, 0, 1};
    font.LayoutText2D(800.0f, 600.0f, at, at, t, flags, static_cast<int32_t>(flags) - 100,
                      count / 2, (flags & 8) ? &stops : nullptr,
                      (flags & 16) ? &centred : nullptr, sink);
    font.LayoutText3D(t, sink);
    return 0;
}
