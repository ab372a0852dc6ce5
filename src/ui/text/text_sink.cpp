/*
 * Hands each laid-out line unchanged to the font's DrawText; the column version also passes the
 * stops and their centring flags, which the plain version leaves out, and neither keeps anything
 * between calls.
 */
#include "ui/text/text_sink.h"

#include "render/font/font.h"

void FontTextSink::DrawLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs, uint32_t flags,
                            int32_t selectionStart, int32_t selectionEnd)
{
    m_font.DrawText(x, y, colour, text, timeMs, flags, selectionStart, selectionEnd);
}

void FontTextSink::DrawColumnLine(float x, float y, uint32_t colour, const char* text, uint32_t timeMs,
                                  uint32_t flags, int32_t selectionStart, int32_t selectionEnd,
                                  const std::vector<float>* stops, const std::vector<uint8_t>* centredStops)
{
    m_font.DrawText(x, y, colour, text, timeMs, flags, selectionStart, selectionEnd, stops, centredStops);
}
