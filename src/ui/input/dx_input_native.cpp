// Without DirectInput there is no mouse device to create; the poll runs on
// whatever source UseMouse was given.
#include "ui/input/dx_input.h"

bool DXInput::Create(void* gameWindow, void*, bool)
{
    window = gameWindow;
    return false;
}

bool DXInput::CreateMouse(int32_t, int32_t, bool) { return false; }

void DXInput::ReleaseDirectInput() { m_directInput = nullptr; }
