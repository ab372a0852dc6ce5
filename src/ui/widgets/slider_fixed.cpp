/*
 * Turns a value and its maximum into two quads, a growing fill and a cap at its end, plus a colour
 * and a text. The rectangles come first: Geometry derives the full bar from the track and hit
 * rectangles, and UpdateFromValue then narrows fill and cap to the current fraction. Buffers are
 * made from those rectangles and swapped or refilled under the UI lock. Colour and text are worked
 * out on request from the same fraction.
 */
#include "ui/widgets/slider_fixed.h"

#include "core/critical_section.h"
#include "core/math/angles.h"
#include "core/math/float_math.h"
#include "core/process_locks.h"
#include "render/device/rect_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Truncated toward zero, kept within 32 bits; not a number gives 0.
int32_t Whole(float x)
{
    // Only a NaN differs from itself.
    if (!(x == x))
        return 0;
    // The bounds are the largest floats inside the 32-bit range; converting a float beyond that
    // range is undefined.
    return static_cast<int32_t>(std::max(-2147483520.0f, std::min(x, 2147483520.0f)));
}

IDirect3DVertexBuffer9* MakeQuad(DXRectBuilder* builder, const DXRect& r)
{
    return builder != nullptr ? builder->CreateRectVB(0.0f, true, r.top, r.left, r.bottom, r.right) : nullptr;
}

// Rewrites the buffer in place; makes it when there is none yet.
bool RefillQuad(DXRectBuilder* builder, IDirect3DVertexBuffer9*& buffer, const DXRect& r)
{
    if (buffer == nullptr) {
        buffer = MakeQuad(builder, r);
        return buffer != nullptr;
    }
    // An existing buffer needs a builder here; UpdateFromValue returns early without one.
    return builder->ResetRectVB(buffer, r.top, r.left, r.bottom, r.right);
}

} // namespace

DXSliderFixed::~DXSliderFixed() { ReleaseVertexBuffers(); }

bool DXSliderFixed::InitSlider(const char* sliderName, const DXRect& track, const DXRect& hit, int32_t trackTexture,
                               int32_t fill, int32_t cap, int32_t overlay, DXRectBuilder* builder,
                               DXFont* captionFont, bool isHorizontal, bool hideIfEmpty)
{
    renderer = builder;
    // Geometry, reached through SetRects, reads the direction, so it is stored before that call.
    horizontal = isHorizontal ? 1 : 0;
    hideWhenEmpty = hideIfEmpty ? 1 : 0;
    name = sliderName;
    textureIndex = trackTexture;
    fillTexture = fill;
    capTexture = cap;
    overlayTexture = overlay;
    // The caption is centred over the hit rectangle, in a 16 high strip just above the track.
    const float centreX = hit.left + (hit.right - hit.left) / 2.0f;
    mainText.Set(centreX, track.top - 16.0f, hit.right - hit.left, 16.0f, centreX, captionFont, true, 0xFFFFFFFFu,
                 0);
    mainText.number = -1;
    SetRects(track, hit);
    visible = 1;
    return true;
}

// Splits the hit rectangle into a square cap area, as wide as the bar is thick, and the bar beside
// it. Horizontal with left 10, right 110, top 20 and bottom 30: length 100, capSize 10, bar from
// 10 to 100, cap from 100 to 110. Vertical puts the cap area at the top. Fill and cap start out in
// the full position until UpdateFromValue places them.
void DXSliderFixed::Geometry(const DXRect& track, const DXRect& hit)
{
    drawRect = track;
    hitRect = hit;
    const int32_t w = static_cast<int32_t>(hit.right - hit.left);
    const int32_t h = static_cast<int32_t>(hit.bottom - hit.top);
    if (horizontal != 0) {
        length = w;
        capSize = h;
        barRect = MakeRect(hit.top, hit.left, hit.bottom, hit.right - static_cast<float>(h));
        capBaseRect = MakeRect(track.top, hit.right - static_cast<float>(h), track.bottom, hit.right);
    } else {
        length = h;
        capSize = w;
        barRect = MakeRect(hit.top + static_cast<float>(w), hit.left, hit.bottom, hit.right);
        capBaseRect = MakeRect(hit.top, track.left, hit.top + static_cast<float>(w), track.right);
    }
    capRect = capBaseRect;
    fillRect = barRect;
}

