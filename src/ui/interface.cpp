#include "ui/interface.h"

#include "ui/windows/panel.h"

void DXInterface::FocusTextInput(int32_t, bool) {}

int32_t DXInterface::HandleInput(const MouseState&, bool, int32_t, int32_t) { return -1; }

DXPanel* DXInterface::FindPanel(int32_t id)
{
    for (DXPanel* panel : panels) {
        if (panel != nullptr && panel->id == id)
            return panel;
    }
    return nullptr;
}

bool DXInterface::OpenPanel(int32_t id) { return FindPanel(id) != nullptr; }
