/*
 * Converts between a handle position on a track and the first visible row of a bound list, in both
 * directions. Mouse input moves the handle and then scrolls the list row by row; a list that moved
 * by itself pulls the handle along through SyncToList. The grab point lives in one drag record
 * shared by the bars, while each bar's own state tells whether it takes part.
 */
#include "ui/widgets/scroll_bar.h"

#include "ui/widgets/text_list.h"

#include <algorithm>
#include <cmath>

ScrollBarDrag& SharedScrollBarDrag()
{
    static ScrollBarDrag drag;
    return drag;
}

bool DXScrollBar::InitScrollBar(const char* barName, DXTextList* boundList, const DXRect& draw, const DXRect& hit,
                                DXRectBuilder* builder, const int32_t (&handleTextures)[TextureCount], float start,
                                float end)
{
    if (builder == nullptr)
        return false;
    renderer = builder;
    name = barName;
    list = boundList;
    drawRect = draw;
    hitRect = hit;
    std::copy(handleTextures, handleTextures + TextureCount, textures);
    trackStart = start;
    trackEnd = end;
    // SyncToList below scales by this length, so it has to be set first.
    trackLength = end - start;
    textureIndex = -1;
    RebuildVertexBuffer();
    visible = 1;
    everythingFits = 0;
    if (list != nullptr)
        SyncToList();
    return true;
}

void DXScrollBar::SyncToList()
{
    if (list == nullptr)
        return;
    int32_t span = 0;
    int32_t first = 0;
    {
        YScopedLock hold(list->lock);
        span = list->rowCount - list->displayRowCount;
        first = list->firstVisibleRow;
    }
    if (span <= 0) {
        everythingFits = 1;
        return;
    }
    everythingFits = 0;
    // With a track from 100 to 300, 50 rows of which 10 show, and first row 10, the top is 100 +
    // 10/40 * 200 = 150.
    const float top = trackStart + static_cast<float>(first) / static_cast<float>(span) * trackLength;
    MoveHandle(0.0f, top - hitRect.top, true);
}

int32_t DXScrollBar::HandleInput(const MouseState& mouse)
{
    if (everythingFits != 0 || visible == 0)
        return 0;
    ScrollBarDrag& drag = SharedScrollBarDrag();
    if (mouse.left == MouseUp) {
        state = 0;
        drag.dragging = 0;
    }
    const float y = static_cast<float>(mouse.y);
    if (hitRect.Contains(static_cast<float>(mouse.x), y)) {
        if (mouse.left == MouseReleased || mouse.left == MouseUp) {
            state = 1;
            drag.dragging = 0;
            return 1;
        }
        // A button already down when the mouse arrives does not grab: the handle must have been
        // hovered first.
        if (state == 0)
            return 0;
        state = 2;
        if (drag.dragging == 0) {
            drag.originX = static_cast<float>(mouse.x);
            drag.originY = y + trackStart - hitRect.top;
            drag.offsetY = std::floor(y - hitRect.top);
            drag.dragging = 1;
        }
        DragTo(mouse, drag);
    } else if (drag.dragging != 0 && state != 0) {
        // Outside the handle only the bar whose state is not 0 follows the shared drag.
        DragTo(mouse, drag);
    }
    return state;
}

void DXScrollBar::MoveHandle(float dx, float dy, bool handleOnly)
{
    hitRect.Offset(dx, dy);
    drawRect.Offset(dx, dy);
    if (!handleOnly) {
        trackStart += dy;
        trackEnd += dy;
    }
    RebuildVertexBuffer();
}

void DXScrollBar::DragTo(const MouseState& mouse, const ScrollBarDrag& drag)
{
    const float y = static_cast<float>(mouse.y);
    const float wanted = y - drag.offsetY;
    // The track ends bound the handle's top. Grabbed at y 155 with top 150 and track start 100,
    // originY is 105; at y 175 the move is 70 + 100 - 150 = 20.
    if (wanted >= trackStart && wanted < trackEnd)
        MoveHandle(0.0f, (y - drag.originY) + trackStart - hitRect.top, true);
    else if (wanted < trackStart)
        MoveHandle(0.0f, trackStart - hitRect.top, true);
    else
        MoveHandle(0.0f, trackEnd - hitRect.top, true);
    SyncListToHandle();
}

void DXScrollBar::SyncListToHandle()
{
    if (list == nullptr || trackLength == 0.0f)
        return;
    int32_t span = 0;
    int32_t first = 0;
    {
        YScopedLock hold(list->lock);
        span = list->rowCount - list->displayRowCount;
        first = list->firstVisibleRow;
    }
    const int32_t wanted =
        static_cast<int32_t>(std::floor((hitRect.top - trackStart) / trackLength * static_cast<float>(span) + 0.5f));
    // The list's lock is free again here; each scroll call takes it and moves one row, stopping at
    // the list's end.
    for (int32_t n = wanted - first; n > 0; --n) {
        if (!list->ScrollDown())
            break;
    }
    for (int32_t n = first - wanted; n > 0; --n) {
        if (!list->ScrollUp())
            break;
    }
}
