/*
 * Keeps the float halves in step with the size; widthScale stays as constructed, 1.25 for a width
 * of 1280.
 */
#include "render/device/dx_window.h"

DXWindow::DXWindow(int32_t w, int32_t h)
{
    Resize(w, h);
    widthScale = static_cast<float>(w) / 1024.0f;
}

void DXWindow::Resize(int32_t w, int32_t h)
{
    width = w;
    height = h;
    halfWidth = static_cast<float>(w) * 0.5f;
    halfHeight = static_cast<float>(h) * 0.5f;
}