void DXSliderFixed::SetRects(const DXRect& track, const DXRect& hit)
{
    Geometry(track, hit);
    ReleaseVertexBuffers();
    BuildVertexBuffers();
}

void DXSliderFixed::BuildVertexBuffers()
{
    // One hold covers all three buffers, so a thread holding the UI lock does not meet a
    // half-replaced set.
    YScopedLock hold(UiLock());
    BuildVertexBuffer();
    ReleaseVertexBuffer(fillBuffer);
    ReleaseVertexBuffer(capBuffer);
    fillBuffer = MakeQuad(renderer, barRect);
    capBuffer = MakeQuad(renderer, capBaseRect);
}

void DXSliderFixed::ReleaseVertexBuffers()
{
    YScopedLock hold(UiLock());
    ReleaseVertexBuffer(vertexBuffer);
    ReleaseVertexBuffer(fillBuffer);
    ReleaseVertexBuffer(capBuffer);
}

void DXSliderFixed::MoveSlider(float dx, float dy)
{
    hitRect.Offset(dx, dy);
    drawRect.Offset(dx, dy);
    // The base rectangles move along with the current ones, because UpdateFromValue takes the
    // bar's cross edges from barRect.
    barRect.Offset(dx, dy);
    capBaseRect.Offset(dx, dy);
    capRect.Offset(dx, dy);
    fillRect.Offset(dx, dy);
    YScopedLock hold(UiLock());
    BuildVertexBuffer();
    ReleaseVertexBuffer(fillBuffer);
    ReleaseVertexBuffer(capBuffer);
    // Built from the current fill and cap, not the full bar, so a moved gauge keeps showing its
    // value.
    fillBuffer = MakeQuad(renderer, fillRect);
    capBuffer = MakeQuad(renderer, capRect);
}

float DXSliderFixed::Fraction() const
{
    // Written as a negated comparison so that a NaN maximum also ends here. Past this test the
    // result is not clamped: 30 of 20 gives 1.5.
    if (!(maximum > 0.0f) || !std::isfinite(maximum))
        return 0.0f;
    return StoredF(static_cast<float>(value) / maximum);
}

bool DXSliderFixed::UpdateFromValue()
{
    // State is reset only when visibility changes; the geometry below is worked out for a hidden
    // gauge too.
    if (hideWhenEmpty != 0) {
        if (value <= 0 && visible != 0) {
            visible = 0;
            state = 0;
        } else if (value > 0 && visible == 0) {
            visible = 1;
            state = 0;
        }
    }
    const float f = Fraction();
    // Whole pixels, so small value changes often give the same rectangles and cost no buffer
    // write.
    const float p = static_cast<float>(Whole(StoredF(f * static_cast<float>(length))));
    const float cap = static_cast<float>(capSize);
    const DXRect& hit = hitRect;
    DXRect newCap;
    DXRect newFill;
    if (horizontal != 0) {
        // With hit left 10, length 100 and cap 10, half full gives p 50: cap 50 to 60, fill 10 to
        // 50. At 5 percent the cap is squeezed to 10 to 15 and the fill is empty.
        newCap = MakeRect(barRect.top, std::max(hit.left, hit.left + p - cap), barRect.bottom, hit.left + p);
        newFill = MakeRect(barRect.top, hit.left, barRect.bottom, newCap.left);
    } else {
        // The vertical bar grows upward: with bottom 200, p 50 and cap 10 the cap spans 150 to 160
        // and the fill 160 to 200.
        newCap = MakeRect(hit.bottom - p, barRect.left, std::min(hit.bottom, hit.bottom - p + cap), barRect.right);
        newFill = MakeRect(newCap.bottom, barRect.left, hit.bottom, barRect.right);
    }
    // Missing buffers count as a change, so they are made even when the rectangles stand still.
    const bool same = std::memcmp(&newCap, &capRect, sizeof newCap) == 0 &&
                      std::memcmp(&newFill, &fillRect, sizeof newFill) == 0 && fillBuffer != nullptr &&
                      capBuffer != nullptr;
    capRect = newCap;
    fillRect = newFill;
    if (same || renderer == nullptr)
        return true;
    YScopedLock hold(UiLock());
    const bool fillDone = RefillQuad(renderer, fillBuffer, fillRect);
    // Kept apart from the line above so that a failed fill does not stop the cap from being
    // refilled.
    const bool capDone = RefillQuad(renderer, capBuffer, capRect);
    return fillDone && capDone;
}

