// The gauge: a bar that shows a value against a maximum, drawn as a track,
// a fill growing from one end (the left, or the bottom when vertical), a
// square cap at the fill's end and an overlay; fill and cap tinted by a
// fixed colour or by one that follows the value. Its value text (sub text)
// is a percentage, two numbers "a | b", or a relation word.
//
// Main thread only; vertex buffers change under the UI lock.
#pragma once

#include "ui/widgets/overlay.h"

#include <cstdint>

struct IDirect3DVertexBuffer9;

class DXSliderFixed : public DXOverlay {
public:
    DXSliderFixed() = default;
    // Releases the three buffers.
    ~DXSliderFixed() override;

    bool InitSlider(const char* sliderName, const DXRect& track, const DXRect& hit, int32_t trackTexture,
                    int32_t fill, int32_t cap, int32_t overlay, DXRectBuilder* builder, DXFont* captionFont,
                    bool isHorizontal, bool hideIfEmpty);
    void SetRects(const DXRect& track, const DXRect& hit);
    void BuildVertexBuffers();
    void ReleaseVertexBuffers();
    void MoveSlider(float dx, float dy);
    // Hides or shows a hide-when-empty gauge, then places fill and cap for
    // the value and refills their buffers in place (made only when there
    // are none). A maximum of 0 or less (or not a number) shows an empty
    // bar. False when a buffer could not be made or rewritten.
    bool UpdateFromValue();
    // The value text into the sub text; false when there is nothing to show.
    bool UpdateValueText();
    // value / maximum, 0 for a maximum that is not above 0.
    float Fraction() const;
    // The fill and cap colour of the colour mode (the tint for mode 0).
    void ModeColour(float (&colour)[4]) const;

    uint8_t hideWhenEmpty = 0;
    int32_t colourMode = 0;
    int32_t capSize = 0;
    int32_t length = 0;
    uint8_t horizontal = 0;
    int32_t value = 0;
    float maximum = 0.0f;
    uint8_t showValueText = 0;
    int32_t textMode = 0;  // 1: a relation word
    uint8_t alwaysShowText = 0;
    float firstNumber = 0.0f;
    float secondNumber = 0.0f;
    // Whose values the bar shows (the party window's character ids).
    int32_t ownerKey = 0;
    int32_t fillTexture = -1;
    int32_t capTexture = -1;
    int32_t overlayTexture = -1;
    DXRect barRect;
    DXRect capBaseRect;
    DXRect capRect;
    DXRect fillRect;
    IDirect3DVertexBuffer9* fillBuffer = nullptr;  // owned, refilled by UpdateFromValue
    IDirect3DVertexBuffer9* capBuffer = nullptr;   // owned, refilled by UpdateFromValue

private:
    void Geometry(const DXRect& track, const DXRect& hit);
};
