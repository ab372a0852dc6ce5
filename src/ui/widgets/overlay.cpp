/*
 * Keeps a screen rectangle, its vertex buffer and its texts in step. Every change of the draw
 * rectangle ends in RebuildVertexBuffer, because both the quad and centreOffset are derived from
 * it. The buffer is replaced only under the UI lock, so a draw pass holding that lock never meets
 * a half-replaced quad. The text methods work from the hit rectangle instead, computing the
 * label's position anew at each draw and leaving line breaking and colour to DXLabel.
 */
#include "ui/widgets/overlay.h"

#include "core/critical_section.h"
#include "core/process_locks.h"
#include "render/device/rect_builder.h"
#include "render/font/font.h"
#include "ui/text/text_sink.h"

#include <cmath>

void ClampRectToScreen(DXRect& rect, float minTop, float maxBottom, float minLeft, float maxRight, float* dx,
                       float* dy)
{
    // Corrections are added to dx and dy, not assigned, so a caller that passes in its requested
    // movement gets back the real one. A rectangle from 5 to 25 moved by -20 lands at -15, is
    // shifted by 15 and leaves dx at -5.
    auto shift = [&](float x, float y) {
        rect.Offset(x, y);
        if (dx != nullptr)
            *dx += x;
        if (dy != nullptr)
            *dy += y;
    };
    if (rect.left < minLeft)
        shift(minLeft - rect.left, 0.0f);
    if (rect.right > maxRight)
        shift(maxRight - rect.right, 0.0f);
    if (rect.top < minTop)
        shift(0.0f, minTop - rect.top);
    if (rect.bottom > maxBottom)
        shift(0.0f, maxBottom - rect.bottom);
}

DXOverlay::~DXOverlay()
{
    YScopedLock hold(UiLock());
    ReleaseVertexBuffer(vertexBuffer);
}

bool DXOverlay::Init(const char* overlayName, const DXRect& draw, const DXRect& hit, DXRectBuilder* builder,
                     int32_t texture, bool keepInside, int32_t tile)
{
    if (builder == nullptr)
        return false;
    renderer = builder;
    // A caller may pass the overlay's own name when setting it up again; the test avoids copying
    // the buffer onto itself.
    if (overlayName != name.c_str())
        name = overlayName;
    drawRect = draw;
    hitRect = hit;
    textureIndex = texture;
    keepOnScreen = keepInside ? 1 : 0;
    tileSize = tile;
    RebuildVertexBuffer();
    visible = 1;
    return true;
}

void DXOverlay::RebuildVertexBuffer()
{
    // BuildVertexBuffer takes the same lock again while it is held here, so the lock must allow
    // re-entry by its own thread. Releasing here as well drops the old quad even when there is no
    // renderer and BuildVertexBuffer returns early.
    YScopedLock hold(UiLock());
    ReleaseVertexBuffer(vertexBuffer);
    BuildVertexBuffer();
}

void DXOverlay::BuildVertexBuffer()
{
    if (renderer == nullptr)
        return;
    YScopedLock hold(UiLock());
    ReleaseVertexBuffer(vertexBuffer);
    const ScreenHalves screen = renderer->Halves();
    // On an 800 x 600 screen a rectangle from left 100 to right 300 and top 50 to bottom 150 has
    // its centre at (200, 100), giving the offset (-200, 200).
    centreOffset.x = (drawRect.left + drawRect.right) / 2.0f - static_cast<float>(screen.halfWidth);
    centreOffset.y = static_cast<float>(screen.halfHeight) - (drawRect.top + drawRect.bottom) / 2.0f;
    centreOffset.z = 0.0f;
    if (atlasSize != 0) {
        vertexBuffer = renderer->CreateRectVBOffset(static_cast<float>(atlasX), static_cast<float>(atlasY),
                                                    static_cast<float>(atlasSize), drawRect.top, drawRect.left,
                                                    drawRect.bottom, drawRect.right);
        // For an atlas quad centreOffset is therefore the centre less the atlas position, not the
        // plain centre; tileSize plays no part.
        centreOffset.x -= static_cast<float>(atlasX);
        centreOffset.y -= static_cast<float>(atlasY);
        return;
    }
    vertexBuffer = renderer->CreateRectVB(static_cast<float>(tileSize), true, drawRect.top, drawRect.left,
                                          drawRect.bottom, drawRect.right);
}

void DXOverlay::SetRect(float top, float left, float bottom, float right)
{
    drawRect = MakeRect(top, left, bottom, right);
    RebuildVertexBuffer();
}

void DXOverlay::SetPosition(float top, float left, float bottom, float right)
{
    drawRect = MakeRect(top, left, bottom, right);
    // The hit rectangle's corner lands exactly on the new draw corner, so an earlier inset between
    // the two is lost: a hit left of 14 moved to a draw left of 50 shifts by 36.
    hitRect.Offset(left - hitRect.left, top - hitRect.top);
    RebuildVertexBuffer();
}