void DXSliderFixed::ModeColour(float (&colour)[4]) const
{
    std::copy(tint, tint + 4, colour);
    if (colourMode <= 0)
        return;
    // Modes 1 and 2 run over half a turn: component 0 is full at both ends and the other one peaks
    // at the middle. Mode 3 runs over a quarter turn, so it fades from component 0 when empty to
    // component 1 when full.
    const float a = Fraction() * Pi;
    switch (colourMode) {
    case 1: colour[0] = std::fabs(std::cos(a)); colour[1] = std::fabs(std::sin(a)); colour[2] = 0.0f; break;
    case 2: colour[0] = std::fabs(std::cos(a)); colour[1] = 0.0f; colour[2] = std::fabs(std::sin(a)); break;
    case 3:
        colour[0] = std::fabs(std::cos(a * 0.5f));
        colour[1] = std::fabs(std::sin(a * 0.5f));
        colour[2] = 0.0f;
        break;
    default: colour[0] = 1.0f; colour[1] = 0.9f; colour[2] = 0.9f; break;
    }
    // The colour modes ignore the tint's fourth component; mode 0 keeps it.
    colour[3] = 1.0f;
}

bool DXSliderFixed::UpdateValueText()
{
    const float f = Fraction();
    // The word mode answers before showValueText is looked at. Each limit belongs to the next
    // word: exactly 0.2 gives "dislike".
    if (textMode == 1) {
        const char* word = f < 0.2f ? "hate" : f < 0.4f ? "dislike" : f < 0.6f ? "indifferent" : f < 0.8f ? "like"
                                                                                                       : "love";
        subText.text = word;
        return true;
    }
    if (showValueText == 0)
        return false;
    YTextLong shown;
    const char* current = subText.text.c_str();
    // Keeps the label up to the first blank and drops the rest. As the numbers begin with a blank,
    // each call replaces the last ones: "Mana 50%" becomes "Mana 60%". Text with no blank in its
    // first 63 characters is replaced whole.
    const char* blank = static_cast<const char*>(std::memchr(current, ' ', std::min<size_t>(63, std::strlen(current))));
    if (blank != nullptr) {
        char label[64];
        const size_t n = static_cast<size_t>(blank - current);
        std::memcpy(label, current, n);
        label[n] = '\0';
        shown = label;
    }
    char numbers[96];
    // A second number above 0 takes precedence over the percentage; without a usable maximum the
    // bare value is shown.
    if (secondNumber > 0.0f) {
        std::snprintf(numbers, sizeof numbers, " %d | %d", Whole(firstNumber), Whole(secondNumber));
    } else if (maximum > 0.0f && std::isfinite(maximum)) {
        std::snprintf(numbers, sizeof numbers, " %d%%", Whole(StoredF(f * 100.0f)));
    } else {
        std::snprintf(numbers, sizeof numbers, " %d", value);
    }
    shown.Append(numbers);
    subText.text = shown;
    return true;
}
