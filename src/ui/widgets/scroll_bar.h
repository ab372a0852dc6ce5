// The vertical scroll bar: its handle (the overlay) moves between track
// start and track end and scrolls a bound text list; the list's position
// moves the handle back.
//
// Main thread only. The list's counts are read under the list's lock.
#pragma once

#include "ui/widgets/overlay.h"

#include <cstdint>

class DXTextList;

// Only one handle is dragged at a time: the scroll bars share this.
struct ScrollBarDrag {
    uint8_t dragging = 0;
    float originX = 0.0f;
    float originY = 0.0f;  // mouse y at the grab + track start - handle top
    float offsetY = 0.0f;  // mouse y at the grab - handle top, whole pixels
};
ScrollBarDrag& SharedScrollBarDrag();

class DXScrollBar : public DXOverlay {
public:
    static constexpr int32_t TextureCount = 3;  // normal, hovered, dragged

    // False without a builder.
    bool InitScrollBar(const char* barName, DXTextList* boundList, const DXRect& draw, const DXRect& hit,
                       DXRectBuilder* builder, const int32_t (&handleTextures)[TextureCount], float start,
                       float end);
    // Handle top from the list's first visible row; everything fits when the
    // list shows all its rows.
    void SyncToList();
    // The overlay state: 0, 1 hovered, 2 dragged.
    int32_t HandleInput(const MouseState& mouse);
    // Moves the handle; a moving window (handleOnly false) moves the track
    // too.
    void MoveHandle(float dx, float dy, bool handleOnly);
    void DragTo(const MouseState& mouse, const ScrollBarDrag& drag);
    void SyncListToHandle();

    int32_t textures[TextureCount] = {-1, -1, -1};
    DXTextList* list = nullptr;  // not owned
    float trackLength = 1.0f;
    float trackStart = 0.0f;
    float trackEnd = 0.0f;
    uint8_t everythingFits = 0;
};
