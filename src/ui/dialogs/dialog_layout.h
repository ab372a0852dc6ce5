// Placement shared by the generic dialogs: s is the interface scale percent
// / 100, W2 and H2 the screen's half width and height.
#pragma once

#include "ui/interface.h"
#include "ui/interface_graphics.h"

struct DialogLayout {
    explicit DialogLayout(const DXInterface& ui)
        : s(ui.scalePercent / 100.0f), W2(static_cast<float>(ui.graphics->ScreenWidth()) / 2.0f),
          H2(static_cast<float>(ui.graphics->ScreenHeight()) / 2.0f)
    {
    }
    float s;
    float W2;
    float H2;
};