void DXOverlay::Move(float& dx, float& dy, int32_t screenWidth, int32_t screenHeight)
{
    hitRect.Offset(dx, dy);
    // Only the hit rectangle is clamped, so a larger draw rectangle may still reach past the
    // screen. This must come before drawRect moves, since it corrects dx and dy.
    if (keepOnScreen != 0)
        ClampRectToScreen(hitRect, 0.0f, static_cast<float>(screenHeight), 0.0f, static_cast<float>(screenWidth),
                          &dx, &dy);
    drawRect.Offset(dx, dy);
    RebuildVertexBuffer();
}

int32_t DXOverlay::HitTest(const MouseState& mouse)
{
    if (visible == 0)
        return 0;
    // Overwrites a pressed state too, as only hovered or normal can result.
    state = hitRect.Contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y)) ? OverlayHovered
                                                                                       : OverlayNormal;
    return state;
}

void DXOverlay::SetText(const char* newText)
{
    mainText.enabled = 1;
    mainText.centred = 1;
    mainText.text = newText;
}

void DXOverlay::SetSubText(const char* newText, int32_t placement)
{
    subTextPlacement = placement;
    subText.enabled = 1;
    subText.centred = 1;
    subText.text = newText;
}

void DXOverlay::CenterText(DXFont* textFont)
{
    if (textFont == nullptr)
        return;
    FontTextSink sink(*textFont);
    CenterText(textFont, sink);
}

void DXOverlay::CenterText(DXFont* textFont, TextSink& sink)
{
    if (textFont == nullptr || (mainText.enabled == 0 && thirdText.enabled == 0))
        return;
    const DXRect& hit = hitRect;
    const float size = static_cast<float>(textFont->size);
    // x is the centre line, which becomes the label's left edge; the rectangle's width only sets
    // where lines break. With a font size of 12 and a hit rectangle from 100 to 140, y is 120 less
    // about 8, so 112, or 113 while pressed.
    const float x = hit.left + (hit.right - hit.left) / 2.0f;
    float y = hit.top + (hit.bottom - hit.top) / 2.0f - size * 1.3333f / 2.0f;
    if (state >= OverlayPressed)
        y += 1.0f;
    mainText.font = textFont;
    DXLabel& drawn = thirdText.enabled != 0 ? thirdText : mainText;
    drawn.rect = MakeRect(y, x, y + (hit.bottom - hit.top), x + (hit.right - hit.left));
    drawn.Draw(sink);
}

void DXOverlay::PlaceText(DXFont* textFont, bool force)
{
    if (textFont == nullptr)
        return;
    FontTextSink sink(*textFont);
    PlaceText(textFont, force, sink);
}

void DXOverlay::PlaceText(DXFont* textFont, bool force, TextSink& sink)
{
    if (textFont == nullptr || (subText.enabled == 0 && !force))
        return;
    const DXRect& hit = hitRect;
    const float cx = hit.left + (hit.right - hit.left) / 2.0f;
    float x = cx;
    float y = 0.0f;
    enum { Centred, Side, Left } alignment = Centred;
    switch (subTextPlacement) {
    case SubTextTop: y = hit.top + 4.0f; break;
    case SubTextBottom: y = hit.bottom - 18.0f; break;
    case SubTextTopLeft: x = hit.left + 8.0f; y = hit.top + 4.0f; alignment = Side; break;
    case SubTextTopRight: x = hit.right - 8.0f; y = hit.top + 4.0f; alignment = Side; break;
    case SubTextBottomLeft: x = hit.left + 8.0f; y = hit.bottom - 18.0f; alignment = Side; break;
    case SubTextBottomRight: x = hit.right - 8.0f; y = hit.bottom - 18.0f; alignment = Side; break;
    case SubTextAbove: y = hit.top - 12.0f; break;
    case SubTextBelow: y = hit.bottom + 2.0f; break;
    case SubTextRight: x = hit.right + 4.0f; y = hit.top + 4.0f; alignment = Left; break;
    case SubTextRightHigh: x = hit.right + 6.0f; y = hit.top + 2.0f; alignment = Left; break;
    // Rounded down to a whole pixel: a hit rectangle from 100 to 125 gives 102.5, drawn at 102.
    default: y = std::floor(hit.top + (hit.bottom - hit.top) / 2.0f - 10.0f); break;
    }
    subText.font = textFont;
    subText.centred = alignment == Centred ? 1 : 0;
    subText.sideAligned = alignment == Side ? 1 : 0;
    // The label compares its x with this centre to choose the side: placements on the right half
    // end at x, those on the left half start there.
    subText.sideAnchor = cx;
    subText.rect = MakeRect(y, x, y, x);
    subText.Draw(sink);
}
